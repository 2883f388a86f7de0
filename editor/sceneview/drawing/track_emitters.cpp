#include "editor/sceneview/drawing/track_emitters.h"

#include "editor/sceneview/scene_view.h"
#include "engine/runtime/state/emitter.h"
#include "engine/runtime/state/view_basis.h"
#include "platform/render/render_device.h"
#include "platform/render/transforms.h"

#include <vector>

namespace Zuverida {

void TrackEmitterDrawer::Draw(Gpu::RenderDevice& device, const SceneView& view, std::span<const Placed> emitters)
{
    if (emitters.empty())
        return;
    std::vector<CDoruvEmitter*> drawn;
    for (const Placed& placed : emitters)
        drawn.push_back(placed.emitter);
    cache.BuildRenderCache(drawn);
    FrameCost ignored;
    for (const Placed& placed : emitters) {
        const VECTOR3 offset = placed.position - placed.emitter->placement.position;
        SceneView moved = view;
        if (view.is3d) {
            // Seen from where the eye stands relative to the emitter, which the particles are sorted by.
            moved.view = Gpu::Translation(offset) * view.view;
            moved.eye = view.eye - offset;
        } else {
            // A flat effect's vertices are window pixels about the view's centre.
            ShiftView(moved, {offset.x * view.zoom, offset.y * view.zoom});
        }
        SetGlobalView(placed.emitter->GetEnvironment().view, moved.eye, moved.direction,
                      view.is3d ? ViewMode::Free : ViewMode::Parallel);
        for (const LayerTableKind list : {LayerTableKind::Scene, LayerTableKind::PostProcess})
            drawer.Draw(device, *placed.emitter, cache, moved, {.list = list}, ignored);
    }
    // What the forms draw next finds the device as the view leaves it.
    view.Apply(device.state);
}

}  // namespace Zuverida
