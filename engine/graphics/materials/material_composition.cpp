#include "engine/graphics/materials/material_composition.h"

#include "engine/base/archive.h"
#include "engine/graphics/materials/material_library.h"

#include <algorithm>
#include <set>

namespace Zuverida {

namespace {

constexpr double kDefaultDuration = 5;

/// The first stage of a pass has no stage before it to take a value from.
void ReplaceCurrentByTexture(StageCombiner& combiner)
{
    for (StageArgument* argument : {&combiner.argument1, &combiner.argument2}) {
        if (*argument == StageArgument::Current)
            *argument = StageArgument::Texture;
    }
}

/// `Layer` is CTrackMaterial, const or not.
template <typename Layer>
std::vector<Layer*> AsLayers(const std::vector<CTrack*>& tracks)
{
    std::vector<Layer*> layers;
    layers.reserve(tracks.size());
    for (CTrack* track : tracks)
        layers.push_back(static_cast<Layer*>(track));
    return layers;
}

}  // namespace

CTimelineMaterial::CTimelineMaterial()
{
    properties.endTime = kDefaultDuration;
}

std::vector<CTrackMaterial*> CTimelineMaterial::GetLayers()
{
    return AsLayers<CTrackMaterial>(GetTracks());
}

std::vector<const CTrackMaterial*> CTimelineMaterial::GetLayers() const
{
    return AsLayers<const CTrackMaterial>(GetTracks());
}

CTrackMaterial& CTimelineMaterial::AddLayer()
{
    return AddTrack(std::make_unique<CTrackMaterial>(*this));
}

bool CTimelineMaterial::IsDrawn(const CTrackMaterial& layer) const
{
    return (layer.pictures.GetFrameCount() > 0 || layer.UsesShaders()) && TakesPart(layer);
}

std::unique_ptr<CTrack> CTimelineMaterial::CreateTrack(TrackType type, int)
{
    return type == TrackType::Material ? std::make_unique<CTrackMaterial>(*this) : nullptr;
}

void CTimelineMaterial::DeleteTrack(int index)
{
    tables = {};
    CComposition::DeleteTrack(index);
}

void CTimelineMaterial::ClearTracks()
{
    tables = {};
    CComposition::ClearTracks();
}

void CTimelineMaterial::Serialize(Archive& archive)
{
    archive.Version(0);
    archive.Transfer(modelTextures);
    CComposition::Serialize(archive);
    if (archive.IsLoading())
        BuildLayerTables(archive.context.materials ? &archive.context.materials->shaders : nullptr);
}

void CTimelineMaterial::CopyFrom(const CTimelineMaterial& other)
{
    if (this == &other)
        return;
    ClearTracks();
    static_cast<TimelineSettings&>(*this) = other;
    modelTextures = other.modelTextures;
    for (const CTrackMaterial* original : other.GetLayers()) {
        auto layer = std::make_unique<CTrackMaterial>(*this);
        layer->CopyLayerFrom(*original);
        AdoptTrack(std::move(layer));
    }
}

bool CTimelineMaterial::IsSameAs(const CTimelineMaterial& other) const
{
    // Everything that the record holds, with the layers' pictures compared by their files.
    return modelTextures == other.modelTextures && properties == other.properties && rangeStart == other.rangeStart &&
           rangeEnd == other.rangeEnd && currentTime == other.currentTime && displayTime == other.displayTime &&
           ownViewport == other.ownViewport && viewport == other.viewport &&
           std::ranges::equal(GetLayers(), other.GetLayers(), [](const CTrackMaterial* a, const CTrackMaterial* b) {
               return a->resourceId == b->resourceId && a->IsSameAs(*b);
           });
}

void CTimelineMaterial::BuildLayerTables(const CShaderFolder* shaders)
{
    for (CTrackMaterial* layer : GetLayers()) {
        if (layer->IsChainHead()) {
            ReplaceCurrentByTexture(layer->pictureData.colour);
            ReplaceCurrentByTexture(layer->pictureData.alpha);
        }
    }
    if (LayerTables built = LayerTables::Build(*this, shaders); built != tables)
        tables = std::move(built);
}

std::vector<int> CTimelineMaterial::CollectUsedTextureSlots(int slotCount) const
{
    std::set<int> used;
    for (const CTrackMaterial* layer : GetLayers()) {
        if (IsDrawn(*layer) && layer->IsChainHead() && layer->pictureData.textureIndex < slotCount)
            used.insert(layer->pictureData.textureIndex);
    }
    return {used.begin(), used.end()};
}

double CTimelineMaterial::GetTime(const CKeyArray* context) const
{
    if (!context || !context->IsLoopScaled())
        return currentTime;
    if (!previewParticle || currentTime <= previewParticle->birthTime || previewParticle->life <= 0)
        return 0;
    return GetDuration() * (currentTime - previewParticle->birthTime) / previewParticle->life;
}

int CTimelineMaterial::GetFrame(const CKeyArray* context)
{
    const double time = GetTime(context);
    const bool loops = context && context->GetMode() == KeyMode::Keys && context->loop != KeyLoop::None;
    return TimeToFrame(loops ? context->FoldTime(time) : time);
}

void CTimelineMaterial::SetFrame(int frame, const CKeyArray* context)
{
    const double plainTime = FrameToTime(frame);
    if (context && context->IsLoopScaled() && previewParticle && GetDuration() > 0) {
        SetTime(previewParticle->birthTime + plainTime * previewParticle->life / GetDuration());
        if (GetFrame(context) == frame)
            return;
    }
    SetTime(plainTime);
}

}  // namespace Zuverida
