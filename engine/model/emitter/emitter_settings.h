#pragma once

#include <cstdint>

namespace Zuverida {

/// What an emitter that a host plays does at its end.
enum class LoopMode : std::int32_t { None, BackToInterval1, HoldAtInterval2, Last = HoldAtInterval2 };

/// The plain settings of an emitter, with the values of a new one. Times and rates come from files unchecked.
struct EmitterSettings {
    int duration = 10000;  ///< of the emission, in milliseconds
    float speed = 1.0f;
    int updateRate = 30;    ///< steps per second
    int creationRate = 30;  ///< moments of birth per second
    /// The part of the duration that is shown, in percent.
    float interval1 = 0;
    float interval2 = 100.0f;
    LoopMode loopMode = LoopMode::None;
    /// Time moves freely, and not in whole steps.
    bool interpolation = true;
    /// Multiplies the time by which a step advances the particles.
    float particleScale = 1.0f;
    /// How often a step advances them; a fraction makes a shorter last advance.
    float particleSubSteps = 1.0f;

    int maxParticles = 5000;
    bool createInPortions = true;
    /// Newborn particles stand still until the next portion is born, so that the source does not tremble.
    bool holdPortion = true;
    int randomSeed = 0;
    /// Every run starts from a new seed.
    bool randomness = false;

    /// The tint, as far as the tint curve applies it.
    std::uint32_t colour = 0x808080;
    /// The emitter stands in a 3D scene even though its shapes are 2D.
    bool forced3d = false;
    /// Living particles move and turn with the emitter.
    bool particleMode = false;
    /// In 2D, particles are born only inside the item's rectangle.
    bool placeMode = false;
    /// The editor shows the particles of all types, whichever is selected.
    bool showAllTails = false;
    /// Only carried.
    bool reservedFlag = false;
};

}  // namespace Zuverida
