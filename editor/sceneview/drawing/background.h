#pragma once

#include "editor/content/previews/preview_meshes.h"

#include <QSize>

#include <memory>
#include <optional>

namespace Zuverida {

class CItem2;
class ShownScene;
struct SceneView;

/// Draws what an item has behind its scene: the chequerboard, a picture or a video, and a model.
class BackgroundDrawer {
public:
    /// `chequerZoom` scales the chequerboard's cells where its owner lets them follow the view.
    /// @return the size in the scene of the picture or video, if there is one.
    std::optional<QSize> Draw(Gpu::RenderDevice& device, const ShownScene& scene, const SceneView& view,
                              float chequerZoom);

private:
    void DrawMeshModel(Gpu::RenderDevice& device, const CItem2& owner, const SceneView& view);

    /// What `mesh` was built from.
    std::shared_ptr<const MESH_MODEL> model;
    CModelMesh mesh;
};

}  // namespace Zuverida
