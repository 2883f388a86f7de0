#pragma once

#include "engine/runtime/state/emitter.h"

namespace Zuverida {

/// One simulation step of a single emitter or group member: its clock, its particles and its births.
/// @param milliseconds before the definition's speed is applied.
/// @return `Ended` for an emitter that cannot step, or that was interrupted and has no particles left.
StepResult UpdateStep(CDoruvEmitter& part, double milliseconds);

}  // namespace Zuverida
