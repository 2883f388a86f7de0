#pragma once

#include "library/core/guards.h"
#include "library/include/doruv/common/particle_types.h"

namespace Zuverida {

const char* GetParticlesTypeName(const CDoruvEmitter& emitter, int type);

DORUV_ORIENTATION GetOrientation(const CDimension& dimension);
int SetOrientation(CDimension& dimension, const DORUV_ORIENTATION* orientation);
::DORUV_TAIL GetTail(const CDimension& dimension);
int SetTail(CDimension& dimension, const ::DORUV_TAIL* tail);

int GetNextParticle(LockedType& locked, DORUV_PARTICLE* particle);
void MoveCurrentParticle(LockedType& locked, const DORUV_VECTOR3* offset);
void RotateCurrentParticle(LockedType& locked, const DORUV_QUATERNION* rotation);

}  // namespace Zuverida
