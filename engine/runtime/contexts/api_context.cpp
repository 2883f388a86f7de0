#include "engine/runtime/contexts/api_context.h"

#include "engine/runtime/render/particle_sorter.h"
#include "engine/runtime/simulation/actions/action_editing.h"
#include "engine/runtime/state/emitter.h"

namespace Zuverida {

API_CONTEXT::API_CONTEXT(std::shared_ptr<RuntimeEnvironment> shared) : environment(std::move(shared))
{
    environment->findEmitterBySlot = [this](int slot) { return GetEmitter(slot); };
}

API_CONTEXT::~API_CONTEXT()
{
    environment->findEmitterBySlot = nullptr;
    environment->obstacles.Reset();
    environment->winds.Reset();
}

void API_CONTEXT::Unregister(CDoruvEmitter& top)
{
    ChangeAtlases([&](CTextureList& builder) { builder.RemoveEmitterTextures(top.origin.handleSlot); });
    for (const CDoruvEmitter* part : top.Parts()) {
        if (!part->aimedAt)
            continue;
        for (const int user : TopLevelSlots())
            DetachMagnetsTo(*GetEmitter(user), part->origin.handleSlot);
    }
    // Its magnets let go of the emitters that stay.
    ClearActions(top);
    emitters.Remove(top);
}

API_CONTEXT::FrameWatch::FrameWatch(API_CONTEXT& watched) : context(watched), revision(watched.atlases.Revision())
{
    context.atlases.TakeRemovedPages();
}

API_CONTEXT::FrameWatch::~FrameWatch()
{
    const std::vector<int> removed = context.atlases.TakeRemovedPages();
    const unsigned moves = context.atlases.Revision() - revision;
    if (moves == 0)
        return;
    for (const int slot : context.TopLevelSlots()) {
        CDoruvEmitter& emitter = *context.GetEmitter(slot);
        if (moves != removed.size()) {
            ClearRenderChanges(emitter);
            continue;
        }
        for (const int page : removed)
            RenumberRenderChangeAtlases(emitter, page);
    }
}

}  // namespace Zuverida
