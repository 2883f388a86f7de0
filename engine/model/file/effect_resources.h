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
    /// For a later file of the same identity: everything is that of `earlier` but the two shader folders, which are
    /// empty here, for the file's own to be read into.
    static std::shared_ptr<EffectResources> SharingAllButShadersOf(const EffectResources& earlier);
    EffectResources(const EffectResources&) = delete;
    EffectResources& operator=(const EffectResources&) = delete;

private:
    struct SharedManagers {
        CBackgroundManager backgrounds;
        CTexMeshManager modelTextures;
        CMeshManager models;
        CMeshBackgroundManager modelBackgrounds;
    };
    EffectResources(std::shared_ptr<SharedManagers> shared, std::shared_ptr<CPictureManager> sharedPictures,
                    std::shared_ptr<MaterialLibrary> ownShaders);

    std::shared_ptr<SharedManagers> managers = std::make_shared<SharedManagers>();

public:
    std::shared_ptr<CPictureManager> pictures = std::make_shared<CPictureManager>();
    CBackgroundManager& backgrounds = managers->backgrounds;
    CTexMeshManager& modelTextures = managers->modelTextures;
    CMeshManager& models = managers->models;
    CMeshBackgroundManager& modelBackgrounds = managers->modelBackgrounds;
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
