#include "engine/runtime/simulation/actions/event_binding.h"

#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/items/physics_items.h"
#include "engine/runtime/simulation/actions/action_editing.h"
#include "engine/runtime/simulation/each_type.h"
#include "engine/runtime/state/emitter.h"

#include <span>

namespace Zuverida {
namespace {

bool NamesPhysicObject(const ACTION_DATA& event)
{
    return event.eventKind == EventKind::Collision || event.eventKind == EventKind::Wind;
}

/// The first type with the identity `key` among the parts, when `qualifies` takes it; the search ends at the first
/// such type either way. A flat emitter that is marked to stand in 3D lends no type: its particles are not where they
/// are drawn.
template <class Qualifies>
CDimension* FindChildTypeSource(std::span<const CDoruvEmitter* const> parts, int key, const Qualifies& qualifies)
{
    for (const CDoruvEmitter* part : parts) {
        if (part->IsGroup() || part->GetDefinition()->forced3d)
            continue;
        if (CDimension* match = part->GetDimensionSystem()->Find(part->GetDefinition()->FindParticlesTypeByKey(key)))
            return qualifies(match->GetType()) ? match : nullptr;
    }
    return nullptr;
}

/// Asks the emitter itself, then its group, and then each other emitter of the context that is as much 3D as it is.
template <class Qualifies>
CDimension* FindTypeSourceInContext(const CDoruvEmitter& emitter, const CTreePath& path, const Qualifies& qualifies)
{
    if (path.id == 0)
        return nullptr;
    const CDoruvEmitter* const own[] = {&emitter};
    CDimension* found = FindChildTypeSource(own, path.id, qualifies);
    if (!found)
        found = FindChildTypeSource(emitter.GetTopEmitter().Parts(), path.id, qualifies);
    if (const auto& listEmitters = emitter.GetEnvironment().listEmitters; !found && listEmitters) {
        for (const CDoruvEmitter* other : listEmitters()) {
            const CDoruvEmitter* const asked[] = {other};
            if (!found && other->Is3d() == emitter.Is3d())
                found = FindChildTypeSource(asked, path.id, qualifies);
        }
    }
    return found;
}

/// The action of an event with the types that it names filled in; nothing when one is missing.
std::optional<DORUV_ACTION> ResolveTypes(const CDoruvEmitter& emitter, const ACTION_DATA& event)
{
    DORUV_ACTION action = event.ToActionRecord();
    if (const CTreePath* path = event.GetCreatedPath()) {
        const CDimension* created = FindTypeSourceInContext(emitter, *path, [&](const CParticlesLib& type) {
            return type.GetStartModeFor(*emitter.GetDefinition()) == StartMode::WithEmitter;
        });
        if (!created)
            return std::nullopt;
        if (&created->GetEmitter() != &emitter)
            action.createdEmitterIndex = GetActionTargetIndex(created->GetEmitter());
        action.createdTypeIndex = created->GetIndex();
    }
    if (event.eventKind == EventKind::Magnet) {
        const CDimension* magnet = FindTypeSourceInContext(emitter, event.magnetPath, [](const CParticlesLib& type) {
            return type.GetStartMode() == StartMode::WithEmitter;
        });
        if (!magnet)
            return std::nullopt;
        action.physicsIndex = GetActionTargetIndex(magnet->GetEmitter());
        action.magnetTypeIndex = magnet->GetIndex();
    }
    return action;
}

template <class Table, class FindItem>
void AttachObject(CDimension& dimension, const ACTION_DATA& event, Table& table, const FindItem& findItem,
                  PhysicsItemUse use)
{
    const CTreePath& path = *event.GetPhysicsPath();
    std::optional<DORUV_ACTION> action = ResolveTypes(dimension.GetEmitter(), event);
    if (!action || path.id == 0)
        return;

    const PhysicsSource source{path.id, dimension.GetEmitter().origin.fileId};
    action->physicsIndex = table.Find(source);
    if (action->physicsIndex == 0) {
        const auto item = findItem ? findItem(path) : nullptr;
        if (!item)
            return;
        action->physicsIndex = table.Create(item, use);
        table.GetAt(action->physicsIndex)->source = source;
    }

    AddAction(dimension, *action, event.restrictCount);
    if (table.GetAt(action->physicsIndex)->IsSpent())
        table.Destroy(action->physicsIndex);
}

std::span<const ACTION_DATA> GetEvents(const CDimension& dimension)
{
    const CParticlesLib& type = dimension.GetType();
    return type.enabled ? type.events.items : std::span<const ACTION_DATA>();
}

}  // namespace

void AttachPhysicObjectsToEmitter(CDimension& dimension, const PhysicsItemSource& items)
{
    RuntimeEnvironment& environment = dimension.GetEmitter().GetEnvironment();
    for (const ACTION_DATA& event : GetEvents(dimension)) {
        if (event.enabled && event.eventKind == EventKind::Collision)
            AttachObject(dimension, event, environment.obstacles, items.findObstacle, items.use);
        else if (event.enabled && event.eventKind == EventKind::Wind)
            AttachObject(dimension, event, environment.winds, items.findWind, items.use);
    }
}

void BindParticleActions(CDimension& dimension)
{
    for (const ACTION_DATA& event : GetEvents(dimension)) {
        if (!event.enabled || NamesPhysicObject(event))
            continue;
        if (const std::optional<DORUV_ACTION> action = ResolveTypes(dimension.GetEmitter(), event))
            AddAction(dimension, *action, event.restrictCount);
    }
}

void BindEvents(CDoruvEmitter& emitter, const PhysicsItemSource& items)
{
    ForEachType(emitter, [&items](CDimension& dimension) {
        BindParticleActions(dimension);
        AttachPhysicObjectsToEmitter(dimension, items);
    });
}

}  // namespace Zuverida
