#include "editor/sceneview/drawing/background.h"

#include "editor/sceneview/drawing/line_list.h"
#include "editor/sceneview/preview/shown_scene.h"
#include "editor/sceneview/scene_view.h"
#include "engine/model/items/scene_item.h"

namespace Zuverida {
namespace {

constexpr double kSmallestCell = 4;
constexpr float kSmallestCellZoom = 0.1f;

/// An even number of cells that covers the length.
int CountCells(int length, double cell)
{
    return 2 * static_cast<int>(std::ceil(length / cell / 2));
}

void DrawChequerboard(Gpu::RenderDevice& device, const BACKGROUND_SETTINGS& board, const SceneView& view)
{
    const double zoom = board.scaled ? std::max(view.zoom, kSmallestCellZoom) : 1;
    const QSizeF cell = QSizeF(board.width * zoom, board.height * zoom).expandedTo({kSmallestCell, kSmallestCell});
    const int columns = CountCells(view.size.width(), cell.width());
    const int rows = CountCells(view.size.height(), cell.height());

    // Counted from the centre, so that the pattern stays put when the window is resized.
    std::vector<Gpu::Vertex> vertices;
    for (int row = -rows / 2; row < rows / 2; ++row) {
        for (int column = -columns / 2; column < columns / 2; ++column) {
            const QPointF corner(view.size.width() / 2.0 + column * cell.width(),
                                 view.size.height() / 2.0 + row * cell.height());
            const auto quad = MakeQuad({corner, cell}, (row + column) % 2 == 0 ? board.secondColour : board.firstColour);
            vertices.insert(vertices.end(), quad.begin(), quad.end());
        }
    }
    device.state = {};
    device.state.blending = Gpu::Blending::Off;
    device.DrawQuads(Gpu::Space::Pixels, vertices);
}

}  // namespace

std::optional<QSize> BackgroundDrawer::Draw(Gpu::RenderDevice& device, const ShownScene& scene, const SceneView& view)
{
    const CItem2& owner = *scene.GetOwner();
    if (owner.backgroundRectangles.enabled)
        DrawChequerboard(device, owner.backgroundRectangles, view);
    return std::nullopt;
}

}  // namespace Zuverida
