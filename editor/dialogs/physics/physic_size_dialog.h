#pragma once

#include "editor/widgets/dialog_ext.h"
#include "engine/model/emitter/type_settings.h"

#include <memory>

namespace Zuverida {

class CParticlesLib;
class CParticleSystemLib;
class CSceneToolbar;
class CTVPhysicSize;
class DialogScope;
class ScenePreview;
class BitmapView;
class CModelMesh;
class TextureViewWithPivot;

/// The radius with which the particles of a type collide, as a share of the particle's reference size, and the test
/// obstacle that the type keeps for trying it. It edits the type's record in place; the opener keeps the outcome as
/// one step or puts the record back.
///
/// The emitter plays in a test scene of the dialog's own, beside the obstacle at the origin, at the record's position
/// on a bare track that `scope` puts in place of its own. Beside it a preview shows the particle with its radius: its
/// picture, or in 3D its model as a wire frame with a sphere of the radius about its pivot.
class CDialogPhysicSize : public CDialogValuer {
public:
    /// `is3d`: the emitter that shows the type runs in 3D.
    CDialogPhysicSize(CParticlesDoc& document, DialogScope& scope, CParticleSystemLib& emitter, CParticlesLib& type,
                      bool is3d, QWidget* parent = nullptr);
    ~CDialogPhysicSize() override;

    /// What a radius factor of 1 stands for: the width of the type's picture, or the largest extent of its model in 3D;
    /// 100 when there is neither, or when it is under one unit.
    float GetReferenceSize() const { return referenceSize; }
    CTVPhysicSize& GetSceneWindow() const { return *sceneWindow; }
    /// The scroll bars and zoom list about the scene window.
    CSceneToolbar& GetToolbar() const { return *toolbar; }
    ScenePreview& GetScenePreview() const { return *scenePreview; }

protected:
    /// Home starts the test scene again and Space plays or stops it, whichever control has the focus; a value being
    /// typed keeps its keys.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowRadius();
    /// Puts the emitter where the record says, relative to the obstacle.
    void PlaceEmitter();

    CParticlesDoc& document;
    CParticleSystemLib& emitter;
    CParticlesLib& type;
    PARTICLE_PHYSIC_SIZE& record;
    bool is3d;
    float referenceSize = 100;
    std::unique_ptr<ScenePreview> scenePreview;
    CTVPhysicSize* sceneWindow = nullptr;
    CSceneToolbar* toolbar = nullptr;
    TextureViewWithPivot* preview = nullptr;
    /// The 3D preview: the type's model with the physics radius about its pivot.
    BitmapView* modelPreview = nullptr;
    std::unique_ptr<CModelMesh> model;
};

/// Particle size (physics): one undo step when OK changed the selected type's record, and none otherwise. The events of
/// the shown emitter's types are off while the dialog is open.
void RunPhysicSizeDialog(CParticlesDoc& document, QWidget* parent);

/// The reference size of a type: see `CDialogPhysicSize::GetReferenceSize`.
float GetPhysicReferenceSize(CParticlesLib& type, bool is3d);

}  // namespace Zuverida
