#pragma once

#include "engine/base/math.h"

#include <cstdint>

namespace Zuverida {

class Archive;

enum class MagnetPhase : std::uint8_t {
    Drawn,
    Caught,    ///< in this step
    Arrived,   ///< the magnet's actions run in the next step
    Diverted,  ///< an obstacle came between, so they do not
    Released,
    Last = Released
};

/// How one particle stands to its magnet.
struct MagnetState {
    /// Where it is drawn to, in the space of the magnet's emitter before that is turned; in the scene once caught.
    VECTOR3 point;
    MagnetPhase phase = MagnetPhase::Released;

    void Serialize(Archive& archive);
};

}  // namespace Zuverida
