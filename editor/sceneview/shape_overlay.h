#pragma once

#include "editor/shapes/drawing/shape_drawing.h"

#include <QImage>

#include <map>
#include <memory>

namespace Zuverida {

class CEmiterTypeLib;
class ShownScene;
struct SceneFrame;

/// A shape that a scene shows. It lasts as long as the scene.
struct ShownShape {
    const EmissionSource* source = nullptr;
    SHAPE_DRAW_CONTEXT context;
};

/// One for each emitter that plays. While a particle type is selected, it is the shape that the type gives its
/// children or, for one without children, the shape that it is born from.
std::vector<ShownShape> ListShownShapes(const ShownScene& scene, float zoom);

/// Draws those shapes over the particles when the frame asks for it (`FrameOptions::emitterForm`): an overlay for a
/// `SceneRenderer`. It keeps the textures and meshes of the last frame for the next.
class ShapeOverlay {
public:
    void operator()(const SceneFrame& frame);

private:
    struct SourceLook {
        std::shared_ptr<Gpu::Texture> picture;
        std::vector<Gpu::Vertex> model;
    };
    /// By `GetSourceIdentity`.
    using SourceLooks = std::map<std::shared_ptr<const void>, SourceLook>;

    const SourceLook& FindLook(const CEmiterTypeLib& shape, SourceLooks& lastFrame);

    SourceLooks looks;
};

}  // namespace Zuverida
