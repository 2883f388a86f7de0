#include "engine/runtime/simulation/quad_centre.h"

#include "engine/model/emitter/emitter_definition.h"
#include "engine/runtime/geometry/quad_builder.h"
#include "engine/runtime/render_states/render_changes.h"
#include "engine/runtime/simulation/particle_view.h"
#include "engine/runtime/state/emitter.h"

namespace Zuverida {

VECTOR3 GetQuadCentre(CDimension& dimension, int particle)
{
    CParticlesLib& type = *dimension.GetEmitter().GetDefinition()->GetParticlesType(dimension.GetIndex());
    const bool centred = type.runState.noTextureSize || type.runState.hasModels;
    const LayerTables* layers = centred ? nullptr : GetPreparedLayers(type);
    const LAYER_SLOT* slot = layers ? layers->scene.Find(0) : nullptr;
    if (!slot)
        return dimension.GetParticlePosition(particle);

    DrawnParticle drawn{{}, particle};
    ParticleViewer(dimension).ComputeView(particle, drawn.view);
    QuadBuilder builder(dimension, type, layers->entries[slot->entries.front()].GetHead());
    return builder.BuildQuads({&drawn, 1})[0].centre;
}

}  // namespace Zuverida
