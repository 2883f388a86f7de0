#pragma once

#include "engine/base/math.h"

namespace Zuverida {

class CDimension;

/// Where the middle of a particle's picture lies in the scene. That is the particle's position, unless the picture has
/// a pivot or its emitter's plane is turned into a 3D scene. Too slow for every particle of every frame.
VECTOR3 GetQuadCentre(CDimension& dimension, int particle);

}  // namespace Zuverida
