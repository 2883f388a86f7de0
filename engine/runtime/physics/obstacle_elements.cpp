#include "engine/runtime/physics/obstacle_elements.h"

#include "engine/base/random.h"

#include <algorithm>

namespace Zuverida {
namespace {

constexpr float kNudge = 0.01f;
/// Far from the origin a nudge is lost in rounding, so it cannot be repeated until it helps.
constexpr int kMaxNudges = 16;

float Cross2D(const VECTOR3& a, const VECTOR3& b)
{
    return a.x * b.y - a.y * b.x;
}

bool IsFraction(float value)
{
    return value >= 0 && value <= 1;
}

VECTOR3 RandomNudge()
{
    const int signs = RandomInt(0, 3);
    return {signs & 1 ? -kNudge : kNudge, signs & 2 ? -kNudge : kNudge, 0};
}

/// Turns a normal of a surface through `origin` to the motion's start or, from on the surface, away from its end.
VECTOR3 TurnToFace(const VECTOR3& normal, const VECTOR3& origin, const LineSegment& motion)
{
    const float startHeight = Dot(normal, motion.start - origin);
    const bool behind = startHeight == 0 ? Dot(normal, motion.end - origin) > 0 : startHeight < 0;
    return behind ? -normal : normal;
}

/// The corners of one side of a box. In 2D the first two are the side's ends.
std::array<VECTOR3, 4> SideCorners(const CollisionBox& box, int axis, float position)
{
    std::array<VECTOR3, 4> corners{box.min, box.min, box.max, box.max};
    const int across = axis == 0 ? 1 : 0;
    std::swap(corners[1][across], corners[2][across]);
    for (VECTOR3& corner : corners)
        corner[axis] = position;
    return corners;
}

}  // namespace

void SegmentElement::Build()
{
    box = CollisionBox::Around(points);
    box.min.z = box.max.z = 0;
}

std::optional<NearestPoint> SegmentElement::NearestOnElement(const VECTOR3& point, float) const
{
    return NearestOnSegment(point, Line(), kIs3d);
}

std::optional<float> SegmentElement::IntersectMotion(LineSegment& motion) const
{
    const VECTOR3 along = Line().Delta();
    if (along.x == 0 && along.y == 0)
        return std::nullopt;
    for (int nudges = 0; Cross2D(along, motion.Delta()) == 0; ++nudges) {
        if (nudges == kMaxNudges)
            return std::nullopt;
        motion.end += RandomNudge();
    }

    const float divisor = Cross2D(along, motion.Delta());
    const VECTOR3 offset = motion.start - points[0];
    const float onMotion = Cross2D(offset, along) / divisor;
    const float onSegment = Cross2D(offset, motion.Delta()) / divisor;
    return IsFraction(onMotion) && IsFraction(onSegment) ? std::optional(onMotion) : std::nullopt;
}

VECTOR3 SegmentElement::FacingNormal(const LineSegment& motion) const
{
    const VECTOR3 along = Line().Delta();
    return TurnToFace(VECTOR3{-along.y, along.x, 0}.Normalized(), points[0], motion);
}

ContactFeature SegmentElement::FindFeature(const VECTOR3& point, float reach2) const
{
    const bool atEnd =
        std::ranges::any_of(points, [&](const VECTOR3& end) { return PointDistance2(point, end, kIs3d) <= reach2; });
    return atEnd ? ContactFeature::SegmentEnd : ContactFeature::Face;
}

float SegmentElement::ContactAngle(const LineSegment& motion, ContactFeature) const
{
    return SegmentAngle(Line(), motion);
}

bool SegmentElement::MeetsSide(const CollisionBox& cell, int axis, float position) const
{
    const std::array<VECTOR3, 4> side = SideCorners(cell, axis, position);
    const auto flat = [](const VECTOR3& v) { return VECTOR2{v.x, v.y}; };
    return IntersectSegments2D(flat(points[0]), flat(points[1]), flat(side[0]), flat(side[1]));
}

void TriangleElement::Build()
{
    const auto& [a, b, c] = points;
    box = CollisionBox::Around(points);
    normal.SetDirectionRandomized(a - b, c - b);
}

bool TriangleElement::PointInTriangle(const VECTOR3& point) const
{
    const auto& [a, b, c] = points;
    const float sides[] = {Dot(normal, Cross(b - a, point - a)), Dot(normal, Cross(c - b, point - b)),
                           Dot(normal, Cross(a - c, point - c))};
    const auto [lowest, highest] = std::ranges::minmax(sides);
    // All three are 0 only for a triangle without area, which has no inside.
    return (lowest >= 0) != (highest <= 0);
}

std::optional<NearestPoint> TriangleElement::NearestOnElement(const VECTOR3& point, float cutOff2) const
{
    const float height = HeightOf(point);
    if (height * height > cutOff2)
        return std::nullopt;
    if (const VECTOR3 foot = point - normal * height; PointInTriangle(foot))
        return NearestPoint{foot, height * height};

    const auto& [a, b, c] = points;
    return std::ranges::min({NearestOnSegment(point, {a, b}, kIs3d), NearestOnSegment(point, {c, b}, kIs3d),
                             NearestOnSegment(point, {c, a}, kIs3d)},
                            {}, &NearestPoint::distance2);
}

std::optional<float> TriangleElement::IntersectMotion(const LineSegment& motion) const
{
    const float startHeight = HeightOf(motion.start);
    const float endHeight = HeightOf(motion.end);
    if (startHeight * endHeight > 0 || startHeight == endHeight)
        return std::nullopt;
    const float fraction = -startHeight / (endHeight - startHeight);
    return PointInTriangle(motion.At(fraction)) ? std::optional(fraction) : std::nullopt;
}

VECTOR3 TriangleElement::FacingNormal(const LineSegment& motion) const
{
    return TurnToFace(normal, points[0], motion);
}

ContactFeature TriangleElement::FindFeature(const VECTOR3& point, float reach2) const
{
    const auto& [a, b, c] = points;
    const auto nearVertex = [&](const VECTOR3& vertex) { return PointDistance2(point, vertex, kIs3d) <= reach2; };
    const auto nearEdge = [&](const LineSegment& edge) {
        return NearestOnSegment(point, edge, kIs3d).distance2 <= reach2;
    };

    if (nearEdge({a, b})) {
        if (nearVertex(a))
            return ContactFeature::VertexA;
        return nearVertex(b) ? ContactFeature::VertexB : ContactFeature::EdgeAB;
    }
    if (nearEdge({b, c}))
        return nearVertex(c) ? ContactFeature::VertexC : ContactFeature::EdgeBC;
    return nearEdge({a, c}) ? ContactFeature::EdgeAC : ContactFeature::Face;
}

float TriangleElement::ContactAngle(const LineSegment& motion, ContactFeature feature) const
{
    const VECTOR3 shadow = Project(motion.end) - Project(motion.start);
    const VECTOR3 justBeforeEnd = motion.end - motion.Delta().Normalized();
    const bool fromOutside = feature != ContactFeature::Face && !PointInTriangle(Project(justBeforeEnd));
    return AngleBetween(fromOutside ? -shadow : shadow, motion.Delta());
}

bool TriangleElement::MeetsSide(const CollisionBox& cell, int axis, float position) const
{
    if (position < box.min[axis] || position > box.max[axis])
        return false;
    const std::array<VECTOR3, 4> corners = SideCorners(cell, axis, position);
    const float first = HeightOf(corners[0]);
    return !std::ranges::all_of(corners, [&](const VECTOR3& corner) { return HeightOf(corner) * first > 0; });
}

}  // namespace Zuverida
