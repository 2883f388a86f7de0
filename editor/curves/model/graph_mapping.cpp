#include "editor/curves/model/graph_mapping.h"

#include "engine/base/numbers.h"

namespace Zuverida {
namespace {

/// Keeps wild points within what rectangles and painters can work with.
constexpr float kFarthestPixel = 1e7f;
constexpr float kMostZoom = 5;

float Limit(float pixels)
{
    return ClampFinite(pixels, -kFarthestPixel, kFarthestPixel);
}

}  // namespace

GraphMapping::GraphMapping(const CParamLib& curve, const CurveView& view, const QRect& strip, SizeState state)
    : grid(curve), view(view), strip(strip.topLeft(), strip.size().expandedTo({1, 1})), state(state),
      colourStops(curve.GetDescriptor().family.content == CurveContent::Color)
{
    if (curve.IsColorCurve())  // a band never scrolls
        grid.minCellHeight = 1;
    Place();
}

void GraphMapping::Place()
{
    const bool zoomed = state == SizeState::Maximised && !view.valueAutoFit;
    cell.x = static_cast<float>(strip.width()) / grid.cells.x;
    cell.y = zoomed ? LimitCellHeight(grid.minCellHeight / view.valueZoom) : GetFittedCellHeight();

    const int hidden = GetContentHeight() - strip.height();
    scroll = std::clamp(GetStoredScroll(), 0, std::max(hidden, 0));
    plot = strip;
    if (hidden > 0)
        plot.adjust(0, scroll - hidden, 0, scroll);
    else if (zoomed)
        plot = QRect(strip.x(), strip.y() - hidden / 2, strip.width(), GetContentHeight());
}

float GraphMapping::GetFittedCellHeight() const
{
    return std::max(static_cast<float>(strip.height() - grid.bottomInset) / grid.cells.y, grid.minCellHeight);
}

float GraphMapping::LimitCellHeight(float height) const
{
    const auto [low, high] =
        std::minmax({static_cast<float>(kBaseHeight) / grid.cells.y, GetFittedCellHeight() * kMostZoom});
    return ClampFinite(height, low, high);
}

int GraphMapping::GetContentHeight() const
{
    return TruncateToInt(grid.cells.y * cell.y + grid.bottomInset);
}

int GraphMapping::GetStoredScroll() const
{
    if (state != SizeState::Maximised)
        return view.markedPointPixel.y >= 0 ? view.markedPointPixel.y : view.viewOrigin.y;
    return view.cellScale.y > 0 ? TruncateToInt(view.scrollPosition.y * (cell.y / view.cellScale.y)) : 0;
}

QPointF GraphMapping::ValueToScreenExact(VECTOR2 position) const
{
    return {plot.x() + static_cast<double>(Limit(position.x * cell.x / grid.step.x)),
            BottomOf(plot) - grid.bottomInset - static_cast<double>(Limit(position.y * cell.y / grid.step.y))};
}

QPoint GraphMapping::ValueToScreen(VECTOR2 position) const
{
    // The slack keeps the end of an axis on the strip's edge, where rounding would leave it a pixel short.
    constexpr double kSlack = 0.001;
    const QPointF exact = ValueToScreenExact(position);
    return {static_cast<int>(std::floor(exact.x() + kSlack)), static_cast<int>(std::ceil(exact.y() - kSlack))};
}

QPoint GraphMapping::PointToScreen(const CPset& point) const
{
    return ValueToScreen({point.position.x, colourStops ? 0.5f : point.position.y});
}

VECTOR2 GraphMapping::PositionToPoint(QPoint pixel) const
{
    return grid.Clamp(ScreenToValue(pixel - ValueToScreen({0, 0})));
}

VECTOR2 GraphMapping::ScreenToValue(QPoint offset) const
{
    return {static_cast<float>(offset.x()) * grid.step.x / cell.x,
            static_cast<float>(-offset.y()) * grid.step.y / cell.y};
}

bool GraphMapping::IsPointInStrip(VECTOR2 position) const
{
    return strip.adjusted(0, 0, 1, 1).contains(ValueToScreen(position));
}

float GraphMapping::GetMiddleValue() const
{
    return PositionToPoint({0, BottomOf(strip) - strip.height() / 2}).y;
}

CurveView GraphMapping::WithScroll(int pixels) const
{
    CurveView changed = view;
    const GraphPair position{0, std::clamp(pixels, 0, std::max(GetContentHeight() - strip.height(), 0))};
    if (state == SizeState::Maximised) {
        changed.scrollPosition = position;
        changed.cellScale = cell;
    } else {
        changed.markedPointPixel = position;
    }
    return changed;
}

CurveView GraphMapping::CenterOn(float value) const
{
    return ScrollValues(BottomOf(strip) - strip.height() / 2 - ValueToScreen({0, value}).y());
}

CurveView GraphMapping::ZoomValues(float factor) const
{
    GraphMapping zoomed = *this;
    zoomed.view.valueAutoFit = false;
    zoomed.view.valueZoom = grid.minCellHeight / LimitCellHeight(cell.y * factor);
    zoomed.Place();
    return zoomed.CenterOn(GetMiddleValue());
}

CurveView GraphMapping::FitView() const
{
    GraphMapping fitted = *this;
    fitted.view.valueAutoFit = true;
    fitted.Place();
    return fitted.CenterOn(GetMiddleValue());
}

}  // namespace Zuverida
