#include "engine/curves/curve_view.h"

#include "engine/base/archive.h"
#include "engine/curves/curve_descriptor.h"

#include <cstdint>
#include <limits>

namespace Zuverida {
namespace {

constexpr int kTimeSpan = 100;
constexpr int kTimeStep = 5;
constexpr float kCellWidth = 20.0f;

}  // namespace

void GraphPair::Serialize(Archive& archive)
{
    archive.Transfer(x, y);
}

void CurveView::ResetView(const CurveDescriptor& descriptor)
{
    const CurveAxis& axis = descriptor.axis;
    *this = {};
    displayOffset = axis.offset;
    if (axis.cells == 0)
        return;

    const int timeStep = descriptor.family.content == CurveContent::Number ? kTimeStep : 1;
    gridStep = {timeStep, axis.step};
    gridCount = {kTimeSpan / timeStep, axis.cells};
    cellScale = defaultCellScale = {kCellWidth, axis.cellHeight};
    axisOffset = axis.bottomInset;
    scrollPosition.y = axis.scroll;
    // A user variable's graph only opens at that position; it is not the one that the view returns to.
    if (descriptor.kind == CurveKind::LifeUser)
        markedPointPixel.y = axis.scroll;
    else
        viewOrigin = scrollPosition;
}

void CurveView::FitToWindow(int width, int height)
{
    cellScale = defaultCellScale = {static_cast<float>(width) / kTimeSpan, static_cast<float>(height)};
}

int CurveView::GetGridTop() const
{
    const std::int64_t top = std::int64_t{gridStep.y} * gridCount.y;
    return top > 0 && top <= std::numeric_limits<int>::max() ? static_cast<int>(top) : 0;
}

void CurveView::SerializeView(Archive& archive, int version)
{
    if (archive.IsLoading()) {
        const CurveView defaults;
        markedPoint = defaults.markedPoint;
        markedPointPixel = defaults.markedPointPixel;
        axisOffset = defaults.axisOffset;
        shown = defaults.shown;
        locked = defaults.locked;
    }

    if (version > 3)
        archive.Transfer(graphSize);
    if (version > 4)
        archive.Transfer(markedPoint, markedPointPixel);
    if (version > 5) {
        archive.Transfer(scrollPosition, viewOrigin, viewExtent, cellScale, cellScale2, defaultCellScale);
        archive.Transfer(gridStep, gridCount, displayOffset, axisOffset, shown, locked);
    }
    if (version > 6)
        archive.Transfer(modeValue1, modeValue2);
}

}  // namespace Zuverida
