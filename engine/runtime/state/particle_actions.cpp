#include "engine/runtime/state/particle_actions.h"

#include "engine/runtime/state/compiled_set.h"
#include "engine/runtime/state/dimension.h"
#include "engine/runtime/state/emitter.h"

namespace Zuverida {
namespace {

/// Calls `visit(table, slot)` for each obstacle and wind.
template <class Visit>
void ForEachObject(RuntimeEnvironment& environment, const ActionSet& actions, Visit visit)
{
    for (const PHYSIC_ATTACHED& obstacle : actions.obstacles)
        visit(environment.obstacles, obstacle.physicsIndex);
    for (const WIND_ATTACHED& wind : actions.winds)
        visit(environment.winds, wind.physicsIndex);
}

}  // namespace

ParticleActions::~ParticleActions()
{
    Release(set);
}

CDoruvEmitter& ParticleActions::GetEmitter() const
{
    return dimension.GetEmitter();
}

void ParticleActions::Assign(ActionSet actions)
{
    DropUnknownTargets(actions);
    ForEachObject(GetEmitter().GetEnvironment(), actions,
                  [this](auto& table, int slot) { table.GetAt(slot)->Attach(*this); });
    CountMagnetUses(actions, true);
    CountMagnetUses(set, false);
    Release(std::exchange(set, std::move(actions)));
    PrepareTargets();
    PrepareParticles();
}

void ParticleActions::Remove(const CPhysicBase& object)
{
    const RuntimeEnvironment& environment = GetEmitter().GetEnvironment();
    ActionSet rest = set;
    std::erase_if(rest.obstacles,
                  [&](const auto& entry) { return environment.obstacles.GetAt(entry.physicsIndex) == &object; });
    std::erase_if(rest.winds,
                  [&](const auto& entry) { return environment.winds.GetAt(entry.physicsIndex) == &object; });
    Assign(std::move(rest));
}

void ParticleActions::Synchronize() const
{
    const CDoruvEmitter& emitter = GetEmitter();
    ForEachObject(emitter.GetEnvironment(), set,
                  [&emitter](auto& table, int slot) { table.GetAt(slot)->Synchronize(emitter); });
}

void ParticleActions::DropUnknownTargets(ActionSet& actions) const
{
    CDoruvEmitter& emitter = GetEmitter();
    const RuntimeEnvironment& environment = emitter.GetEnvironment();
    std::erase_if(actions.obstacles,
                  [&](const auto& entry) { return !environment.obstacles.GetAt(entry.physicsIndex); });
    std::erase_if(actions.winds, [&](const auto& entry) { return !environment.winds.GetAt(entry.physicsIndex); });
    std::erase_if(actions.magnets,
                  [&](const auto& entry) { return !FindActionTarget(emitter, entry.physicsIndex, entry.typeIndex); });

    ForEachCreation(actions, [&emitter](ACTION_EMITTER& creation) {
        const CDimension* target = FindActionTarget(emitter, creation.emitterIndex, creation.typeIndex);
        if (!target || target->GetParentType())
            creation = {};
    });
}

void ParticleActions::Release(const ActionSet& actions)
{
    ForEachObject(GetEmitter().GetEnvironment(), actions, [this](auto& table, int slot) {
        CPhysicBase& object = *table.GetAt(slot);
        object.Detach(*this);
        if (object.IsSpent())
            table.Destroy(slot);
    });
}

// Not when the type goes: its emitter, and with it the targets in its group, may be on their way out. Whoever keeps
// the targets takes the actions off first.
void ParticleActions::CountMagnetUses(const ActionSet& actions, bool added) const
{
    for (const MAGNET_ATTACHED& magnet : actions.magnets) {
        if (CDoruvEmitter* target = FindActionTarget(GetEmitter(), magnet.physicsIndex)) {
            if (added)
                ++target->magnetUseCount;
            else
                target->ReleaseMagnetUse();
        }
    }
}

// Another emitter may be asked for a birth before it has taken its first step.
void ParticleActions::PrepareTargets() const
{
    const auto prepare = [this](int emitterIndex) {
        CDoruvEmitter& target = *FindActionTarget(GetEmitter(), emitterIndex);
        if (!std::exchange(target.aimedAt, true))
            target.GetCompiledSet()->Evaluate(target.clock.lifePercent);
    };
    for (const MAGNET_ATTACHED& magnet : set.magnets)
        prepare(magnet.physicsIndex);
    ForEachCreation(set, [&prepare](const ACTION_EMITTER& creation) {
        if (creation.emitterIndex != DORUV_ACTION::kNoIndex)
            prepare(creation.emitterIndex);
    });
}

// Particles that are alive when the first magnet comes are drawn to the origin of its emitter.
void ParticleActions::PrepareParticles() const
{
    ParticlePool& pool = dimension.pool;
    if (set.magnets.empty()) {
        pool.magnetStates.Drop();
    } else if (!pool.magnetStates) {
        pool.magnetStates.Create(pool.GetCapacity());
        std::ranges::fill(pool.magnetStates.Values(), MagnetState{.phase = MagnetPhase::Drawn});
    }

    if (set.obstacles.empty() || !dimension.GetParentType()) {
        pool.scenePositions.Drop();
    } else if (!pool.scenePositions) {
        pool.scenePositions.Create(pool.GetCapacity());
        for (const int particle : pool.living)
            pool.scenePositions[particle] = dimension.GetParticlePosition(particle);
    }
}

CDoruvEmitter* FindActionTarget(CDoruvEmitter& owner, int emitterIndex)
{
    CDoruvEmitter* target = nullptr;
    if (emitterIndex == DORUV_ACTION::kNoIndex)
        target = &owner;
    else if (const auto& findBySlot = owner.GetEnvironment().findEmitterBySlot)
        target = findBySlot(emitterIndex);
    else if (CDoruvEmitter& top = owner.GetTopEmitter(); emitterIndex >= 0 && emitterIndex < top.GetEmitterCount())
        target = top.Parts()[emitterIndex];
    return target && !target->IsGroup() ? target : nullptr;
}

CDimension* FindActionTarget(CDoruvEmitter& owner, int emitterIndex, int typeIndex)
{
    const CDoruvEmitter* target = FindActionTarget(owner, emitterIndex);
    return target ? target->GetDimensionSystem()->Find(typeIndex) : nullptr;
}

int GetActionTargetIndex(const CDoruvEmitter& part)
{
    if (part.GetEnvironment().findEmitterBySlot)
        return part.origin.handleSlot;
    const auto parts = part.GetTopEmitter().Parts();
    return static_cast<int>(std::ranges::find(parts, &part) - parts.begin());
}

}  // namespace Zuverida
