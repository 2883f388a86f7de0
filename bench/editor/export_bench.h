#pragma once

#include "bench/support/bounds.h"

#include <vector>

namespace Zuverida {

/// What an export costs beside drawing the same frames, and whether its memory stays flat.
std::vector<Bound> AddExportBenchmarks();

}  // namespace Zuverida
