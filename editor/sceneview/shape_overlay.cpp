#include "editor/sceneview/shape_overlay.h"

#include "editor/sceneview/drawing/scene_renderer.h"
#include "editor/sceneview/preview/shown_scene.h"
#include "editor/shapes/source_pictures.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/shapes/picture_shapes.h"
#include "engine/runtime/state/dimension.h"
#include "platform/render/render_device.h"
#include "platform/render/texture.h"

#include <algorithm>
#include <vector>

namespace Zuverida {
namespace {

constexpr QSize kLargestTexture(1024, 1024);
constexpr Gpu::Argb kModelColour = 0x60FFFFFF;
ShownShape DescribeShape(const CDoruvEmitter& part, const CParticlesLib* selectedType)
{
    const CParticleSystemLib& definition = *part.GetDefinition();
    ShownShape shown{&definition, {part.placement, part.placement.orientation}};
    if (selectedType)
        shown.source = selectedType->HasChildTypes() ? selectedType : &selectedType->GetEmissionSource();

    SHAPE_DRAW_CONTEXT& context = shown.context;
    context.placement.position = part.GetTransform().ToScene({});
    context.placement.scale = part.GetTransform().scale;
    context.lifePercent = ClampFinite(part.clock.lifePercent, 0.0f, 100.0f);
    // The particles of a flat emitter turn its plane as they turn themselves.
    if (const CDimension* type = part.GetDimensionSystem()->Find(selectedType ? definition.IndexOf(*selectedType) : 0))
        context.flatOrientation = type->orientation.GetPlaneRotation(part.placement.orientation);
    return shown;
}

void DrawPicture(Gpu::RenderDevice& device, const ShapeSketch& sketch, std::shared_ptr<Gpu::Texture> picture)
{
    Gpu::TextureStage& stage = device.state.stages[0];
    stage.texture = std::move(picture);
    stage.addressU = stage.addressV = Gpu::Address::Clamp;
    device.DrawQuads(Gpu::Space::Scene, sketch.pictureQuad);
}

void DrawModel(Gpu::RenderDevice& device, const MATRIX4& transform, std::span<const Gpu::Vertex> triangles)
{
    device.state.world = transform;
    device.state.wireframe = true;
    device.Draw(Gpu::Primitive::Triangles, Gpu::Space::Scene, triangles);
}

}  // namespace

std::vector<ShownShape> ListShownShapes(const ShownScene& scene, float zoom)
{
    std::vector<ShownShape> shapes;
    for (const CDoruvEmitter* part : scene.GetActiveEmitter().Parts()) {
        if (!part->OwnsDefinition() || !part->active)
            continue;
        ShownShape& shown = shapes.emplace_back(DescribeShape(*part, scene.GetSelectedType()));
        shown.context.scene3d = scene.Is3d();
        shown.context.zoom = zoom;
    }
    return shapes;
}

void ShapeOverlay::operator()(const SceneFrame& frame)
{
    SourceLooks lastFrame = std::exchange(looks, {});
    if (!frame.options.emitterForm)
        return;

    Gpu::RenderDevice& device = frame.device;
    for (const auto& [source, context] : ListShownShapes(frame.scene, frame.view.zoom)) {
        const ShapeSketch sketch = DrawShape(*source, context);
        const SourceLook& look = FindLook(source->shapes.GetCurrent(), lastFrame);
        if (look.picture)
            DrawPicture(device, sketch, look.picture);
        if (sketch.modelTransform)
            DrawModel(device, *sketch.modelTransform, look.model);
        frame.view.Apply(device.state);
        device.Draw(Gpu::Primitive::Triangles, Gpu::Space::Scene, sketch.triangles);
        device.Draw(Gpu::Primitive::Lines, Gpu::Space::Scene, sketch.lines);
    }
}

const ShapeOverlay::SourceLook& ShapeOverlay::FindLook(const CEmiterTypeLib& shape, SourceLooks& lastFrame)
{
    const std::shared_ptr<const void> identity = GetSourceIdentity(shape);
    looks.insert(lastFrame.extract(identity));
    const auto [place, isNew] = looks.try_emplace(identity);
    SourceLook& look = place->second;
    if (!isNew || !identity)
        return look;

    if (const auto* model = dynamic_cast<const CEmiterTypeModelLib*>(&shape)) {
        for (const VECTOR3& corner : model->GetTriangles()->ListCorners())
            look.model.push_back({corner, kModelColour, {}});
    } else {
        // The picture itself, which the quad's colour makes faint.
        const VECTOR2 full = static_cast<const CEmiterTypeImageLib&>(shape).GetFullSize();
        const QSize room = QSize(TruncateToInt(full.x), TruncateToInt(full.y)).boundedTo(kLargestTexture);
        look.picture = std::make_shared<Gpu::Texture>(GetPreviewBitmap(shape, room));
    }
    return look;
}

}  // namespace Zuverida
