#pragma once

// The making of one particle. The order in which these functions draw random numbers is part of every effect's look.

#include "engine/runtime/state/inherited_property.h"
#include "engine/runtime/state/particle.h"

#include <cstdint>
#include <optional>
#include <span>

namespace Zuverida {

class CDimension;
class TailRow;

/// The way a source particle is moving, for children that leave relative to it. It takes the place of the emitter's
/// turn.
struct SourceHeading {
    float degrees = 0;  ///< 2D
    Matrix3 rotation;   ///< turns +y onto the motion, 3D

    static SourceHeading Of(CDimension& source, int particle);
};

/// What a particle is born from.
struct BirthSite {
    /// Added to the position that the shape gave, after that has been turned with the emitter.
    VECTOR3 origin;
    /// The particle of the parent type that emits it, and whether that goes on carrying it.
    int source = kNoParticle;
    bool carried = false;
    const SourceHeading* heading = nullptr;
    /// Takes the place of the angle that it would draw.
    std::optional<float> angle;
    /// Takes it on from there to its place in the tail of a jump.
    TailRow* tail = nullptr;
};

/// Takes a slot and draws the particle's life, size, speeds and colour. The caller then gives it a position and a
/// direction, and calls `InitParticle`.
int NewParticle(CDimension& dimension);

/// Turns and places a new particle, gives it its angle and lets its one-time children be born.
/// @return false when the birth zone or the background refuses it; its slot is free again then.
bool InitParticle(CDimension& dimension, int particle, const BirthSite& site);

/// Lets an accepted particle join the living. One that was due `age` milliseconds ago makes up for it with a step of
/// `seconds`, in which it may die.
void LaunchParticle(CDimension& dimension, int particle, std::uint32_t age, float seconds);

/// A particle that an action creates from another one.
struct ActionBirth {
    VECTOR3 position;                  ///< in the source's emitter space, or in the scene when the source is stuck
    std::optional<VECTOR3> direction;  ///< in which it leaves; without one it is drawn from the emission range
    VECTOR3 sourceDirection;           ///< how the source was moving
    std::span<const InheritedProperty> inherited;
    bool limited = true;          ///< it respects the target type's limit
    bool replacesSource = false;  ///< and the source does not count against that
};

/// Creates one particle of `target`, which may be the source's own type or belong to another emitter. No birth zone
/// applies. @return its index, or `kNoParticle` when the target is full or its background refuses it.
int EmitFromParticle(CDimension& target, CDimension& source, int particle, const ActionBirth& birth);

/// How many more particles a type may have under its own limit and its emitter's.
int GetRoomForParticles(const CDimension& dimension);

}  // namespace Zuverida
