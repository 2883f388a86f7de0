#include "library/core/interval_run.h"

#include "engine/base/scoped_value.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/runtime/preview_playback.h"
#include "engine/runtime/state/emitter.h"
#include "engine/runtime/state/emitter_timing.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Zuverida {
namespace {

/// An hour of ordinary steps. It bounds the run whatever times and speeds a file has.
constexpr int kMostPasses = 108'000;

/// Hidden levels of detail run too, so that each is in full swing when the distance shows it.
bool IsOnItsWay(const CDoruvEmitter& part)
{
    return part.OwnsDefinition() && part.clock.time < GetInterval1Time(part);
}

/// The speed times the factor; a product that leaves the float range takes its largest value instead.
float Faster(float speed, float speedFactor)
{
    const float product = speed * speedFactor;
    if (std::isfinite(product) || !std::isfinite(speed))
        return product;
    return speed == 0 ? 0 : std::copysign(std::numeric_limits<float>::max(), speed);
}

/// Answers whether the part is still on its way.
bool StepPart(CDoruvEmitter& part, float speedFactor)
{
    float& speed = part.GetDefinition()->speed;
    const ScopedValue faster(speed, Faster(speed, speedFactor));
    return StepTowardsInterval1(part) && IsOnItsWay(part);
}

/// Answers whether another pass is needed.
bool RunPass(CDoruvEmitter& emitter, float speedFactor)
{
    bool anyOnItsWay = false;
    bool anyArrived = false;
    for (CDoruvEmitter* part : emitter.Parts()) {
        if (IsOnItsWay(*part))
            (StepPart(*part, speedFactor) ? anyOnItsWay : anyArrived) = true;
    }
    return anyOnItsWay && (emitter.startAtInterval1 || !anyArrived);
}

/// A part that had no way to go takes a step of no length: one that the first update has not started starts here,
/// and every one takes in the particles that the others' events gave it during the run.
void StartPartsWithoutWay(CDoruvEmitter& emitter)
{
    for (CDoruvEmitter* part : emitter.Parts()) {
        if (!part->OwnsDefinition() || GetInterval1Time(*part) <= 0)
            part->UpdateEmitter(0);
    }
}

}  // namespace

bool NeedsRunToInterval1(const CDoruvEmitter& emitter)
{
    return !IsAtInterval1(emitter) && std::ranges::any_of(emitter.Parts(), &CDoruvEmitter::OwnsDefinition);
}

void RunToInterval1(CDoruvEmitter& emitter, float speedFactor)
{
    speedFactor = speedFactor > 1 ? speedFactor : 1;

    // Starts the run: places the parts and chooses the level of detail.
    emitter.Update(0);
    int passes = 0;
    while (passes < kMostPasses && RunPass(emitter, speedFactor))
        ++passes;
    StartPartsWithoutWay(emitter);

    // The fixed steps were counted at another speed, so they start afresh from here.
    for (CDoruvEmitter* part : emitter.Parts()) {
        part->SetTimeAndPosition(part->clock.time);
        part->clock.frameTime = part->clock.time;
        part->clock.intervalStepCount = 0;
    }
}

}  // namespace Zuverida
