#include "editor/curves/model/curve_editing.h"

#include "editor/curves/model/graph_grid.h"
#include "engine/base/numbers.h"
#include "engine/curves/curve_flattening.h"

#include <utility>

namespace Zuverida {
namespace {

template <class Operation>
void ChangeSelected(CParamLib& curve, Operation operation)
{
    for (const int line : GetEditableLines(curve, curve.GetCurveCount()))
        for (CPset& point : curve.GetPoints(line))
            if (point.selected)
                operation(point);
    curve.UpdateSegments();
}

VECTOR2 Between(const VECTOR2& from, const VECTOR2& to, float share)
{
    return from + (to - from) * share;
}

/// The two halves of a segment, as the offsets of their control points from the points that own them.
struct Subdivision {
    VECTOR2 position;
    VECTOR2 startOut, in, out, endIn;
};

Subdivision Subdivide(const CPset& start, const CPset& end, float t)
{
    const VECTOR2 control1 = start.sharp ? start.position : start.position + start.outHandle * start.factor;
    const VECTOR2 control2 = end.sharp ? end.position : end.position + end.inHandle * end.factor;
    const VECTOR2 first = Between(start.position, control1, t);
    const VECTOR2 middle = Between(control1, control2, t);
    const VECTOR2 last = Between(control2, end.position, t);
    const VECTOR2 before = Between(first, middle, t);
    const VECTOR2 after = Between(middle, last, t);
    const VECTOR2 position = Between(before, after, t);
    return {position, first - start.position, before - position, after - position, last - end.position};
}

void SplitSegment(CPset& start, CPset& point, CPset& end, const Subdivision& halves)
{
    point.position = halves.position;
    point.factor = start.sharp ? end.factor : start.factor;
    point.inHandle = halves.in * (1 / point.factor);
    point.outHandle = halves.out * (1 / point.factor);
    if (!start.sharp)
        start.outHandle = halves.startOut * (1 / start.factor);
    if (!end.sharp)
        end.inHandle = halves.endIn * (1 / end.factor);
}

bool CanMovePoints(std::span<const CPset> points, VECTOR2 delta, const GraphGrid& grid)
{
    if (std::ranges::count_if(points, &CPset::selected) < 2)
        return true;
    return std::ranges::all_of(points, [&](const CPset& point) {
        const VECTOR2 moved = point.position + delta;
        return !point.selected || grid.Contains({&point == points.data() ? 0 : moved.x, moved.y});
    });
}

float GetMovedTime(std::span<const CPset> points, std::size_t index, float delta, float end)
{
    const float old = points[index].position.x;
    if (index == 0 || delta == 0)
        return old;
    const bool last = index + 1 == points.size();
    float time = old + delta;
    if (time <= points[index - 1].position.x)
        time = points[index - 1].position.x + kMinTimeGap;
    if (!last && time >= points[index + 1].position.x)
        time = points[index + 1].position.x - kMinTimeGap;
    if (time > end)
        return last ? end : old;
    return time < points[index - 1].position.x ? old : time;
}

// The point in front goes first, so that it does not hold up the one behind it.
void MovePoints(std::span<CPset> points, VECTOR2 delta, VECTOR2 extent)
{
    for (std::size_t step = 0; step < points.size(); ++step) {
        const std::size_t index = delta.x > 0 ? points.size() - 1 - step : step;
        if (!points[index].selected)
            continue;
        VECTOR2& position = points[index].position;
        position.x = GetMovedTime(points, index, delta.x, extent.x);
        if (delta.y != 0)
            position.y = ClampFinite(position.y + delta.y, 0.0f, extent.y);
    }
}

}  // namespace

std::vector<int> GetEditableLines(const CParamLib& curve, int lineCount)
{
    std::vector<int> lines;
    for (int line = 0; line < lineCount; ++line)
        if (curve.IsEditable(line))
            lines.push_back(line);
    return lines;
}

CPset* AddPoint(CParamLib& curve, int line, VECTOR2 position)
{
    if (!GraphGrid(curve).Contains(position))
        return nullptr;
    const std::span<const CPset> points = curve.GetPoints(line);
    const auto next = std::ranges::find_if(points, [&](const CPset& point) { return point.position.x >= position.x; });
    return curve.InsertPointOf(line, position.x, position.y, static_cast<int>(next - points.begin()));
}

std::optional<int> InsertIntoSegment(CParamLib& curve, PointRef start, int piece, VECTOR2 position)
{
    const CPset* from = curve.GetPoint(start.line, start.index);
    const CPset* to = curve.GetPoint(start.line, start.index + 1);
    if (!from)
        return std::nullopt;

    std::optional<Subdivision> halves;
    if (to && piece >= 0 && !(from->sharp && to->sharp)) {
        const double t =
            FindSegmentParameter(curve.GetPoints(start.line), start.index, kEveryPiece, position.x, position.y);
        halves = Subdivide(*from, *to, static_cast<float>(t));
        const VECTOR2 spot = halves->position;
        if (!(spot.x >= from->position.x && spot.x <= to->position.x && GraphGrid(curve).Contains(spot)))
            halves.reset();
    }

    // A segment can be hit a little beyond its ends.
    const float time = std::max(to ? std::min(position.x, to->position.x) : position.x, from->position.x);
    CPset* point = curve.InsertPointOf(start.line, time, position.y, start.index + 1);
    if (!point)
        return std::nullopt;
    if (halves)
        SplitSegment(point[-1], *point, point[1], *halves);
    else
        point->sharp = true;
    curve.UpdateSegments();
    return start.index + 1;
}

void DragSelection(CParamLib& curve, int lineCount, VECTOR2 delta)
{
    const GraphGrid grid(curve);
    if (curve.GetDescriptor().family.content == CurveContent::Color)
        delta.y = 0;
    for (int line = 0; line < lineCount && !curve.IsColorCurve(); ++line)
        if (!CanMovePoints(curve.GetPoints(line), delta, grid))
            return;
    for (int line = 0; line < lineCount; ++line)
        MovePoints(curve.GetPoints(line), delta, grid.GetExtent());
    curve.UpdateSegments();
}

void PlacePoint(CParamLib& curve, PointRef point, VECTOR2 position)
{
    const CPset* old = curve.GetPoint(point.line, point.index);
    if (!old)
        return;
    const bool holdsColour = curve.GetDescriptor().family.content == CurveContent::Color;
    const bool pinned = point.index == 0 && !holdsColour;
    const VECTOR2 place = GraphGrid(curve).Clamp({pinned ? 0 : position.x, position.y});
    CPset moved = *old;
    moved.position = {place.x, holdsColour ? old->position.y : place.y};
    curve.DeletePointOf(point.line, point.index);
    *AddPoint(curve, point.line, place) = moved;
    curve.UpdateSegments();
}

void SetHandle(CParamLib& curve, PointRef point, bool out, VECTOR2 handle)
{
    CPset* owner = curve.GetPoint(point.line, point.index);
    if (!owner)
        return;
    (out ? owner->outHandle : owner->inHandle) = handle;
    owner->AlignHandles(out);
    curve.BuildSegment(point.line, point.index - 1);
    curve.BuildSegment(point.line, point.index);
}

void ToggleCurved(CParamLib& curve, float handleScale)
{
    const CPset* first = curve.GetFirstSelected();
    if (!first)
        return;
    ChangeSelected(curve, [handleScale, sharp = !first->sharp](CPset& point) {
        point.sharp = sharp;
        if (!sharp)
            point.RescaleHandles(handleScale);
    });
}

void ToggleConnected(CParamLib& curve)
{
    const CPset* first = curve.GetFirstSelected();
    if (!first || first->sharp)
        return;
    ChangeSelected(curve, [smooth = !first->smooth](CPset& point) {
        if (!point.sharp && std::exchange(point.smooth, smooth) != smooth)
            point.AlignHandles(false);
    });
}

void ResetHandles(CParamLib& curve, float handleScale)
{
    const CPset* first = curve.GetFirstSelected();
    if (!first || first->sharp)
        return;
    ChangeSelected(curve, [handleScale](CPset& point) {
        if (point.sharp)
            return;
        point.factor = handleScale;
        point.outHandle = {CParamLib::kNewHandleLength / handleScale, 0};
        point.inHandle = {-point.outHandle.x, 0};
    });
}

void DeleteSelectedPoints(CParamLib& curve)
{
    curve.DeleteSelected();
    curve.UpdateSegments();
}

void SelectAllPoints(CParamLib& curve, int lineCount)
{
    for (const int line : GetEditableLines(curve, lineCount))
        for (CPset& point : curve.GetPoints(line))
            point.selected = true;
}

}  // namespace Zuverida
