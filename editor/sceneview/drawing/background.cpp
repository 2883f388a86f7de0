#include "editor/sceneview/drawing/background.h"

#include "editor/content/backgrounds.h"
#include "editor/content/video.h"
#include "editor/sceneview/drawing/line_list.h"
#include "editor/sceneview/preview/shown_scene.h"
#include "editor/sceneview/scene_view.h"
#include "engine/graphics/meshes/filer_mesh.h"
#include "engine/model/items/scene_item.h"
#include "platform/render/texture.h"
#include "platform/render/transforms.h"

namespace Zuverida {
namespace {

constexpr double kSmallestCell = 4;
constexpr float kSmallestCellZoom = 0.1f;
constexpr Gpu::Argb kModelColour = 0xFF8060FF;

/// An even number of cells that covers the length.
int CountCells(int length, double cell)
{
    return 2 * static_cast<int>(std::ceil(length / cell / 2));
}

void DrawChequerboard(Gpu::RenderDevice& device, const BACKGROUND_SETTINGS& board, const SceneView& view, float zoom)
{
    // The board's own scale option is part of `zoom` already; in space the view's zoom counts once more.
    const double cellZoom = std::max(zoom, kSmallestCellZoom) * (view.is3d ? view.zoom : 1);
    const QSizeF cell =
        QSizeF(board.width * cellZoom, board.height * cellZoom).expandedTo({kSmallestCell, kSmallestCell});
    const int columns = CountCells(view.size.width(), cell.width());
    const int rows = CountCells(view.size.height(), cell.height());

    // Counted from the centre, so that the pattern stays put when the window is resized.
    std::vector<Gpu::Vertex> vertices;
    for (int row = -rows / 2; row < rows / 2; ++row) {
        for (int column = -columns / 2; column < columns / 2; ++column) {
            const QPointF corner(view.size.width() / 2.0 + column * cell.width(),
                                 view.size.height() / 2.0 + row * cell.height());
            const auto quad =
                MakeQuad({corner, cell}, (row + column) % 2 == 0 ? board.secondColour : board.firstColour);
            vertices.insert(vertices.end(), quad.begin(), quad.end());
        }
    }
    device.state = {};
    device.state.blending = Gpu::Blending::Off;
    device.DrawQuads(Gpu::Space::Pixels, vertices);
}

std::shared_ptr<Gpu::Texture> GetPicture(const ShownScene& scene)
{
    CItem2& owner = *scene.GetOwner();
    CAVI* video = scene.GetDocument() ? GetItemVideo(*scene.GetDocument(), owner) : nullptr;
    return video ? video->GetFrameTexture(owner.videoOffset * 1000 + scene.GetPlayTime())
                 : GetBackgroundTexture(owner, scene.GetPlayTime());
}

std::optional<QSize> DrawPicture(Gpu::RenderDevice& device, const ShownScene& scene, const SceneView& view)
{
    const std::shared_ptr<Gpu::Texture> picture = GetPicture(scene);
    if (!picture)
        return std::nullopt;

    const CItem2& owner = *scene.GetOwner();
    const QSizeF size = QSizeF(picture->GetSize()) * owner.backgroundScale;
    QRectF area({}, size * view.zoom);
    area.moveCenter(view.centre + QPointF(owner.backgroundRect.centreX, owner.backgroundRect.centreY) * view.zoom);

    view.Apply(device.state);
    Gpu::TextureStage& stage = device.state.stages[0];
    stage.texture = picture;
    stage.addressU = stage.addressV = Gpu::Address::Clamp;
    device.DrawQuads(Gpu::Space::Pixels, MakeQuad(area));
    return QSize(TruncateToInt(size.width()), TruncateToInt(size.height()));
}

}  // namespace

std::optional<QSize> BackgroundDrawer::Draw(Gpu::RenderDevice& device, const ShownScene& scene, const SceneView& view,
                                            float chequerZoom)
{
    const CItem2& owner = *scene.GetOwner();
    if (owner.backgroundRectangles.enabled)
        DrawChequerboard(device, owner.backgroundRectangles, view, chequerZoom);
    // What would be another item's background is a graphics item's content.
    if (owner.IsGraphics())
        return std::nullopt;

    const std::optional<QSize> size = DrawPicture(device, scene, view);
    if (view.is3d)
        DrawMeshModel(device, owner, view);
    return size;
}

void BackgroundDrawer::DrawMeshModel(Gpu::RenderDevice& device, const CItem2& owner, const SceneView& view)
{
    const Filer* file = owner.GetModelFile();
    if (!file || !AsMesh(*file).model)
        return;
    if (model != AsMesh(*file).model) {
        model = AsMesh(*file).model;
        mesh.Build(*model, 0, kModelColour);
    }

    const auto [x, y, z] = owner.modelPosition;
    view.Apply(device.state);
    device.state.world = Gpu::Scaling(VECTOR3{1, 1, 1} * owner.backgroundScale) *
                         Gpu::Translation({static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
    mesh.DrawWireframe(device);
}

}  // namespace Zuverida
