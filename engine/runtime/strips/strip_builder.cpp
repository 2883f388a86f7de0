#include "engine/runtime/strips/strip_builder.h"

#include <algorithm>

namespace Zuverida {
namespace {

/// The start of a strip is not quite 0, so that it can carry a sign.
constexpr float kStripStart = 0.00001f;

VECTOR2 Flatten(const VECTOR3& v)
{
    return {v.x, v.y};
}

VECTOR3 Mix(const VECTOR3& from, const VECTOR3& to, float share)
{
    return from + (to - from) * share;
}

void AddHalves(const StripQuad& whole, std::vector<StripQuad>& quads)
{
    const auto& [topLeft, topRight, bottomRight, bottomLeft] = whole.corners;
    const VECTOR3 top = Mix(topLeft, topRight, 0.5f);
    const VECTOR3 bottom = Mix(bottomLeft, bottomRight, 0.5f);

    StripQuad& left = quads.emplace_back(whole);
    left.corners = {topLeft, top, bottom, bottomLeft};
    left.start = -whole.start;
    quads.emplace_back(whole).corners = {top, topRight, bottomRight, bottom};
}

}  // namespace

int GetTrailSegmentCount(const TRAIL_RENDER& settings, bool is3d)
{
    const bool several = is3d && settings.orientation != StripOrientation::Camera;
    return several ? std::clamp(settings.planes, 1, TRAIL_RENDER::kMaxPlanes) : 1;
}

STRIP_BUILDER::STRIP_BUILDER(const TRAIL_RENDER& settings, bool is3d)
    : settings(settings), is3d(is3d), planeCount(GetTrailSegmentCount(settings, is3d))
{
    plane.mode = settings.orientation;
}

void STRIP_BUILDER::Build(const StripLine& line, float halfWidth, const VECTOR3& viewDirection,
                          std::vector<StripQuad>& quads)
{
    if (line.IsEmpty() || line.points.size() < 2)
        return;
    plane.halfWidth = halfWidth;
    plane.viewDirection = viewDirection;
    for (int number = 0; number < planeCount; ++number) {
        twist = settings.orientationOffset + 180.0f * static_cast<float>(number) / static_cast<float>(planeCount);
        planeDirection = {};
        BuildPlane(line, quads);
    }
}

void STRIP_BUILDER::BuildPlane(const StripLine& line, std::vector<StripQuad>& quads)
{
    const auto directionFrom = [&line](std::size_t point) {
        return (line.points[point - 1] - line.points[point]).Normalized();
    };
    const std::size_t tail = line.points.size() - 1;
    SegmentSides sides{.front = TurnSide(directionFrom(tail), false)};
    for (std::size_t rear = tail; rear > 0; --rear) {
        if (settings.uniteSegments) {
            // A joint leans towards the segment ahead of it; beyond the head the line goes straight on.
            sides.rear = sides.front;
            sides.front = TurnSide(directionFrom(std::max<std::size_t>(rear - 1, 1)), true);
        } else {
            sides.rear = sides.front = TurnSide(directionFrom(rear), false);
        }
        AddSegment(line, rear, sides, quads);
    }
}

VECTOR3 STRIP_BUILDER::TurnSide(const VECTOR3& direction, bool join)
{
    if (is3d)
        FaceAlong(direction);
    const VECTOR2 way = Flatten(is3d ? plane.ProjectOntoPlane(direction) : direction);
    if (join && way != VECTOR2{})
        plane.BuildPerpendicularHalf({}, way);
    else
        plane.side = VECTOR2{way.y, -way.x}.Normalized();

    if (is3d)
        plane.RotateCorner2D({});
    else
        plane.RotateCorner2DCopy({});
    return plane.endA;
}

void STRIP_BUILDER::FaceAlong(const VECTOR3& direction)
{
    constexpr float kSameLine = 0.9999f;
    if (std::abs(Dot(direction, planeDirection)) > kSameLine)
        return;

    // Two planes that are close in space can have axes that are far apart, so the side crosses over in space.
    const VECTOR3 side = plane.fromXy.TransformVector({plane.side.x, plane.side.y, 0});
    plane.SetupPlaneBasis(direction, twist);
    plane.side = Flatten(plane.ProjectOntoPlane(side)).Normalized();
    planeDirection = direction;
}

void STRIP_BUILDER::AddSegment(const StripLine& line, std::size_t rear, const SegmentSides& sides,
                               std::vector<StripQuad>& quads) const
{
    const float frontDistance = line.distances[rear - 1], rearDistance = line.distances[rear];
    const float top = std::max(frontDistance, line.shownFrom), bottom = std::min(rearDistance, line.shownTo);
    if (!(bottom > top))
        return;

    const auto crossAt = [&](float distance) {
        const float share = (distance - frontDistance) / (rearDistance - frontDistance);
        const VECTOR3 middle = Mix(line.points[rear - 1], line.points[rear], share);
        const VECTOR3 side = Mix(sides.front, sides.rear, share);
        return std::pair(middle + side, middle - side);
    };
    const auto [topLeft, topRight] = crossAt(top);
    const auto [bottomLeft, bottomRight] = crossAt(bottom);

    StripQuad quad;
    quad.corners = {topLeft, topRight, bottomRight, bottomLeft};
    quad.start = std::max(line.shownTo - bottom, kStripStart);
    quad.length = bottom - top;
    quad.stripLength = line.shownTo - line.shownFrom;
    if (planeCount > 1)
        AddHalves(quad, quads);
    else
        quads.push_back(quad);
}

}  // namespace Zuverida
