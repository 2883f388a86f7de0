#include "editor/dialogs/boxes/bbox_view.h"

#include "editor/base/language.h"
#include "editor/base/qt_text.h"
#include "editor/sceneview/drawing/scene_renderer.h"
#include "engine/base/text.h"
#include "engine/runtime/render/largest_box.h"

#include <QPainter>

#include <algorithm>
#include <array>

namespace Zuverida {

std::vector<std::pair<VECTOR3, VECTOR3>> GetBoxOutline(const BBOX_SETTINGS& settings, bool is3d)
{
    const auto side = [&](float first, float second) {
        return std::pair{std::min(first, second) - settings.growth, std::max(first, second) + settings.growth};
    };
    const auto [x1, x2] = side(settings.x1, settings.x2);
    const auto [y1, y2] = side(settings.y1, settings.y2);
    if (!is3d) {
        const std::array<VECTOR3, 4> corners = {VECTOR3{x1, y1, 0}, VECTOR3{x2, y1, 0}, VECTOR3{x2, y2, 0},
                                                VECTOR3{x1, y2, 0}};
        std::vector<std::pair<VECTOR3, VECTOR3>> edges;
        for (std::size_t i = 0; i < corners.size(); ++i)
            edges.emplace_back(corners[i], corners[(i + 1) % corners.size()]);
        return edges;
    }
    const auto [z1, z2] = side(settings.z1, settings.z2);
    std::vector<std::pair<VECTOR3, VECTOR3>> edges;
    for (const float y : {y1, y2}) {
        for (const float z : {z1, z2})
            edges.emplace_back(VECTOR3{x1, y, z}, VECTOR3{x2, y, z});
        for (const float x : {x1, x2})
            edges.emplace_back(VECTOR3{x, y, z1}, VECTOR3{x, y, z2});
    }
    for (const float x : {x1, x2})
        for (const float z : {z1, z2})
            edges.emplace_back(VECTOR3{x, y1, z}, VECTOR3{x, y2, z});
    return edges;
}

CTVBBox::CTVBBox(ScenePreview& preview, const BBOX_SETTINGS& settings, bool is3d, QWidget* parent)
    : CTV(preview, parent, std::make_unique<GridlessSceneRenderer>()), settings(settings), is3d(is3d)
{
}

void CTVBBox::ShowRun(const LargestBoxRun* shown)
{
    run = shown;
    update();
}

void CTVBBox::DrawStatistics(QPainter& painter, const SceneView& view)
{
    painter.save();
    if (run) {
        // In the colour opposite to the ground, so that it reads on any background.
        painter.setPen(QColor::fromRgb(~GetBackgroundColor() & 0xFFFFFF));
        const int line = painter.fontMetrics().ascent();
        painter.drawText(QPoint(5, 5 + line),
                         Text("Time BBox") + ' ' +
                             ToQt(FormatValue(run->GetElapsed() / 1000, ValueKind::TimeHundredths)));
        painter.drawText(QPoint(5, 20 + line),
                         Text("Count BBox") + ' ' + QString::number(std::min(run->GetPass() + 1, run->GetPassCount())));
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(is3d ? QColor(255, 255, 255) : QColor(0, 255, 0, 160));
    for (const auto& [from, to] : GetBoxOutline(settings, is3d)) {
        const std::optional<QPointF> start = view.ProjectPoint(from);
        const std::optional<QPointF> end = view.ProjectPoint(to);
        if (start && end)
            painter.drawLine(*start, *end);
    }
    painter.restore();
}

}  // namespace Zuverida
