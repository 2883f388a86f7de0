#include "samples/art/sprites.h"
#include "samples/builder/effect_builder.h"
#include "samples/builder/item_builder.h"
#include "samples/effects/effects.h"

namespace Zuverida {
namespace {

constexpr int kStepsPerSecond = 60;
constexpr int kLifeMilliseconds = 2000;
/// A particle ages by whole milliseconds, 16 a step, and so outlasts two seconds by a few steps.
constexpr int kStepsPerLife = kLifeMilliseconds / (1000 / kStepsPerSecond);

void AddFountain(CFolder& root, std::string name, int livingCount)
{
    const auto emitter = MakeEmitter(std::move(name));
    emitter->updateRate = emitter->creationRate = kStepsPerSecond;
    emitter->loopMode = LoopMode::BackToInterval1;
    emitter->maxParticles = 2 * livingCount;
    Place(*emitter, {0, 200});
    SetRange(emitter->emissionRange, 72, 108);

    TypeBuilder(*emitter, "Drop")
        .Picture(Sprites::Glow())
        .Life(kLifeMilliseconds / 1000.0f)
        .Number(static_cast<float>(livingCount) / kStepsPerLife)
        .Size(6, 12)
        .Velocity(450, 700)
        .Weight(350, 450)
        .Spin(180)
        .VelocityOverLife({{0, 100}, {100, 40}})
        .WeightOverLife({{0, 0}, {100, 200}})
        .SizeOverLife({{0, 60}, {30, 100}, {100, 140}})
        .VisibilityOverLife({{0, 100}, {70, 80}, {100, 0}})
        .Colours({0xFFFFFF, 0x70C8FF, 0x2060E0});
    root.InsertChild(emitter);
}

}  // namespace

void AddFountains(CFolder& root)
{
    AddFountain(root, "Fountain1k", 1'000);
    AddFountain(root, "Fountain10k", 10'000);
    AddFountain(root, "Fountain100k", 100'000);
}

}  // namespace Zuverida
