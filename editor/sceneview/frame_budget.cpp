#include "editor/sceneview/frame_budget.h"

#include <algorithm>
#include <cmath>

namespace Zuverida {
namespace {

/// Of the budget, what a step finer must leave free: else a cost that wavers about the budget would have the picture
/// change its size at every frame.
constexpr double kRoomToGoFiner = 0.8;
/// Ratios within this factor of each other are the same step.
constexpr double kSameRatio = 1.01;

double CountPixels(QSize size, double ratio)
{
    return std::max(1.0, size.width() * ratio) * std::max(1.0, size.height() * ratio);
}

}  // namespace

double FrameBudget::Fit(QSize size, double finest, double milliseconds) const
{
    const double coarsest = std::min(finest, kCoarsest);
    const double perPixel = msPerPixel > 0 ? msPerPixel : kFrameMs / kFirstFramePixels;
    for (int step = 0;; ++step) {
        const double ratio = finest * std::pow(0.5, step / 2.0);
        if (ratio <= coarsest * kSameRatio)
            return coarsest;
        if (CountPixels(size, ratio) * perPixel <= milliseconds)
            return ratio;
    }
}

double FrameBudget::ChooseRatio(QSize size, double finest)
{
    const double fits = Fit(size, finest, kFrameMs);
    double ratio = fits;
    // Between the step that fits and the one that fits with room, the last frame's step is kept.
    if (msPerPixel > 0 && finest == lastFinest)
        ratio = std::clamp(lastRatio, Fit(size, finest, kFrameMs * kRoomToGoFiner), fits);
    lastRatio = ratio;
    lastFinest = finest;
    return ratio;
}

void FrameBudget::Record(QSize size, double ratio, double milliseconds)
{
    msPerPixel = milliseconds / CountPixels(size, ratio);
    lastMs = milliseconds;
    lastRatio = ratio;
}

bool FrameBudget::CanRefine(QSize size, double finest) const
{
    return msPerPixel > 0 && finest == lastFinest &&
           Fit(size, finest, kFrameMs * kRoomToGoFiner) > lastRatio * kSameRatio;
}

double FrameBudget::GetRestMs() const
{
    return lastMs > kFrameMs ? lastMs : 0;
}

}  // namespace Zuverida
