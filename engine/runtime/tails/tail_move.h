#pragma once

#include "engine/base/math.h"

namespace Zuverida {

class CDoruvEmitter;

/// Lets an effect jump, with its track, to a place in the scene. Each particles type fills the way with particles and
/// treats its living ones as its `DORUV_TAIL` says. It includes an update of no time, unless the effect is there
/// already. A 2D effect goes to z 0, wherever it stood.
void SetPositionWithTail(CDoruvEmitter& emitter, VECTOR3 position);

/// Removes what earlier jumps have left in the scene, so that a preview shows only the next one.
void PrepareTailMove(CDoruvEmitter& emitter);

}  // namespace Zuverida
