#include "editor/sceneview/preview/statistics.h"

#include <algorithm>

namespace Zuverida {

double FrameCost::GetCoverage() const
{
    return referenceSize.isEmpty() ? 0 : area / referenceSize.width() / referenceSize.height();
}

void SeriesSummary::Add(double value)
{
    minimum = count == 0 ? value : std::min(minimum, value);
    maximum = count == 0 ? value : std::max(maximum, value);
    mean += (value - mean) / ++count;
}

void SceneStatistics::Add(const FrameCost& frame, bool playing)
{
    current = frame;
    maxParticles = std::max(maxParticles, frame.particles);
    maxDrawCalls = std::max(maxDrawCalls, frame.drawCalls);
    maxArea = std::max(maxArea, frame.area);
    if (playing && frame.area > 0) {
        efficiency.Add(frame.GetTextureEfficiency());
        coverage.Add(frame.GetCoverage());
    }
}

}  // namespace Zuverida
