#include "editor/properties/graph_window.h"

#include "editor/document/document.h"
#include "engine/model/emitter/emitter_definition.h"

namespace Zuverida {

CParamLib* FindCurve(const CParticlesDoc& document, GraphOwner owner, int parameter)
{
    if (owner == GraphOwner::Particles) {
        CParticlesLib* type = document.GetSelectedParticles();
        return type ? type->GetParam(parameter) : nullptr;
    }
    CParticleSystemLib* emitter = document.GetSelectedEmitter();
    return emitter ? emitter->GetParamOrShape(parameter) : nullptr;
}

}  // namespace Zuverida
