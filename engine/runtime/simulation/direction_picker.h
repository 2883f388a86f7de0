#pragma once

#include "engine/runtime/state/compiled_set.h"

#include <cstdint>

namespace Zuverida {

class CEmiterTypeLib;
struct BirthCounters;

/// The directions that an emitter, or a particles type for its children, offers to newborn particles.
struct DirectionSettings {
    ValueRange degrees;
    ValueRange heights;          ///< elevations, from -1 (down) to 1 (up)
    int discreteDirections = 0;  ///< 0 for any direction in the range
    int discreteHeights = 0;
};

/// Where around a geometric shape's centre a particle is born, and where it heads from there. All are radians.
struct BirthDirection {
    float shapeAngle = 0;
    float shapeElevation = 0;
    float direction = 0;
    float vertical = 0;
};

/// The direction of motion, in radians, for an angle of the emission range.
inline float ToMotionAngle(float degrees)
{
    return static_cast<float>((degrees + 90) * PI_D / 180);
}

/// Deals out directions for one emission from a geometric shape: at random, or round the discrete ones in turn.
class DirectionPicker {
public:
    DirectionPicker(const DirectionSettings& settings, const CEmiterTypeLib& shape, BirthCounters& counters);

    /// How many particles stand for one that was asked for: one for each discrete direction and height.
    std::int64_t GetMultiplier() const;
    BirthDirection Pick(bool withElevation);

private:
    void PickAngle(BirthDirection& result);
    void PickElevation(BirthDirection& result);
    /// Whether the particle with this number heads for the centre.
    bool HeadsInward(std::uint32_t turn) const { return inward && (!outward || turn % 2 == 0); }

    const DirectionSettings& settings;
    BirthCounters& counters;
    bool inward;
    bool outward;
    std::uint32_t directionCount;  ///< with both senses counted; 0 when not discrete
    std::uint32_t heightCount;
};

}  // namespace Zuverida
