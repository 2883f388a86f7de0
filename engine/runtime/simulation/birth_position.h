#pragma once

// Where the six geometric shapes place a newborn particle. A point at angle t and distance r lies at (r sin t, r cos
// t).

#include "engine/base/math.h"

namespace Zuverida {

class CEmiterTypeLib;

struct BirthParameters {
    float a = 0;  ///< the two size values of the shape
    float b = 0;
    /// Not 0 when a filled shape should favour its rim, so that it is covered evenly. The particles asked for.
    int spread = 0;
    bool discreteHeights = false;
    bool followsDirection = true;  ///< the position lies in the direction in which the particle leaves
};

/// Angles are radians.
VECTOR3 GetBirthPosition2d(const CEmiterTypeLib& shape, const BirthParameters& parameters, float angle);
VECTOR3 GetBirthPosition3d(const CEmiterTypeLib& shape, const BirthParameters& parameters, float angle,
                           float elevation);

}  // namespace Zuverida
