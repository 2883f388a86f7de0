#include "engine/runtime/snapshots/clock_records.h"

#include "engine/base/archive.h"
#include "engine/runtime/state/emitter.h"
#include "engine/runtime/state/emitter_timing.h"

namespace Zuverida {

void RequireSoundClock(const Archive& archive, const EmitterClock& clock)
{
    for (const double value : {clock.time, clock.endTime, clock.totalTime, clock.frameTime, double{clock.lifePercent},
                               double{clock.nextEmissionPercent}})
        archive.Require(std::isfinite(value), "damaged emitter time");
    archive.Require(clock.intervalStepCount >= 0, "damaged step count");
}

void TransferFixedSteps(Archive& archive, FixedStepClock& steps)
{
    archive.Transfer(steps.baseTime, steps.time, steps.nextStepTime, steps.shownStepTime, steps.stepsDone,
                     steps.stepsShown);
}

void CheckFixedSteps(CDoruvEmitter& part)
{
    constexpr int kMostSteps = 2'000'000'000;
    if (part.IsGroup())
        return;
    FixedStepClock& steps = part.fixedSteps;
    const double stepLength = GetStepLength(*part.GetDefinition()) * GetUpdateSpeed(part);
    const bool counted = steps.stepsShown >= 0 && steps.stepsDone <= kMostSteps &&
                         steps.stepsShown <= steps.stepsDone && steps.stepsDone - steps.stepsShown <= 1;
    const double elapsed = steps.time - steps.baseTime;
    if (counted && elapsed >= 0 && elapsed <= (steps.stepsDone + 1.0) * stepLength &&
        std::isfinite(steps.nextStepTime - steps.shownStepTime))
        return;
    steps.StartAt(part.clock.time);
    steps.resetPending = true;
}

}  // namespace Zuverida
