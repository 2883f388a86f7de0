#include "engine/graphics/materials/material_manager.h"

#include "engine/base/archive.h"

#include <algorithm>

namespace Zuverida {

CMaterial* CMaterialManager::Get(int index) const
{
    return index >= 0 && index < GetCount() ? materials[index].get() : nullptr;
}

CMaterial* CMaterialManager::FindById(std::int32_t id) const
{
    const auto found = std::ranges::find(materials, id, &CMaterial::id);
    return found == materials.end() ? nullptr : found->get();
}

CMaterial* CMaterialManager::FindByName(std::string_view name) const
{
    const auto found = std::ranges::find(materials, name, &CMaterial::name);
    return found == materials.end() ? nullptr : found->get();
}

int CMaterialManager::IndexOf(const CMaterial* material) const
{
    const auto found = std::ranges::find(materials, material, &std::unique_ptr<CMaterial>::get);
    return found == materials.end() ? -1 : static_cast<int>(found - materials.begin());
}

std::int32_t CMaterialManager::NextFreeIdWith(const CMaterialManager& other) const
{
    std::int32_t id = 0;
    while (FindById(id) || other.FindById(id))
        ++id;
    return id;
}

std::int32_t CMaterialManager::Add(std::unique_ptr<CMaterial> material)
{
    return Add(std::move(material), *this);
}

std::int32_t CMaterialManager::Add(std::unique_ptr<CMaterial> material, const CMaterialManager& other)
{
    material->id = NextFreeIdWith(other);
    return materials.emplace_back(std::move(material))->id;
}

std::unique_ptr<CMaterial> CMaterialManager::RemoveAt(int index)
{
    if (!Get(index))
        return nullptr;
    std::unique_ptr<CMaterial> material = std::move(materials[index]);
    materials.erase(materials.begin() + index);
    return material;
}

bool CMaterialManager::HasUnused(const MaterialPredicate& isUsed) const
{
    return !std::ranges::all_of(materials, [&](const auto& material) { return isUsed(*material); });
}

void CMaterialManager::PurgeUnused(const MaterialPredicate& isUsed)
{
    for (std::size_t i = 0; i < materials.size();) {
        if (isUsed(*materials[i])) {
            ++i;
        } else {
            std::swap(materials[i], materials.back());
            materials.pop_back();
        }
    }
}

void CMaterialManager::SetPictureManagerOfLayers(CManager* pictures)
{
    for (const auto& material : materials) {
        for (CTrackMaterial* layer : material->composition.GetLayers())
            layer->pictures.SetOwnerManager(pictures);
    }
}

void CMaterialManager::ApplyLayerTimeScale(float handleScale)
{
    for (const auto& material : materials)
        material->SetLayerTimeScale(handleScale);
}

void CMaterialManager::Serialize(Archive& archive)
{
    archive.Version(0);
    archive.TransferList(materials, [&](std::unique_ptr<CMaterial>& material) {
        if (!material)
            material = std::make_unique<CMaterial>();
        archive.Transfer(*material);
    });
}

void CMaterialManager::SerializeSubset(Archive& archive, const MaterialPredicate& isWanted) const
{
    std::vector<CMaterial*> subset;
    for (const auto& material : materials) {
        if (isWanted(*material))
            subset.push_back(material.get());
    }
    archive.Version(0);
    archive.TransferList(subset, [&](CMaterial* material) { archive.Transfer(*material); });
}

}  // namespace Zuverida
