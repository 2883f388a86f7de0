#pragma once

// What shows the way around a scene. Each draws with the state that `SceneView::Apply` gives.

#include "engine/base/math.h"

namespace Zuverida {

struct SceneView;

namespace Gpu {
class RenderDevice;
}

void DrawFlatGrid(Gpu::RenderDevice& device, const SceneView& view);
/// With a cross on the ground below `position`, when `marked`.
void DrawGroundGrid(Gpu::RenderDevice& device, const VECTOR3& position, bool marked = true);
/// The three axes as the view sees them, in the lower left corner.
void DrawAxesIndicator(Gpu::RenderDevice& device, const SceneView& view);

}  // namespace Zuverida
