#pragma once

// What the lanterns sample promises to a host, which its tests hold it to.

#include <cstdint>

namespace Zuverida {

/// The emitter's variables: the colour, 0xRRGGBB, and the reach of a light that a game may put where it is.
inline constexpr const char* kLightColourVariable = "Light colour";
inline constexpr const char* kLightRangeVariable = "Light range";
inline constexpr std::uint32_t kLightColour = 0xFFA040;
inline constexpr float kLightRange = 900;
/// The lantern type's variable: the name of the sound that a game plays for each lantern.
inline constexpr const char* kSoundVariable = "Sound";
inline constexpr const char* kSound = "crackling-flame";

/// From this distance between the camera and the emitter on, fewer lanterns rise and none drops embers.
inline constexpr float kFarDistance = 3000;

/// The paper's colours, 0xRRGGBB, from the bottom ring, which the flame lights, up to the middle of the cap.
inline constexpr std::uint32_t kLanternColours[] = {0xFFF0B0, 0xFFC050, 0xF07020, 0xB02A10, 0x801808};

}  // namespace Zuverida
