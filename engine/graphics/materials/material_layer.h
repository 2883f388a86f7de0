#pragma once

#include "engine/base/scoped_value.h"
#include "engine/graphics/materials/material_frame.h"
#include "engine/graphics/materials/texture_transform.h"
#include "engine/pictures/picture_list.h"
#include "engine/tracks/track.h"

namespace Zuverida {

class CMaterial;
class CTimelineMaterial;

/// The two independent ways in which layers are grouped.
enum class LayerGrouping {
    Multitexture,  ///< The members are drawn in one pass, as the texture stages of their head.
    Coordinates,   ///< The members take their texture coordinates from their head.
};

/// What a material needs to know of the particle type that shows it.
struct MaterialUse {
    VECTOR2 pivot;  ///< See MATERIAL_FRAME.
    /// The type's own no-atlas flag: its texture coordinates leave the picture, as on a model or on a strip that is
    /// textured along its length.
    bool noAtlas = false;
    bool onEmitterModel = false;  ///< The type draws the model that is an emitter's shape.
    bool drawsStrips = false;     ///< A beam or a trail,
    float frameScale = 1;         ///< which repeats its picture this often across the strip's length.
};

/// One layer of a material: a list of pictures, how they play and blend, and keys that move the texture coordinates.
/// Its composition owns it.
///
/// The per-particle queries are plain inline or direct calls that never allocate. They answer for the state of the
/// last CMaterialLink::Prepare.
class CTrackMaterial final : public CTrack {
public:
    static constexpr int kNoGroup = -1;
    /// Longer lists get no flipped copies.
    static constexpr int kMaxFlippedPictures = 64;

    explicit CTrackMaterial(CTimelineMaterial& composition);

    TrackType GetType() const override { return TrackType::Material; }
    /// The first picture's name, with the number of pictures when there are several.
    std::string GetName() const override;
    void Serialize(Archive& archive) override;
    /// Until the end of the scope the record is written as if the layer had no pictures.
    ScopedValue<bool> OmitPictures() const { return {picturesOmitted, true}; }
    /// Becomes a complete copy. Pictures are shared.
    void CopyLayerFrom(const CTrackMaterial& other);
    /// Whether both show the same pictures, wherever those are stored, in the same way.
    bool IsSameAs(const CTrackMaterial& other) const;

    CPictureListLib pictures;
    PICTURE_DATA pictureData;

    // Groups.

    int GetGroup(LayerGrouping grouping) const { return groups[static_cast<std::size_t>(grouping)]; }
    void SetGroup(LayerGrouping grouping, int group) { groups[static_cast<std::size_t>(grouping)] = group; }
    /// The first layer of the group that takes part. The layer itself when it has no group, or no such layer.
    const CTrackMaterial& GetChainHead(LayerGrouping grouping = LayerGrouping::Multitexture) const;
    bool IsChainHead(LayerGrouping grouping = LayerGrouping::Multitexture) const
    {
        return &GetChainHead(grouping) == this;
    }

    // Pictures and blending.

    /// Whether it names a technique and both of its shaders.
    bool UsesShaders() const;
    /// Whether the pictures of this layer, or of any in its multitexture group, have transparency.
    bool GroupHasTransparency() const;
    /// Switches to Opacity when the blending needs a transparency that the pictures lack. True when it did.
    bool ForceOpacityBlending();
    PackingMode GetAtlasUse(const CMaterial& material, const MaterialUse& use) const;

    // Frames: the pictures in play order, then their flipped copies.

    bool HasLayoutVariants() const;
    int GetStoredFrameCount() const;
    int GetFrameCount() const { return GetStoredFrameCount() * GetVariantCount(); }
    /// Brings the play order and the two frame counts of `pictureData` up to date.
    void RefreshFrames();
    /// The picture of the list that a frame shows, through the play order; -1 without pictures.
    int GetPictureOfFrame(int index) const;
    /// False, with `frame` untouched, for an index outside the frames.
    bool GetFrameRecord(int index, MATERIAL_FRAME& frame) const;
    /// The frame that a particle shows. Always within the frames; 0 when there are none.
    int GetPictureFrameIndex(int ageMs, int lifeMs, int seed) const;

    // Texture coordinates.

    /// Whether the keys run over each particle's life rather than over the emitter's time.
    bool IsLifeBased() const { return lifeBased; }
    /// Each of the two modes has its own keys; those of the other wait until it is chosen again. They are not stored.
    void SetLifeBased(bool on);
    /// To be called after an edit of the keys.
    void MarkStepsForRebuild() { stepsDirty = true; }
    /// Compiles the keys, unless they are unchanged.
    void BuildTransformSteps(const CMaterial& material);

    /// When false, a particle's coordinates are those of its frame, and the two functions below must not be called.
    bool HasTransform() const { return !steps.IsEmpty(); }
    QuadCoordinates ApplyToQuad(MATERIAL_STEP_CONTEXT& context, int timeMs, const MATERIAL_FRAME& frame) const
    {
        return steps.ApplyToQuad(context, timeMs, frame);
    }
    void ApplyToMesh(MATERIAL_STEP_CONTEXT& context, int timeMs, std::span<const int> indices,
                     std::span<const VECTOR2> source, std::span<VECTOR2> out, const MATERIAL_FRAME& frame) const
    {
        steps.ApplyToMesh(context, timeMs, indices, source, out, frame);
    }

private:
    struct TransformKeys {
        CKeyArrayAnchor anchor;
        CKeyArrayPosition position;
        CKeyArrayScale scale;
        CKeyArrayRotation rotation;
    };

    void SerializeExtra(Archive& archive, int version) override;
    const CTimelineMaterial& GetComposition() const;
    int GetVariantCount() const;
    void MirrorFrame(MATERIAL_FRAME& frame, int variant) const;
    int GetPlayedFrame(int ageMs, int lifeMs, std::uint32_t seed) const;
    std::array<CKeyArray*, 4> GetTransformArrays();
    /// Gives the four arrays of the time mode, and with `withOpacity` the opacity keys too, the composition's
    /// duration as their loop period and turns their modes on.
    void StartKeyArrays(bool withOpacity);
    void ApplyTimeMode();

    std::array<int, 2> groups{kNoGroup, kNoGroup};
    bool lifeBased = false;
    std::optional<TransformKeys> otherModeKeys;
    TextureTransform steps;
    bool stepsDirty = true;
    mutable bool picturesOmitted = false;
};

}  // namespace Zuverida
