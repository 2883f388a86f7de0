#include "editor/shapes/drawing/shape_overlay.h"

#include "editor/sceneview/drawing/scene_renderer.h"
#include "editor/sceneview/preview/shown_scene.h"
#include "editor/shapes/source_pictures.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/shapes/picture_shapes.h"
#include "engine/runtime/simulation/dimension.h"
#include "platform/render/render_device.h"
#include "platform/render/texture.h"

#include <algorithm>
#include <vector>

namespace Zuverida {
namespace {

constexpr QSize kLargestTexture(1024, 1024);
constexpr Gpu::Argb kModelColour = 0x60FFFFFF;
/// The alpha of the outline and of the inside of what a picture emits.
constexpr int kOutlineAlpha = 0xA0, kFillAlpha = 0x28;
/// Darker pixels emit too rarely to count.
constexpr int kEmittingGrey = 96;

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

QImage MakeOverlayPicture(const QImage& preview)
{
    const QImage grey = preview.convertToFormat(QImage::Format_Grayscale8);
    const int width = grey.width(), height = grey.height();
    // The outline stays about as wide on the screen however large the picture was made.
    const int reach = std::max(1, std::max(width, height) / 200);
    std::vector<uint8_t> emits(size_t(width) * height), inner(emits.size()), across(emits.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            emits[size_t(y) * width + x] = grey.constScanLine(y)[x] >= kEmittingGrey;

    // What lies further than `reach` from anything that does not emit, the picture's border included: a row pass and
    // then a column pass, each keeping what has only emitting pixels that near.
    const auto erode = [&](const std::vector<uint8_t>& from, std::vector<uint8_t>& to, int count, int length,
                           auto index) {
        for (int line = 0; line < count; ++line) {
            int lastGap = -1;
            std::vector<int> nextGap(length);
            int gap = length;
            for (int at = length - 1; at >= 0; --at) {
                if (!from[index(line, at)])
                    gap = at;
                nextGap[at] = gap;
            }
            for (int at = 0; at < length; ++at) {
                if (!from[index(line, at)])
                    lastGap = at;
                to[index(line, at)] = at - lastGap > reach && nextGap[at] - at > reach;
            }
        }
    };
    erode(emits, across, height, width, [width](int y, int x) { return size_t(y) * width + x; });
    erode(across, inner, width, height, [width](int x, int y) { return size_t(y) * width + x; });

    QImage overlay(grey.size(), QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(overlay.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const size_t at = size_t(y) * width + x;
            line[x] = !emits[at] ? qRgba(0, 0, 0, 0) : qRgba(255, 255, 255, inner[at] ? kFillAlpha : kOutlineAlpha);
        }
    }
    return overlay;
}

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
        // Twice the picture's size: its pixels are smoothed on the way, so that the outline follows a slanting
        // edge more closely than the pixels' steps, and the texture's filter smooths the rest.
        const VECTOR2 full = static_cast<const CEmiterTypeImageLib&>(shape).GetFullSize() * 2;
        const QSize room = QSize(TruncateToInt(full.x), TruncateToInt(full.y)).boundedTo(kLargestTexture);
        look.picture = std::make_shared<Gpu::Texture>(MakeOverlayPicture(GetPreviewBitmap(shape, room)));
    }
    return look;
}

}  // namespace Zuverida
