#include "engine/model/file/effect_resources.h"

#include "engine/base/archive.h"
#include "engine/model/file/effect_header.h"

namespace Zuverida {

EffectResources::EffectResources(std::shared_ptr<SharedManagers> shared,
                                 std::shared_ptr<CPictureManager> sharedPictures,
                                 std::shared_ptr<MaterialLibrary> ownShaders)
    : managers(std::move(shared)), pictures(std::move(sharedPictures)), library(std::move(ownShaders))
{
}

std::shared_ptr<EffectResources> EffectResources::SharingAllButShadersOf(const EffectResources& earlier)
{
    return std::shared_ptr<EffectResources>(
        new EffectResources(earlier.managers, earlier.pictures, MaterialLibrary::SharingMaterialsOf(*earlier.library)));
}

ArchiveContext EffectResources::Bind(ArchiveContext context)
{
    context.pictures = pictures.get();
    context.backgrounds = &backgrounds;
    context.modelTextures = &modelTextures;
    context.models = &models;
    context.modelBackgrounds = &modelBackgrounds;
    context.materials = library;
    return context;
}

void EffectResources::ReadSections(Archive& archive, const SectionPositions& positions)
{
    ReadSection(archive, positions.pictures, *pictures);
    ReadSection(archive, positions.backgrounds, backgrounds);
    ReadSection(archive, positions.meshBackgrounds, modelBackgrounds);
    ReadSection(archive, positions.modelTextures, modelTextures);
    ReadSection(archive, positions.shaderFolders, library->shaders, library->variables);
    ReadSection(archive, positions.materials, library->materials);
    ReadSection(archive, positions.models, models);
}

void EffectResources::Serialize(Archive& archive)
{
    for (CManager* manager : Managers())
        archive.Transfer(*manager);
    archive.Transfer(library->shaders, library->variables, library->materials);
}

}  // namespace Zuverida
