#include "engine/runtime/physics/actions/event_binding.h"

#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/items/physics_items.h"
#include "engine/runtime/emitter.h"
#include "engine/runtime/physics/actions/action_editing.h"
#include "engine/runtime/simulation/each_type.h"

namespace Zuverida {
namespace {

bool NamesPhysicObject(const ACTION_DATA& event)
{
    return event.eventKind == EventKind::Collision || event.eventKind == EventKind::Wind;
}

CDimension* FindTypeByKey(const CDoruvEmitter& part, int key)
{
    return part.IsGroup() ? nullptr
                          : part.GetDimensionSystem()->Find(part.GetDefinition()->FindParticlesTypeByKey(key));
}

/// The emitter's own types come first.
CDimension* FindParticlesTypeInGroup(const CDoruvEmitter& emitter, const CTreePath& path)
{
    if (path.id == 0)
        return nullptr;
    CDimension* found = FindTypeByKey(emitter, path.id);
    for (const CDoruvEmitter* part : emitter.GetTopEmitter().Parts()) {
        if (!found)
            found = FindTypeByKey(*part, path.id);
    }
    return found;
}

/// The action of an event with the types that it names filled in; nothing when one is missing.
std::optional<DORUV_ACTION> ResolveTypes(const CDoruvEmitter& emitter, const ACTION_DATA& event)
{
    DORUV_ACTION action = event.ToActionRecord();
    if (const CTreePath* path = event.GetCreatedPath()) {
        const CDimension* created = FindParticlesTypeInGroup(emitter, *path);
        if (!created)
            return std::nullopt;
        if (&created->GetEmitter() != &emitter)
            action.createdEmitterIndex = GetActionTargetIndex(created->GetEmitter());
        action.createdTypeIndex = created->GetIndex();
    }
    if (event.eventKind == EventKind::Magnet) {
        const CDimension* magnet = FindParticlesTypeInGroup(emitter, event.magnetPath);
        if (!magnet || magnet->GetType().GetStartMode() != StartMode::WithEmitter)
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
