#include "library/core/render_contexts.h"

#include "engine/runtime/render/particle_sorter.h"
#include "engine/runtime/state/emitter.h"

namespace Zuverida {

CParticleSorter& RenderContexts::HandOut(CDoruvEmitter& emitter)
{
    CParticleSorter& sorter = GetParticleSorter(emitter);
    // A watcher that has not expired watches the sorter at its key: two living sorters have two addresses.
    const auto [entry, added] = sorters.try_emplace(&sorter);
    if (added || entry->second.expired())
        entry->second = emitter.sorter;
    if (sorters.size() > sweepSize) {
        std::erase_if(sorters, [](const auto& watched) { return watched.second.expired(); });
        sweepSize = 2 * sorters.size();
        lastFound = {};
    }
    return sorter;
}

CParticleSorter* RenderContexts::Find(const void* renderContext) const
{
    if (!lastFound.watcher || lastFound.renderContext != renderContext) {
        const auto found = sorters.find(renderContext);
        if (found == sorters.end())
            return nullptr;
        lastFound = {renderContext, &found->second};
    }
    if (lastFound.watcher->expired())
        return nullptr;
    // The key is the address of the sorter that its watcher watches, and it lives: no need to lock it for a look.
    auto* sorter = static_cast<CParticleSorter*>(const_cast<void*>(renderContext));
    return sorter->IsPrepared() ? sorter : nullptr;
}

}  // namespace Zuverida
