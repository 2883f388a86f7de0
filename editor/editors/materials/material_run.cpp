#include "editor/editors/materials/material_run.h"

#include "editor/document/document.h"

#include <cassert>

namespace Zuverida {

MaterialEditorRun::MaterialEditorRun(CParticlesDoc& document, CParticlesLib& type, bool modelMaterials)
    : document(document), place(document.GetPlace(document.GetSelection())), modelMaterials(modelMaterials)
{
    assert(!active && document.GetSelectedParticles() == &type);
    (void)type;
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
    return document.FindNode(place).type;
}

void MaterialEditorRun::Finish(bool keep)
{
    if (std::exchange(finished, true))
        return;
    document.EndInnerHistory(keep);
}

}  // namespace Zuverida
