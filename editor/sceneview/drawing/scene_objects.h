#pragma once

namespace Zuverida {

class ShownScene;
struct SceneView;

namespace Gpu {
class RenderDevice;
}

/// The outlines of the scene's obstacles and the arrows of its winds, where their tracks have them now.
void DrawPhysicsItems(Gpu::RenderDevice& device, const ShownScene& scene, const SceneView& view);

/// A cube at the origin with a colour for each face, which gives a selected camera something to look at.
void DrawCameraMark(Gpu::RenderDevice& device);

}  // namespace Zuverida
