#pragma once

namespace Zuverida {

class CTimeline;
struct SceneView;

namespace Gpu {
class RenderDevice;
}

/// Over the scene: the path of every track whose position has keys, with a mark at each key, the selected ones
/// highlighted. It evaluates no track, so drawing leaves the model as it is.
void DrawTimelineLayer(const CTimeline& timeline, Gpu::RenderDevice& device, const SceneView& view);

}  // namespace Zuverida
