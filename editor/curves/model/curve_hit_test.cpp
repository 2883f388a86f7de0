#include "editor/curves/model/curve_hit_test.h"

#include <ranges>

namespace Zuverida {
namespace {

constexpr float kSegmentReach = 3;

bool IsNear(QPoint pixel, QPoint centre, int halfSize)
{
    const QPoint offset = pixel - centre;
    return std::abs(offset.x()) <= halfSize && std::abs(offset.y()) <= halfSize;
}

bool IsOnLine(QPoint pixel, QPoint from, QPoint to)
{
    const auto toVector = [](QPoint p) { return VECTOR2{static_cast<float>(p.x()), static_cast<float>(p.y())}; };
    const VECTOR2 along = toVector(to - from);
    const VECTOR2 offset = toVector(pixel - from);
    const float share = from == to ? 0 : std::clamp(Dot(offset, along) / along.LengthSquared(), 0.0f, 1.0f);
    return (offset - along * share).Length() <= kSegmentReach;
}

// What is drawn last lies on top, and is found first.
std::optional<GraphHit> FindPoint(const CParamLib& curve, int lineCount, const GraphMapping& mapping, QPoint pixel)
{
    for (const ShownHandle& handle : GetShownHandles(curve, lineCount)) {
        // A short handle overlaps its point, which must stay within reach.
        const QPoint end = mapping.ValueToScreen(handle.end);
        const QPoint owner = mapping.PointToScreen(*curve.GetPoint(handle.point.line, handle.point.index));
        if (IsNear(pixel, end, kHandleHalfSize) && (pixel - end).manhattanLength() <= (pixel - owner).manhattanLength())
            return GraphHit{handle.out ? HitKind::OutHandle : HitKind::InHandle, handle.point};
    }

    const std::vector<int> lines = GetEditableLines(curve, lineCount);
    for (const int line : std::views::reverse(lines))
        for (int index = curve.GetPointCount(line) - 1; index >= 0; --index)
            if (IsNear(pixel, mapping.PointToScreen(*curve.GetPoint(line, index)), kPointHalfSize))
                return GraphHit{HitKind::Point, {line, index}};
    return std::nullopt;
}

std::optional<int> FindPiece(const CPset& start, const GraphMapping& mapping, QPoint pixel)
{
    for (int piece = 0; piece + 1 < std::ssize(start.vertices); ++piece) {
        const VECTOR2 from = start.vertices[piece];
        const VECTOR2 to = start.vertices[piece + 1];
        if (IsOnLine(pixel, mapping.ValueToScreen(start.position + from), mapping.ValueToScreen(start.position + to)))
            return from.x == to.x || from.y == to.y ? -1 : piece;
    }
    return std::nullopt;
}

std::optional<GraphHit> FindSegment(const CParamLib& curve, int line, const GraphMapping& mapping, QPoint pixel)
{
    const bool colourStops = curve.GetDescriptor().family.content == CurveContent::Color;
    for (int index = 0; index < curve.GetPointCount(line); ++index) {
        const CPset& start = *curve.GetPoint(line, index);
        const CPset* next = curve.GetPoint(line, index + 1);
        if (next && !colourStops) {
            if (const std::optional<int> piece = FindPiece(start, mapping, pixel))
                return GraphHit{HitKind::Segment, {line, index}, *piece};
            continue;
        }
        const QPoint from = mapping.PointToScreen(start);
        const int end = next ? mapping.PointToScreen(*next).x() : RightOf(mapping.GetPlotRect());
        if (IsOnLine(pixel, from, {end, from.y()}))
            return GraphHit{HitKind::Segment, {line, index}};
    }
    return std::nullopt;
}

}  // namespace

std::vector<ShownHandle> GetShownHandles(const CParamLib& curve, int lineCount)
{
    std::vector<ShownHandle> handles;
    if (curve.IsColorCurve() || curve.GetSelectedCount() != 1)
        return handles;
    for (const int line : GetEditableLines(curve, lineCount)) {
        const std::span<const CPset> points = curve.GetPoints(line);
        for (int index = 0; index + 1 < std::ssize(points); ++index) {
            const CPset& start = points[index];
            const CPset& end = points[index + 1];
            if (!start.selected && !end.selected)
                continue;
            if (!start.sharp)
                handles.push_back({{line, index}, true, start.position + start.outHandle});
            if (!end.sharp)
                handles.push_back({{line, index + 1}, false, end.position + end.inHandle});
        }
    }
    return handles;
}

GraphHit HitTestCurve(const CParamLib& curve, int lineCount, const GraphMapping& mapping, QPoint pixel)
{
    // Points and markers often sit on the strip's edge, and can be taken from outside too.
    constexpr QMargins kOverhang(kPointHalfSize, kPointHalfSize, kPointHalfSize + 1, kPointHalfSize + 1);
    if (!mapping.GetStripRect().marginsAdded(kOverhang).contains(pixel))
        return {};
    if (const auto hit = FindPoint(curve, lineCount, mapping, pixel))
        return *hit;
    for (const int line : GetEditableLines(curve, lineCount))
        if (const auto hit = FindSegment(curve, line, mapping, pixel))
            return *hit;
    return {HitKind::Plot};
}

void SelectPointsInRect(CParamLib& curve, int lineCount, const GraphMapping& mapping, const QRect& rect)
{
    const QRect reach = rect.marginsAdded({kPointHalfSize, kPointHalfSize, kPointHalfSize, kPointHalfSize});
    curve.DeselectAll();
    for (const int line : GetEditableLines(curve, lineCount))
        for (CPset& point : curve.GetPoints(line))
            point.selected = reach.contains(mapping.PointToScreen(point));
}

}  // namespace Zuverida
