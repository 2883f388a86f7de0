#pragma once

#include "engine/runtime/state/quad.h"

#include <vector>

namespace Zuverida {

class CDimension;

/// Appends the strips of a trail or beam type as they look at the time that is shown, each from its tail to its head.
/// Where a strip has several planes, each segment of each comes as two halves, which can be sorted around the line
/// where the planes cross. It changes nothing that is simulated, and once warm allocates only to grow `quads`.
/// @return the number of particles that are visible.
int AppendStripQuads(CDimension& dimension, std::vector<StripQuad>& quads);

}  // namespace Zuverida
