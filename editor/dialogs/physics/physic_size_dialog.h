#pragma once

#include "editor/widgets/dialog_ext.h"
#include "engine/model/emitter/type_settings.h"

namespace Zuverida {

class CParticlesLib;
class TextureViewWithPivot;

/// The radius with which the particles of a type collide, as a share of the particle's reference size, and the test
/// obstacle that the type keeps for trying it. It edits the type's record in place, so the scene follows each change;
/// the opener keeps the outcome as one step or puts the record back.
class CDialogPhysicSize : public CDialogValuer {
public:
    /// `is3d`: the emitter that shows the type runs in 3D.
    CDialogPhysicSize(CParticlesDoc& document, CParticlesLib& type, bool is3d, QWidget* parent = nullptr);
    ~CDialogPhysicSize() override;

    /// What a radius factor of 1 stands for: the width of the type's picture, or the largest extent of its model in 3D;
    /// 100 when there is neither, or when it is under one unit.
    float GetReferenceSize() const { return referenceSize; }

protected:
    /// Home starts the scene again and Space plays or stops it, as in the main window, whichever control has the
    /// focus; a value being typed keeps its keys.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowRadius();

    CParticlesDoc& document;
    CParticlesLib& type;
    PARTICLE_PHYSIC_SIZE& record;
    float referenceSize = 100;
    TextureViewWithPivot* preview = nullptr;
};

/// Particle size (physics): one undo step when OK changed the selected type's record, and none otherwise. The events of
/// the shown emitter's types are off while the dialog is open.
void RunPhysicSizeDialog(CParticlesDoc& document, QWidget* parent);

/// The reference size of a type: see `CDialogPhysicSize::GetReferenceSize`.
float GetPhysicReferenceSize(CParticlesLib& type, bool is3d);

}  // namespace Zuverida
