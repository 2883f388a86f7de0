#pragma once

#include "editor/curves/model/curve_graph.h"

namespace Zuverida {

/// What the left button and the arrow keys do in the strips of a graph. It needs no window; positions are pixels of
/// the graph's rectangle. A gesture opens its undo step with its first change and closes it when it ends.
class GraphGestures {
public:
    explicit GraphGestures(CurveGraph& graph) : graph(graph) {}

    void Press(QPoint pixel, Qt::KeyboardModifiers modifiers);
    /// With the button held.
    void Drag(QPoint pixel);
    void Release(QPoint pixel);
    /// With the button up. Answers whether another point, or none any more, is under the mouse.
    bool UpdateHoverPoint(QPoint pixel);
    /// Moves the selection by pixels. Steps add up to one undo step until `EndNudge`.
    void Nudge(QPoint offset);
    void EndNudge();
    /// Forgets the gesture and the hovered point, for when the points have changed under them.
    void Abandon();

    /// What is being dragged; `Plot` is the rubber band.
    HitKind GetKind() const { return held.kind; }
    std::optional<QRect> GetRubberBand() const;
    std::optional<PointRef> GetHoverPoint(int entry) const;

private:
    void PressPoint(CParamLib& curve, bool toggle);
    void PressSegment(CParamLib& curve);
    bool AddPointByKey(CParamLib& curve, Qt::KeyboardModifiers modifiers);
    void RememberStart(const CParamLib& curve);
    void DragPoints(CParamLib& curve, QPoint pixel);
    void DragMarker(CParamLib& curve, QPoint pixel);
    void DragSeparator(QPoint pixel);
    VECTOR2 GetDraggedPosition(QPoint pixel) const;
    void BeginEdit();

    CurveGraph& graph;
    GraphHit held;
    GraphHit hovered;
    /// A press that has not moved far enough to be a drag.
    bool still = false;
    QPoint pressPixel;
    QPoint lastPixel;
    int pressScroll = 0;
    /// Of the point, the handle or the marker at the press.
    VECTOR2 startPosition;
    QPoint startSeparator;
};

}  // namespace Zuverida
