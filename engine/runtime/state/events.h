#pragma once

#include "engine/base/math.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace Zuverida {

enum class ParticleEventKind { Creation, Destruction, Existence, Collision, Magnet };

/// Something that happened to a particle, in scene coordinates and the engine's axes.
struct ParticleEvent {
    ParticleEventKind kind = ParticleEventKind::Creation;
    int emitterSlot = 0;  ///< `EmitterOrigin::handleSlot` of the emitter or group member that owns the particle
    int typeIndex = 0;
    int particleIndex = 0;
    VECTOR3 position;     ///< where the particle was
    VECTOR3 destination;  ///< where it went or what it touched; `position` again for a birth or a death
    VECTOR3 reflection;   ///< the direction in which a collision sends it; zero for the other kinds
};

/// The events of an effect's last update, oldest first. It keeps its memory from one update to the next.
class EventQueue {
public:
    void Push(const ParticleEvent& event) { events.push_back(event); }

    std::optional<ParticleEvent> TakeNext()
    {
        if (taken < events.size())
            return events[taken++];
        Clear();
        return std::nullopt;
    }

    void Clear()
    {
        events.clear();
        taken = 0;
    }

private:
    std::vector<ParticleEvent> events;
    std::size_t taken = 0;
};

}  // namespace Zuverida
