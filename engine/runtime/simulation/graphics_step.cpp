#include "engine/runtime/simulation/graphics_step.h"

#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/items/graphics.h"
#include "engine/runtime/state/dimension.h"

namespace Zuverida {
namespace {

constexpr float kModelSize = 100;

bool HasContent(CDimension& dimension)
{
    CParticlesLib& type = dimension.GetType();
    if (dimension.traits.models)
        return true;
    if (!type.materialLink.HasItems())
        type.ResolveMaterial();
    return type.materialLink.HasItems() && !type.materialLink.frameTables.front().frames.empty();
}

int EnsureParticle(CDimension& dimension)
{
    ParticlePool& pool = dimension.pool;
    if (pool.living.size() != 1) {
        dimension.Reset();
        pool.AddNewborn(dimension.AllocateParticle());
        pool.SwapLists();
    }
    return pool.living.front();
}

void FitToContent(const CDimension& dimension, const RecordRef& particle, int age)
{
    particle.heightFactor = 1;
    if (dimension.traits.models) {
        particle.size = kModelSize;
        return;
    }

    const MATERIAL_FRAME& frame =
        dimension.GetType().materialLink.frameTables.front().Select(age, particle.totalLife, 0);
    particle.size = static_cast<float>(frame.fullWidth);

    // A video's frames are not in the material, whose picture only stands in for them.
    const CGraphics* item = dimension.GetEmitter().GetGraphics();
    if (const VECTOR3 size = item && item->IsVideo() ? item->GetSize() : VECTOR3{}; size.x > 0) {
        particle.heightFactor = size.y / size.x * particle.size / static_cast<float>(frame.fullHeight);
        particle.size = size.x;
    }
}

void Show(CDimension& dimension, double playedTime)
{
    const int index = EnsureParticle(dimension);
    const int age = std::min<int>(TruncateToInt(playedTime), PARTICLE_RECORD::kLongestLife - 1);
    const EmitterTurn& turn = dimension.GetEmitter().GetTurn();

    const RecordRef particle = dimension.pool.Record(index);
    particle.totalLife = PARTICLE_RECORD::kLongestLife;
    particle.remainingLife = PARTICLE_RECORD::kLongestLife - age;
    FitToContent(dimension, particle, age);
    dimension.pool.Details(index).secondSize = particle.size;
    if (dimension.traits.scene3d)
        dimension.pool.orientations[index] = turn.orientation;
    else
        particle.angle = particle.emitterAngle = turn.angle;
    if (particle.previousState < 0)
        dimension.pool.AddPreviousState(index);
}

}  // namespace

StepResult StepGraphics(CDoruvEmitter& part, double elapsed)
{
    EmitterClock& clock = part.clock;
    clock.time += elapsed;
    clock.totalTime += elapsed;
    clock.lifePercent = static_cast<float>(clock.time * 100 / part.GetDefinition()->duration);

    CDimension* dimension = part.GetDimensionSystem()->Find(0);
    const bool over = !(clock.lifePercent < 100);
    const double playedTime = clock.time - part.startTime * 1000;
    clock.activeThisStep = dimension && !over && playedTime >= 0 && HasContent(*dimension);
    if (clock.activeThisStep) {
        Show(*dimension, playedTime);
        part.GetHost().OnGraphicsShown(part, playedTime / 1000);
    } else if (dimension) {
        dimension->Reset();
    }
    return over && part.GetHost().EndsPlayedGraphics() ? StepResult::Ended : StepResult::Running;
}

}  // namespace Zuverida
