#include "library/core/render_contexts.h"

#include "engine/runtime/emitter.h"
#include "engine/runtime/render/particle_sorter.h"

namespace Zuverida {

CParticleSorter& RenderContexts::HandOut(CDoruvEmitter& emitter)
{
    CParticleSorter& sorter = GetParticleSorter(emitter);
    sorters[&sorter] = emitter.sorter;
    if (sorters.size() > sweepSize) {
        std::erase_if(sorters, [](const auto& entry) { return entry.second.expired(); });
        sweepSize = 2 * sorters.size();
    }
    return sorter;
}

CParticleSorter* RenderContexts::Find(const void* renderContext) const
{
    const auto found = sorters.find(renderContext);
    CParticleSorter* sorter = found != sorters.end() ? found->second.lock().get() : nullptr;
    return sorter && sorter->IsPrepared() ? sorter : nullptr;
}

}  // namespace Zuverida
