#include "editor/sceneview/drawing/scene_objects.h"

#include "editor/sceneview/drawing/line_list.h"
#include "editor/sceneview/preview/shown_scene.h"
#include "editor/sceneview/scene_view.h"
#include "engine/base/scoped_value.h"
#include "engine/model/items/physics_items.h"
#include "engine/runtime/physics/obstacle_shape.h"
#include "engine/runtime/state/physics_object.h"

namespace Zuverida {
namespace {

constexpr Gpu::Argb kObstacleColour = 0xC0FFB040, kWindColour = 0xC060C0FF;
constexpr int kCircleSegments = 64;
constexpr float kArrowLength = 100, kArrowHead = 15;
constexpr float kCubeHalfEdge = 50;

void AddCircle(LineList& lines, const VECTOR3& centre, const VECTOR3& u, const VECTOR3& v)
{
    const auto pointAt = [&](int segment) {
        const float angle = TWO_PI * static_cast<float>(segment) / kCircleSegments;
        return centre + u * std::cos(angle) + v * std::sin(angle);
    };
    for (int segment = 0; segment < kCircleSegments; ++segment)
        lines.Add(pointAt(segment), pointAt(segment + 1), kObstacleColour);
}

void AddObstacle(LineList& lines, const CDoruvObstacle& obstacle)
{
    const OBSTACLE_SHAPE_DATA shape = obstacle.GetShape().GetData();
    const VECTOR3& centre = obstacle.GetPosition();
    const VECTOR3 x{shape.radius, 0, 0}, y{0, shape.radius, 0}, z{0, 0, shape.radius};
    if (shape.type == ObstacleShapeKind::Circle || shape.type == ObstacleShapeKind::Sphere)
        AddCircle(lines, centre, x, y);
    if (shape.type == ObstacleShapeKind::Sphere) {
        AddCircle(lines, centre, x, z);
        AddCircle(lines, centre, y, z);
    }

    const std::size_t corners = shape.type == ObstacleShapeKind::Triangles ? 3 : 2;
    for (std::size_t first = 0; first + corners <= shape.points.size(); first += corners) {
        for (std::size_t corner = corners == 2 ? 1 : 0; corner < corners; ++corner)
            lines.Add(centre + shape.points[first + corner], centre + shape.points[first + (corner + 1) % corners],
                      kObstacleColour);
    }
}

void AddArrow(LineList& lines, const VECTOR3& tail, const VECTOR3& direction, const SceneView& view)
{
    const VECTOR3 tip = tail + direction * kArrowLength;
    const VECTOR3 side = Cross(direction, view.direction).Normalized() * (kArrowHead / 2);
    lines.Add(tail, tip, kWindColour);
    lines.Add(tip - direction * kArrowHead + side, tip, kWindColour);
    lines.Add(tip - direction * kArrowHead - side, tip, kWindColour);
}

void Follow(CPhysicBase& object, CItem2& item, double seconds)
{
    item.timeline.SetTime(seconds);
    object.UpdateFromTrack();
}

}  // namespace

// Each is drawn from an object of its own, since the running ones only move while the effect is stepped.
void DrawPhysicsItems(Gpu::RenderDevice& device, const ShownScene& scene, const SceneView& view)
{
    const ShownScene::ItemGuard guard(scene);
    LineList lines;
    for (const std::shared_ptr<CItem2>& item : scene.GetPhysicsItems()) {
        const double seconds = scene.IsPlayable() ? item->timeline.currentTime : scene.GetSceneTime();
        const ScopedValue time(item->timeline.currentTime, seconds);
        if (item->IsObstacle()) {
            CDoruvObstacle obstacle(std::static_pointer_cast<CObstacle>(item), PhysicsItemUse::Shared);
            Follow(obstacle, *item, seconds);
            AddObstacle(lines, obstacle);
        } else {
            CDoruvWind wind(std::static_pointer_cast<CWind>(item), PhysicsItemUse::Shared);
            Follow(wind, *item, seconds);
            const TRACK_STATE& state = item->GetTrack(view.is3d).Evaluate(item->timeline.TimeToFrame(seconds));
            AddArrow(lines, state.position.ToVector3(), wind.GetData().direction, view);
        }
    }
    lines.Draw(device, Gpu::Space::Scene);
}

void DrawCameraMark(Gpu::RenderDevice& device)
{
    constexpr Gpu::Argb kFaceColours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF00FFFF, 0xFFFF00FF, 0xFFFFFF00};
    std::vector<Gpu::Vertex> vertices;
    for (int face = 0; face < 6; ++face) {
        VECTOR3 normal, u, v;
        normal[face % 3] = face < 3 ? kCubeHalfEdge : -kCubeHalfEdge;
        u[(face + 1) % 3] = v[(face + 2) % 3] = kCubeHalfEdge;
        for (const VECTOR3& corner : {-u - v, u - v, u + v, v - u})
            vertices.push_back({normal + corner, kFaceColours[face], {}});
    }
    const ScopedValue test(device.state.depthTest, true);
    const ScopedValue write(device.state.depthWrite, true);
    device.DrawQuads(Gpu::Space::Scene, vertices);
}

}  // namespace Zuverida
