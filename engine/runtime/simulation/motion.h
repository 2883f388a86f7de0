#pragma once

#include "engine/base/math.h"
#include "engine/runtime/state/particle_block.h"

#include <cstdint>

namespace Zuverida {

class CDimension;
class CParticlesLib;
struct TypeTraits;
struct WobbleState;

/// One advance of a particle. Life goes in whole milliseconds and motion in exact seconds.
struct ParticleStep {
    std::uint32_t milliseconds = 0;
    float seconds = 0;
};

/// Turns a particle to face a displacement.
void OrientAlongMotion(CDimension& dimension, int particle, const VECTOR3& displacement);

/// The angle in degrees of a picture whose top points along a displacement.
float GetAngleOfMotion(const TypeTraits& traits, const VECTOR3& displacement);

/// A short displacement along a particle's present motion; zero for one at rest. Like a step, it advances the wobble.
VECTOR3 GetMotionDirection(CDimension& dimension, int particle);
/// A short vector along a particle's two direction angles.
VECTOR3 DirectionFromAngles(const CDimension& dimension, int particle);
/// A short vector along its motion, or along its angles when it is at rest.
VECTOR3 GetBirthDirection(CDimension& dimension, int particle);

struct DirectionPair {
    float direction = 0;
    float vertical = 0;
};

/// The two angles of a vector whose horizontal components are `a` and `b` and whose vertical one is `c`.
DirectionPair DirectionAngles(float a, float b, float c);

/// Sets a particle's direction angles so that it moves along `vector`, given in the emitter's space.
void AimParticle(CDimension& dimension, int particle, const VECTOR3& vector);

/// Starts a new swing of a wobble.
void UpdateSpinState(WobbleState& wobble, const CParticlesLib& type);

}  // namespace Zuverida
