#pragma once

#include "engine/model/items/tree_path.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace Zuverida {

class Archive;

/// What happens to a particle.
enum class EventKind : std::int32_t { Creation, Destruction, Existence, Collision, Magnet, Wind, Last = Wind };

/// What is done then.
enum class ActionKind : std::int32_t {
    Event,           ///< the host is told
    Destruction,     ///< the particle is removed
    Detaching,       ///< it sticks to what it met
    Factor,          ///< it bounces, is blown or is pulled, by the event's factor or magnet properties
    Particle,        ///< a particle of another type is created
    MagnetParticle,  ///< it becomes a particle of the magnet's type
    Last = MagnetParticle
};

/// Which point of a magnet's shape attracts a particle.
enum class MagnetPoint : std::int32_t { Any, ByDirection, ByOppositeDirection, Last = ByOppositeDirection };

struct MAGNET_PROPERTIES {
    MagnetPoint point = MagnetPoint::Any;
    int distance = 9999;       ///< the reach of the magnet
    float strength1 = 100.0f;  ///< at the magnet
    float strength2 = 100.0f;  ///< at the end of its reach

    void Serialize(Archive& archive);
    bool operator==(const MAGNET_PROPERTIES&) const = default;
};

/// What a created particle can take over from the one that caused it.
enum class Heritable { Angle, Size, Velocity, Weight, Spin, AngularVelocity, MotionRand, Visibility, Count };

inline constexpr std::size_t kHeritableCount = static_cast<std::size_t>(Heritable::Count);

/// An action as the runtime and hosts know it: with indices in place of tree paths.
struct DORUV_ACTION {
    static constexpr int kNoIndex = -1;
    static constexpr float kNotInherited = -1.0f;

    EventKind event = EventKind::Creation;
    int physicsIndex = 0;  ///< the obstacle, the wind, or the magnet's emitter within the group
    ActionKind action = ActionKind::Event;
    float factor = 0;
    int magnetTypeIndex = kNoIndex;
    MAGNET_PROPERTIES magnet{MagnetPoint::Any, 0, 0, 0};
    int createdEmitterIndex = kNoIndex;  ///< none: the particle's own emitter
    int createdTypeIndex = kNoIndex;
    int createdCount = 0;
    /// By `Heritable`.
    std::array<float, kHeritableCount> inheritedFactors = {kNotInherited, kNotInherited, kNotInherited, kNotInherited,
                                                           kNotInherited, kNotInherited, kNotInherited, kNotInherited};
};

/// One event of a particle type with its action. It keeps the settings of all kinds, so that switching loses nothing.
struct ACTION_DATA {
    struct Inheritance {
        bool on = false;
        float factor = 1.0f;

        void Serialize(Archive& archive);
        bool operator==(const Inheritance&) const = default;
    };

    bool enabled = true;
    EventKind eventKind = EventKind::Destruction;
    CTreePath obstaclePath;
    CTreePath windPath;
    CTreePath magnetPath;  ///< names a particle type

    ActionKind actionKind = ActionKind::Event;
    float collisionFactor = 1.0f;
    float windFactor = 1.0f;
    MAGNET_PROPERTIES magnetProperties;
    CTreePath createdPath;  ///< names a particle type
    /// Handed to the host. The editor offers it as the direction: 0 none, 1 of the movement, 2 of the reflection.
    int createdCount = 0;
    /// By `Heritable`. The angle's factor is an addend, so it starts at 0.
    std::array<Inheritance, kHeritableCount> inherit = {{{false, 0.0f}}};
    /// Creation respects the particle limit of the created type.
    bool restrictCount = true;

    /// The actions that a kind of event allows, in the order in which the editor offers them.
    static std::span<const ActionKind> GetAllowedActions(EventKind kind);
    int GetActionCount() const { return static_cast<int>(GetAllowedActions(eventKind).size()); }
    /// The action stays if the new kind allows it, and otherwise becomes the first that it does.
    void SetEventKind(EventKind kind);

    bool CreatesParticles() const { return actionKind >= ActionKind::Particle; }
    bool HasPhysicsTarget() const { return eventKind >= EventKind::Collision; }
    bool IsFactorEvent() const { return actionKind == ActionKind::Factor && eventKind != EventKind::Magnet; }
    /// Whether `magnetProperties` count.
    bool HasPhysicsRecord() const { return actionKind == ActionKind::Factor && eventKind == EventKind::Magnet; }

    /// The factor of a collision or wind event with that action. Other events have 0 and ignore a new one.
    float GetFactor() const;
    void SetFactor(float factor);

    /// The path of the obstacle, magnet or wind, by the kind of event; null for kinds without a target.
    const CTreePath* GetPhysicsPath() const;
    CTreePath* GetPhysicsPath();
    /// Names the target by identifier, and forgets those of the other kinds.
    void SetPhysicsTarget(int identifier);
    /// Null unless the action creates particles of a type that it names.
    const CTreePath* GetCreatedPath() const { return actionKind == ActionKind::Particle ? &createdPath : nullptr; }
    CTreePath* GetCreatedPath() { return actionKind == ActionKind::Particle ? &createdPath : nullptr; }

    /// The caller fills in the indices.
    DORUV_ACTION ToActionRecord() const;

    void Serialize(Archive& archive);
    bool operator==(const ACTION_DATA&) const = default;
};

/// The events of a particle type.
struct CEventList {
    std::vector<ACTION_DATA> items;
    /// The event selected in the editor. May lie outside the list.
    int current = -1;

    int GetCount() const { return static_cast<int>(items.size()); }
    ACTION_DATA& InsertEntry() { return items.emplace_back(); }
    /// These two ignore bad indices and leave `current` alone.
    void RemoveAt(int index);
    void SwapEntries(int first, int second);

    void Serialize(Archive& archive);
    bool operator==(const CEventList&) const = default;
};

}  // namespace Zuverida
