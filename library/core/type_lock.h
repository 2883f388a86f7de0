#pragma once

#include "engine/runtime/simulation/particle_iterator.h"
#include "library/core/loaded_emitter.h"

namespace Zuverida {

/// A running particles type that a host has locked, and how far it has walked through its particles.
struct LockedType {
    LoadedEmitter& emitter;
    ParticleIterator particles;

    /// Lets the body of an export ask for the running type alone.
    operator CDimension&() const { return particles.GetDimension(); }
};

/// Holds at most one type. It lapses by itself when that type's emitter is unloaded, in whatever way.
class ParticlesTypeLock {
public:
    /// False while it is held, and for an index that names no type.
    bool Take(LoadedEmitter& emitter, int typeIndex)
    {
        const std::optional<ParticleIterator> particles = LockParticlesType(emitter, typeIndex);
        if (Get() || !particles)
            return false;
        holder = emitter.weak_from_this();
        type.emplace(emitter, *particles);
        return true;
    }

    /// False when it was not held.
    bool Release() { return !std::exchange(holder, {}).expired(); }

    /// Null when it is not held.
    LockedType* Get() { return holder.expired() ? nullptr : &*type; }

private:
    std::weak_ptr<LoadedEmitter> holder;
    std::optional<LockedType> type;
};

}  // namespace Zuverida
