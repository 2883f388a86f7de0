#include "engine/runtime/render_states/render_state.h"

#include "engine/model/emitter/particle_type.h"

namespace Zuverida {

int RENDER_TYPE_STATES::ChooseUvSet(const CTrackMaterial& layer) const
{
    const int uvSet = layer.pictureData.uvSet;
    return models && uvSet < particlesType->models.GetUvSetCount() ? uvSet : 0;
}

}  // namespace Zuverida
