#include "engine/runtime/emitter_step.h"

#include "engine/base/random.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/runtime/lod/lod_switch.h"
#include "engine/runtime/simulation/emission.h"
#include "engine/runtime/simulation/graphics_step.h"
#include "engine/runtime/simulation/particle_update.h"
#include "engine/runtime/simulation/tail_births.h"
#include "engine/runtime/state/compiled_set.h"
#include "engine/runtime/state/dimension.h"
#include "engine/runtime/state/emitter_timing.h"

#include <algorithm>

namespace Zuverida {
namespace {

/// An interval 2 from here on has no end: the particles live on after the emitter's life is over.
constexpr float kOpenEnd = 99.999f;

// These keep the work of one step in bounds, whatever a file says.
constexpr float kMostSubSteps = 100;
constexpr int kMostEmissionPoints = 100'000;

std::uint32_t ToWholeMilliseconds(double milliseconds)
{
    return static_cast<std::uint32_t>(std::max(TruncateToInt(milliseconds), 0));
}

/// The length of the visible part of a definition's life; nothing for intervals that make no sense.
std::optional<double> GetIntervalLength(const CParticleSystemLib& definition)
{
    if (definition.interval1 < 0 || definition.interval2 <= 0)
        return std::nullopt;
    return static_cast<double>(definition.duration) * (definition.interval2 - definition.interval1) / 100;
}

/// One step of an emitter that is bound to a definition.
class EmitterStep {
public:
    EmitterStep(CDoruvEmitter& emitter, double milliseconds)
        : emitter(emitter), definition(*emitter.GetDefinition()), types(*emitter.GetDimensionSystem()),
          clock(emitter.clock), elapsed(milliseconds * definition.speed)
    {
    }

    StepResult Run();

private:
    void Begin();
    StepResult Simulate();
    void AdvanceClock();
    void ApplyLoopMode();
    bool PassIntervalTest();
    bool SpansWholeInterval() const;

    void RunBirthsPhase();
    StepResult RunFinishingPhase();
    void AdvanceType(CDimension& dimension, bool atEmissionPoint) const;
    float GiveBirth(CDimension& dimension, float firstPoint) const;
    int CountDue(CDimension& dimension, float point) const;
    int EmitSpread(CDimension& dimension, int count, float point, double stepLength) const;

    /// The distance between two emission points, in percent.
    float GetSpacing() const { return static_cast<float>(100000.0 / definition.creationRate / definition.duration); }

    CDoruvEmitter& emitter;
    const CParticleSystemLib& definition;
    CDimensionSystem& types;
    EmitterClock& clock;
    double elapsed;  ///< milliseconds, with the speed applied
    bool birthsAllowed = false;
    float position = 0;  ///< `lifePercent` to two decimals, which is what is compared with the intervals
};

StepResult EmitterStep::Run()
{
    Begin();
    if (definition.duration <= 0)
        return StepResult::Ended;
    if (!emitter.OwnsDefinition())
        return StepGraphics(emitter, elapsed);
    if (definition.creationRate <= 0 || definition.updateRate <= 0)
        return StepResult::Ended;

    const StepResult result = Simulate();
    emitter.random.EndStep();
    emitter.bounds.CountStep();
    return result;
}

void EmitterStep::Begin()
{
    emitter.MarkPlacementChanged();
    types.Refresh();
    PrepareOrientationFrames(emitter);
    emitter.RefreshPath();

    birthsAllowed = elapsed != 0 || clock.restartPending;
    if (clock.restartPending) {
        emitter.Restart();
        emitter.random.BeginRun(static_cast<std::uint32_t>(definition.randomSeed));
        elapsed = 0;
    } else {
        emitter.random.BeginStep();
    }
    for (const auto& dimension : types.Types())
        dimension->actions.Synchronize();
    clock.lastStepTime = elapsed;
}

StepResult EmitterStep::Simulate()
{
    if (clock.finished) {
        clock.activeThisStep = true;
        return StepResult::Running;
    }

    // What the physics objects drew as they caught up must not change the particles of this step.
    if (emitter.random.fixedSeed)
        SetRandomSeed(emitter.random.seed);
    AdvanceClock();
    if (!PassIntervalTest())
        return StepResult::Running;
    emitter.tint.UpdateBirthTint(emitter.GetCompiledSet()->tint);

    const bool pastInterval = position > definition.interval2 && definition.interval2 < kOpenEnd;
    if (clock.interrupted || pastInterval || !(clock.lifePercent <= 100))
        return RunFinishingPhase();
    RunBirthsPhase();
    return StepResult::Running;
}

// An interrupted emitter's clock stands still while its particles run out.
void EmitterStep::AdvanceClock()
{
    if (!clock.interrupted) {
        clock.time += elapsed;
        clock.totalTime += elapsed;
        clock.lifePercent += static_cast<float>(elapsed * 100 / definition.duration);
        position = std::trunc(clock.lifePercent * 100) / 100;
        if (position >= definition.interval2 - 0.001f)
            ApplyLoopMode();
    }
    emitter.GetCompiledSet()->Evaluate(clock.lifePercent);
    if (const auto& lods = emitter.GetTopEmitter().lods)
        lods->BlendRanges(emitter);
}

void EmitterStep::ApplyLoopMode()
{
    if (emitter.loopMode == LoopMode::HoldAtInterval2) {
        emitter.SetTime(GetInterval2Time(emitter));
        position = clock.lifePercent = clock.nextEmissionPercent = definition.interval2;
    } else if (emitter.loopMode == LoopMode::BackToInterval1) {
        emitter.SetTimeAndPosition(GetInterval1Time(emitter));
        position = definition.interval1;
    }
}

// Answers whether the step goes on. A burst whose whole interval was shown in one step stays as that step left it.
bool EmitterStep::PassIntervalTest()
{
    clock.activeThisStep =
        clock.interrupted ||
        (position >= definition.interval1 && (position <= definition.interval2 || definition.interval2 >= kOpenEnd));
    if (clock.activeThisStep) {
        clock.intervalStepCount = std::min(clock.intervalStepCount, std::numeric_limits<int>::max() - 1) + 1;
        return true;
    }
    if (position <= definition.interval2 || clock.intervalStepCount > 1 || !SpansWholeInterval())
        return true;

    clock.finished = true;
    clock.activeThisStep = clock.intervalStepCount == 0;
    return clock.activeThisStep;
}

bool EmitterStep::SpansWholeInterval() const
{
    return std::ranges::all_of(emitter.GetTopEmitter().Parts(), [this](const CDoruvEmitter* part) {
        return part->IsGroup() || elapsed >= GetIntervalLength(*part->GetDefinition()).value_or(0);
    });
}

void EmitterStep::RunBirthsPhase()
{
    EmitTail(emitter, false);
    const float firstPoint = clock.nextEmissionPercent;
    for (const auto& dimension : types.Types())
        AdvanceType(*dimension, clock.lifePercent >= firstPoint);

    // Parents come first in the list, so that children are born from those of this step too.
    for (const auto& dimension : types.Types()) {
        const bool due = !dimension->GetType().oneEmission || (!dimension->GetParentType() && firstPoint == 0);
        if (due && birthsAllowed)
            clock.nextEmissionPercent = GiveBirth(*dimension, firstPoint);
        if (dimension->mixCounter)
            dimension->mixCounter->AdvanceCycle();
        dimension->pool.SwapLists();
    }
}

StepResult EmitterStep::RunFinishingPhase()
{
    const bool tailBorn = EmitTail(emitter, true);
    for (const auto& dimension : types.Types())
        AdvanceType(*dimension, true);
    for (const auto& dimension : types.Types())
        dimension->pool.SwapLists();
    if (tailBorn || (types.livingCount > 0 && clock.activeThisStep))
        return StepResult::Running;

    const bool interrupted = clock.interrupted;
    if (!interrupted || clock.lifePercent > 100) {
        const float reached = clock.lifePercent;
        emitter.ResetState();
        clock.lifePercent = reached;
    }
    return interrupted ? StepResult::Ended : StepResult::Running;
}

// Leaves the survivors on the list that is being built.
void EmitterStep::AdvanceType(CDimension& dimension, bool atEmissionPoint) const
{
    const std::uint32_t milliseconds = ToWholeMilliseconds(definition.particleScale * elapsed);
    const auto seconds = static_cast<float>(elapsed / 1000);
    const bool single = definition.interpolation || !(definition.particleSubSteps > 0);
    for (float left = single ? 1 : std::min(definition.particleSubSteps, kMostSubSteps);; --left) {
        const float share = std::min(left, 1.0f);
        AdvanceParticles(dimension, {ToWholeMilliseconds(double{share} * milliseconds), share * seconds},
                         atEmissionPoint);
        if (left <= 1)
            break;
        dimension.pool.SwapLists();
    }
}

// Walks the emission points that the step has passed, and answers the next one. All types walk the same points.
float EmitterStep::GiveBirth(CDimension& dimension, float firstPoint) const
{
    // The first point of a run has no step before it, so it gets one of the usual length.
    const double stepLength = firstPoint == 0 ? GetStepLength(definition) * definition.speed : elapsed;
    const float spacing = GetSpacing();
    int budget = CDimensionSystem::kMostParticles;
    float point = firstPoint;
    for (int walked = 0; clock.lifePercent >= point; ++walked) {
        if (const int count = budget > 0 ? CountDue(dimension, point) : 0; count > 0) {
            const int made = definition.createInPortions ? Emit(dimension, {.count = count})
                                                         : EmitSpread(dimension, count, point, stepLength);
            budget = made < count ? 0 : budget - made;
        }
        if (point + spacing == point || walked == kMostEmissionPoints)
            return std::max(clock.lifePercent, point + spacing);
        point += spacing;
    }
    return point;
}

int EmitterStep::CountDue(CDimension& dimension, float point) const
{
    const float drawn = emitter.GetCompiledSet()->EvaluateNumber(dimension.GetCompiled(), point).DrawUnlessEqual();
    const float number = ClampFinite<float>(drawn, 0, CDimensionSystem::kMostParticles);
    const float fractions = number - std::trunc(number) + dimension.births.carriedFraction;
    dimension.births.carriedFraction = fractions - std::trunc(fractions);
    return TruncateToInt(std::trunc(number) + std::trunc(fractions));
}

// Gives birth to the particles of one point singly, as if they had come one after the other since the point before.
int EmitterStep::EmitSpread(CDimension& dimension, int count, float point, double stepLength) const
{
    const float spacing = GetSpacing();
    int made = 0;
    for (int number = 0; number < count; ++number) {
        const float birth = point - spacing + static_cast<float>(number) * spacing / static_cast<float>(count + 1);
        const double age =
            stepLength == 0 ? 0 : (clock.lifePercent - birth) * static_cast<double>(definition.duration) / 100;
        const int born = Emit(
            dimension, {.age = ToWholeMilliseconds(age), .seconds = static_cast<float>((stepLength + age) / 1000)});
        if (born == 0)
            return number;
        made = std::min(made + born, CDimensionSystem::kMostParticles);
    }
    return made;
}

}  // namespace

StepResult UpdateStep(CDoruvEmitter& part, double milliseconds)
{
    return part.IsGroup() ? StepResult::Ended : EmitterStep(part, milliseconds).Run();
}

}  // namespace Zuverida
