#include "engine/runtime/rehearsal.h"

#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/items/folder.h"
#include "engine/model/items/physics_items.h"
#include "engine/runtime/simulation/actions/event_binding.h"
#include "engine/runtime/state/emitter_timing.h"

namespace Zuverida {
namespace {

template <class Item>
std::shared_ptr<Item> FindItem(const CFolder* folder, const CTreePath& path)
{
    CItem2* item = folder ? folder->FindById(path.id) : nullptr;
    return item ? std::dynamic_pointer_cast<Item>(item->shared_from_this()) : nullptr;
}

}  // namespace

Rehearsal::Rehearsal(CItem2& item, const CFolder* physics) : CDoruvEmitter(std::make_shared<RuntimeEnvironment>())
{
    auto* group = dynamic_cast<CFolder*>(&item);
    if (group)
        LoadFolder(group);
    else
        LoadDefinition(std::dynamic_pointer_cast<CParticleSystemLib>(item.shared_from_this()));
    const CFolder* found = physics ? physics : group;
    BindEvents(*this,
               {[found](const CTreePath& path) { return FindItem<CObstacle>(found, path); },
                [found](const CTreePath& path) { return FindItem<CWind>(found, path); }, PhysicsItemUse::Shared});
    Update(0);
}

void Rehearsal::Play(double milliseconds)
{
    const double step = GetUpdateTime(*this);
    for (double played = 0; played < milliseconds; played += step)
        Update(step);
}

}  // namespace Zuverida
