#include "editor/sceneview/drawing/track_emitters.h"

#include "editor/sceneview/scene_view.h"
#include "engine/runtime/emitter.h"
#include "engine/runtime/view_basis.h"
#include "platform/render/render_device.h"

namespace Zuverida {

void TrackEmitterDrawer::Draw(Gpu::RenderDevice& device, const SceneView& view,
                              std::span<CDoruvEmitter* const> emitters)
{
    if (emitters.empty())
        return;
    cache.BuildRenderCache(emitters);
    FrameCost ignored;
    for (CDoruvEmitter* emitter : emitters) {
        SetGlobalView(emitter->GetEnvironment().view, view.eye, view.direction,
                      view.is3d ? ViewMode::Free : ViewMode::Parallel);
        for (const LayerTableKind list : {LayerTableKind::Scene, LayerTableKind::PostProcess}) {
            const EffectPass pass{.list = list};
            drawer.Draw(device, *emitter, cache, view, pass, ignored);
        }
    }
    // What the forms draw next finds the device as the view leaves it.
    view.Apply(device.state);
}

}  // namespace Zuverida
