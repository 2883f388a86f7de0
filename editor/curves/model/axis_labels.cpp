#include "editor/curves/model/axis_labels.h"

#include "engine/base/numbers.h"

namespace Zuverida {
namespace {

constexpr float kLeastLineDistance = 14;
constexpr int kMostRangeLines = 64;

constexpr float kGeneralSteps[] = {10000, 5000, 3000, 2500, 1000, 500,  300,   250,  100,   50,    30,    25,   10,
                                   5,     3,    2.5f, 1,    0.5f, 0.3f, 0.25f, 0.1f, 0.05f, 0.03f, 0.02f, 0.01f};
constexpr float kAngleSteps[] = {10000, 1440, 720, 360,  180,  90,    60,   45,    30,    15,    10,
                                 5,     2.5f, 1,   0.5f, 0.3f, 0.25f, 0.1f, 0.05f, 0.03f, 0.02f, 0.01f};

int GetCellsPerLine(float cellSize)
{
    return std::max(TruncateToInt(std::ceil(kLeastLineDistance / cellSize)), 1);
}

QString DropZeros(QString number, int keptDecimals)
{
    const qsizetype point = number.indexOf('.');
    while (point >= 0 && number.endsWith('0') && number.size() - point - 1 > keptDecimals)
        number.chop(1);
    return number.endsWith('.') ? number.chopped(1) : number;
}

std::vector<GridLine> GetRangeLines(const CParamLib& curve, const GraphMapping& mapping)
{
    std::vector<GridLine> lines;
    const float step = GetRangeStep(curve, mapping.GetPlotRect().height());
    if (step == 0)
        return lines;
    const int hundredths = RoundToInt(step * 100);
    const int decimals = (hundredths % 10 != 0) + (hundredths / 10 % 10 != 0);
    const float first = std::ceil(curve.GetLowerValue() / step);
    for (int i = 0; i < kMostRangeLines && (first + i) * step <= curve.GetUpperValue(); ++i) {
        const float value = (first + i) * step;
        lines.push_back(
            {mapping.ValueToScreen(ToStoredUnits(curve, {0, value})).y(), FormatValueLabel(value, decimals)});
    }
    return lines;
}

std::vector<GridLine> GetCellLines(const GraphMapping& mapping)
{
    std::vector<GridLine> lines;
    const GraphGrid& grid = mapping.GetGrid();
    for (int cell = 0; cell <= grid.cells.y; cell += GetCellsPerLine(mapping.GetCellSize().y)) {
        const int value = cell * grid.step.y;
        lines.push_back(
            {mapping.ValueToScreen({0, static_cast<float>(value)}).y(), QString::number(value + grid.valueOffset)});
    }
    return lines;
}

}  // namespace

std::vector<GridLine> GetTimeLines(const CParamLib& curve, const GraphMapping& mapping)
{
    std::vector<GridLine> lines;
    const GraphGrid& grid = mapping.GetGrid();
    const int stride = GetCellsPerLine(mapping.GetCellSize().x);
    for (int cell = stride; cell <= grid.cells.x; cell += stride) {
        const VECTOR2 position{static_cast<float>(cell * grid.step.x), 0};
        lines.push_back({mapping.ValueToScreen(position).x(),
                         DropZeros(QString::number(ToShownUnits(curve, position).x, 'f', 2), 0)});
    }
    return lines;
}

std::vector<GridLine> GetValueLines(const CParamLib& curve, const GraphMapping& mapping)
{
    std::vector<GridLine> lines = curve.HasOutputRange() ? GetRangeLines(curve, mapping) : GetCellLines(mapping);
    const QRect& strip = mapping.GetStripRect();
    std::erase_if(lines, [&](const GridLine& line) { return line.pixel < strip.y() || line.pixel > BottomOf(strip); });
    return lines;
}

float GetRangeStep(const CParamLib& curve, int plotHeight)
{
    const int divisions = plotHeight > 300 ? 20 : plotHeight > 150 ? 10 : 5;
    const float wanted = (curve.GetUpperValue() - curve.GetLowerValue()) / divisions;
    const std::span<const float> steps =
        curve.GetDescriptor().kind == CurveKind::Spin ? std::span<const float>(kAngleSteps) : kGeneralSteps;
    const auto smaller = std::ranges::find_if(steps, [&](float step) { return step < wanted; });
    if (smaller == steps.end())
        return 0;
    return smaller != steps.begin() && smaller[-1] - wanted <= wanted - *smaller ? smaller[-1] : *smaller;
}

QString FormatValueLabel(float value, int decimals)
{
    const float size = std::abs(value);
    if (!(size < 1000))
        return QString::number(TruncateToInt(value));
    return DropZeros(QString::number(size < 0.005f ? 0.0 : value, 'f', size >= 100 ? 1 : 2), decimals);
}

}  // namespace Zuverida
