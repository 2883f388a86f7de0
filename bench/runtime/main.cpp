#include "bench/runtime/runtime_bench.h"

#include <string_view>

int main(int argc, char** argv)
{
    if (argc == 2 && argv[1] == std::string_view("--checksums")) {
        Zuverida::PrintChecksums();
        return 0;
    }
    std::vector<Zuverida::Bound> bounds;
    Zuverida::AddFrameBenchmarks(bounds);
    Zuverida::AddScalingBenchmarks(bounds);
    return Zuverida::RunBenchmarks(argc, argv, bounds);
}
