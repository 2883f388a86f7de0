#pragma once

#include "editor/document/autosave.h"
#include "editor/document/undo_history.h"

namespace Zuverida {

class CGraphicsModel;
class CMaterial;
class CMeshListLib;
class CParticlesDoc;
class CParticlesLib;

/// Holds one run of the material editor, for as long as it lives: which particle type or 3D-model item it edits and in
/// which mode, an undo history of its own, and a pause of the autosave. Undo replaces the model, so what is edited is
/// found again by its place whenever it is asked for.
///
/// Only one run lives at a time. Unless `Finish` keeps them, its changes are taken back when it ends.
class MaterialEditorRun {
public:
    /// `type` must be the selected particle type.
    MaterialEditorRun(CParticlesDoc& document, CParticlesLib& type);
    /// The own material of a 3D-model item, with pictures from the model textures. `item` must be selected.
    MaterialEditorRun(CParticlesDoc& document, CGraphicsModel& item);
    MaterialEditorRun(const MaterialEditorRun&) = delete;
    MaterialEditorRun& operator=(const MaterialEditorRun&) = delete;
    ~MaterialEditorRun();

    /// The run that lives, or null.
    static MaterialEditorRun* GetActive();

    CParticlesDoc& GetDocument() const { return document; }
    /// Null when the type has left the document, and while an item's material is edited.
    CParticlesLib* GetEditedType() const;
    /// Null when the item has left the document, and while a type's material is edited.
    CGraphicsModel* GetEditedItem() const;
    /// What the type's link resolves to, or the item's own material; null when neither is there.
    CMaterial* GetEditedMaterial() const;
    /// The models that the material covers: the item's, or the type's while its particles are 3D models; else null.
    const CMeshListLib* GetShownModels() const;
    /// The own material of a 3D-model item, with pictures from the model textures.
    bool IsModelMaterialMode() const { return editsItem; }

    /// With `keep`, all that the run changed becomes one undo step of the document; otherwise it is taken back.
    /// Later calls do nothing.
    void Finish(bool keep);

private:
    CParticlesDoc& document;
    NodePlace place;
    bool editsItem = false;
    bool finished = false;
    /// The emitter's first interval, which is 0 while the run lives.
    float savedInterval = 0;
    Autosave::Pause autosavePause;
    static inline MaterialEditorRun* active = nullptr;
};

}  // namespace Zuverida
