#include "engine/graphics/materials/material_layer.h"

#include "engine/base/archive.h"
#include "engine/base/random.h"
#include "engine/graphics/materials/material.h"
#include "engine/graphics/materials/render_state_names.h"

#include <algorithm>

namespace Zuverida {

namespace {

constexpr int kLayerLabelColour = 5;
constexpr int kMaxGroupNumber = 0xFFFF;

}  // namespace

CTrackMaterial::CTrackMaterial(CTimelineMaterial& composition)
    : CTrack(composition), pictures(composition.modelTextures ? ListKind::ModelTexture : ListKind::Picture)
{
    labelColour = kLayerLabelColour;
    StartKeyArrays(true);
}

const CTimelineMaterial& CTrackMaterial::GetComposition() const
{
    return static_cast<const CTimelineMaterial&>(GetTimeline());
}

std::string CTrackMaterial::GetName() const
{
    const int count = pictures.GetFrameCount();
    if (count == 0)
        return name;
    const std::string& first = pictures.GetFiler(0)->DisplayName();
    return count == 1 ? first : first + " (" + std::to_string(count) + ')';
}

void CTrackMaterial::Serialize(Archive& archive)
{
    CTrack::Serialize(archive);
    if (archive.IsLoading()) {
        otherModeKeys.reset();
        ApplyTimeMode();
        RefreshFrames();
    }
}

void CTrackMaterial::SerializeExtra(Archive& archive, int version)
{
    CPictureListLib none;
    (picturesOmitted ? none : pictures).SerializeForTrack(archive, version > 1);
    archive.Transfer(pictureData, groups, lifeBased);
    for (const int group : groups)
        archive.Require(group >= kNoGroup && group <= kMaxGroupNumber, "layer group out of range");
}

void CTrackMaterial::CopyLayerFrom(const CTrackMaterial& other)
{
    CopyAllFrom(other);
    pictures = other.pictures;
    pictures.sequence = other.pictures.sequence;
    pictureData = other.pictureData;
    groups = other.groups;
    lifeBased = other.lifeBased;
    otherModeKeys = other.otherModeKeys;
    ApplyTimeMode();
    RefreshFrames();
}

bool CTrackMaterial::IsSameAs(const CTrackMaterial& other) const
{
    if (!pictures.HasSameFiles(other.pictures) || pictures.sequence != other.pictures.sequence)
        return false;
    const auto omitOwn = OmitPictures();
    const auto omitOther = other.OmitPictures();
    return CTrack::IsSameAs(other);
}

const CTrackMaterial& CTrackMaterial::GetChainHead(LayerGrouping grouping) const
{
    const int group = GetGroup(grouping);
    if (group == kNoGroup)
        return *this;
    const CTimelineMaterial& composition = GetComposition();
    const bool anySolo = composition.HasSoloTrack();
    for (int i = 0; i < composition.GetTrackCount(); ++i) {
        const CTrackMaterial& layer = composition.GetLayer(i);
        if (layer.GetGroup(grouping) == group && layer.enabled && layer.solo == anySolo)
            return layer;
    }
    return *this;
}

bool CTrackMaterial::UsesShaders() const
{
    return pictureData.technique != 0 && pictureData.vertexShader != 0 && pictureData.pixelShader != 0;
}

bool CTrackMaterial::GroupHasTransparency() const
{
    const int group = GetGroup(LayerGrouping::Multitexture);
    if (group == kNoGroup)
        return pictures.HasVideoFrames();
    return std::ranges::any_of(GetComposition().GetLayers(), [group](const CTrackMaterial* layer) {
        return layer->GetGroup(LayerGrouping::Multitexture) == group && layer->pictures.HasVideoFrames();
    });
}

bool CTrackMaterial::ForceOpacityBlending()
{
    if (!GetBlendingList().Get(pictureData.blending).needsTransparency || GroupHasTransparency())
        return false;
    pictureData.blending = BlendMode::Opacity;
    return true;
}

PackingMode CTrackMaterial::GetAtlasUse(const CMaterial& material, const MaterialUse& use) const
{
    if (use.noAtlas || HasTransform())
        return PackingMode::OwnPage;
    // A picture that repeats shows its neighbours on a page that it shares.
    if (use.drawsStrips && use.frameScale > 1)
        return PackingMode::OwnPage;
    if (material.optimiseTextures)
        return PackingMode::Whole;
    if (material.composition.modelTextures)
        return use.onEmitterModel ? PackingMode::OwnPage : PackingMode::Whole;
    const bool blends = GetBlendingList().Get(pictureData.blending).blends;
    return HasLayoutVariants() && blends ? PackingMode::Trimmed : PackingMode::Whole;
}

bool CTrackMaterial::HasLayoutVariants() const
{
    return pictureData.randomFlip && (pictureData.flipX || pictureData.flipY) &&
           pictures.GetFrameCount() <= kMaxFlippedPictures;
}

int CTrackMaterial::GetVariantCount() const
{
    if (!HasLayoutVariants())
        return 1;
    return pictureData.flipX && pictureData.flipY ? 4 : 2;
}

int CTrackMaterial::GetStoredFrameCount() const
{
    return pictures.sequenceResult.empty() ? pictures.GetFrameCount()
                                           : static_cast<int>(pictures.sequenceResult.size());
}

void CTrackMaterial::RefreshFrames()
{
    pictures.BuildSequence();
    pictureData.storedFrameCount = GetStoredFrameCount();
    pictureData.totalFrameCount = GetFrameCount();
}

int CTrackMaterial::GetPictureOfFrame(int index) const
{
    const int stored = GetStoredFrameCount();
    if (stored <= 0)
        return -1;
    const int frame = (index % stored + stored) % stored;
    return pictures.sequenceResult.empty() ? frame : pictures.sequenceResult[static_cast<std::size_t>(frame)];
}

bool CTrackMaterial::GetFrameRecord(int index, MATERIAL_FRAME& frame) const
{
    if (index < 0 || index >= GetFrameCount())
        return false;
    const int stored = GetStoredFrameCount();
    const int pictureIndex = GetPictureOfFrame(index);
    const Filer* picture = pictures.GetFiler(pictureIndex);
    if (!picture)
        return false;

    frame = {};
    frame.layer = this;
    frame.SetPicture(*picture);
    const CPictureListLib& placed = pictures.atlasRecords.empty() ? pictures.ResolvePictures() : pictures;
    if (pictureIndex < std::ssize(placed.atlasRecords)) {
        int pageWidth = placed.atlasWidth;
        int pageHeight = placed.atlasHeight;
        if (pageWidth <= 0)
            pictures.GetFrameSize(pageWidth, pageHeight);
        frame.SetPlacement(placed.atlasRecords[pictureIndex], pageWidth, pageHeight);
    }
    MirrorFrame(frame, index / stored);
    return true;
}

void CTrackMaterial::MirrorFrame(MATERIAL_FRAME& frame, int variant) const
{
    const bool odd = variant % 2 != 0;
    if (!pictureData.randomFlip)
        frame.Mirror(pictureData.flipX, pictureData.flipY);
    else if (pictureData.flipX)
        frame.Mirror(odd, variant >= 2);
    else
        frame.Mirror(false, odd);
}

int CTrackMaterial::GetPictureFrameIndex(int ageMs, int lifeMs, int seed) const
{
    const int stored = pictureData.storedFrameCount;
    const int total = pictureData.totalFrameCount;
    if (total < 2)
        return 0;
    const auto bits = static_cast<std::uint32_t>(seed);
    const int variant = total == stored ? 0 : static_cast<int>(bits / stored % (total / stored));
    return variant * stored + GetPlayedFrame(ageMs, lifeMs, bits);
}

int CTrackMaterial::GetPlayedFrame(int ageMs, int lifeMs, std::uint32_t seed) const
{
    const int stored = pictureData.storedFrameCount;
    const auto age = static_cast<float>(ageMs);
    if (pictureData.overLife) {
        // The 1 % keeps the last moment of a life on the last frame.
        const float frameLength = static_cast<float>(std::max(lifeMs, 1)) / static_cast<float>(stored);
        return std::clamp(TruncateToInt(age / (frameLength + frameLength * 0.01f)), 0, stored - 1);
    }

    float rate = pictureData.rateMin;
    if (pictureData.randomRate) {
        const ScopedRandomSeed scope(seed);
        rate = RandomFloat(pictureData.rateMin, pictureData.rateMax);
    }
    const std::int64_t start = pictureData.randomStart ? seed : 0;
    const auto frame = static_cast<int>((start + TruncateToInt(age * rate * 0.001f)) % stored);
    return frame < 0 ? frame + stored : frame;
}

std::array<CKeyArray*, 4> CTrackMaterial::GetTransformArrays()
{
    CPropertyTransform& keys = GetTransform();
    return {&keys.anchor, &keys.position, &keys.scale, &keys.rotation};
}

void CTrackMaterial::StartKeyArrays(bool withOpacity)
{
    const auto start = [this](CKeyArray& keys) {
        keys.loopPeriod = GetTimeline().GetDuration();
        keys.modeEnabled = true;
    };
    for (CKeyArray* keys : GetTransformArrays())
        start(*keys);
    if (withOpacity)
        start(GetTransform().opacity);
    GetTransform().scale.componentCount = GetScaleComponentCount();
    ApplyTimeMode();
}

void CTrackMaterial::ApplyTimeMode()
{
    for (CKeyArray* keys : GetTransformArrays())
        keys->loop = lifeBased ? KeyLoop::Life : KeyLoop::Seconds;
    MarkStepsForRebuild();
}

void CTrackMaterial::SetLifeBased(bool on)
{
    if (on == lifeBased)
        return;
    lifeBased = on;

    const bool firstUse = !otherModeKeys;
    TransformKeys& other = firstUse ? otherModeKeys.emplace() : *otherModeKeys;
    CPropertyTransform& keys = GetTransform();
    std::swap(keys.anchor, other.anchor);
    std::swap(keys.position, other.position);
    std::swap(keys.scale, other.scale);
    std::swap(keys.rotation, other.rotation);
    // The opacity keys are not exchanged, and keep their loop.
    if (firstUse)
        StartKeyArrays(false);
    else
        ApplyTimeMode();
}

void CTrackMaterial::BuildTransformSteps(const CMaterial& material)
{
    if (std::exchange(stepsDirty, false))
        steps = TextureTransform(*this, material.uvInPercent);
}

}  // namespace Zuverida
