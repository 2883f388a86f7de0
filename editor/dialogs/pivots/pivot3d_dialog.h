#pragma once

#include "editor/widgets/dialog_ext.h"
#include "engine/model/emitter/type_settings.h"

#include <memory>

namespace Zuverida {

class CParticlesLib;
class CParticleSystemLib;
class CSceneToolbar;
class CTVPivot3D;
class DialogScope;
class ScenePreview;

/// The point about which the models of a type turn, in model units, and the size of the marker that shows it. It edits
/// the type's record in place, so the scene follows each change; the opener keeps the outcome as one step or puts the
/// record back.
///
/// The emitter that shows the type stands still in a scene window of the dialog's own, on a bare track that `scope`
/// puts in place of its own and that stands at the pivot, beside the type's model. Dragging the emitter's form there
/// moves the pivot as typing into its valuers does.
class CDialogPivot3d : public CDialogValuer {
public:
    CDialogPivot3d(CParticlesDoc& document, DialogScope& scope, CParticleSystemLib& emitter, CParticlesLib& type,
                   QWidget* parent = nullptr);
    ~CDialogPivot3d() override;

    CTVPivot3D& GetSceneWindow() const { return *sceneWindow; }
    /// The scroll bars and zoom list about the scene window.
    CSceneToolbar& GetToolbar() const { return *toolbar; }

private:
    /// Puts the emitter at the pivot.
    void PlaceEmitter();

    CParticleSystemLib& emitter;
    PIVOT3D& pivot;
    bool is3d;
    std::unique_ptr<ScenePreview> scenePreview;
    CTVPivot3D* sceneWindow = nullptr;
    CSceneToolbar* toolbar = nullptr;
};

/// The Ref.point button of the models page: one undo step when OK changed the pivot, and none on Cancel. Nothing for a
/// type without models.
void RunPivot3dDialog(CParticlesDoc& document, QWidget* parent);

}  // namespace Zuverida
