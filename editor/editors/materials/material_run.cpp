#include "editor/editors/materials/material_run.h"

#include "editor/document/document.h"
#include "engine/graphics/meshes/mesh_list.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/model/items/graphics.h"
#include "engine/model/items/model_reference.h"

#include <cassert>
#include <utility>

namespace Zuverida {

MaterialEditorRun::MaterialEditorRun(CParticlesDoc& document, CParticlesLib& type)
    : document(document), place(document.GetPlace(document.GetSelection()))
{
    assert(!active && document.GetSelectedParticles() == &type);
    active = this;
    document.BeginInnerHistory();
    // The emitter starts at once while its material is edited, so that the scene shows the layers from the start.
    // This is no edit: the steps of the run see it as it was, and it is put back before the run ends.
    savedInterval = std::exchange(type.GetOwner().interval1, 0.0f);
}

MaterialEditorRun::MaterialEditorRun(CParticlesDoc& document, [[maybe_unused]] CGraphicsModel& item)
    : document(document), place(document.GetPlace(document.GetSelection())), editsItem(true)
{
    assert(!active && !document.GetSelection().type && document.GetSelection().item == &item);
    active = this;
    document.BeginInnerHistory();
}

MaterialEditorRun::~MaterialEditorRun()
{
    Finish(false);
    active = nullptr;
}

MaterialEditorRun* MaterialEditorRun::GetActive()
{
    return active;
}

CParticlesLib* MaterialEditorRun::GetEditedType() const
{
    return editsItem ? nullptr : document.FindNode(place).type;
}

CGraphicsModel* MaterialEditorRun::GetEditedItem() const
{
    if (!editsItem)
        return nullptr;
    CItem2* item = document.FindNode(place).item;
    auto* graphics = dynamic_cast<CGraphics*>(item);
    return graphics && graphics->IsModel() ? static_cast<CGraphicsModel*>(graphics) : nullptr;
}

CMaterial* MaterialEditorRun::GetEditedMaterial() const
{
    if (editsItem) {
        CGraphicsModel* item = GetEditedItem();
        return item ? &item->GetMaterial() : nullptr;
    }
    CParticlesLib* type = GetEditedType();
    return type ? type->materialLink.Resolve() : nullptr;
}

const CMeshListLib* MaterialEditorRun::GetShownModels() const
{
    if (editsItem) {
        const CListLib* frames = nullptr;
        if (const CGraphicsModel* item = GetEditedItem())
            frames = item->GetFrameList();
        return frames ? &static_cast<const CMeshListLib&>(frames->Resolve()) : nullptr;
    }
    const CParticlesLib* type = GetEditedType();
    if (!type || type->IsStripMode() || type->GetPictureState() == 0)
        return nullptr;
    return &static_cast<const CMeshListLib&>(type->models.Resolve());
}

void MaterialEditorRun::Finish(bool keep)
{
    if (std::exchange(finished, true))
        return;
    // The start goes back to what it was, unless the user set one meanwhile (the track window's band shows it): that
    // one is kept with the rest of the edits.
    if (CParticlesLib* type = GetEditedType())
        if (float& start = type->GetOwner().interval1; !keep || start == 0.0f)
            start = savedInterval;
    document.EndInnerHistory(keep);
}

}  // namespace Zuverida
