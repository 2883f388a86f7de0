#include "bench/runtime/runtime_bench.h"
#include "bench/support/allocations.h"
#include "bench/support/timing.h"
#include "tests/host_support/game_host.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <optional>

namespace Zuverida {
namespace {

constexpr double kWarmUpMilliseconds = 4000;
constexpr int kFrames = 601;
constexpr int kLoads = 9;

double GetHeapBytes()
{
    const auto heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd);
}

/// From the file's path to an emitter that is ready to play, in microseconds.
double MeasureLoad(const std::string& filePath, const std::string& effect)
{
    std::vector<double> times;
    for (int load = 0; load < kLoads; ++load) {
        std::optional<HostedFile> file;
        times.push_back(Time([&] {
            file.emplace(filePath).Load(effect);
            file->CreateAtlases();
        }));
    }
    return Median(times) / 1000;
}

/// Nanoseconds per particle, for each frame that has any.
struct FrameCosts {
    std::vector<double> update, prepare, fill, whole;
    long allocations = 0;

    void Measure(HostedEmitter& emitter)
    {
        const long allocationsBefore = CountAllocations();
        const double updating = Time([&] { emitter.Update(); });
        const double preparing = Time([&] { emitter.Prepare(); });
        const double filling = Time([&] { emitter.Fill(); });
        allocations += CountAllocations() - allocationsBefore;
        if (const int particles = emitter.GetParticleCount()) {
            update.push_back(updating / particles);
            prepare.push_back(preparing / particles);
            fill.push_back(filling / particles);
            whole.push_back((updating + preparing + filling) / particles);
        }
    }
};

void Frame(benchmark::State& state, const std::string& filePath, const std::string& effect)
{
    state.counters["load_us"] = MeasureLoad(filePath, effect);

    const double heapBefore = GetHeapBytes();
    const HostedFile file(filePath);
    HostedEmitter emitter(file.Load(effect));
    file.CreateAtlases();
    emitter.PlayFrames(emitter.CountFramesIn(kWarmUpMilliseconds));

    FrameCosts costs;
    int mostParticles = 1;
    for (auto _ : state) {
        costs.Measure(emitter);
        mostParticles = std::max(mostParticles, emitter.GetParticleCount());
    }

    state.counters["ns"] = Median(std::move(costs.whole));
    state.counters["ns_update"] = Median(std::move(costs.update));
    state.counters["ns_prepare"] = Median(std::move(costs.prepare));
    state.counters["ns_fill"] = Median(std::move(costs.fill));
    state.counters["particles"] = mostParticles;
    state.counters["allocs"] = static_cast<double>(costs.allocations);
    state.counters["bytes"] =
        (GetHeapBytes() - heapBefore - static_cast<double>(emitter.GetBufferBytes())) / mostParticles;
}

}  // namespace

void AddFrameBenchmarks(std::vector<Bound>& bounds)
{
    for (const std::string filePath : {ZUVERIDA_SAMPLES "/bench.ptc", ZUVERIDA_SAMPLES "/samples.ptc"}) {
        for (const std::string& effect : HostedFile(filePath).ListEffects()) {
            const std::string name = "Frame" + effect.substr(effect.rfind('/'));
            benchmark::RegisterBenchmark(name.c_str(), Frame, filePath, effect)
                ->Iterations(kFrames)
                ->Unit(benchmark::kMicrosecond);
        }
    }
    bounds.push_back({"ns", "Frame/Fountain100k", "Frame/Fountain10k", 1.5});
    // After the warm-up the fountains are as busy as they get, so that their frames must allocate nothing.
    for (const char* fountain : {"Frame/Fountain1k", "Frame/Fountain10k", "Frame/Fountain100k"})
        bounds.push_back({.counter = "allocs", .benchmark = fountain, .most = 0});
    bounds.push_back({.counter = "bytes", .benchmark = "Frame/Fountain100k", .most = 400});
}

}  // namespace Zuverida
