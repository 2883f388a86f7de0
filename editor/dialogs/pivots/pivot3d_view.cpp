#include "editor/dialogs/pivots/pivot3d_view.h"

#include "editor/base/language.h"
#include "editor/sceneview/drawing/scene_renderer.h"
#include "engine/graphics/meshes/mesh_model.h"
#include "engine/tracks/track.h"
#include "platform/render/render_device.h"
#include "platform/render/transforms.h"

#include <QPainter>

namespace Zuverida {
namespace {

constexpr Gpu::Argb kModelColour = 0xFFFF70B0, kMarkerColour = 0xFFFFFFFF;

}  // namespace

CFormPivot3d::CFormPivot3d(CTrack& track, bool is3d) : CFormEmitter(track, is3d)
{
    SetMovesOnly(true);
    SetTurnsOnScreen(false);
    SetPlacement3d(is3d);
    SetTag(1);
}

void CFormPivot3d::OnEdited(int code)
{
    CFormEmitter::OnEdited(code);
    if (onMoved)
        onMoved(Evaluate().position.ToVector3());
}

CTVPivot3D::CTVPivot3D(ScenePreview& preview, const MESH_MODEL* shownModel, const PIVOT3D& pivot, QWidget* parent)
    : CTV(preview, parent, std::make_unique<GridlessSceneRenderer>()), pivot(pivot)
{
    if (shownModel)
        model.Build(*shownModel, 0, kModelColour);
    GetForms().SetOwnFormMaker([this](CTrack& track, bool is3d) {
        auto form = std::make_unique<CFormPivot3d>(track, is3d);
        form->onMoved = [this](VECTOR3 position) {
            if (onFormMoved)
                onFormMoved(position);
        };
        return form;
    });
    // Among the aids, so that it shows also while a scene that stands still is on its way to its frame.
    GetRenderer().AddOverlay([this](const SceneFrame& frame) { DrawModel(frame); });
}

void CTVPivot3D::DrawModel(const SceneFrame& frame)
{
    Gpu::RenderDevice& device = frame.device;
    model.DrawWireframe(device);
    if (markerShape != std::pair{pivot.radius, pivot.step}) {
        marker.BuildSphere(static_cast<float>(pivot.radius), pivot.step, kMarkerColour);
        markerShape = {pivot.radius, pivot.step};
    }
    const MATRIX4 world = device.state.world;
    device.state.world =
        Gpu::Translation({static_cast<float>(pivot.x), static_cast<float>(pivot.y), static_cast<float>(pivot.z)});
    marker.Draw(device);
    device.state.world = world;
}

void CTVPivot3D::DrawStatistics(QPainter& painter, const SceneView& /*view*/)
{
    if (model.GetVertices().empty())
        return;
    painter.save();
    painter.setPen(QColor::fromRgb(~GetBackgroundColor() & 0xFFFFFF));
    painter.drawText(QPoint(5, 5 + painter.fontMetrics().ascent()),
                     Text("Count triangles") + ' ' + QString::number(GetTriangleCount()));
    painter.restore();
}

}  // namespace Zuverida
