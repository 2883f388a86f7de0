#pragma once

#include "library/core/guards.h"
#include "library/include/doruv/common/placement.h"

namespace Zuverida {

int SetEmitterPosition(CDoruvEmitter& emitter, const DORUV_VECTOR3* position);
int SetEmitterPositionWithTail(CDoruvEmitter& emitter, const DORUV_VECTOR3* position);
int SetEmitterPositionWithObstacles(CDoruvEmitter& emitter, const DORUV_VECTOR3* position);
int MoveEmitterParticles(CDoruvEmitter& emitter, const DORUV_VECTOR3* offset);

QUATERNION GetEmitterDirection(const CDoruvEmitter& emitter);
int SetEmitterDirection(CDoruvEmitter& emitter, const DORUV_QUATERNION* direction);
int RotateEmitterParticles(CDoruvEmitter& emitter, const DORUV_QUATERNION* rotation);

int SetEmitterScale(CDoruvEmitter& emitter, float scale);

int GetMeasuredBox(const CDoruvEmitter& emitter, DORUV_BOX* box);
DORUV_BOX GetLargestBox(const LoadedEmitter& emitter);

/// Whether a box that is no longer measured, and so is all zeros, still counts as measured.
enum class ClearedBox { Invalid, StaysValid };
int SetBoxPeriod(CDoruvEmitter& emitter, int period, ClearedBox cleared);

}  // namespace Zuverida
