#include "engine/model/items/model_reference.h"

#include "engine/base/archive.h"
#include "engine/graphics/materials/material.h"
#include "engine/graphics/meshes/color_set.h"
#include "engine/graphics/meshes/mesh_list.h"

namespace Zuverida {

CDoruvModel::CDoruvModel() = default;
CDoruvModel::~CDoruvModel() = default;

CDoruvModel::CDoruvModel(const CDoruvModel& other)
{
    *this = other;
}

CDoruvModel& CDoruvModel::operator=(const CDoruvModel& other)
{
    if (this == &other)
        return *this;
    Clear();
    if (other.meshes)
        ResetBackgroundList().CopyFrom(*other.meshes);
    if (other.colourSets)
        ResetColourSets() = *other.colourSets;
    if (other.material)
        ResetMaterial().CopyFrom(*other.material);
    return *this;
}

void CDoruvModel::Clear()
{
    meshes.reset();
    colourSets.reset();
    material.reset();
}

CMeshListLib& CDoruvModel::ResetBackgroundList()
{
    meshes = std::make_unique<CMeshBackgroundList>();
    return *meshes;
}

COLOR_SET_LIST& CDoruvModel::ResetColourSets()
{
    colourSets = std::make_unique<COLOR_SET_LIST>();
    return *colourSets;
}

CMaterial& CDoruvModel::ResetMaterial()
{
    material = std::make_unique<CMaterial>();
    material->composition.modelTextures = true;
    return *material;
}

void CDoruvModel::Serialize(Archive& archive)
{
    const bool loading = archive.IsLoading();
    if (loading)
        Clear();
    archive.Version(0);
    if (archive.Exchange(meshes != nullptr))
        archive.Transfer(loading ? ResetBackgroundList() : *meshes);
    if (archive.Exchange(colourSets != nullptr))
        archive.Transfer(loading ? ResetColourSets() : *colourSets);
    if (archive.Exchange(material != nullptr)) {
        // The layers of a model link to model textures, where those of particles link to pictures.
        const ScopedValue textures(archive.context.pictures, archive.context.modelTextures);
        archive.Transfer(loading ? ResetMaterial() : *material);
    }
}

}  // namespace Zuverida
