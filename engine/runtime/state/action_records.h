#pragma once

// What the particles of a running type do when they die or meet something. An "emitter index" is what
// `FindActionTarget` takes.

#include "engine/model/emitter/event_list.h"
#include "engine/runtime/state/inherited_property.h"

#include <vector>

namespace Zuverida {

/// The way in which a created particle leaves. Any other number counts as `Drawn`.
enum class CreatedDirection : std::int32_t { Drawn, OfMotion, OfReflection };

/// The creation of one particle from another.
struct ACTION_EMITTER {
    /// In place of a type index: the type that the magnet aims at.
    static constexpr int kMagnetType = 1'000'000;

    CreatedDirection direction = CreatedDirection::Drawn;
    std::vector<InheritedProperty> factors;
    int emitterIndex = DORUV_ACTION::kNoIndex;  ///< none: the particle's own emitter
    int typeIndex = DORUV_ACTION::kNoIndex;     ///< none: nothing is created
    bool limited = true;                        ///< by the particle limit of the created type

    bool IsSet() const { return typeIndex != DORUV_ACTION::kNoIndex; }
    /// Takes the factors that are not negative.
    void SetFactors(const DORUV_ACTION& action);
    void Serialize(Archive& archive);
};

struct ACTION_SIMPLE {
    bool report = false;
    bool remove = false;
    bool stick = false;

    void Serialize(Archive& archive);
};

struct WIND_ATTACHED {
    int physicsIndex = 0;  ///< the slot of the wind or obstacle, or the emitter index of a magnet
    float factor = 0;

    void Serialize(Archive& archive);
};

/// An obstacle. With a factor above 0 particles bounce off it, and keep that share of their speed.
struct PHYSIC_ATTACHED : WIND_ATTACHED, ACTION_SIMPLE {
    ACTION_EMITTER creation;

    void Serialize(Archive& archive);
};

/// A magnet draws each particle to one of the places at which its own type could be born.
struct MAGNET_ATTACHED : PHYSIC_ATTACHED {
    int typeIndex = DORUV_ACTION::kNoIndex;
    MAGNET_PROPERTIES properties;
    ACTION_EMITTER transfer;  ///< creates a particle of the magnet's type

    void Serialize(Archive& archive);
};

/// All actions of one type but the plain reports. Of several winds or magnets, each particle feels one.
struct ActionSet {
    ACTION_EMITTER death;
    std::vector<PHYSIC_ATTACHED> obstacles;
    std::vector<WIND_ATTACHED> winds;
    std::vector<MAGNET_ATTACHED> magnets;
};

/// Visits every creation that can name a type of its own, set or not.
template <class Set, class Visit>
void ForEachCreation(Set& actions, Visit visit)
{
    visit(actions.death);
    for (auto& obstacle : actions.obstacles)
        visit(obstacle.creation);
    for (auto& magnet : actions.magnets)
        visit(magnet.creation);
}

}  // namespace Zuverida
