#include "engine/model/file/resource_usage.h"

#include "engine/graphics/materials/material_library.h"
#include "engine/graphics/shaders/shader_value.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/model/items/graphics.h"
#include "engine/model/items/tree_operations.h"

namespace Zuverida {

ResourceUsage::ResourceUsage(std::span<CItem2* const> items, const MaterialLibrary& materialLibrary)
    : library(materialLibrary), shaders(materialLibrary.shaders)
{
    for (CItem2* item : items)
        AddItem(*item);
    for (const auto& material : library.materials.Materials()) {
        if (Uses(*material))
            AddMaterial(*material);
    }
    AddShaderTextures(false);
}

bool ResourceUsage::Uses(const CMaterial& shared) const
{
    return materials.contains(shared.id);
}

void ResourceUsage::AddItem(CItem2& item)
{
    const ItemContents contents(item);
    for (const CListLib* list : contents.lists)
        AddLink(*list);
    for (const CMaterial* material : contents.materials)
        AddMaterial(*material);
    hasParticlesTypes = hasParticlesTypes || !contents.types.empty();
    for (const CParticlesLib* type : contents.types) {
        if (!type->materialLink.HasOwnMaterial())
            materials.insert(type->materialLink.GetTarget());
    }
    if (item.IsText() && !IsEditorOnly(item))
        lists.insert({ListKind::Background, static_cast<const CGraphicsText&>(item).renderedListId});
}

void ResourceUsage::AddMaterial(const CMaterial& material)
{
    for (const CTrackMaterial* layer : material.composition.GetLayers())
        AddLink(layer->pictures);
    material.CollectShaders(shaders);
}

void ResourceUsage::AddLink(const CListLib& list)
{
    if (list.IsLink())
        lists.insert({list.Kind(), list.linkId});
}

void ResourceUsage::AddShaderTextures(bool unusedToo)
{
    for (const CShaderBaseItem* item : library.variables.Items()) {
        const CValue* value = item->As<CValue>();
        if (value && value->IsTextureSampler() && (unusedToo || Uses(*value)))
            lists.insert({ListKind::Picture, value->sampler.pictureListId});
    }
}

}  // namespace Zuverida
