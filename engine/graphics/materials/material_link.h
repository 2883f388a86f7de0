#pragma once

#include "engine/graphics/materials/material.h"

namespace Zuverida {

struct MaterialLibrary;

/// The frames of one layer, for one particle type.
struct LAYER_FRAMES {
    const CTrackMaterial* layer = nullptr;
    std::vector<MATERIAL_FRAME> frames;

    /// The frame that a particle shows. There must be one.
    const MATERIAL_FRAME& Select(int ageMs, int lifeMs, int seed) const
    {
        // A shared layer may have been given more pictures since this table was made.
        const std::size_t index = frames.size() < 2 ? 0 : layer->GetPictureFrameIndex(ageMs, lifeMs, seed);
        return frames[index < frames.size() ? index : 0];
    }
};

/// A particle type's material: its own, or a shared one by identifier. It also holds the type's frame tables, which
/// the atlas packer completes and the renderer reads.
///
/// To give a type a plain textured look:
///
///     link.ResetToOwnCopy(&pictures).GetLayerPictureData(0).blending = BlendMode::Add;
///
/// The tables point into the material, so any change to it needs a new Prepare before they are used again.
class CMaterialLink {
public:
    /// Has its own material, of one layer without pictures.
    CMaterialLink();
    /// A copy has its own copy of an own material, and is not prepared.
    CMaterialLink(const CMaterialLink& other);
    CMaterialLink& operator=(const CMaterialLink& other);
    CMaterialLink(CMaterialLink&&) = default;
    CMaterialLink& operator=(CMaterialLink&&) = default;

    /// Where shared materials and shaders are found. Reading takes it from the archive's context, if that has one.
    std::shared_ptr<MaterialLibrary> library;

    // The material.

    /// Null when the shared material is gone.
    CMaterial* Resolve();
    const CMaterial* Resolve() const;
    bool HasOwnMaterial() const { return ownMaterial != nullptr; }
    /// The identifier of the shared material. It means nothing while the link has its own.
    std::int32_t GetTarget() const { return targetId; }
    bool RefersTo(const CMaterial& shared) const { return !ownMaterial && targetId == shared.id; }

    void SetTarget(std::int32_t materialId);
    /// Gives the link a new material of one layer, which shows a copy of `pictures` when they are given.
    CMaterial& ResetToOwnCopy(const CPictureListLib* pictures = nullptr);
    CMaterial& SetOwnCopy(const CMaterial& material);

    // The tables.

    /// One for each layer that is drawn, in the order of the passes.
    std::vector<LAYER_FRAMES> frameTables;
    std::vector<SHADER_TEXTURE_FRAME> shaderTextures;

    /// Brings the material's passes and compiled keys up to date and fills the tables, with nothing placed yet.
    /// While the numbers of layers and frames stay the same, so do the addresses of the frames. Answers Resolve().
    CMaterial* Prepare(const MaterialUse& use = {});
    /// Empties the tables.
    void Clear();
    bool HasItems() const { return !frameTables.empty(); }
    /// Whether no layer shares an atlas page.
    bool AllLayersUnpacked() const;
    /// Null for a layer that is not drawn, and for a variable without a texture.
    const LAYER_FRAMES* FindFrames(const CTrackMaterial& layer) const;
    const SHADER_TEXTURE_FRAME* FindShaderTexture(std::int32_t valueId) const;
    void RenumberAtlasPages(int removedPage);

    // Records.

    /// The record in a particle type. The type stores the first layer's pictures itself, so they are left out.
    /// With `pictureOnly`, an own material is reduced to the picture layout of that layer.
    void Serialize(Archive& archive, bool pictureOnly = false);
    /// Complete forms, for copies in memory. The first puts `modelTextures` ahead of an own material.
    void SerializeWithOption(Archive& archive) { SerializeWhole(archive, true); }
    void SerializeForUndo(Archive& archive) { SerializeWhole(archive, false); }

private:
    CMaterial& SetOwn(std::unique_ptr<CMaterial> material);
    void PrepareLayers(const CMaterial& material, const MaterialUse& use);
    void PrepareShaderTextures(const CMaterial& material);
    void BeginReading(const Archive& archive);
    void SerializeOwnMaterial(Archive& archive);
    void SerializePictureLayout(Archive& archive);
    void SerializeWhole(Archive& archive, bool withOption);

    std::unique_ptr<CMaterial> ownMaterial;
    std::int32_t targetId = 0;
    /// Where in the manager to look first.
    std::int32_t cachedIndex = 0;
};

}  // namespace Zuverida
