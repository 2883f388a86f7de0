#pragma once

// Moving and turning particles from outside the simulation, in their emitter's space.

#include "engine/base/math.h"

#include <optional>
#include <vector>

namespace Zuverida {

class CDimension;
class CDoruvEmitter;

/// Decides for a while whether the particles of all parts move and turn with their emitter.
class ScopedAttachment {
public:
    /// Without `direction`, that stays as each part has it.
    ScopedAttachment(CDoruvEmitter& emitter, bool position, std::optional<bool> direction);
    ScopedAttachment(const ScopedAttachment&) = delete;
    ScopedAttachment& operator=(const ScopedAttachment&) = delete;
    ~ScopedAttachment();

private:
    struct Saved {
        CDoruvEmitter* part;
        bool position;
        bool direction;
    };

    std::vector<Saved> saved;
};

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
