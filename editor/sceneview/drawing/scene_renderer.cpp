#include "editor/sceneview/drawing/scene_renderer.h"

#include "editor/base/options.h"
#include "editor/sceneview/drawing/grids.h"
#include "editor/sceneview/drawing/scene_objects.h"
#include "editor/sceneview/preview/shown_scene.h"
#include "engine/model/items/graphics.h"
#include "engine/model/items/scene_item.h"
#include "platform/render/render_device.h"

namespace Zuverida {

FrameCost SceneRenderer::Render(Gpu::RenderDevice& device, const ShownScene& scene, const SceneView& view,
                                const FrameOptions& options)
{
    constexpr std::uint32_t kOpaque = 0xFF000000;
    const CItem2* owner = scene.GetOwner();
    device.Clear(options.clearColour.value_or(owner ? owner->backgroundColour | kOpaque : kEmptyColour));
    if (!owner)
        return {};

    const SceneFrame frame{device, scene, view, options};
    FrameCost cost;
    view.Apply(device.state);
    if (options.background)
        DrawBackground(frame, cost);
    view.Apply(device.state);
    if (options.aids && GetEditorOptions().showGrid)
        view.is3d ? DrawGrid3D(frame) : DrawGrid2D(frame);

    if (options.particles) {
        cache.BuildRenderCache(scene);
        SetGlobalView(scene.GetEnvironment().view, view.eye, view.direction,
                      view.is3d ? ViewMode::Free : ViewMode::Parallel);
        for (const LayerTableKind list : {LayerTableKind::Scene, LayerTableKind::PostProcess})
            RenderEmitters(frame, list, cost);
    }

    if (options.aids)
        DrawAids(frame);
    return cost;
}

void SceneRenderer::DrawAids(const SceneFrame& frame)
{
    if (frame.view.is3d && GetEditorOptions().showXYZ)
        DrawOptionPicture(frame);
    DrawSceneObjects(frame);
    for (const Overlay& overlay : overlays) {
        frame.view.Apply(frame.device.state);
        overlay(frame);
    }
}

void SceneRenderer::DrawBackground(const SceneFrame& frame, FrameCost& cost)
{
    const float chequerZoom = frame.options.chequerZoom.value_or(frame.view.zoom);
    cost.referenceSize =
        background.Draw(frame.device, frame.scene, frame.view, chequerZoom).value_or(cost.referenceSize);
    if (frame.scene.GetOwner()->IsCamera()) {
        frame.view.Apply(frame.device.state);
        DrawCameraMark(frame.device);
    }
}

void SceneRenderer::DrawGrid2D(const SceneFrame& frame)
{
    DrawFlatGrid(frame.device, frame.view);
}

void SceneRenderer::DrawGrid3D(const SceneFrame& frame)
{
    DrawGroundGrid(frame.device, frame.scene.GetPosition(), frame.options.groundMark);
}

std::vector<PassGroup> BuildPassGroups(const CDoruvEmitter& emitter)
{
    std::vector<PassGroup> groups;
    if (!emitter.IsGroup() || !emitter.Is3d())
        return groups;
    std::optional<std::size_t> shared;
    for (const CDoruvEmitter* part : emitter.Parts()) {
        const CGraphics* graphics = part->GetGraphics();
        if (!part->OwnsDefinition() && graphics && graphics->showWithEmitters && graphics->showBackward) {
            groups.push_back({part});
            continue;
        }
        if (!shared) {
            shared = groups.size();
            groups.emplace_back();
        }
        groups[*shared].push_back(part);
    }
    return groups;
}

void SceneRenderer::RenderEmitters(const SceneFrame& frame, LayerTableKind list, FrameCost& cost)
{
    const auto shown = [this, &frame](const CDoruvEmitter& part, int typeIndex) {
        return IsParticlesTypeShown(frame.scene, part, typeIndex);
    };
    // The post-process list reads the frame as the scene list left it, with one copy for all its layers and groups.
    std::shared_ptr<Gpu::Texture> frameCopy;
    std::shared_ptr<Gpu::Texture>* listFrameCopy = list == LayerTableKind::PostProcess ? &frameCopy : nullptr;
    for (const ShownScene::Layer& layer : frame.scene.GetLayers()) {
        // Graphics items that only keep the effect company are no part of its cost.
        FrameCost ignored;
        FrameCost& counted = layer.emitter.get() == &frame.scene.GetActiveEmitter() ? cost : ignored;
        const std::vector<PassGroup> groups = BuildPassGroups(*layer.emitter);
        if (groups.size() < 2) {
            const EffectPass pass{list, frame.options.forceAdditive, frame.options.useDepth, shown, listFrameCopy};
            effects.Draw(frame.device, *layer.emitter, cache, frame.view, pass, counted);
        } else {
            // The last group first: each of the others is drawn over all that came before it.
            for (std::size_t g = groups.size(); g-- > 0;) {
                const PassGroup& group = groups[g];
                const EffectPass pass{list, frame.options.forceAdditive, frame.options.useDepth,
                                      [&](const CDoruvEmitter& part, int typeIndex) {
                                          return std::ranges::count(group, &part) > 0 && shown(part, typeIndex);
                                      },
                                      listFrameCopy};
                effects.Draw(frame.device, *layer.emitter, cache, frame.view, pass, counted);
                if (g > 0)
                    frame.device.ClearDepth();
            }
        }
        if (layer.isBackdrop)
            frame.device.ClearDepth();
    }
}

bool SceneRenderer::IsParticlesTypeShown(const ShownScene& scene, const CDoruvEmitter& part, int typeIndex) const
{
    return scene.IsParticlesTypeShown(part, typeIndex);
}

void SceneRenderer::DrawOptionPicture(const SceneFrame& frame)
{
    DrawAxesIndicator(frame.device, frame.view);
}

void SceneRenderer::DrawSceneObjects(const SceneFrame& frame)
{
    DrawPhysicsItems(frame.device, frame.scene, frame.view);
}

}  // namespace Zuverida
