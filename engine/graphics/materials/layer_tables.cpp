#include "engine/graphics/materials/layer_tables.h"

#include "engine/graphics/materials/material_composition.h"
#include "engine/graphics/materials/render_state_names.h"
#include "engine/graphics/shaders/automatic_variables.h"
#include "engine/graphics/shaders/shader.h"
#include "engine/graphics/shaders/shader_folder.h"

#include <algorithm>
#include <map>

namespace Zuverida {

namespace {

std::vector<LAYER_ENTRY> SortIntoPasses(CTimelineMaterial& composition)
{
    std::vector<LAYER_ENTRY> entries;
    std::map<int, std::size_t> entryOfGroup;
    for (CTrackMaterial* layer : composition.GetLayers()) {
        if (!composition.IsDrawn(*layer))
            continue;
        const LAYER_STAGE stage{layer, &layer->GetChainHead(LayerGrouping::Coordinates)};
        const int group = layer->GetGroup(LayerGrouping::Multitexture);
        const auto [known, isNew] = entryOfGroup.try_emplace(group, entries.size());
        if (isNew || group == CTrackMaterial::kNoGroup)
            entries.push_back({{stage}});
        else if (layer->pictures.GetFrameCount() > 0)
            entries[known->second].stages.push_back(stage);
    }
    return entries;
}

bool ReadsBackbuffer(const CTrackMaterial& head, const CShaderFolder* shaders)
{
    const auto reads = [shaders](int shaderId) {
        const CShader* shader = shaders->Find<CShader>(shaderId);
        return shader && shader->LinksValue(kPostProcessVariable);
    };
    return shaders && head.UsesShaders() &&
           (reads(head.pictureData.vertexShader) || reads(head.pictureData.pixelShader));
}

LAYER_SLOT& FindOrAddSlot(LAYER_TABLE& table, int layerIndex)
{
    const auto found = std::ranges::find(table.slots, layerIndex, &LAYER_SLOT::layerIndex);
    return found != table.slots.end() ? *found : table.slots.emplace_back(LAYER_SLOT{layerIndex});
}

/// What is blended over an opaque layer does not let the scene through again.
bool IsOpaque(const LAYER_SLOT& slot, const std::vector<LAYER_ENTRY>& entries)
{
    for (const int entry : slot.entries) {
        for (const LAYER_STAGE& stage : entries[entry].stages) {
            const BlendMode blending = stage.layer->pictureData.blending;
            if (GetBlendingList().Get(blending).blends)
                return false;
            if (blending == BlendMode::Opacity)
                return true;
        }
    }
    return true;
}

}  // namespace

const LAYER_SLOT* LAYER_TABLE::Find(int layerIndex) const
{
    const auto found = std::ranges::find(slots, layerIndex, &LAYER_SLOT::layerIndex);
    return found == slots.end() ? nullptr : &*found;
}

int LAYER_TABLE::GetHighestLayerIndex() const
{
    return slots.empty() ? -1 : std::ranges::max_element(slots, {}, &LAYER_SLOT::layerIndex)->layerIndex;
}

bool LAYER_TABLE::HasOpaqueSlot() const
{
    return std::ranges::any_of(slots, &LAYER_SLOT::opaque);
}

bool LAYER_TABLE::HasBlendedSlot() const
{
    return !std::ranges::all_of(slots, &LAYER_SLOT::opaque);
}

LayerTables LayerTables::Build(CTimelineMaterial& composition, const CShaderFolder* shaders)
{
    LayerTables tables{SortIntoPasses(composition)};
    for (int index = 0; index < std::ssize(tables.entries); ++index) {
        const LAYER_ENTRY& entry = tables.entries[index];
        LAYER_TABLE& table = ReadsBackbuffer(entry.GetHead(), shaders) ? tables.postProcess : tables.scene;
        LAYER_SLOT& slot = FindOrAddSlot(table, entry.GetHead().pictureData.textureIndex);
        slot.entries.push_back(index);
        slot.maxStageCount = std::max(slot.maxStageCount, static_cast<int>(entry.stages.size()));
    }
    for (LAYER_TABLE* table : {&tables.scene, &tables.postProcess}) {
        for (LAYER_SLOT& slot : table->slots)
            slot.opaque = IsOpaque(slot, tables.entries);
    }
    return tables;
}

}  // namespace Zuverida
