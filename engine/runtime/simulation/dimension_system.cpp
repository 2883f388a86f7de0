#include "engine/model/emitter/emitter_definition.h"
#include "engine/runtime/state/compiled_set.h"
#include "engine/runtime/state/dimension.h"
#include "engine/runtime/state/emitter.h"
#include "engine/runtime/strips/trails.h"

#include <algorithm>

namespace Zuverida {

CDimensionSystem::CDimensionSystem(CDoruvEmitter& emitter, CCompiSystem& compiled) : emitter(emitter)
{
    for (int index = 0; index < compiled.GetTypeCount(); ++index)
        types.push_back(std::make_unique<CDimension>(*this, index, compiled.GetTypeEntry(index)));
    LinkParents();
    ResetParticlesTypes();
}

void CDimensionSystem::LinkParents()
{
    for (const auto& dimension : types) {
        const CParticlesLib& type = dimension->GetType();
        const CParticlesLib* parent = type.GetParentParticles();
        CDimension* candidate = parent ? Find(type.GetOwner().IndexOf(*parent)) : nullptr;

        // A link that would close a circle is left out.
        const CDimension* ancestor = candidate;
        while (ancestor && ancestor != dimension.get())
            ancestor = ancestor->parentType;
        if (!ancestor)
            dimension->parentType = candidate;
    }
}

CDimension* CDimensionSystem::Find(int index) const
{
    return index >= 0 && index < GetCount() ? types[index].get() : nullptr;
}

int CDimensionSystem::GetLevelCount() const
{
    int count = 0;
    for (const auto& dimension : types)
        count = std::max(count, dimension->GetLevel() + 1);
    return count;
}

int CDimensionSystem::GetLevelTypeCount(int level) const
{
    return static_cast<int>(std::ranges::count(types, level, &CDimension::GetLevel));
}

CDimension* CDimensionSystem::GetLevelType(int level, int place) const
{
    for (const auto& dimension : types) {
        if (dimension->GetLevel() == level && place-- == 0)
            return dimension.get();
    }
    return nullptr;
}

void CDimensionSystem::RebuildSortOrder(bool mixed)
{
    mixCounters.assign(mixed ? GetLevelCount() : 0, {});
    for (int level = 0; level < std::ssize(mixCounters); ++level)
        mixCounters[level].typeCount = GetLevelTypeCount(level);

    for (const auto& dimension : types) {
        MIX_COUNTER* counter = mixed ? &mixCounters[dimension->GetLevel()] : nullptr;
        dimension->mixCounter = counter && counter->typeCount > 1 ? counter : nullptr;
        dimension->pool.serials.Drop();
        if (dimension->mixCounter)
            dimension->pool.serials.Create(dimension->pool.GetCapacity());
    }
}

void CDimensionSystem::Refresh()
{
    CCompiSystem& compiled = *emitter.GetCompiledSet();
    compiled.Refresh();

    RunningPlacement placement{.is3d = emitter.GetTopEmitter().Is3d(),
                               .systemCount = GetCount(),
                               .orientation = emitter.placement.orientation};
    emitter.GetDefinition()->UpdateRunFlags(placement);

    for (const auto& dimension : types)
        dimension->Refresh();
}

void CDimensionSystem::ResetParticlesTypes()
{
    for (const auto& dimension : types)
        dimension->Reset();
    livingCount = 0;
    particleCounter = 0;
    particleLimit = std::clamp(emitter.GetDefinition()->maxParticles, 0, kMostParticles);
}

void CDimensionSystem::ShrinkParticlesTypes()
{
    ResetParticlesTypes();
    for (const auto& dimension : types)
        dimension->Shrink();
}

void CDimensionSystem::SnapshotPreviousStates()
{
    for (const auto& dimension : types) {
        dimension->pool.SnapshotPreviousStates(dimension->GetIterationOrder());
        SnapshotParticlePaths(*dimension);
    }
}

void CDimensionSystem::DropPreviousStates()
{
    for (const auto& dimension : types)
        dimension->pool.DropPreviousStates();
}

}  // namespace Zuverida
