#pragma once

#include "editor/document/autosave.h"
#include "editor/document/undo_history.h"

namespace Zuverida {

class CMaterial;
class CParticlesDoc;
class CParticlesLib;

/// Holds one run of the material editor, for as long as it lives: which particle type it edits and in which mode, an
/// undo history of its own, and a pause of the autosave. Undo replaces the model, so the type is found again by its
/// place whenever it is asked for.
///
/// Only one run lives at a time. Unless `Finish` keeps them, its changes are taken back when it ends.
class MaterialEditorRun {
public:
    /// `type` must be the selected particle type.
    MaterialEditorRun(CParticlesDoc& document, CParticlesLib& type, bool modelMaterials);
    MaterialEditorRun(const MaterialEditorRun&) = delete;
    MaterialEditorRun& operator=(const MaterialEditorRun&) = delete;
    ~MaterialEditorRun();

    /// The run that lives, or null.
    static MaterialEditorRun* GetActive();

    CParticlesDoc& GetDocument() const { return document; }
    /// Null when the type has left the document.
    CParticlesLib* GetEditedType() const;
    /// The material of a 3D model's texture: the type's own, and pictures from the model textures.
    bool IsModelMaterialMode() const { return modelMaterials; }

    /// With `keep`, all that the run changed becomes one undo step of the document; otherwise it is taken back.
    /// Later calls do nothing.
    void Finish(bool keep);

private:
    CParticlesDoc& document;
    NodePlace place;
    bool modelMaterials;
    bool finished = false;
    Autosave::Pause autosavePause;
    static inline MaterialEditorRun* active = nullptr;
};

}  // namespace Zuverida
