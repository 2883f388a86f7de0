#pragma once

#include "engine/base/math.h"

namespace Zuverida {

enum class ViewMode {
    Free,         ///< the host gives eye and direction
    Perspective,  ///< the host gives the eye, which looks at each emitter
    Parallel,     ///< the host gives the direction
};

/// Where an effect is seen from, in the engine's axes.
struct VIEW_BASIS {
    ViewMode mode = ViewMode::Free;
    VECTOR3 eye;
    VECTOR3 direction;  ///< unit length, as are the two axes below
    VECTOR3 right;
    VECTOR3 up;
    VECTOR3 storedEye;  ///< as the host gave it
    VECTOR3 storedDirection;
};

}  // namespace Zuverida
