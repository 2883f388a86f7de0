#include "editor/editors/materials/material_run.h"

#include "editor/document/document.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/emitter/particle_type.h"

#include <cassert>
#include <utility>

namespace Zuverida {

MaterialEditorRun::MaterialEditorRun(CParticlesDoc& document, CParticlesLib& type, bool modelMaterials)
    : document(document), place(document.GetPlace(document.GetSelection())), modelMaterials(modelMaterials)
{
    assert(!active && document.GetSelectedParticles() == &type);
    active = this;
    document.BeginInnerHistory();
    // The emitter starts at once while its material is edited, so that the scene shows the layers from the start.
    // This is no edit: the steps of the run see it as it was, and it is put back before the run ends.
    savedInterval = std::exchange(type.GetOwner().interval1, 0.0f);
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
    return document.FindNode(place).type;
}

void MaterialEditorRun::Finish(bool keep)
{
    if (std::exchange(finished, true))
        return;
    if (CParticlesLib* type = GetEditedType())
        type->GetOwner().interval1 = savedInterval;
    document.EndInnerHistory(keep);
}

}  // namespace Zuverida
