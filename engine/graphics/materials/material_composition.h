#pragma once

#include "engine/graphics/materials/layer_tables.h"
#include "engine/graphics/materials/material_layer.h"
#include "engine/tracks/composition.h"

#include <optional>

namespace Zuverida {

/// The particle whose life the editor shows life-based layers over. Seconds.
struct PreviewParticle {
    double birthTime = 0;
    double life = 1;
};

/// The layers of a material, which it owns, and the passes that they come to. Its tracks are all CTrackMaterial.
class CTimelineMaterial final : public CComposition {
public:
    CTimelineMaterial();

    /// Whether the layers show the textures of model items rather than the pictures of particles.
    bool modelTextures = false;
    std::optional<PreviewParticle> previewParticle;

    // Layers.

    CTrackMaterial& GetLayer(int index) { return static_cast<CTrackMaterial&>(GetTrack(index)); }
    const CTrackMaterial& GetLayer(int index) const { return static_cast<const CTrackMaterial&>(GetTrack(index)); }
    std::vector<CTrackMaterial*> GetLayers();
    std::vector<const CTrackMaterial*> GetLayers() const;
    /// Appends a layer without pictures.
    CTrackMaterial& AddLayer();
    /// Whether the layer takes part and has pictures or shaders to draw with.
    bool IsDrawn(const CTrackMaterial& layer) const;

    std::unique_ptr<CTrack> CreateTrack(TrackType type, int resourceId = kNoResource) override;
    /// These two also empty the layer tables.
    void DeleteTrack(int index) override;
    void ClearTracks() override;

    void Serialize(Archive& archive) override;
    /// Copies the settings and the layers; the layer tables are left to be built.
    void CopyFrom(const CTimelineMaterial& other);
    bool IsSameAs(const CTimelineMaterial& other) const;

    // Passes.

    /// To be called after an edit of the layers; CMaterialLink::Prepare does. Tables that come out as they were keep
    /// their addresses, so preparing one user of a shared material does not disturb the others.
    void BuildLayerTables(const CShaderFolder* shaders);
    const LayerTables& GetLayerTables() const { return tables; }
    /// The passes of a material slot, or null.
    const LAYER_SLOT* GetLayerEntry(int layerIndex, LayerTableKind kind) const
    {
        return tables.Get(kind).Find(layerIndex);
    }
    bool HasLayerEntry(int layerIndex, LayerTableKind kind) const { return GetLayerEntry(layerIndex, kind); }
    /// The material slots below `slotCount` that some drawn layer covers, in ascending order.
    std::vector<int> CollectUsedTextureSlots(int slotCount) const;

    // Time, as the key array of a layer sees it: folded into its period, and over the preview particle's life.

    double GetTime(const CKeyArray* context = nullptr) const override;
    int GetFrame(const CKeyArray* context = nullptr) override;
    /// A frame that the array never reaches sets the frame's plain time.
    void SetFrame(int frame, const CKeyArray* context = nullptr) override;

private:
    LayerTables tables;
};

}  // namespace Zuverida
