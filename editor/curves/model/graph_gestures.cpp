#include "editor/curves/model/graph_gestures.h"

#include "editor/document/document.h"
#include "engine/model/emitter/emitter_definition.h"

#include <utility>

namespace Zuverida {
namespace {

/// Ctrl adds to the second line, Shift to the first, or to the third while the first is not in use.
std::optional<int> GetLineForKeys(const CParamLib& curve, int lineCount, Qt::KeyboardModifiers modifiers)
{
    if (!(modifiers & (Qt::ControlModifier | Qt::ShiftModifier)))
        return std::nullopt;
    const int line = modifiers & Qt::ControlModifier ? 1 : curve.IsEditable(0) ? 0 : 2;
    return line < lineCount && curve.IsEditable(line) ? std::optional(line) : std::nullopt;
}

}  // namespace

void GraphGestures::Press(QPoint pixel, Qt::KeyboardModifiers modifiers)
{
    graph.GetDocument().CommitUndo();
    held = graph.HitTestGraph(pixel);
    pressPixel = lastPixel = pixel;
    still = held.kind == HitKind::Point || held.kind == HitKind::Segment;
    if (held.kind == HitKind::Nothing)
        return;
    if (held.kind == HitKind::Separator) {
        startSeparator = graph.GetSeparatorRect(held.entry).topLeft();
        return;
    }

    graph.SetCurrentCurve(held.entry);
    CParamLib& curve = *graph.GetParam();
    if (held.kind == HitKind::Point)
        PressPoint(curve, modifiers & Qt::ControlModifier);
    else if (held.kind == HitKind::Segment)
        PressSegment(curve);
    else if (held.kind == HitKind::Plot && AddPointByKey(curve, modifiers))
        held = {};
    RememberStart(curve);
    UpdateHoverPoint(pixel);
}

void GraphGestures::PressPoint(CParamLib& curve, bool toggle)
{
    CPset& point = *curve.GetPoint(held.point.line, held.point.index);
    if (!toggle && !point.selected)
        curve.DeselectAll();
    point.selected = !(toggle && point.selected);
    if (!point.selected)
        held = {};
}

void GraphGestures::PressSegment(CParamLib& curve)
{
    curve.DeselectAll();
    BeginEdit();
    const VECTOR2 position = graph.GetMapping().PositionToPoint(pressPixel);
    const std::optional<int> index = InsertIntoSegment(curve, held.point, held.piece, position);
    if (!index) {
        held = {};
        return;
    }
    held.kind = HitKind::Point;
    held.point.index = *index;
    curve.GetPoint(held.point.line, *index)->selected = true;
}

bool GraphGestures::AddPointByKey(CParamLib& curve, Qt::KeyboardModifiers modifiers)
{
    const std::optional<int> line = GetLineForKeys(curve, graph.GetLineCount(curve), modifiers);
    if (!line)
        return false;
    curve.DeselectAll();
    BeginEdit();
    VECTOR2 position = graph.GetMapping().PositionToPoint(pressPixel);
    position.x = std::max(position.x, kMinTimeGap);
    CPset* point = AddPoint(curve, *line, position);
    if (point) {
        point->sharp = point->selected = true;
        curve.UpdateSegments();
    }
    graph.GetDocument().CommitUndo();
    return point != nullptr;
}

void GraphGestures::RememberStart(const CParamLib& curve)
{
    pressScroll = graph.GetMapping().GetScroll();
    const CPset* point = curve.GetPoint(held.point.line, held.point.index);
    if (held.kind == HitKind::Point)
        startPosition = point->position;
    else if (held.kind == HitKind::InHandle)
        startPosition = point->inHandle;
    else if (held.kind == HitKind::OutHandle)
        startPosition = point->outHandle;
    else if (held.kind == HitKind::FirstMarker)
        startPosition = {graph.GetMarkedEmitter(curve)->interval1, 0};
    else if (held.kind == HitKind::SecondMarker)
        startPosition = {graph.GetMarkedEmitter(curve)->interval2, 0};
}

void GraphGestures::Drag(QPoint pixel)
{
    CParamLib* curve = graph.GetParam();
    if (!curve)
        return;
    const QPoint moved = pixel - pressPixel;
    const bool movesInValue = curve->GetDescriptor().family.content != CurveContent::Color;
    still = still && std::abs(moved.x()) <= 1 && (!movesInValue || std::abs(moved.y()) <= 1);
    if (still)
        return;

    switch (held.kind) {
    case HitKind::Point:
        DragPoints(*curve, pixel);
        break;
    case HitKind::InHandle:
    case HitKind::OutHandle:
        BeginEdit();
        SetHandle(*curve, held.point, held.kind == HitKind::OutHandle, GetDraggedPosition(pixel));
        break;
    case HitKind::FirstMarker:
    case HitKind::SecondMarker:
        DragMarker(*curve, pixel);
        break;
    case HitKind::Separator:
        DragSeparator(pixel);
        break;
    default:
        break;
    }
    lastPixel = pixel;
}

// Measured from the press, so that an axis along which the mouse has not moved keeps its exact number.
VECTOR2 GraphGestures::GetDraggedPosition(QPoint pixel) const
{
    const GraphMapping mapping = graph.GetMapping();
    return startPosition + mapping.ScreenToValue(pixel - pressPixel - QPoint(0, mapping.GetScroll() - pressScroll));
}

// Past an edge behind which there is more to see, the point goes on at the mouse's pace and takes the view along.
void GraphGestures::DragPoints(CParamLib& curve, QPoint pixel)
{
    const CPset* point = curve.GetPoint(held.point.line, held.point.index);
    if (!point)
        return;
    const GraphMapping mapping = graph.GetMapping();
    const QRect strip = mapping.GetStripRect();
    const QRect plot = mapping.GetPlotRect();
    VECTOR2 delta = GetDraggedPosition(pixel) - point->position;
    if ((pixel.y() < strip.y() && plot.y() < strip.y()) ||
        (pixel.y() > strip.bottom() && plot.bottom() > strip.bottom()))
        delta.y = mapping.ScreenToValue(pixel - lastPixel).y;

    BeginEdit();
    DragSelection(curve, graph.GetLineCount(curve), delta);
    const int y = mapping.PointToScreen(*point).y();
    if (const int outside = std::clamp(y, strip.y(), BottomOf(strip)) - y; outside != 0)
        graph.ScrollValues(outside);
}

void GraphGestures::DragMarker(CParamLib& curve, QPoint pixel)
{
    CParticleSystemLib* emitter = graph.GetMarkedEmitter(curve);
    if (!emitter)
        return;
    const float time = GetDraggedPosition(pixel).x;
    const GraphGrid grid(curve);
    BeginEdit();
    if (held.kind == HitKind::FirstMarker)
        emitter->interval1 = grid.Clamp({std::min(time, emitter->interval2 - kMinTimeGap), 0}).x;
    else
        emitter->interval2 = grid.Clamp({std::max(time, emitter->interval1 + kMinTimeGap), 0}).x;
}

void GraphGestures::DragSeparator(QPoint pixel)
{
    const QPoint target = startSeparator + pixel - pressPixel;
    graph.SetSeparatorPosition(held.entry, graph.IsStacked() ? target.y() : target.x());
}

void GraphGestures::Release(QPoint pixel)
{
    lastPixel = pixel;
    CParamLib* curve = graph.GetParam();
    if (const std::optional<QRect> band = GetRubberBand(); band && curve)
        SelectPointsInRect(*curve, graph.GetLineCount(*curve), graph.GetMapping(), *band);
    // The label that followed a dragged point goes with the drag; a move over a point shows one again.
    const bool dragged = held.kind == HitKind::Point && !still;
    held = {};
    if (dragged)
        hovered = {};
    else
        UpdateHoverPoint(pixel);
    graph.GetDocument().CommitUndo();
}

bool GraphGestures::UpdateHoverPoint(QPoint pixel)
{
    GraphHit hit = graph.HitTestGraph(pixel);
    if (hit.kind != HitKind::Point)
        hit = {};
    return std::exchange(hovered, hit) != hit;
}

void GraphGestures::Nudge(QPoint offset)
{
    CParamLib* curve = graph.GetParam();
    if (!curve || !curve->HasSelection() || graph.GetSizeState() == SizeState::Collapsed)
        return;
    BeginEdit();
    DragSelection(*curve, graph.GetLineCount(*curve), graph.GetMapping().ScreenToValue(offset));
    graph.BringCurvesIntoView();
}

void GraphGestures::EndNudge()
{
    graph.GetDocument().CommitUndo();
}

void GraphGestures::Abandon()
{
    held = hovered = {};
}

std::optional<QRect> GraphGestures::GetRubberBand() const
{
    return held.kind == HitKind::Plot ? std::optional(QRect::span(pressPixel, lastPixel)) : std::nullopt;
}

std::optional<PointRef> GraphGestures::GetHoverPoint(int entry) const
{
    return hovered.kind == HitKind::Point && hovered.entry == entry ? std::optional(hovered.point) : std::nullopt;
}

void GraphGestures::BeginEdit()
{
    graph.StoreViews();
    graph.GetDocument().BeginUndo();
}

}  // namespace Zuverida
