#include "engine/runtime/state/polyline_strip.h"

#include "engine/runtime/state/context.h"

#include <algorithm>

namespace Zuverida {

bool BuildPolylineNormals(Context& context, POLYLINE_STRIP& strip)
{
    const std::span<const VECTOR2> points = strip.planePoints;
    if (points.size() < 2)
        return false;

    // Each normal is divided by its length once, and the end points take their segment's normal unchanged: the
    // reciprocal or a second normalising can move the last bit.
    const auto unit = [](VECTOR2 v) {
        const float length = v.Length();
        return length == 0 ? v : v / length;
    };
    std::vector<SideNormal>& normals = context.sideNormals;
    normals.clear();
    VECTOR2 incoming;
    for (std::size_t point = 0; point + 1 < points.size(); ++point) {
        const VECTOR2 outgoing = unit({points[point].y - points[point + 1].y, points[point + 1].x - points[point].x});
        normals.push_back({point == 0 ? outgoing : unit(incoming + outgoing)});
        incoming = outgoing;
    }
    normals.push_back({incoming});
    strip.normals = normals;
    return true;
}

StripEdge GetPolylineStripEdge(std::size_t point, const POLYLINE_STRIP& strip)
{
    const SideNormal& normal = strip.normals[point];
    const VECTOR2 side = normal.direction * (strip.width * normal.scale);
    VECTOR3 middle{strip.planePoints[point].x, strip.planePoints[point].y, 0};
    VECTOR3 offset{side.x, side.y, 0};
    if (!strip.points.empty()) {
        middle = strip.points[point];
        offset = strip.frames[strip.frames.size() == 1 ? 0 : point].TransformVector(offset);
    }
    return {middle + offset, middle - offset};
}

SegmentQuad BuildSegmentQuad(VECTOR3 start, VECTOR3 end, float width, bool is3d)
{
    if (!is3d)
        start.z = end.z = 0;
    const VECTOR3 way = end - start;
    const VECTOR3 unit = way == VECTOR3{} ? way : way / way.Length();
    VECTOR3 side{unit.y, -unit.x, 0};
    if (is3d)
        side = unit.y == 1 ? VECTOR3{0, 0, 1} : VECTOR3{-unit.z, 0, unit.x};
    side *= width;

    SegmentQuad quad{.corners = {end + side, end - side, start - side, start + side}};
    std::ranges::transform(quad.corners, quad.planeCorners.begin(), [is3d](const VECTOR3& corner) {
        return VECTOR2{corner.x, is3d ? corner.z : corner.y};
    });
    return quad;
}

}  // namespace Zuverida
