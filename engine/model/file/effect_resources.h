#pragma once

#include "engine/graphics/materials/material_library.h"
#include "engine/graphics/meshes/mesh_list.h"
#include "engine/pictures/manager.h"

#include <array>
#include <memory>

namespace Zuverida {

struct ArchiveContext;
struct SectionPositions;

/// All that the items of one effect file link to. A link to a picture or a model goes empty when this dies, so whoever
/// keeps an item beyond its file keeps this too.
struct EffectResources {
    EffectResources() { library->pictures = pictures; }

    std::shared_ptr<CPictureManager> pictures = std::make_shared<CPictureManager>();
    CBackgroundManager backgrounds;
    CTexMeshManager modelTextures;
    CMeshManager models;
    CMeshBackgroundManager modelBackgrounds;
    /// The shared materials and the two shader folders.
    std::shared_ptr<MaterialLibrary> library = std::make_shared<MaterialLibrary>();

    std::array<CManager*, 5> Managers()
    {
        return {pictures.get(), &backgrounds, &modelTextures, &models, &modelBackgrounds};
    }

    /// `context`, with links resolving here.
    ArchiveContext Bind(ArchiveContext context);

    /// Reads the sections that have a position.
    void ReadSections(Archive& archive, const SectionPositions& positions);
    /// Everything in a row, for snapshots.
    void Serialize(Archive& archive);
};

}  // namespace Zuverida
