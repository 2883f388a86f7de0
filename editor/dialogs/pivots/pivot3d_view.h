#pragma once

#include "editor/content/previews/preview_meshes.h"
#include "editor/sceneview/scene_window.h"
#include "editor/shapes/forms/emitter_form.h"
#include "engine/model/emitter/type_settings.h"

#include <functional>

namespace Zuverida {

struct MESH_MODEL;
struct SceneFrame;

/// The form of the emitter in the 3D pivot dialog, over the bare track that the emitter plays on there: its axes move
/// the track, which stands at the pivot, and it neither resizes nor turns it. After each change it says where the
/// track went, so that the dialog can take that as the pivot.
class CFormPivot3d : public CFormEmitter {
public:
    /// The track must outlive the form.
    CFormPivot3d(CTrack& track, bool is3d);

    /// With the track's position, in scene units; in a flat scene z is 0.
    std::function<void(VECTOR3)> onMoved;

    void OnEdited(int code) override;
};

/// The scene window of the 3D pivot dialog: the emitter of the type plays in it on a bare track at the pivot, with the
/// type's model as a pink wire frame and a white wire sphere of the marker's radius and segments at the pivot. The
/// emitter's form is the only one; dragging its axes moves the pivot. There is no grid, and the mouse changes nothing
/// else: the view can be turned, panned and zoomed as in the scene window.
class CTVPivot3D : public CTV {
public:
    /// `model` may be null; `pivot` must outlive the window.
    CTVPivot3D(ScenePreview& preview, const MESH_MODEL* model, const PIVOT3D& pivot, QWidget* parent = nullptr);

    /// Called with where a drag of the form has put the emitter, in scene units.
    std::function<void(VECTOR3)> onFormMoved;

    bool ShowsEmitterForm() const override { return false; }
    bool EditsShownItem() const override { return false; }

    int GetTriangleCount() const { return static_cast<int>(model.GetVertices().size() / 3); }
    /// The marker as last drawn.
    const CContourMesh& GetMarker() const { return marker; }

protected:
    /// The model's triangle count, in the colour opposite to the ground.
    void DrawStatistics(QPainter& painter, const SceneView& view) override;

private:
    void DrawModel(const SceneFrame& frame);

    const PIVOT3D& pivot;
    CModelMesh model;
    CContourMesh marker;
    /// The radius and segments that the marker was built of.
    std::pair<int, int> markerShape{-1, -1};
};

}  // namespace Zuverida
