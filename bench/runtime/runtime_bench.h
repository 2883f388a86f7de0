#pragma once

#include "bench/support/bounds.h"

#include <vector>

namespace Zuverida {

// Each registers its benchmarks, and adds the bounds that they are held to.

/// What a particle of each fountain and each sample costs, in time and in memory, and how long the effect takes to
/// load.
void AddFrameBenchmarks(std::vector<Bound>& bounds);
/// Pairs of runs, of which the second has ten times the work.
void AddScalingBenchmarks(std::vector<Bound>& bounds);

/// For each sample, a checksum of all that its first frames give the host. A change that should keep every result must
/// keep these.
void PrintChecksums();

}  // namespace Zuverida
