#include "engine/runtime/state/emitter_timing.h"

#include "engine/base/scoped_value.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/runtime/state/emitter.h"

#include <algorithm>
#include <ranges>

namespace Zuverida {
namespace {

/// Keeps the work of one update in bounds, whatever a file says.
constexpr int kHighestUpdateRate = 10'000;
constexpr double kNever = 10'000'000;

auto DefinitionsOf(const CDoruvEmitter& emitter)
{
    return emitter.Parts() | std::views::filter([](const CDoruvEmitter* part) { return !part->IsGroup(); }) |
           std::views::transform(
               [](const CDoruvEmitter* part) -> const CParticleSystemLib& { return *part->GetDefinition(); });
}

double TimeAt(const CParticleSystemLib& definition, double percent)
{
    return percent * definition.duration / 100;
}

double RealTimeAt(const CParticleSystemLib& definition, double percent)
{
    return definition.speed == 0 ? 0 : TimeAt(definition, percent) / definition.speed;
}

using TimeFunction = double (*)(const CParticleSystemLib&, double percent);

double FindEarliestStart(const CDoruvEmitter& emitter, TimeFunction timeAt)
{
    double start = kNever;
    for (const CParticleSystemLib& definition : DefinitionsOf(emitter))
        start = std::min(start, timeAt(definition, definition.interval1));
    return start;
}

double FindVisibleLength(const CDoruvEmitter& emitter, TimeFunction timeAt)
{
    const double start = FindEarliestStart(emitter, timeAt);
    double length = 0;
    for (const CParticleSystemLib& definition : DefinitionsOf(emitter)) {
        length = std::max(length, emitter.IsGroup() && emitter.startAtInterval1
                                      ? timeAt(definition, definition.interval2 - definition.interval1)
                                      : timeAt(definition, definition.interval2) - start);
    }
    return length;
}

}  // namespace

double GetStepLength(const CParticleSystemLib& definition)
{
    return definition.updateRate > 0 ? 1000.0 / std::min(definition.updateRate, kHighestUpdateRate) : 0;
}

double GetDuration(const CDoruvEmitter& emitter)
{
    return emitter.IsGroup() ? 0 : emitter.GetDefinition()->duration;
}

double GetInterval1Time(const CDoruvEmitter& emitter)
{
    const CParticleSystemLib* definition = emitter.GetDefinition().get();
    return definition ? TimeAt(*definition, definition->interval1) : 0;
}

double GetInterval2Time(const CDoruvEmitter& emitter)
{
    const CParticleSystemLib* definition = emitter.GetDefinition().get();
    return definition ? TimeAt(*definition, definition->interval2) : 0;
}

const CDoruvEmitter& GetTimingEmitter(const CDoruvEmitter& emitter)
{
    const auto scaledStep = [](const CDoruvEmitter* part) {
        const CParticleSystemLib* definition = part->GetDefinition().get();
        return definition ? definition->speed * GetStepLength(*definition) : kNever;
    };
    return emitter.HasEmitters() ? *std::ranges::min(emitter.Parts(), {}, scaledStep) : emitter;
}

int GetUpdateRate(const CDoruvEmitter& emitter)
{
    const auto& definition = GetTimingEmitter(emitter).GetDefinition();
    return definition ? definition->updateRate : 0;
}

double GetUpdateTime(const CDoruvEmitter& emitter)
{
    const auto& definition = GetTimingEmitter(emitter).GetDefinition();
    return definition ? GetStepLength(*definition) : 0;
}

double GetUpdateSpeed(const CDoruvEmitter& emitter)
{
    const auto& definition = GetTimingEmitter(emitter).GetDefinition();
    return definition ? definition->speed : 1;
}

double GetEarliestInterval1Time(const CDoruvEmitter& emitter)
{
    return FindEarliestStart(emitter, RealTimeAt);
}

double GetGroupDuration(const CDoruvEmitter& emitter)
{
    return FindVisibleLength(emitter, RealTimeAt);
}

double GetLongestScaledDuration(const CDoruvEmitter& emitter)
{
    double longest = 0;
    for (const CParticleSystemLib& definition : DefinitionsOf(emitter))
        longest = std::max(longest, RealTimeAt(definition, 100));
    return longest;
}

float GetGroupInterval1(const CDoruvEmitter& emitter)
{
    if (!emitter.IsGroup())
        return emitter.GetDefinition()->interval1;
    const double longest = GetLongestScaledDuration(emitter);
    if (emitter.startAtInterval1 || longest == 0)
        return 0;
    return static_cast<float>(GetEarliestInterval1Time(emitter) * 100 / longest);
}

bool IsInWorkingInterval(const CDoruvEmitter& part)
{
    const double time = part.clock.time;
    if (time < GetInterval1Time(part))
        return false;
    return time <= GetInterval2Time(part) || (!part.IsGroup() && part.GetDefinition()->interval2 == 100);
}

bool IsAnyChildInWorkingInterval(const CDoruvEmitter& emitter)
{
    return std::ranges::any_of(emitter.Parts(), [](const CDoruvEmitter* part) { return IsInWorkingInterval(*part); });
}

bool IsAnyChildFinished(const CDoruvEmitter& emitter)
{
    return std::ranges::any_of(emitter.Parts(), [](const CDoruvEmitter* part) { return part->clock.finished; });
}

bool IsAtInterval1(const CDoruvEmitter& emitter)
{
    const auto startsAtOnce = [](const CDoruvEmitter* part) { return GetInterval1Time(*part) <= 0; };
    return emitter.startAtInterval1 ? std::ranges::all_of(emitter.Parts(), startsAtOnce)
                                    : std::ranges::any_of(emitter.Parts(), startsAtOnce);
}

void FillTimeRecord(CDoruvEmitter& emitter, CTimeline& timeline, CItem2& item)
{
    emitter.drawByLayers = item.drawByDips;
    if (!emitter.HasEmitters())
        return;

    // The play length is measured in the emitters' own time, and a single emitter's covers its whole life.
    if (item.playLength == 0)
        item.playLength = (emitter.IsGroup() ? FindVisibleLength(emitter, TimeAt) : GetDuration(emitter)) / 1000;
    const ScopedValue shownTime(timeline.currentTime, 0);
    timeline.SetDefaultsFromSettings(item.timelineRate, item.playLength, item.videoOffset);
    timeline.rangeStart = GetInterval1Time(emitter) / 1000;
    timeline.rangeEnd = emitter.IsGroup() ? item.playLength : GetInterval2Time(emitter) / 1000;
}

}  // namespace Zuverida
