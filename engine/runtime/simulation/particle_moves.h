#pragma once

// Moving and turning particles from outside the simulation, in their emitter's space.

#include "engine/base/math.h"

namespace Zuverida {

class CDimension;
class CDoruvEmitter;

void MoveParticle(CDimension& dimension, int particle, const VECTOR3& offset);
void TurnParticle2d(CDimension& dimension, int particle, float degrees);
void TurnParticle3d(CDimension& dimension, int particle, const QUATERNION& rotation);

/// Moves the particles of one type that are neither stuck nor carried by a parent.
void MoveParticles(CDimension& dimension, const VECTOR3& offset);

/// These act on all types of all parts, and leave stuck particles alone.
void MoveParticles(CDoruvEmitter& emitter, const VECTOR3& offset);
void TurnParticles2d(CDoruvEmitter& emitter, float degrees);
void TurnParticles3d(CDoruvEmitter& emitter, const QUATERNION& rotation);

}  // namespace Zuverida
