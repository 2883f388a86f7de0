#pragma once

#include "engine/graphics/materials/material.h"

#include <functional>

namespace Zuverida {

class CManager;

/// Says whether something uses a material. Only the effect tree knows, so it supplies this.
using MaterialPredicate = std::function<bool(const CMaterial&)>;

/// Owns the materials that the particle types of an effect file share. A material keeps its identifier and its
/// address for as long as it is in the list.
class CMaterialManager {
public:
    int GetCount() const { return static_cast<int>(materials.size()); }
    const std::vector<std::unique_ptr<CMaterial>>& Materials() const { return materials; }
    /// These answer null when there is no such material.
    CMaterial* Get(int index) const;
    CMaterial* FindById(std::int32_t id) const;
    CMaterial* FindByName(std::string_view name) const;
    /// -1 for a material that is not in the list.
    int IndexOf(const CMaterial* material) const;
    /// The smallest identifier that neither manager uses.
    std::int32_t NextFreeIdWith(const CMaterialManager& other) const;

    /// Appends the material under the smallest free identifier, and returns that.
    std::int32_t Add(std::unique_ptr<CMaterial> material);
    /// The same, under an identifier that `other` does not use either.
    std::int32_t Add(std::unique_ptr<CMaterial> material, const CMaterialManager& other);
    /// Takes a material out and hands it over. Null for an index outside the list.
    std::unique_ptr<CMaterial> RemoveAt(int index);
    void Delete(int index) { RemoveAt(index); }
    void Clear() { materials.clear(); }

    bool HasUnused(const MaterialPredicate& isUsed) const;
    /// Each gap is filled with the last material.
    void PurgeUnused(const MaterialPredicate& isUsed);

    void SetPictureManagerOfLayers(CManager* pictures);
    void ApplyLayerTimeScale(float handleScale);

    void Serialize(Archive& archive);
    /// Writes the same record with only the chosen materials.
    void SerializeSubset(Archive& archive, const MaterialPredicate& isWanted) const;

private:
    std::vector<std::unique_ptr<CMaterial>> materials;
};

}  // namespace Zuverida
