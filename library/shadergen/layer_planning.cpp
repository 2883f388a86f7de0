#include "library/shadergen/layer_planning.h"

#include "engine/model/emitter/particle_type.h"

#include <algorithm>

namespace Zuverida {
namespace {

PackingMode GetTextureClass(const CTrackMaterial& layer, const CMaterialLink& link)
{
    const LAYER_FRAMES* table = link.FindFrames(layer);
    return table && !table->frames.empty() ? table->frames.front().packing : PackingMode::OwnPage;
}

/// An emitter's pictures of one class lie on one atlas page, unless each has a page of its own.
bool SharesTexture(const PASS_TEXTURE& texture, const CTrackMaterial& layer, const CMaterialLink& link)
{
    const PackingMode textureClass = GetTextureClass(layer, link);
    return GetTextureClass(*texture.layer, *texture.materialLink) == textureClass &&
           (textureClass != PackingMode::OwnPage || texture.layer->pictures.HasSameFiles(layer.pictures));
}

bool SharesCoordinates(const CTrackMaterial* first, const CTrackMaterial* second)
{
    return first == second || (!first->HasTransform() && !second->HasTransform());
}

/// Whether every quad shows the same rectangle of the texture, corner to corner.
bool HasOneRectangle(const LAYER_STAGE& stage, const SHADER_MASTERING_TECHNIQUE& member)
{
    const CTrackMaterial& layer = *stage.layer;
    if (member.typeStates->models || member.particlesType->IsStripMode() || stage.coordinateSource->HasTransform() ||
        layer.HasLayoutVariants())
        return false;
    return layer.pictures.GetFrameCount() == 1 ||
           GetTextureClass(layer, member.particlesType->materialLink) == PackingMode::OwnPage;
}

/// Answers its offset. The layers of a model share none, since each may read another of the model's sets.
int FindOrAddCoordinateSet(TechniquePlan& technique, const CTrackMaterial& source, int textureSlot, int firstOffset)
{
    const RENDER_TYPE_STATES& type = *technique.member->typeStates;
    for (const PASS_COORDINATES& set : technique.coordinateSets) {
        if (!type.models && SharesCoordinates(set.source, &source))
            return set.offset;
    }
    const int offset = firstOffset + 2 * static_cast<int>(technique.coordinateSets.size());
    technique.coordinateSets.push_back({&source, textureSlot, offset, type.ChooseUvSet(source)});
    return offset;
}

}  // namespace

bool LayerPlanner::Add(TechniquePlan& technique, int firstOffset)
{
    const SHADER_MASTERING_TECHNIQUE& member = *technique.member;
    const CMaterialLink& link = member.particlesType->materialLink;
    const int layerCount = member.technique->layerCount;
    if (!link.Resolve() || layerCount < 0 || layerCount > std::ssize(member.pass->entry->stages))
        return false;

    technique.firstRectangle = plan.mastering.rectangleCount;
    for (const LAYER_STAGE& stage : std::span(member.pass->entry->stages).first(layerCount)) {
        LayerPlan& layer = technique.layers.emplace_back(LayerPlan{stage.layer, FindOrAddTexture(*stage.layer, link)});
        if (group.allowRectangles && HasOneRectangle(stage, member)) {
            layer.rectangle = plan.mastering.rectangleCount++;
            technique.rectangleLayers.push_back(stage.layer);
        } else {
            layer.offset = FindOrAddCoordinateSet(technique, *stage.coordinateSource, layer.textureSlot, firstOffset);
        }
    }
    AddSources(technique);
    plan.mastering.layerTextureCount = static_cast<int>(plan.textures.size());
    return plan.mastering.layerTextureCount <= group.textureLimit && GetSourceCount() <= group.registerLimit;
}

int LayerPlanner::FindOrAddTexture(const CTrackMaterial& layer, const CMaterialLink& link)
{
    const auto suits = [&](const PASS_TEXTURE& texture) { return SharesTexture(texture, layer, link); };
    const auto slot = std::ranges::find_if(plan.textures, suits) - plan.textures.begin();
    if (slot == std::ssize(plan.textures))
        plan.textures.push_back({.layer = &layer, .materialLink = &link});
    return static_cast<int>(slot);
}

void LayerPlanner::AddSources(const TechniquePlan& technique)
{
    for (const PASS_COORDINATES& set : technique.coordinateSets) {
        const auto suits = [&](const CTrackMaterial* source) { return SharesCoordinates(source, set.source); };
        if (technique.member->typeStates->models || std::ranges::none_of(sources, suits))
            sources.push_back(set.source);
    }
}

}  // namespace Zuverida
