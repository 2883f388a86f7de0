#include "engine/runtime/state/dimension.h"

#include "engine/model/emitter/emitter_definition.h"
#include "engine/runtime/state/compiled_set.h"
#include "engine/runtime/state/emitter.h"
#include "engine/runtime/state/trail_arrays.h"

#include <algorithm>

namespace Zuverida {
namespace {

TypeTraits GatherTraits(const CParticlesLib& type, const CParticlesLib& curves)
{
    const CParticleSystemLib& definition = type.GetOwner();
    const PARTICLES_RUN_STATE& state = type.runState;
    const CCompilatorArraySize& sizes = curves.tables.size;
    return {
        .scene3d = definition.works3d,
        .flat = definition.works3d && !state.works3d,
        .motion3d = state.shape3d,
        .spatial = state.works3d,
        .models = state.hasModels,
        .followsPath = type.kind == ParticleKind::Path,
        .movesTrails = type.kind == ParticleKind::Trail || !state.attachedTrailChildren.empty(),
        .resizes = sizes.active || sizes.second.active || sizes.third.active,
        .clipped = definition.placeMode && !definition.works3d,
        .samplesPerPercent = static_cast<float>(curves.curveSampleCount) * 0.01f,
    };
}

}  // namespace

std::uint32_t MIX_COUNTER::TakeSerial()
{
    return std::exchange(current, current + typeCount);
}

void MIX_COUNTER::AdvanceCycle()
{
    highest = std::max(highest, current);
    if (++passes >= typeCount) {
        passes = 0;
        current = start = highest;
    } else {
        current = ++start;
    }
}

CDimension::CDimension(CDimensionSystem& owner, int index, CCompi& compiled)
    : owner(owner), emitter(owner.GetEmitter()), transform(emitter.GetTransform()), index(index)
{
    type = &compiled.GetType();
    TakeCompiledTables(compiled);
}

Context& CDimension::GetContext() const
{
    return emitter.GetContext();
}

int CDimension::GetLevel() const
{
    return parentType ? parentType->GetLevel() + 1 : 0;
}

void CDimension::TakeCompiledTables(CCompi& set)
{
    compiled = &set;
    curves = &set.GetType();
}

void CDimension::Refresh()
{
    curves->RecompileChangedCurves();
    curves->BuildChildList();
    const float sampling = traits.samplesPerPercent;
    traits = GatherTraits(*type, *curves);
    if (traits.samplesPerPercent != sampling) {
        for (ParticleBlock& block : pool.blocks)
            std::ranges::fill(block.memoPercent, LifeMemo::kNone);
    }

    pool.SetVariableCount(static_cast<int>(compiled->variables.size()));
    if (traits.scene3d)
        pool.orientations.Create(pool.GetCapacity());
    if (traits.motion3d)
        pool.elevations.Create(pool.GetCapacity());
    if (traits.models)
        pool.attitudes.Create(pool.GetCapacity());
    if (traits.followsPath)
        pool.pathProgress.Create(pool.GetCapacity());
    PrepareParticlePaths(*this);
}

void CDimension::Reset()
{
    ReleaseParticlePaths(*this);
    pool.Clear();
    owner.livingCount -= std::exchange(livingCount, 0);
    births = {};
    if (mixCounter)
        *mixCounter = {.typeCount = mixCounter->typeCount};
}

void CDimension::Shrink()
{
    Reset();
    pool.Shrink();
    pathPoints.Clear();
}

int CDimension::AllocateParticle()
{
    ++livingCount;
    ++owner.livingCount;
    return pool.Allocate();
}

void CDimension::FreeParticle(int particle)
{
    --livingCount;
    --owner.livingCount;
    if (pool.paths)
        pool.paths[particle].ReleasePoints(pathPoints);
    pool.Free(particle);
}

// Both read the block's columns straight, with the block found once: they run for each particle that meets
// obstacles or is carried, in every step.
VECTOR3 CDimension::GetAbsolutePosition(int particle) const
{
    const ParticleBlock& block = pool.BlockOf(particle);
    const int lane = ParticlePool::LaneOf(particle);
    const VECTOR3 position{block.x[lane], block.y[lane], block.z[lane]};
    if ((block.lifeWord[lane] & ParticleBlock::kStuckBit) != 0)
        return transform.ToLocal(position);
    const int parent = block.parent[lane];
    return parent == kNoParticle ? position : position + parentType->GetAbsolutePosition(parent);
}

VECTOR3 CDimension::GetParticlePosition(int particle) const
{
    const ParticleBlock& block = pool.BlockOf(particle);
    const int lane = ParticlePool::LaneOf(particle);
    const VECTOR3 position{block.x[lane], block.y[lane], block.z[lane]};
    if ((block.lifeWord[lane] & ParticleBlock::kStuckBit) != 0)
        return position;
    const int parent = block.parent[lane];
    return transform.ToScene(parent == kNoParticle ? position : position + parentType->GetAbsolutePosition(parent));
}

bool CDimension::IsInsideBackground(int particle) const
{
    const CParticleSystemLib& definition = *emitter.GetDefinition();
    const VECTOR3 position = GetAbsolutePosition(particle) * definition.scale;
    const int x = TruncateToInt(position.x);
    const int y = TruncateToInt(position.y);
    const ItemRectangle& area = definition.rectangle;
    return x >= area.left && x < area.right && y >= area.top && y < area.bottom;
}

void CDimension::DetachParticle(int particle)
{
    const RecordRef record = pool.Record(particle);
    pool.identities[particle].tie = ParticleIdentity::Tie::Detached;
    if (record.parent == kNoParticle)
        return;
    record.position = GetAbsolutePosition(particle);
    record.parent = kNoParticle;
    pool.storedViews.Release(record.storedView);
    if (PARTICLE_PREV_STATE* previous = pool.FindPreviousState(particle))
        previous->position = record.position;
}

int CDimension::FindYoungestLiving() const
{
    const auto youngest = std::ranges::min_element(
        pool.living, {}, [this](int particle) { return pool.Record(particle).GetLifePercent(); });
    return pool.living.empty() ? -1 : static_cast<int>(youngest - pool.living.begin());
}

void CDimension::ExpireFinalParticles()
{
    for (int index = 0; index < pool.highWater; ++index) {
        const RecordRef record = pool.Record(index);
        if (record.stuck)
            record.remainingLife = record.colour = 0;
    }
}

IterationOrder CDimension::GetIterationOrder() const
{
    if (mixCounter)
        return IterationOrder::OldestFirst;
    const CDoruvEmitter& top = emitter.GetTopEmitter();
    if (traits.scene3d && top.GetSortingMode() != SortingMode::None)
        return IterationOrder::NewestFirst;
    if (!type->keepOrder)
        return IterationOrder::Slots;
    return type->oldestInBack ? IterationOrder::OldestFirst : IterationOrder::NewestFirst;
}

ParticleEvent CDimension::MakeEvent(ParticleEventKind kind, int particle) const
{
    const VECTOR3 position = GetParticlePosition(particle);
    return {kind, emitter.origin.handleSlot, index, particle, position, position};
}

void CDimension::AddEvent(const ParticleEvent& event) const
{
    emitter.GetTopEmitter().events.Push(event);
}

}  // namespace Zuverida
