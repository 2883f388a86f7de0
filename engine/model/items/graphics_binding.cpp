// How a graphics item makes an emitter definition play it.

#include "engine/model/items/graphics.h"

#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/items/model_reference.h"

namespace Zuverida {

void CGraphics::ConfigureParticles(CParticleSystemLib& definition)
{
    CParticlesLib& type = *definition.GetParticlesType(0);
    if (IsPictureBased() && flag3d) {
        type.orientation = orientationMode;
        type.orientationRotation = pictureOrientation;
        type.orientationOnQuaternion = orientationOnQuaternion;
    }
    type.singleParticle = true;
    if (BindToParticlesType(type))
        type.materialLink.Resolve()->GetLayerPictureData(0).rateMin = frameRate;

    const double end = startTime + (duration != 0 ? duration : GetDuration());
    definition.duration = TruncateToInt(end * 1000);
    definition.interval1 = end != 0 ? static_cast<float>(startTime * 100 / end) : 0;
    definition.videoOffset = videoOffset;
    definition.name = name;
    definition.particleMode = true;
}

bool CGraphics::BindToParticlesType(CParticlesLib& type)
{
    CMaterial& material = type.materialLink.ResetToOwnCopy(&backgroundPictures);
    material.composition.modelTextures = true;

    CTrackMaterial& layer = material.GetLayer(0);
    layer.pictureData.flipX = flipX;
    layer.pictureData.flipY = flipY;
    layer.pictureData.addressU = layer.pictureData.addressV = TextureAddress::Border;

    const auto frameCount = static_cast<std::size_t>(layer.pictures.GetFrameCount());
    if (!layer.pictures.atlasRecords.empty())
        layer.pictures.atlasRecords.resize(frameCount);
    return frameCount > 0;
}

bool CGraphicsModel::BindToParticlesType(CParticlesLib& type)
{
    CMaterial& material = type.materialLink.SetOwnCopy(GetMaterial());
    material.composition.modelTextures = false;
    if (model->meshes)
        type.models.CopyFrom(*model->meshes);
    else
        type.models.Clear();
    if (material.GetLayerCount() == 0 || type.models.GetFrameCount() == 0)
        return false;

    // The model stands as it was made.
    CParticleSystemLib& definition = type.GetOwner();
    CParamLib& birthAngle = definition.Curve(EmitterParam::Angle);
    birthAngle.SetEditableCurves(1);
    if (CPset* first = birthAngle.GetPoint(0, 0))
        first->position.y = 0;
    birthAngle.UpdateSegments();
    definition.inclinationFactorFrom = definition.inclinationFactorTo = 0;
    return true;
}

}  // namespace Zuverida
