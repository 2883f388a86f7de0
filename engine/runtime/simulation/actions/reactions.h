#pragma once

// The things that actions do to a particle, whatever it has met. Those that create may move the arrays of any pool.

#include "engine/base/math.h"

namespace Zuverida {

class CDimension;
struct ACTION_EMITTER;

/// Where and how an action is set off.
struct ActionCause {
    VECTOR3 position;  ///< in the emitter's space, or in the scene when the particle is stuck
    VECTOR3 motion;
    VECTOR3 reflection;
    bool replaces = false;  ///< the particle is about to be removed, and leaves its room to the new one
};

/// Creates a particle of the type that `creation` names, if it names one.
void CreateByAction(CDimension& source, int particle, const ACTION_EMITTER& creation, const ActionCause& cause);
void CreateByAction(CDimension& source, int particle, const ACTION_EMITTER& creation, const ActionCause& cause,
                    CDimension& target);

/// Creates what the type leaves behind when a particle dies.
void RunDeathAction(CDimension& dimension, int particle);

/// Fastens a particle to a point of the scene for the rest of its life, and turns it to `heading`.
void StickParticle(CDimension& dimension, int particle, const VECTOR3& scenePosition, const VECTOR3& heading);
/// `StickParticle` but for the turn: the particle keeps its direction angles.
void FastenParticle(CDimension& dimension, int particle, const VECTOR3& scenePosition);

/// Removes a particle without the event and the action of a natural death, unless it is stuck.
void DestroyByAction(CDimension& dimension, int particle);

}  // namespace Zuverida
