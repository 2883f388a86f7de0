#include "engine/graphics/materials/material.h"

#include "engine/base/archive.h"
#include "engine/graphics/materials/layer_groups.h"
#include "engine/graphics/shaders/shader_usage.h"

#include <algorithm>

namespace Zuverida {

namespace {

constexpr int kMaterialVersion = 2;
constexpr int kFramesPerSecond = 30;

}  // namespace

CMaterial::CMaterial()
{
    composition.properties.framesPerSecond = kFramesPerSecond;
}

CMaterial& CMaterial::operator=(const CMaterial& other)
{
    CopyFrom(other);
    currentLayer = other.currentLayer;
    return *this;
}

void CMaterial::CreateTimeline(const CPictureListLib* pictures)
{
    // Copied first, as they may be those of a layer that is about to go.
    const CPictureListLib shown = pictures ? *pictures : CPictureListLib();
    name.clear();
    id = kNoId;
    composition.ClearTracks();
    AddLayer(shown);
}

CTrackMaterial& CMaterial::AddLayer(const CPictureListLib& pictures, BlendMode blending)
{
    CTrackMaterial& layer = composition.AddLayer();
    layer.pictures = pictures;
    layer.pictureData.blending = blending;
    return layer;
}

CTrackMaterial* CMaterial::GetCurrentLayer()
{
    return GetLayerCount() == 0 ? nullptr : &GetLayer(std::clamp(currentLayer, 0, GetLayerCount() - 1));
}

CPictureListLib* CMaterial::GetCurrentPicture()
{
    CTrackMaterial* layer = GetCurrentLayer();
    return layer ? &layer->pictures : nullptr;
}

PICTURE_DATA* CMaterial::GetCurrentPictureData()
{
    CTrackMaterial* layer = GetCurrentLayer();
    return layer ? &layer->pictureData : nullptr;
}

void CMaterial::RefreshLayers()
{
    for (CTrackMaterial* layer : composition.GetLayers())
        layer->MarkStepsForRebuild();
    CompactGroups(composition);
}

void CMaterial::SetLayerTimeScale(float handleScale)
{
    for (CTrackMaterial* layer : composition.GetLayers())
        layer->SetHandleScale(handleScale);
}

void CMaterial::CollectShaders(ShaderUsage& usage) const
{
    for (const CTrackMaterial* layer : composition.GetLayers()) {
        usage.AddTechnique(layer->pictureData.technique);
        usage.AddShader(layer->pictureData.vertexShader);
        usage.AddShader(layer->pictureData.pixelShader);
    }
}

void CMaterial::CopyFrom(const CMaterial& other)
{
    MaterialSettings::operator=(other);
    composition.CopyFrom(other.composition);
}

bool CMaterial::IsEqual(const CMaterial& other) const
{
    MaterialSettings otherSettings = other;
    otherSettings.id = id;
    return MaterialSettings::operator==(otherSettings) && currentLayer == other.currentLayer &&
           composition.IsSameAs(other.composition);
}

void CMaterial::Serialize(Archive& archive)
{
    const int version = archive.Version(kMaterialVersion);
    archive.Transfer(id, name, particleWidth, particleHeight, shadow, optimiseTextures);
    currentLayer = version >= 1 ? archive.Exchange(currentLayer) : 0;
    uvInPercent = version >= 2 && archive.Exchange(uvInPercent);
    archive.Transfer(composition);
}

}  // namespace Zuverida
