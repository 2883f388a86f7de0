#pragma once

#include "editor/curves/model/graph_grid.h"
#include "editor/properties/graph_window.h"

#include <QRect>

namespace Zuverida {

/// The first pixel beyond a rectangle.
inline int RightOf(const QRect& rect)
{
    return rect.x() + rect.width();
}
inline int BottomOf(const QRect& rect)
{
    return rect.y() + rect.height();
}

/// Where a curve's times and values lie in one strip of a graph window. A cheap value that follows from a view; the
/// operations that scroll and zoom answer the changed view.
///
/// Time always spans the strip. The plot is what the whole value range takes: when that is taller than the strip, the
/// strip shows a scrolled part of it. A view keeps one scroll position for the normal window and one for the
/// maximised one, which alone can zoom.
class GraphMapping {
public:
    /// Of the strip in a window that was not made taller.
    static constexpr int kBaseHeight = 83;

    GraphMapping(const CParamLib& curve, const CurveView& view, const QRect& strip, SizeState state);

    const GraphGrid& GetGrid() const { return grid; }
    const QRect& GetStripRect() const { return strip; }
    const QRect& GetPlotRect() const { return plot; }
    /// Pixels per grid cell.
    VECTOR2 GetCellSize() const { return cell; }
    /// How far the plot reaches below the strip.
    int GetScroll() const { return scroll; }

    QPoint ValueToScreen(VECTOR2 position) const;
    /// For drawing: not cut to whole pixels.
    QPointF ValueToScreenExact(VECTOR2 position) const;
    /// The stops of a colour curve lie on the middle line.
    QPoint PointToScreen(const CPset& point) const;
    /// The position under a pixel, limited to the grid.
    VECTOR2 PositionToPoint(QPoint pixel) const;
    /// The change of time and value that moves a point by so many pixels.
    VECTOR2 ScreenToValue(QPoint offset) const;
    /// A point on the strip's edge counts.
    bool IsPointInStrip(VECTOR2 position) const;

    [[nodiscard]] CurveView ScrollValues(int pixels) const { return WithScroll(scroll + pixels); }
    [[nodiscard]] CurveView CenterOn(float value) const;
    /// A factor above 1 zooms in. The value in the middle of the strip stays there.
    [[nodiscard]] CurveView ZoomValues(float factor) const;
    [[nodiscard]] CurveView FitView() const;

private:
    void Place();
    float GetFittedCellHeight() const;
    float LimitCellHeight(float height) const;
    int GetContentHeight() const;
    int GetStoredScroll() const;
    float GetMiddleValue() const;
    CurveView WithScroll(int pixels) const;

    GraphGrid grid;
    CurveView view;
    QRect strip;
    SizeState state;
    bool colourStops;
    QRect plot;
    VECTOR2 cell;
    int scroll = 0;
};

}  // namespace Zuverida
