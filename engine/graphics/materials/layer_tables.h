#pragma once

#include <vector>

namespace Zuverida {

class CShaderFolder;
class CTimelineMaterial;
class CTrackMaterial;

/// Which passes of a material are meant. Those that read the back buffer are drawn after all others.
enum class LayerTableKind { Scene, PostProcess };

/// One texture stage of a pass.
struct LAYER_STAGE {
    CTrackMaterial* layer = nullptr;
    /// The layer whose keys move the stage's texture coordinates.
    const CTrackMaterial* coordinateSource = nullptr;

    bool operator==(const LAYER_STAGE&) const = default;
};

/// One pass: a layer alone, or the layers of a multitexture group. It has at least one.
struct LAYER_ENTRY {
    std::vector<LAYER_STAGE> stages;

    /// The layer whose blending and technique hold for the pass.
    const CTrackMaterial& GetHead() const { return *stages.front().layer; }
    bool operator==(const LAYER_ENTRY&) const = default;
};

/// The passes that cover one material slot of a model. Flat particles use slot 0.
struct LAYER_SLOT {
    int layerIndex = 0;
    std::vector<int> entries;  ///< Indices into LayerTables::entries, in drawing order.
    int maxStageCount = 0;
    bool opaque = false;  ///< It hides what lies behind it, so it can be drawn with depth.

    bool operator==(const LAYER_SLOT&) const = default;
};

struct LAYER_TABLE {
    std::vector<LAYER_SLOT> slots;  ///< In the order of first use.

    /// Null when no layer covers that slot.
    const LAYER_SLOT* Find(int layerIndex) const;
    /// -1 for an empty table.
    int GetHighestLayerIndex() const;
    bool HasOpaqueSlot() const;
    bool HasBlendedSlot() const;
    bool operator==(const LAYER_TABLE&) const = default;
};

/// The layers of a composition that are drawn, sorted into passes. It points at the layers and owns none.
struct LayerTables {
    std::vector<LAYER_ENTRY> entries;
    LAYER_TABLE scene;
    LAYER_TABLE postProcess;

    /// Without `shaders`, no pass counts as reading the back buffer.
    static LayerTables Build(CTimelineMaterial& composition, const CShaderFolder* shaders);

    const LAYER_TABLE& Get(LayerTableKind kind) const { return kind == LayerTableKind::Scene ? scene : postProcess; }
    bool operator==(const LayerTables&) const = default;
};

}  // namespace Zuverida
