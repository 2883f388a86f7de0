#pragma once

#include "engine/graphics/atlas/texture_list.h"
#include "engine/runtime/contexts/emitter_table.h"
#include "engine/runtime/contexts/running_camera.h"
#include "engine/runtime/state/environment.h"

namespace Zuverida {

/// The world in which a set of emitters runs: their slots, their cameras, their atlases, and the environment with its
/// obstacles and winds. The editor has one; the libraries add files and streams to it.
///
/// It does not own the emitters. One must be registered for actions to aim at it and for its pictures to be packed,
/// and must be unregistered before it is bound again or destroyed.
class API_CONTEXT {
public:
    explicit API_CONTEXT(std::shared_ptr<RuntimeEnvironment> environment = std::make_shared<RuntimeEnvironment>());
    API_CONTEXT(const API_CONTEXT&) = delete;
    API_CONTEXT& operator=(const API_CONTEXT&) = delete;
    /// Also destroys the environment's obstacles and winds.
    ~API_CONTEXT();

    RuntimeEnvironment& GetEnvironment() const { return *environment; }
    /// For the constructor of an emitter.
    const std::shared_ptr<RuntimeEnvironment>& ShareEnvironment() const { return environment; }

    /// Takes a bound top emitter of this context's environment, with its members. Answers its slot.
    int Register(CDoruvEmitter& top) { return emitters.Add(top); }
    /// Takes its pictures off the atlases, removes the actions that aim at it and frees its slots.
    void Unregister(CDoruvEmitter& top);
    CDoruvEmitter* GetEmitter(int slot) const { return emitters.GetEmitter(slot); }
    std::vector<int> TopLevelSlots() const { return emitters.TopLevelSlots(); }
    AtlasEmitters& GetAtlasEmitters() { return emitters; }

    const CTextureList& GetAtlases() const { return atlases; }
    /// Calls `change(CTextureList&)` and answers its result. When frames have moved, the emitters draw accordingly.
    template <class Change>
    decltype(auto) ChangeAtlases(Change change)
    {
        const FrameWatch watch(*this);
        return change(atlases);
    }

    CBridgeCamera cameras;

private:
    /// Render lists hold page numbers. When pages were only deleted in the scope, the lists follow the deletions;
    /// after any other change of the atlases they go.
    struct FrameWatch {
        explicit FrameWatch(API_CONTEXT& context);
        FrameWatch(const FrameWatch&) = delete;
        FrameWatch& operator=(const FrameWatch&) = delete;
        ~FrameWatch();

        API_CONTEXT& context;
        unsigned revision;
    };

    std::shared_ptr<RuntimeEnvironment> environment;
    CBridgeEmitter emitters;
    CTextureList atlases{emitters};
};

}  // namespace Zuverida
