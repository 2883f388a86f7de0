#include "engine/model/items/folder.h"
#include "engine/runtime/preview_playback.h"
#include "engine/runtime/snapshots/snapshot.h"
#include "tests/engine/runtime/particle_checks.h"

namespace Zuverida {
namespace {

void AddPositionKey(CKeyArrayPosition& keys, int frame, KeyVector value)
{
    CKeyPosition key;
    key.frame = frame;
    key.value = value;
    keys.curved = false;
    keys.AddKey(key);
}

std::shared_ptr<CParticleSystemLib> MakeDot(float x, bool is3d = false)
{
    auto definition = MakeSteadyEmitter();
    SetShape(*definition, ShapeKind::Point, x, 0, is3d);
    AddBurst(*definition);
    return definition;
}

TEST(EmitterPlacement, ParticlesGoAlongOnlyWhenAttached)
{
    for (const bool attached : {false, true}) {
        RunningEffect effect(MakeDot(10));
        effect.ParticlesAttached() = effect.DirectionAttached() = attached;
        effect.SetOwnScale(2);
        effect.SetDirection2d(90);
        effect.SetPosition2d(100, 50);
        EXPECT_THAT(effect.Only().position, attached ? IsAt(100, 30) : IsAt(20, 0));
        EXPECT_FLOAT_EQ(effect.Only().size, 20);
    }
}

TEST(EmitterPlacement, AMoveAtScaleZeroLeavesParticlesFinite)
{
    RunningEffect effect(MakeDot(10));
    effect.SetOwnScale(0);
    effect.SetPosition2d(100, 0);
    effect.SetOwnScale(1);
    EXPECT_THAT(effect.Only().position, IsAt(110, 0));
}

TEST(EmitterPlacement, TheStoredPositionIsTheDefinitionsAndMovesNothing)
{
    RunningEffect effect(MakeDot(10));
    effect.ParticlesAttached() = true;
    effect.SetPosition2d(5, 0);
    effect.SetItemPosition2d(-30, 70);
    EXPECT_EQ(effect.GetDefinition()->position2d, (ItemPoint{-30, 70}));
    EXPECT_THAT(effect.placement.position, IsAt(5, 0));
    EXPECT_THAT(effect.Only().position, IsAt(15, 0));
    int x = 0, y = 0;
    effect.GetItemPosition2d(x, y);
    EXPECT_EQ(std::pair(x, y), std::pair(-30, 70));

    CFolder folder;
    folder.InsertChild(MakeDot(10));
    RunningEffect group(folder);
    group.SetItemPosition2d(40, 40);
    group.GetItemPosition2d(x, y);
    EXPECT_EQ(std::pair(x, y), std::pair(0, 0)) << "a group has no definition of its own";
    EXPECT_EQ(folder.position2d, ItemPoint{});
}

TEST(EmitterPlacement, AFlatEmitterLeavesItsParticlesPlaneBehind)
{
    const auto definition = MakeDot(10);
    definition->forced3d = true;
    RunningEffect effect(definition);
    effect.SetPosition({0, 0, 70});
    EXPECT_THAT(effect.Type().pool.Record(0).position, IsAt(10, 0, 0));
    EXPECT_THAT(effect.Type().pool.birthPositions[0], IsAt(0, 0, -70));
}

TEST(EmitterPlacement, AFlatEmitterMovesThePlaneOfParticlesWithoutParentOnly)
{
    const auto definition = MakeDot(10);
    definition->forced3d = true;
    TypeBuilder(*definition->GetParticlesType(0), "Child").Life(8).Burst(1).Get().attachedToEmitter = true;
    RunningEffect effect(definition);
    effect.Step();
    CDimension& child = effect.Type(1);
    ASSERT_EQ(child.livingCount, 1);
    ASSERT_NE(child.pool.Record(0).parent, kNoParticle);
    child.pool.birthPositions.Create(child.pool.GetCapacity());
    const VECTOR3 born = child.pool.birthPositions[0];

    effect.SetPosition({0, 0, 70});
    EXPECT_THAT(effect.Type().pool.birthPositions[0], IsAt(0, 0, -70));
    EXPECT_THAT(child.pool.birthPositions[0], IsAt(born.x, born.y, born.z));
}

TEST(EmitterPlacement, MembersFollowTheirTracksWithinTheGroups)
{
    CFolder folder;
    const auto member = MakeDot(0);
    member->particleMode = true;
    member->GetTrack(false).MoveBy({10, 0, 0});
    folder.InsertChild(member);
    CPropertyTransform& keys = folder.GetTrack(false).GetTransform();
    AddPositionKey(keys.position, 0, {0, 0, 0});
    AddPositionKey(keys.position, 30, {300, 0, 0});
    keys.rotation.value.x = 90;
    folder.GetTrack(false).ScaleBy(2);

    RunningEffect group(folder);
    group.Step(5);
    EXPECT_THAT(group.GetEmitter(0).placement.position, IsAt(150, -10));
    EXPECT_THAT(group.Only().position, IsAt(150, -20));

    group.GetEmitter(0).followsGroupPlacement = false;
    group.Step();
    EXPECT_THAT(group.Only().position, IsAt(10, 0));
    group.GetEmitter(0).followsGroupPlacement = true;
    PlaceAtSceneTime(group, 1);
    EXPECT_THAT(group.Only().position, IsAt(300, -20));
    EXPECT_DOUBLE_EQ(group.GetTime(), 600);
}

TEST(EmitterPlacement, MembersReadTheirKeysAtTheirOwnFrameRates)
{
    // Half a second is frame 30 at 60 frames per second, and frame 15 at the default rate.
    for (const auto& [rate, x] : {std::pair{60, 300.0f}, {0, 150.0f}}) {
        CFolder folder;
        folder.timelineRate = 25;
        const auto member = MakeDot(0);
        member->timelineRate = rate;
        AddPositionKey(member->GetTrack(false).GetTransform().position, 0, {0, 0, 0});
        AddPositionKey(member->GetTrack(false).GetTransform().position, 60, {600, 0, 0});
        folder.InsertChild(member);

        RunningEffect group(folder);
        group.Step(5);
        EXPECT_THAT(group.GetEmitter(0).placement.position, IsAt(x, 0)) << rate;
        EXPECT_EQ(member->timelineRate, rate) << "the stored rate stays as it is";
    }
}

TEST(EmitterPlacement, TurningA3dGroupPutsMembersWhereTheirTracksThenHaveThem)
{
    CFolder folder;
    const auto member = MakeDot(5, true);
    member->particleMode = true;
    member->GetTrack(true).MoveBy({10, 0, 0});
    folder.InsertChild(member);
    RunningEffect group(folder);

    const QUATERNION turn = RotateAroundAxis({}, 90, Axis::Y);
    group.SetOrientation(turn);
    const VECTOR3 turned = group.Only().position;
    EXPECT_NEAR(std::abs(turned.z), 15, 0.01);
    folder.GetTrack(true).TurnBy(turn);
    group.Step();
    EXPECT_THAT(group.Only().position, IsNear(turned, 0.01f));
}

TEST(EmitterPlacement, AnOwnTrackMovesOnlyItsEmitter)
{
    const auto definition = MakeDot(0);
    RunningEffect moved(definition), other(definition);
    moved.TakeOwnTrack(*definition);
    moved.GetTrack()->MoveBy({40, 0, 0});
    moved.Step();
    other.Step();
    EXPECT_THAT(moved.placement.position, IsAt(40, 0));
    EXPECT_THAT(other.placement.position, IsAt(0, 0));
}

TEST(EmitterPlacement, ATrackAngleThatNoFloatHoldsStillGivesADirectionThatIsSavedAndLoaded)
{
    const double huge = -1.6e265;
    for (const auto& [angle, direction] : {std::pair{huge, static_cast<float>(std::fmod(huge, 360.0))},
                                           {std::numeric_limits<double>::quiet_NaN(), 0.0f},
                                           {std::numeric_limits<double>::infinity(), 0.0f}}) {
        const auto definition = MakeDot(10);
        definition->GetTrack(false).GetTransform().rotation.value.x = angle;
        RunningEffect effect(definition);
        effect.Step(3);
        EXPECT_EQ(effect.placement.angle, direction) << angle;

        CDoruvStreamMemory stream;
        ASSERT_TRUE(SaveParticleArray(effect, stream, 1)) << angle;
        const Bytes bytes = stream.TakeBytes();
        CDoruvStreamMemory saved(bytes);
        EXPECT_TRUE(LoadParticleArray(effect, saved, 1)) << angle;
    }
}

TEST(EmitterPath, IsMeasuredAndFollowsTheTracksKeys)
{
    const auto definition = MakeDot(0);
    const VECTOR3 line[] = {{0, 0, 0}, {3, 4, 0}, {3, 4, 12}};
    EXPECT_FALSE(RunningEffect(definition).SetPath(line));

    definition->GetParticlesType(0)->kind = ParticleKind::LegacyBeam;
    RunningEffect effect(definition);
    ASSERT_TRUE(effect.SetPath(line));
    std::vector<float> lengths;
    for (const BEAM_POINT& point : effect.path.GetPoints())
        lengths.insert(lengths.end(), {point.segmentLength, point.runningLength});
    EXPECT_THAT(lengths, testing::ElementsAre(5, 5, 12, 17, 0, 17));

    CKeyArrayPosition& keys = definition->GetTrack(false).GetTransform().position;
    AddPositionKey(keys, 0, {0, 0, 0});
    AddPositionKey(keys, 30, {30, 40, 0});
    effect.Step();
    EXPECT_FLOAT_EQ(effect.path.GetLength(), 50);
}

TEST(ParticlePath, IsFollowedToItsEndAndThenAsTheTypeSays)
{
    const struct {
        PathEnd end;
        std::optional<float> x;
    } cases[] = {
        {PathEnd::Destroy, std::nullopt}, {PathEnd::Stop, 100}, {PathEnd::ToBeginning, 20}, {PathEnd::Continue, 130}};
    for (const auto& c : cases) {
        const auto definition = MakeSteadyEmitter();
        CParticlesLib& type = AddBurst(*definition).Velocity(100);
        type.kind = ParticleKind::Path;
        type.pathEnd = c.end;
        type.ResetPathKeys();
        AddPositionKey(*type.pathKeys, 0, {500, 500, 0});
        AddPositionKey(*type.pathKeys, 30, {600, 500, 0});

        RunningEffect effect(definition);
        effect.Step(6);
        EXPECT_THAT(effect.Only().position, IsAt(50, 0));
        effect.Step(8);
        if (c.x)
            EXPECT_THAT(effect.Only().position, IsAt(*c.x, 0));
        else
            EXPECT_EQ(effect.Type().livingCount, 0);
    }
}

}  // namespace
}  // namespace Zuverida
