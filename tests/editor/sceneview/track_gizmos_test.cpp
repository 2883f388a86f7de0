#include "editor/sceneview/drawing/track_gizmos.h"
#include "engine/model/items/camera_item.h"
#include "engine/runtime/contexts/running_camera.h"
#include "engine/runtime/state/physics_object.h"
#include "engine/tracks/timeline.h"
#include "engine/tracks/track_kinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ranges>

namespace Zuverida {
namespace {

std::vector<VECTOR3> PointsOf(const LineList& lines, Gpu::Argb colour)
{
    std::vector<VECTOR3> points;
    for (const Gpu::Vertex& vertex : lines.GetVertices())
        if (vertex.colour == colour)
            points.push_back(vertex.position);
    return points;
}

float Reach(const std::vector<VECTOR3>& points, const VECTOR3& from, const VECTOR3& direction)
{
    float reach = -1e9f;
    for (const VECTOR3& point : points)
        reach = std::max(reach, Dot(point - from, direction));
    return reach;
}

class TrackGizmosTest : public ::testing::Test {
protected:
    void SetUp() override { timeline.SetFrame(0); }

    CTimeline timeline;
    /// The scene has the camera and the selected item does not look through it.
    static constexpr TrackViewing kOutside{.previewCamera = true, .ownCamera = false};
};

TEST_F(TrackGizmosTest, AWindShowsTwoArrowsAsLongAsItsScaleTurnedByItsRotation)
{
    CTrackWind wind(timeline);
    wind.Set3d(true);
    timeline.AddTrack(wind);
    wind.GetTransform().position.value = {10, 20, 30};
    wind.GetTransform().scale.value = {300, 100, 100};
    LineList lines;
    AddTrackGizmos(lines, timeline, {});
    std::vector<VECTOR3> points = PointsOf(lines, kGizmoColour);
    ASSERT_EQ(points.size(), 2u * 14) << "two closed arrows of seven points";
    const VECTOR3 at{10, 20, 30};
    EXPECT_NEAR(Reach(points, at, {0, 1, 0}), 150, 1e-3) << "the tip, half the scale along y";
    EXPECT_NEAR(Reach(points, at, {0, -1, 0}), 150, 1e-3);
    EXPECT_NEAR(Reach(points, at, {1, 0, 0}), 50, 1e-3) << "as wide as two thirds of its length";
    EXPECT_NEAR(Reach(points, at, {0, 0, 1}), 50, 1e-3) << "and the same across, in the other plane";

    // A quarter turn about z lays it along x.
    wind.GetTransform().rotation.SetQuaternion(QuaternionFromAxisAngle({0, 0, 1}, 90));
    LineList turned;
    AddTrackGizmos(turned, timeline, {});
    points = PointsOf(turned, kGizmoColour);
    EXPECT_NEAR(std::max(Reach(points, at, {1, 0, 0}), Reach(points, at, {-1, 0, 0})), 150, 1e-2);
    EXPECT_NEAR(Reach(points, at, {0, 1, 0}), 50, 1e-2);
    // Its tip, a single point, lies the way the wind blows.
    const QUATERNION tilted = QuaternionNormalize(QuaternionFromAxisAngle({1, 0, 1}, 50));
    wind.GetTransform().rotation.SetQuaternion(tilted);
    LineList tilt;
    AddTrackGizmos(tilt, timeline, {});
    const VECTOR3 blows = BuildWindData(true, 1, 0, tilted).direction;
    EXPECT_NEAR(Reach(PointsOf(tilt, kGizmoColour), at, blows), 150, 0.5) << "it reaches as far as it blows";
    for (const VECTOR3& point : PointsOf(tilt, kGizmoColour)) {
        if (Dot(point - at, blows) > 149) {
            EXPECT_LT((point - at - blows * Dot(point - at, blows)).Length(), 0.5f) << "the tip, not the tail";
        }
    }

    // A flat wind has the one arrow, turned by its angle.
    wind.Set3d(false);
    wind.GetTransform().rotation.value = {90, 0, 0};
    LineList flat;
    AddTrackGizmos(flat, timeline, {});
    points = PointsOf(flat, kGizmoColour);
    ASSERT_EQ(points.size(), 14u) << "one closed arrow";
    EXPECT_NEAR(std::max(Reach(points, at, {1, 0, 0}), Reach(points, at, {-1, 0, 0})), 150, 1e-2);
    EXPECT_NEAR(Reach(points, at, {0, 0, 1}), 0, 1e-2) << "it lies in the screen's plane";
}

TEST_F(TrackGizmosTest, ObstaclesCamerasAndSwitchedOffTracks)
{
    CTrackObstacle obstacle(timeline);
    obstacle.Set3d(true);
    timeline.AddTrack(obstacle);
    obstacle.GetTransform().scale.value = {80, 40, 20};
    CTrackCamera camera(timeline);
    timeline.AddTrack(camera);
    camera.GetTransform().position.value = {-200, 0, 0};

    LineList lines;
    AddTrackGizmos(lines, timeline, kOutside);
    // Without a shape of its own the obstacle is a box of its scale, with lines across its faces.
    const std::vector<VECTOR3> box = PointsOf(lines, kGizmoColour);
    ASSERT_FALSE(box.empty());
    EXPECT_NEAR(Reach(box, {}, {1, 0, 0}), 40, 1e-3);
    EXPECT_NEAR(Reach(box, {}, {0, -1, 0}), 20, 1e-3);
    EXPECT_NEAR(Reach(box, {}, {0, 0, 1}), 10, 1e-3);
    const std::vector<VECTOR3> body = PointsOf(lines, kCameraBodyColour);
    ASSERT_FALSE(body.empty());
    EXPECT_NEAR(Reach(body, {-200, 0, 0}, {0, 0, 1}), 20, 1e-3)
        << "a body 40 wide where the camera is, across its look";
    EXPECT_FALSE(PointsOf(lines, kCameraLensColour).empty());
    EXPECT_FALSE(PointsOf(lines, kCameraSightColour).empty());
    EXPECT_EQ(PointsOf(lines, kAnchorMarkColour).size(), 2u * 5) << "five lines through the anchor";

    // A flat obstacle keeps its outline without the lines across it.
    obstacle.Set3d(false);
    LineList flat;
    AddTrackGizmos(flat, timeline, kOutside);
    const std::vector<VECTOR3> outline = PointsOf(flat, kGizmoColour);
    EXPECT_LT(outline.size(), box.size());
    EXPECT_EQ(outline.size(), 2u * 12) << "the twelve edges of its box";
    EXPECT_NEAR(Reach(outline, {}, {1, 0, 0}), 40, 1e-3);

    // While a track is selected in the track list, only the selected ones show.
    camera.selected = true;
    LineList chosen;
    AddTrackGizmos(chosen, timeline, kOutside);
    EXPECT_TRUE(PointsOf(chosen, kGizmoColour).empty()) << "the obstacle is not selected";
    EXPECT_FALSE(PointsOf(chosen, kCameraBodyColour).empty());
    camera.selected = false;

    obstacle.enabled = false;
    camera.enabled = false;
    LineList none;
    AddTrackGizmos(none, timeline, kOutside);
    EXPECT_TRUE(none.GetVertices().empty());
}

TEST_F(TrackGizmosTest, ACameraLooksAtItsAnchorAndIsRolledByItsAngleAsTheEngineAimsIt)
{
    CTrackCamera camera(timeline);
    timeline.AddTrack(camera);
    // The same keys, played by the engine's camera.
    const auto item = std::make_shared<CCamera>();
    for (CPropertyTransform* keys : {&camera.GetTransform(), &item->GetTrack(true).GetTransform()}) {
        keys->position.value = {-200, 50, 30};
        keys->anchor.value = {100, -40, 90};
        keys->rotation.value = {35, 0, 0};
        // A turn of its own, which a camera does not look by.
        keys->rotation.SetQuaternion(QuaternionFromAxisAngle({1, 1, 0}, 70));
    }
    const CameraState aimed = CDoruvCamera(item).GetState(0);
    const VECTOR3 at{-200, 50, 30};
    const VECTOR3 sight = aimed.direction.Normalized();

    LineList lines;
    AddTrackGizmos(lines, timeline, kOutside);
    const std::vector<VECTOR3> ahead = PointsOf(lines, kCameraSightColour);
    ASSERT_FALSE(ahead.empty());
    EXPECT_NEAR(Reach(ahead, at, sight), 40, 1e-2) << "the line of sight ends 40 ahead";
    for (const VECTOR3& point : ahead)
        if (Dot(point - at, sight) > 39.9f) {
            EXPECT_LT((point - at - sight * Dot(point - at, sight)).Length(), 1e-2f) << "on the line to the anchor";
        }
    // The body, 40 by 30 by 20, stands upright as the engine's up vector says.
    const std::vector<VECTOR3> body = PointsOf(lines, kCameraBodyColour);
    const VECTOR3 up = (aimed.up - sight * Dot(aimed.up, sight)).Normalized();
    EXPECT_NEAR(Reach(body, at, up), 15, 1e-2);
    EXPECT_NEAR(Reach(body, at, Cross(up, sight)), 20, 1e-2);
    EXPECT_NEAR(Reach(body, at, sight), 10, 1e-2);

    // A camera on its anchor has no line to look along and keeps the axes of the view.
    camera.GetTransform().anchor.value = {-200, 50, 30};
    LineList still;
    AddTrackGizmos(still, timeline, kOutside);
    EXPECT_NEAR(Reach(PointsOf(still, kCameraSightColour), at, {0, 0, 1}), 40, 1e-3);
    for (const VECTOR3& point : still.GetVertices() | std::views::transform(&Gpu::Vertex::position))
        EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z));
}

// Only a camera that the scene looks at from outside shows its body; the other kinds do not ask.
TEST_F(TrackGizmosTest, ACameraShowsOnlyWhereTheSceneLooksAtItFromOutside)
{
    CTrackCamera camera(timeline);
    CTrackWind wind(timeline);
    timeline.AddTrack(camera);
    timeline.AddTrack(wind);
    const struct {
        TrackViewing viewing;
        bool cameraShown;
    } cases[] = {{kOutside, true},
                 {{.previewCamera = true, .ownCamera = true}, false},
                 {{.previewCamera = false, .ownCamera = false}, false},
                 {{.previewCamera = false, .ownCamera = true}, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(camera.IsSeenFromWithin(c.viewing), !c.cameraShown) << &c - cases;
        EXPECT_TRUE(wind.IsSeenFromWithin(c.viewing)) << &c - cases;
        LineList lines;
        AddTrackGizmos(lines, timeline, c.viewing);
        EXPECT_EQ(PointsOf(lines, kCameraBodyColour).empty(), !c.cameraShown) << &c - cases;
        EXPECT_FALSE(PointsOf(lines, kGizmoColour).empty()) << "the wind shows in every case " << &c - cases;
    }
}

}  // namespace
}  // namespace Zuverida
