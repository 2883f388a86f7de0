#include "engine/runtime/state/beam_resampling.h"

namespace Zuverida {
namespace {

/// The gap that is left at the end may be longer or shorter than the others by this factor.
constexpr float kEndGapTolerance = 1.25f;

}  // namespace

EvenSamples ResamplePolyline(std::span<const VECTOR3> polyline, float spacing, std::size_t limit)
{
    std::vector<PolylineSample> samples{{polyline.front(), 0}};
    for (std::size_t vertex = 1; vertex < polyline.size() && samples.size() < limit;) {
        const VECTOR3 current = samples.back().point;
        const VECTOR3 way = polyline[vertex] - current;
        if (way.Length() >= spacing)
            samples.push_back({current + way.Normalized() * spacing, vertex - 1});
        else
            ++vertex;
    }
    if (samples.size() > 1 && samples.end()[-2].point.Distance(polyline.back()) <= kEndGapTolerance * spacing)
        samples.pop_back();
    return {spacing, std::move(samples)};
}

EvenSamples DividePolyline(std::span<const VECTOR3> polyline, float length, std::size_t count)
{
    constexpr int kNarrowings = 30, kBisections = 50;
    constexpr float kFirstNarrowing = 0.67f;

    const float even = length / static_cast<float>(count);
    EvenSamples tried;
    const auto fits = [&](float spacing) {
        // Two more than are wanted still show as too many when the last is left out.
        tried = ResamplePolyline(polyline, spacing, count + 2);
        return tried.samples.size() == count &&
               even < kEndGapTolerance * tried.samples.back().point.Distance(polyline.back());
    };
    const auto tooMany = [&] { return tried.samples.size() > count; };

    if (fits(even))
        return tried;
    for (int narrowing = 1; narrowing <= kNarrowings; ++narrowing) {
        if (fits(kFirstNarrowing / static_cast<float>(narrowing) * even))
            return tried;
        if (tooMany())
            break;
    }
    float low = tried.spacing, high = even;
    for (int bisection = 0; bisection < kBisections; ++bisection) {
        if (fits(low + (high - low) * 0.5f))
            return tried;
        (tooMany() ? low : high) = tried.spacing;
    }
    return ResamplePolyline(polyline, even, count + 2);
}

}  // namespace Zuverida
