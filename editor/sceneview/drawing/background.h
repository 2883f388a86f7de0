#pragma once

#include <QSize>

#include <optional>

namespace Zuverida {

class ShownScene;
struct SceneView;

namespace Gpu {
class RenderDevice;
}

/// Draws what an item has behind its scene: the chequerboard, a picture or a video, and a model.
class BackgroundDrawer {
public:
    /// @return the size in the scene of the picture or video, if there is one.
    std::optional<QSize> Draw(Gpu::RenderDevice& device, const ShownScene& scene, const SceneView& view);
};

}  // namespace Zuverida
