#pragma once

#include "engine/base/math.h"
#include "engine/runtime/state/particle_block.h"

namespace Zuverida {

class CDimension;
class CDoruvEmitter;
struct DORUV_TAIL;

/// Lays the newborn particles of one type along the way of a jump, from its end back to its start.
class TailRow {
public:
    /// @param jump from the old position to the new one, in the scene.
    /// @param places how many evenly spaced places the row has, unless the settings give the spacing.
    /// @param repeats a full row is laid again; without it, the particles left over are scattered. Without a row or a
    /// spacing in the settings, all stay together where the emitter was.
    TailRow(const DORUV_TAIL& settings, const VECTOR3& jump, int places, bool repeats);

    /// Takes a particle that was born at the old position to its place, and gives it its age, size and direction.
    void Place(CDimension& dimension, int particle);

private:
    float TakeDistance();
    void Resize(CDimension& dimension, int particle, float distance) const;

    const DORUV_TAIL& settings;
    VECTOR3 jump;
    float length;
    float spacing = 0;
    int places = 0;  ///< 0 while particles are scattered
    int taken = 0;
    bool repeats;
    bool together = false;
};

/// Gives birth to the tails of a part that is about to jump; nothing happens at any other time.
/// @param afterEnd the part's own births are over, so only the types that ask for it take part.
/// @return whether any type had particles due.
bool EmitTail(CDoruvEmitter& part, bool afterEnd);

/// Takes a particle out of its emitter's space and leaves it in the scene as it looks and moves now.
void LeaveInScene(CDimension& dimension, int particle);

/// What places such a particle in the scene: its position, or for a flat emitter's the origin of its plane.
Vec3Ref SceneAnchorOf(CDimension& dimension, int particle);

}  // namespace Zuverida
