#include "bench/runtime/runtime_bench.h"

int main(int argc, char** argv)
{
    std::vector<Zuverida::Bound> bounds;
    Zuverida::AddFrameBenchmarks(bounds);
    Zuverida::AddScalingBenchmarks(bounds);
    return Zuverida::RunBenchmarks(argc, argv, bounds);
}
