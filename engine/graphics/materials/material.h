#pragma once

#include "engine/graphics/materials/material_composition.h"

namespace Zuverida {

class ShaderUsage;

/// The plain fields of a material.
struct MaterialSettings {
    static constexpr std::int32_t kNoId = -1;

    std::string name;
    std::int32_t id = kNoId;  ///< Unique within its manager.
    /// The size and the shadow of the particle in the editor's preview.
    float particleWidth = 100;
    float particleHeight = 100;
    std::int32_t shadow = 25;
    bool optimiseTextures = false;  ///< Pictures always take their full size in the atlas.
    bool uvInPercent = true;        ///< The unit of the layers' positions and anchors; otherwise pixels.

    bool operator==(const MaterialSettings&) const = default;
};

/// How particles look: a composition of picture layers. It belongs to a CMaterialManager or to one CMaterialLink.
/// A new one has no layers. Layer indices must be in range unless stated.
class CMaterial : public MaterialSettings {
public:
    CMaterial();
    CMaterial(const CMaterial& other) : CMaterial() { *this = other; }
    CMaterial& operator=(const CMaterial& other);

    CTimelineMaterial composition;
    /// The layer that the editor shows.
    std::int32_t currentLayer = 0;

    /// Starts over with one layer, which shows a copy of `pictures` when they are given.
    void CreateTimeline(const CPictureListLib* pictures = nullptr);
    /// Appends a layer that shows a copy of `pictures`; the copy of a link is a link.
    CTrackMaterial& AddLayer(const CPictureListLib& pictures, BlendMode blending = BlendMode::Normal);

    int GetLayerCount() const { return composition.GetTrackCount(); }
    CTrackMaterial& GetLayer(int index) { return composition.GetLayer(index); }
    const CTrackMaterial& GetLayer(int index) const { return composition.GetLayer(index); }
    CPictureListLib& GetLayerPicture(int index) { return GetLayer(index).pictures; }
    PICTURE_DATA& GetLayerPictureData(int index) { return GetLayer(index).pictureData; }
    int GetLayerFrameCount(int index) const { return GetLayer(index).GetFrameCount(); }
    bool GetLayerFrame(int index, int frame, MATERIAL_FRAME& out) const
    {
        return GetLayer(index).GetFrameRecord(frame, out);
    }

    /// The nearest layer when `currentLayer` is out of range; null without layers.
    CTrackMaterial* GetCurrentLayer();
    CPictureListLib* GetCurrentPicture();
    PICTURE_DATA* GetCurrentPictureData();

    /// To be called after an edit: the keys are compiled anew on their next use, and the groups are tidied.
    void RefreshLayers();
    /// Brings the Bezier handles of every layer to another scale.
    void SetLayerTimeScale(float handleScale);
    /// Adds the techniques and shaders that the layers name.
    void CollectShaders(ShaderUsage& usage) const;

    /// Copies all but the current layer.
    void CopyFrom(const CMaterial& other);
    /// Whether the two differ in nothing but their identifiers and where their pictures are stored.
    bool IsEqual(const CMaterial& other) const;
    void Serialize(Archive& archive);
};

}  // namespace Zuverida
