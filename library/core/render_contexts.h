#pragma once

#include <memory>
#include <unordered_map>

namespace Zuverida {

class CDoruvEmitter;
class CParticleSorter;

/// The sorters that hosts have been given as opaque pointers, so that a pointer that comes back can be checked before
/// it is followed. It keeps none of them alive.
class RenderContexts {
public:
    /// The emitter's sorter, whose address `Find` knows from now on.
    CParticleSorter& HandOut(CDoruvEmitter& emitter);
    /// Null unless the pointer was handed out, its emitter lives and its frame is still prepared.
    CParticleSorter* Find(const void* renderContext) const;

private:
    std::unordered_map<const void*, std::weak_ptr<CParticleSorter>> sorters;
    /// The size at which those of unloaded emitters are next swept out.
    std::size_t sweepSize = 0;
    /// The entry that `Find` answered last, since a host asks for one context many times a frame. Entries of the map
    /// keep their places until they are swept out.
    struct LastFound {
        const void* renderContext = nullptr;
        const std::weak_ptr<CParticleSorter>* watcher = nullptr;
    };
    mutable LastFound lastFound;
};

}  // namespace Zuverida
