#pragma once

#include <span>
#include <string>

namespace Zuverida {

/// A promise about a figure: one counter of a benchmark, or its ratio to that of another benchmark of the same run.
/// Ratios hold on any machine, which times do not.
struct Bound {
    std::string counter;
    std::string benchmark;
    std::string relativeTo;  ///< empty for the figure itself
    double most = 0;
};

/// Runs the registered benchmarks as the command line asks, and then prints how the bounds of those that ran fare.
/// With repetitions, the lowest value of a counter is taken.
/// @return the exit code, which is a failure when a bound is broken.
int RunBenchmarks(int argc, char** argv, std::span<const Bound> bounds);

}  // namespace Zuverida
