#pragma once

#include "engine/runtime/state/particle.h"

#include <array>

namespace Zuverida {

/// A visible particle as the preparation of a frame found it.
struct DrawnParticle {
    PARTICLE_VIEW view;
    int index = 0;  ///< in the pool of its type
};

/// A quad in the scene, in the engine's axes, that is ready to become four vertices.
struct PARTICLE_RECT {
    /// Top left, top right, bottom right and bottom left of its picture.
    std::array<VECTOR3, 4> corners;
    /// What its distance from the eye is measured to.
    VECTOR3 centre;
    /// A8R8G8B8, of corners 0 and 1 and of corners 2 and 3.
    std::uint32_t topColour = 0, bottomColour = 0;
    int particle = 0;
};

/// One segment of a trail or a beam. Its top edge is the one that lies further along the strip.
struct StripQuad : PARTICLE_RECT {
    /// How far along the strip its bottom edge lies. Where a strip has several planes, a negative distance shows the
    /// left half of the picture and any other the right.
    float start = 0;
    float length = 0;
    float stripLength = 0;
};

}  // namespace Zuverida
