#pragma once

#include "editor/curves/model/graph_mapping.h"

#include <QString>

namespace Zuverida {

/// A line of a graph's grid.
struct GridLine {
    /// x for a time, y for a value.
    int pixel = 0;
    QString label;
};

/// From left to right, without the axis itself.
std::vector<GridLine> GetTimeLines(const CParamLib& curve, const GraphMapping& mapping);
/// Those within the strip, from the bottom up. An output range has them at round numbers between its two ends.
std::vector<GridLine> GetValueLines(const CParamLib& curve, const GraphMapping& mapping);

/// The round number at whose multiples an output range has its lines; 0 when the range is too small for any.
float GetRangeStep(const CParamLib& curve, int plotHeight);
/// As short as it can be, but with `decimals` as far as the number's size leaves room.
QString FormatValueLabel(float value, int decimals);

}  // namespace Zuverida
