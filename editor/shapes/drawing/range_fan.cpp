#include "editor/shapes/drawing/range_fan.h"

#include "engine/model/emitter/emission_settings.h"

#include <algorithm>

namespace Zuverida {
namespace {

constexpr float kArcStep = 3;
constexpr Gpu::Argb kVerticalMarkColour = 0xFFFFA000;

Gpu::Argb Faded(Gpu::Argb colour)
{
    return (colour & 0x00FFFFFF) | 0x60000000;
}

}  // namespace

std::vector<float> ListArcAngles(const DrawnRange& range)
{
    const float span = ClampFinite(range.GetEnd() - range.GetStart(), 0.0f, kLongestArc);
    const int chords = std::max(TruncateToInt(std::ceil(span / kArcStep)), 1);
    std::vector<float> angles;
    for (int index = 0; index <= chords; ++index)
        angles.push_back(range.GetStart() + std::min(static_cast<float>(index) * kArcStep, span));
    return angles;
}

void AddRangeFan(const SketchPlane& plane, const DrawnRange& range, float radius, FanArc arc, float longestArc)
{
    const float start = range.GetStart();
    const float span = ClampFinite(range.GetEnd() - start, 0.0f, kLongestArc);
    const std::vector<float> angles =
        ListArcAngles({.from = start, .to = start + std::min(span, ClampFinite(longestArc, 0.0f, kLongestArc))});
    plane.AddLine({}, PointTowards(start, radius), range.startColour);
    const std::size_t step = arc == FanArc::Dashed ? 2 : 1;
    for (std::size_t index = step; index < angles.size(); index += step)
        plane.AddLine(PointTowards(angles[index - 1], radius), PointTowards(angles[index], radius),
                      range.GetArcColour());
    plane.AddLine(PointTowards(start + span, radius), {}, range.endColour);

    if (range.inward || range.outward)
        AddSpreadMarkers(plane, range, 0, radius, PointTowards);
}

void AddSpreadMarkers(const SketchPlane& plane, const DrawnRange& range, float inner, float outer,
                      const OutlinePoint& pointAt, float neutralEndGap)
{
    const bool alternate = range.inward && range.outward;
    const int count = std::clamp(range.count, 0, EmissionSettings::kMaxDiscreteSteps) * (alternate ? 2 : 1);
    const int gaps = range.IsVertical() ? count - 1 : count;
    const float step = gaps > 0 ? (range.to - range.from) / static_cast<float>(gaps) : 0;
    const Gpu::Argb head = range.IsVertical() ? kVerticalMarkColour : kMarkColour;

    for (int index = 0; index < count; ++index) {
        const float degrees = range.from + static_cast<float>(index) * step;
        const auto at = [&](float share) { return pointAt(degrees, inner + (outer - inner) * share); };
        if (alternate ? index % 2 == 0 : range.inward)
            plane.AddLine(at(0), at(0.75f), head, Faded(head));
        else if (range.outward)
            plane.AddLine(at(0.25f), at(1), Faded(head), head);
        else
            plane.AddLine(at(0.125f), at(1 - neutralEndGap), head);
    }
}

}  // namespace Zuverida
