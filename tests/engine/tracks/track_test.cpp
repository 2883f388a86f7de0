#include "engine/base/random.h"
#include "engine/curves/keys/mask.h"
#include "engine/curves/keys/rotation_blend.h"
#include "engine/tracks/composition.h"
#include "engine/tracks/picture_data.h"
#include "engine/tracks/track_kinds.h"
#include "tests/support/keys.h"
#include "tests/support/records.h"

namespace Zuverida {
namespace {

class Track : public testing::Test {
protected:
    CComposition timeline;
    CTrack& track = timeline.AddTrack(timeline.CreateTrack(TrackType::Empty));
    CPropertyTransform& keys = track.GetTransform();
};

TEST_F(Track, PlaysTheSameUnderEitherHandleScale)
{
    PutKey(keys.position, 0, {0, 0}).outHandle = {0, 20, 0};
    PutKey(keys.position, 20, {100, 0}).inHandle = {0, 20, 0};
    PutKey(keys.position, 50, {-40, 70});
    keys.position.loopPeriod = 2;
    CTrack& parent = timeline.AddTrack(timeline.CreateTrack(TrackType::Empty));
    parent.GetTransform().position.value = {1000, 0, 0};
    track.SetParent(&parent);

    for (const float handleScale : {3.0f, 1.0f}) {
        CComposition loaded;
        LoadFromBytes(loaded, SaveToBytes(timeline), {.handleScale = handleScale});
        CTrack& copy = loaded.GetTrack(0);
        copy.GetTransform().position.loop = KeyLoop::Seconds;
        EXPECT_EQ(copy.GetTransform().position.GetKey(0).outHandle.y, 60 / handleScale);
        EXPECT_EQ(copy.GetStoredHandleScale(), 3);
        EXPECT_TRUE(IsNear(copy.Evaluate(10, true).position, {1050, 45, 0}, 0.1));
        for (int frame = 0; frame < 49; ++frame) {
            // The period is a hair over 50 frames, so the second loop shows each frame one late.
            const KeyVector expected = track.Evaluate(frame, true).position;
            EXPECT_TRUE(IsNear(copy.Evaluate(frame, true).position, expected)) << frame;
            EXPECT_TRUE(IsNear(copy.Evaluate(frame + 51, true).position, expected)) << frame;
        }
    }
}

TEST_F(Track, NewAndResetTracksTakeTheChosenHandleScale)
{
    CTrack::SetNewHandleScale(5);
    std::unique_ptr<CTrack> made = timeline.CreateTrack(TrackType::Solid);
    track.Reset();
    CComposition loaded;
    LoadFromBytes(loaded, SaveToBytes(timeline), {.handleScale = 2});
    CTrack::SetNewHandleScale(kDefaultHandleScale);

    EXPECT_EQ(made->handleScale, 5);
    EXPECT_EQ(track.handleScale, 5);
    EXPECT_EQ(loaded.GetTrack(0).handleScale, 2) << "a record read takes the reader's scale";
    EXPECT_EQ(timeline.CreateTrack(TrackType::Empty)->handleScale, kDefaultHandleScale);
}

TEST_F(Track, AParentScalesInPerCentAndCannotBeADescendant)
{
    CTrack& parent = timeline.AddTrack(timeline.CreateTrack(TrackType::Empty));
    track.SetParent(&parent);
    parent.GetTransform().scale.value.x = 50;
    parent.GetTransform().rotation.value.x = 30;
    EXPECT_EQ(track.Evaluate(0, true).scale, (KeyVector{50, 50, 100}));
    EXPECT_EQ(track.state.angle, 30);
    EXPECT_EQ(track.Evaluate(0).scale.x, 100);

    EXPECT_FALSE(track.CanSetParent(&track));
    EXPECT_FALSE(parent.CanSetParent(&track));
    EXPECT_TRUE(track.CanSetParent(&parent));
    parent.SetParent(&track);
    EXPECT_FALSE(CTrackEmpty(timeline).CanSetParent(&track)) << "a stored cycle must not hang";

    timeline.DeleteTrack(1);
    EXPECT_EQ(track.parentId, 0);
    track.parentId = 77;
    EXPECT_EQ(track.GetParent(), nullptr);
    EXPECT_EQ(track.parentId, 0);
}

TEST_F(Track, ModesApplyOnlyWhileEnabled)
{
    keys.position.value = {10, 20, 30};
    keys.position.mode = KeyMode::Speed;
    keys.scale.value.x = 5;
    keys.scale.mode = KeyMode::Neutral;
    EXPECT_EQ(track.Evaluate(50).position, (KeyVector{10, 20, 30}));
    EXPECT_EQ(track.state.scale, (KeyVector{5, 5, 5}));
    keys.position.modeEnabled = keys.scale.modeEnabled = true;
    EXPECT_EQ(track.Evaluate(50).position, (KeyVector{20, 40, 60}));
    EXPECT_EQ(track.state.scale, (KeyVector{100, 100, 100}));
}

TEST_F(Track, AnObstaclesScaleFollowsItsShape)
{
    struct Shape final : ObstacleShapeSource {
        int code = 0;
        int GetShapeCode() const override { return code; }
    } shape;
    const std::tuple<int, bool, KeyVector> cases[] = {
        {0, true, {1, 1, 1}}, {1, true, {1, 2, 2}}, {2, false, {1, 2, 2}}, {2, true, {1, 2, 3}}};
    for (const auto& [code, is3d, expected] : cases) {
        CTrackObstacle obstacle(timeline, is3d);
        obstacle.shape = &shape;
        shape.code = code;
        obstacle.GetTransform().scale.value = {1, 2, 3};
        EXPECT_EQ(obstacle.Evaluate(0).scale, expected) << code;
    }
}

TEST_F(Track, OpacityNeverLoopsAndColoursTruncate)
{
    CKeyOpacity key;
    key.Set(0, 0xFF0000);
    keys.opacity.AddKey(key);
    key.frame = 100;
    key.Set(100, 0x0000FF);
    keys.opacity.AddKey(key);
    keys.opacity.loop = KeyLoop::Seconds;
    keys.opacity.loopPeriod = 1;
    EXPECT_EQ(track.Evaluate(50).opacity, 50);
    EXPECT_EQ(track.state.colour, 0x7F007F);
}

TEST_F(Track, Rotates3dWithExtraTurns)
{
    const auto aboutZ = [](float degrees) { return RotateAroundAxis({}, degrees, Axis::Z); };
    track.Set3d(true);
    PutKey(keys.rotation, 0, {0});
    CKeyRotation& end = PutKey(keys.rotation, 10, {0});
    end.orientation = aboutZ(90);
    const std::pair<int, float> halfway[] = {{0, 45}, {1, 225}, {-1, -135}};
    for (const auto& [turns, degrees] : halfway) {
        end.SetTurnCount(turns);
        EXPECT_LT(QuaternionAngle(track.Evaluate(5).orientation, aboutZ(degrees)), 0.1) << turns;
    }

    end.orientation = {};
    end.SetTurnCount(1);
    SetRandomSeed(1);
    const QUATERNION spun = track.Evaluate(5).orientation;
    EXPECT_NEAR(QuaternionAngle(spun, {}), 90, 0.1) << "half a turn";
    EXPECT_EQ(GetRandomSeed(), 1u);
    SetRandomSeed(2);
    EXPECT_EQ(track.Evaluate(5).orientation, spun);

    CTrackCamera camera(timeline, true);
    camera.GetTransform().rotation.value.x = 27;
    EXPECT_EQ(camera.Evaluate(0).angle, 27);
}

TEST_F(Track, ConvertsTo3d)
{
    PutKey(keys.position, 0, {1, 2, 3}).inHandle = {4, 5, 6};
    keys.rotation.value.x = 450;
    track.ConvertTo3d();
    EXPECT_EQ(keys.position.GetKey(0).inHandle, (KeyVector{4, -5, 6}));
    EXPECT_EQ(track.Evaluate(0).position, (KeyVector{1, -2, 3}));
    EXPECT_EQ(track.state.angle, 360);
    EXPECT_NEAR(track.state.orientation.z, std::sqrt(0.5), 2e-3);
}

TEST_F(Track, AHostMovesTurnsAndScalesAllKeys)
{
    const QUATERNION quarter = RotateAroundAxis({}, 90, Axis::Z);
    PutKey(keys.position, 0, {1, 1, 1});
    PutKey(keys.rotation, 0, {10});
    track.MoveBy({1, 2, 3});
    track.TurnBy(quarter);
    track.ScaleBy(2);
    EXPECT_EQ(track.Evaluate(0).position, (KeyVector{2, 3, 4}));
    EXPECT_NEAR(track.state.angle, 100, 1e-3);
    EXPECT_EQ(track.state.scale.x, 200);

    track.Set3d(true);
    const QUATERNION tilt = RotateAroundAxis({}, 90, Axis::X);
    track.TurnBy(quarter);
    track.TurnBy(tilt);
    EXPECT_LT(QuaternionAngle(track.Evaluate(0).orientation, QuaternionMultiply(tilt, quarter)), 0.1);
}

TEST_F(Track, SmallShiftsAddUpToFrames)
{
    PutKey(keys.anchor, 10, {});
    for (int i = 0; i < 8; ++i)
        track.ShiftKeys(0.01);
    EXPECT_EQ(keys.anchor.GetKey(0).frame, 12);
}

TEST_F(Track, CopiesInPartOrWhole)
{
    PutKey(keys.anchor, 0, {1, 1, 0});
    PutKey(keys.position, 0, {2, 2, 0});
    track.AddMask();
    track.parentId = 5;

    CTrackEmpty copy(timeline);
    copy.CopyAllFrom(track);
    EXPECT_TRUE(copy.IsSameAs(track));
    copy.CopyFrom(track);
    EXPECT_EQ(copy.Evaluate(0).position, (KeyVector{2, 2, 0}));
    EXPECT_EQ(copy.state.anchor, KeyVector());
    EXPECT_EQ(copy.parentId, 0);
    EXPECT_FALSE(copy.IsSameAs(track));
}

TEST_F(Track, APathComesAndGoesBehindMasksAndWinds)
{
    CKeyArrayPosition path;
    track.AddWind();
    track.AddMask();
    track.AddPathProperty(path);
    EXPECT_EQ(track.GetPathKeys(), &path);
    track.RemoveExtraProperties();
    EXPECT_EQ(track.GetPathKeys(), nullptr);
    EXPECT_EQ(track.GetPropertyTree().GetChildCount(), 3);
    EXPECT_EQ(track.GetKeyProperty(0)->GetTrack(), &track);
}

TEST_F(Track, SelectsPropertiesAsClicksDo)
{
    for (int i = 0; i < 5; ++i)
        track.AddMask();
    const auto click = [&](int index, SelectMode mode) {
        track.SelectProperty(*track.GetKeyProperty(index), mode);
        return track.CountSelectedKeyProperties();
    };
    EXPECT_EQ(click(1, SelectMode::Replace), 1);
    EXPECT_TRUE(track.selected);
    EXPECT_EQ(click(4, SelectMode::Extend), 4);
    EXPECT_EQ(click(2, SelectMode::Replace), 4);
    EXPECT_EQ(click(2, SelectMode::Toggle), 3);
    EXPECT_EQ(click(0, SelectMode::Replace), 1);
    track.GetKeyProperty(0)->SetLocked(true);
    EXPECT_EQ(track.CountSelectedKeyProperties(), 0);
}

TEST_F(Track, RecordHasTheStoredLayout)
{
    const auto record = [](int version, float handleScale, const Bytes& tree) {
        return MakeBytes(version, 7, -1, -1, 3, true, false, true, false, true, 4, "name", "note", 1.0, 2.0, false,
                         true, 9, handleScale, 0.5, 0.25, 6.0, -50.0, tree, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9);
    };
    const Bytes tree = SaveToBytes(track.GetPropertyTree());
    LoadFromBytes(track, record(2, 1, tree));
    EXPECT_EQ(track.parentId, 3);
    EXPECT_TRUE(!track.enabled && track.solo && track.is3d);
    EXPECT_EQ(track.GetDuration(), 3);
    EXPECT_EQ(track.state.opacity, 8);
    EXPECT_EQ(SaveToBytes(track), record(2, 1, tree));

    LoadFromBytes(track, record(0, 1, tree));
    EXPECT_EQ(track.state.opacity, 0);

    EXPECT_THROW(LoadFromBytes(track, record(2, 0, tree)), ArchiveError);
    EXPECT_THROW(LoadFromBytes(track, record(2, 1, MakeBytes(0))), ArchiveError);
    EXPECT_EQ(track.Evaluate(0).opacity, 100) << "still usable";
}

TEST(PictureData, RecordHasTheStoredLayout)
{
    const auto record = [](int textureIndex, int blending) {
        return MakeBytes(0, textureIndex, true, false, true, false, 2, 5.0f, 6.0f, true, false, blending, 30, 10, 20,
                         true, 1, 2, 6, 0, 1, 3, 2, 0, false);
    };
    PICTURE_DATA data;
    LoadFromBytes(data, record(1, 3));
    EXPECT_EQ((std::array{data.technique, data.vertexShader, data.pixelShader, data.textureIndex, data.uvSet}),
              (std::array{10, 20, 30, 1, 2}));
    EXPECT_EQ(data.addressV, TextureAddress::Clamp);
    EXPECT_EQ(data.alpha.operation, StageOperation::Subtract);
    EXPECT_EQ(SaveToBytes(data), record(1, 3));
    EXPECT_THROW(LoadFromBytes(data, record(-1, 3)), ArchiveError);
    EXPECT_THROW(LoadFromBytes(data, record(1, 4)), ArchiveError);
}

TEST(PictureData, AGameReadsOneRateWithoutTheRandomRate)
{
    struct Case {
        bool keepEditorData, randomRate;
        float rateMax;
    };
    for (const Case c : {Case{false, false, 5}, Case{false, true, 6}, Case{true, false, 6}}) {
        PICTURE_DATA data;
        data.rateMin = 5;
        data.rateMax = 6;
        data.randomRate = c.randomRate;
        ArchiveContext context;
        context.keepEditorData = c.keepEditorData;
        LoadFromBytes(data, SaveToBytes(data), context);
        EXPECT_EQ(data.rateMax, c.rateMax) << c.keepEditorData << c.randomRate;
        EXPECT_EQ(data.rateMin, 5);
    }
}

}  // namespace
}  // namespace Zuverida
