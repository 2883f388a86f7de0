#include "bench/runtime/runtime_bench.h"
#include "bench/support/timing.h"
#include "engine/model/file/effect_file.h"
#include "engine/model/items/physics_items.h"
#include "samples/builder/effect_builder.h"
#include "tests/host_support/game_host.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <stdexcept>

namespace Zuverida {
namespace {

constexpr int kTenfold = 10;
constexpr double kMostTimeForTenfoldWork = 15;
/// Of the emitters of `MakeEmitter`, whose particles live for a second.
constexpr int kStepsPerLife = 30;

/// Times `action` in every iteration, as the counter "us".
template <class Action>
void Measure(benchmark::State& state, Action action)
{
    std::vector<double> times;
    for (auto _ : state)
        times.push_back(Time(action));
    state.counters["us"] = Median(times) / 1000;
}

void MeasureFrames(benchmark::State& state, const HostedFile& file, int handle)
{
    file.CreateAtlases();
    HostedEmitter emitter(handle);
    emitter.PlayFrames(2 * kStepsPerLife);
    Measure(state, [&] { emitter.PlayFrames(1); });
    state.counters["particles"] = emitter.GetParticleCount();
}

/// A file with emitters that keep `particles` flying apart.
class Sprays {
public:
    struct Spray {
        CParticleSystemLib& emitter;
        TypeBuilder type;
    };

    Spray Add(int particles, bool is3d = false)
    {
        const auto emitter = MakeEmitter(NameOf(file.Root().GetChildCount()));
        emitter->maxParticles = 4 * particles;
        SetShape(*emitter, ShapeKind::Circle, 50, 50, is3d);
        file.Root().InsertChild(emitter);
        return {*emitter,
                TypeBuilder(*emitter).Number(static_cast<float>(particles) / kStepsPerLife).Velocity(100, 300)};
    }

    /// It must not outlive this object.
    HostedFile Open() { return HostedFile(Save()); }
    const Bytes& Save() { return image = file.SaveToMemory(); }
    static std::string NameOf(int spray) { return "Spray" + std::to_string(spray); }

    CDoruvFileEditor file;

private:
    Bytes image;
};

void AttachedTrails(benchmark::State& state, int parents)
{
    Sprays sprays;
    CParticlesLib& trail = TypeBuilder(sprays.Add(parents).type.Get());
    trail.kind = ParticleKind::Trail;
    trail.oneEmission = trail.attachedToEmitter = trail.destroyWithEmitter = true;
    const HostedFile file = sprays.Open();
    MeasureFrames(state, file, file.Load(Sprays::NameOf(0)));
}

/// A level floor below the emitter, of about so many triangles of one size.
std::vector<DORUV_TRIANGLE> MakeFloor(int triangleCount, float tile)
{
    constexpr float kHeight = -100;
    const int half = static_cast<int>(std::lround(std::sqrt(triangleCount / 8.0)));
    const auto corner = [=](int x, int z) { return DORUV_VECTOR3{x * tile, kHeight, z * tile}; };
    std::vector<DORUV_TRIANGLE> triangles;
    for (int x = -half; x < half; ++x) {
        for (int z = -half; z < half; ++z) {
            triangles.push_back({corner(x, z), corner(x, z + 1), corner(x + 1, z)});
            triangles.push_back({corner(x + 1, z), corner(x, z + 1), corner(x + 1, z + 1)});
        }
    }
    return triangles;
}

void GiveFloorToObstacle(int emitter, int triangleCount)
{
    constexpr int kCellSize = 32;
    const std::vector<DORUV_TRIANGLE> floor = MakeFloor(triangleCount, kCellSize);
    const DORUV_OBSTACLE shape{DORUV_OBSTACLE_TRIANGLES, 0, static_cast<int>(floor.size()), floor.data()};
    int obstacle = 0;
    Doruv_LockParticlesType(emitter, 0);
    Doruv_GetAttachedPhysicObjects(DORUV_PHYSIC_OBSTACLE, &obstacle);
    Doruv_UnlockParticlesType();
    if (Doruv_SetObstacleData(obstacle, &shape, kCellSize) != DORUV_SUCCESS)
        throw std::runtime_error("cannot set the floor");
}

/// The triangles grow in number with the particles, so that testing all against all would cost a hundredfold.
void TriangleObstacle(benchmark::State& state, int particles)
{
    constexpr int kFloorId = 1;
    Sprays sprays;
    sprays.Add(particles, true).type.Weight(200).Event(EventKind::Collision, ActionKind::Factor, kFloorId);
    const auto floor = std::make_shared<CObstacle>();
    floor->SetId(kFloorId);
    floor->is3d = true;
    sprays.file.Root().InsertChild(floor);

    const HostedFile file = sprays.Open();
    const int emitter = file.Load(Sprays::NameOf(0));
    GiveFloorToObstacle(emitter, particles);
    MeasureFrames(state, file, emitter);
}

void DepthSorting(benchmark::State& state, int particles)
{
    Sprays sprays;
    sprays.Add(particles, true).emitter.sortingMode = SortingMode::CameraNear;
    const HostedFile file = sprays.Open();
    MeasureFrames(state, file, file.Load(Sprays::NameOf(0)));
}

/// Loads one effect many times, draws a few frames of each, and lets them all go.
void LoadedEmitters(benchmark::State& state, int count)
{
    Sprays sprays;
    sprays.Add(kStepsPerLife);
    const Bytes& image = sprays.Save();
    Measure(state, [&] {
        const HostedFile file(image);
        std::vector<HostedEmitter> emitters;
        for (int index = 0; index < count; ++index)
            emitters.emplace_back(file.Load(Sprays::NameOf(0)));
        file.CreateAtlases();
        for (HostedEmitter& emitter : emitters)
            emitter.PlayFrames(5);
    });
}

/// Opens a file, lists it, and loads all that it has. Every emitter has a picture of its own.
void EmittersInFile(benchmark::State& state, int count)
{
    Sprays sprays;
    for (int index = 0; index < count; ++index)
        sprays.Add(kStepsPerLife).type.Picture(MakeSolidImage(8, 8, 0xFF000000 + index));
    const Bytes& image = sprays.Save();
    Measure(state, [&] {
        const HostedFile file(image);
        for (const std::string& path : file.ListEffects())
            file.Load(path);
        file.CreateAtlases();
    });
}

}  // namespace

void AddScalingBenchmarks(std::vector<Bound>& bounds)
{
    const struct {
        std::string name;
        void (*run)(benchmark::State&, int size);
        int size;
        int iterations;
    } cases[] = {
        {"AttachedTrails", AttachedTrails, 300, 101}, {"TriangleObstacle", TriangleObstacle, 3000, 101},
        {"DepthSorting", DepthSorting, 3000, 101},    {"LoadedEmitters", LoadedEmitters, 200, 7},
        {"EmittersInFile", EmittersInFile, 100, 7},
    };
    for (const auto& c : cases) {
        const auto add = [&](int size) {
            const std::string name = "Scaling/" + c.name + "/" + std::to_string(size);
            benchmark::RegisterBenchmark(name.c_str(), c.run, size)
                ->Iterations(c.iterations)
                ->Unit(benchmark::kMicrosecond);
            return name;
        };
        const std::string smaller = add(c.size);
        bounds.push_back({"us", add(kTenfold * c.size), smaller, kMostTimeForTenfoldWork});
    }
}

}  // namespace Zuverida
