#pragma once

#include "editor/sceneview/drawing/background.h"
#include "editor/sceneview/drawing/effect_drawer.h"
#include "editor/sceneview/drawing/render_cache.h"
#include "editor/sceneview/scene_view.h"

#include <functional>

namespace Zuverida {

/// What a frame shows beside the particles.
struct FrameOptions {
    /// 0xAARRGGBB; by default the owner's.
    std::optional<std::uint32_t> clearColour;
    bool background = true;
    /// The grid and the axes as the editor's options ask, physics items and overlays.
    bool aids = true;
    bool useDepth = true;
    /// See `EffectPass`.
    bool forceAdditive = false;
    /// By which the chequerboard's cells grow while they follow the view; by default the view's zoom.
    std::optional<float> chequerZoom;
    /// Whether an overlay that draws the shapes of the emitters is to draw them.
    bool emitterForm = false;
    /// Whether the 3D ground grid marks the position of what is shown.
    bool groundMark = true;
    /// Whether the particles are drawn; not while a stopped scene is still on its way to the frame that it is to show.
    bool particles = true;
};

/// Members of a group drawn together, with a depth buffer of their own.
using PassGroup = std::vector<const CDoruvEmitter*>;

/// In 3D, a picture, text, model or video that stands behind the effect is drawn apart from its other members: each
/// such member is a group of its own, and the others, in their order, share one. Flat effects and single emitters have
/// none.
std::vector<PassGroup> BuildPassGroups(const CDoruvEmitter& emitter);

/// All that a drawing step has to go by.
struct SceneFrame {
    Gpu::RenderDevice& device;
    const ShownScene& scene;
    const SceneView& view;
    const FrameOptions& options;
};

/// Draws a scene with any device, a window's or an off-screen one. It owns the textures, and so serves one scene at a
/// time. A view of another kind overrides the steps that differ; each finds the device as `SceneView::Apply` leaves it.
///
///     ShownScene scene({&item}, root);
///     scene.Step(500);
///     const QImage frame = Gpu::OffscreenDevice().Render(size, [&](Gpu::RenderDevice& device) {
///         SceneRenderer().Render(device, scene, {scene, size});
///     });
class SceneRenderer {
public:
    using Overlay = std::function<void(const SceneFrame&)>;

    /// What is shown where there is no scene.
    static constexpr std::uint32_t kEmptyColour = 0xFFA0A0A0;

    virtual ~SceneRenderer() = default;

    /// Fills the frame that the device has begun.
    FrameCost Render(Gpu::RenderDevice& device, const ShownScene& scene, const SceneView& view,
                     const FrameOptions& options = {});

    /// From now on draws this over the particles, among the aids.
    void AddOverlay(Overlay overlay) { overlays.push_back(std::move(overlay)); }

    RenderCache cache;

protected:
    virtual void DrawBackground(const SceneFrame& frame, FrameCost& cost);
    virtual void DrawGrid2D(const SceneFrame& frame);
    virtual void DrawGrid3D(const SceneFrame& frame);
    virtual void RenderEmitters(const SceneFrame& frame, LayerTableKind list, FrameCost& cost);
    virtual bool IsParticlesTypeShown(const ShownScene& scene, const CDoruvEmitter& part, int typeIndex) const;
    /// The axes indicator.
    virtual void DrawOptionPicture(const SceneFrame& frame);
    virtual void DrawSceneObjects(const SceneFrame& frame);

private:
    void DrawAids(const SceneFrame& frame);

    BackgroundDrawer background;
    EffectDrawer effects;
    std::vector<Overlay> overlays;
};

/// The scene of a dialog, which shows what it works on with its own marks alone: no grid, whatever the scene pane's
/// option says.
class GridlessSceneRenderer : public SceneRenderer {
protected:
    void DrawGrid2D(const SceneFrame& /*frame*/) override {}
    void DrawGrid3D(const SceneFrame& /*frame*/) override {}
};

}  // namespace Zuverida
