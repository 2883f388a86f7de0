#include "editor/content/material_layer.h"

#include "engine/model/emitter/emitter_definition.h"

namespace Zuverida {

CTrackMaterial* GetCurrentLayer(CParticlesLib& type)
{
    CMaterial* material = type.materialLink.Resolve();
    return material ? material->GetCurrentLayer() : nullptr;
}

}  // namespace Zuverida
