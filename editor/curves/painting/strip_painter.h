#pragma once

#include "editor/curves/model/graph_gestures.h"

class QPainter;

namespace Zuverida {

/// Draws the layers of one curve's strip. It lives for one paint, and changes nothing.
class StripPainter {
public:
    /// The entry must have a curve.
    StripPainter(QPainter& painter, const CurveGraph& graph, int entry, std::optional<PointRef> hovered);

    void DrawOffMark() const;
    /// The grids with their labels, the axes and the emitter's interval. The ends of an output range and the end of a
    /// life are left free for their valuers.
    void DrawGrid() const;
    void DrawTimeMarker(float time) const;
    /// The lines with their points, coordinates and handles.
    void DrawCurves() const;
    void DrawVeil() const;

    /// A colour or opacity curve as the gradient that it makes.
    void DrawGradient() const;
    /// The stops of a colour curve.
    void DrawStops() const;

private:
    void DrawTimeGrid() const;
    void DrawValueGrid() const;
    void DrawAxes() const;
    void DrawUpright(float time, const QColor& colour) const;
    void DrawLine(int line) const;
    void DrawPoints(int line) const;
    void DrawPointLabel(PointRef point, const QColor& colour, int decimals) const;
    void DrawHandles() const;
    void DrawSquare(QPoint centre, int halfSize, const QColor& fill, const QColor& outline) const;

    QPainter& painter;
    const CurveGraph& graph;
    const CParamLib& curve;
    const GraphMapping mapping;
    const QRect strip;
    const int lineCount;
    const std::optional<PointRef> hovered;
};

/// The y of the middles of the labels of an output range's lower and upper end.
std::pair<int, int> GetRangeLabelRows(const CParamLib& curve, const GraphMapping& mapping);

}  // namespace Zuverida
