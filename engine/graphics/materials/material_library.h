#pragma once

#include "engine/graphics/materials/material_manager.h"
#include "engine/graphics/shaders/shader_folder.h"

#include <memory>

namespace Zuverida {

/// What the material links of one effect file resolve against. The file and its links share it, so a running emitter
/// keeps its look after the file is closed.
struct MaterialLibrary {
    MaterialLibrary() = default;
    /// Uses the materials of `earlier`, with shader folders of its own.
    static std::shared_ptr<MaterialLibrary> SharingMaterialsOf(const MaterialLibrary& earlier);
    MaterialLibrary(const MaterialLibrary&) = delete;
    MaterialLibrary& operator=(const MaterialLibrary&) = delete;

private:
    explicit MaterialLibrary(std::shared_ptr<CMaterialManager> shared) : materialStore(std::move(shared)) {}
    std::shared_ptr<CMaterialManager> materialStore = std::make_shared<CMaterialManager>();

public:
    /// Perhaps those of another library too.
    CMaterialManager& materials = *materialStore;
    CShaderFolder shaders;    ///< Shaders and techniques.
    CShaderFolder variables;  ///< Shader values.
    /// Where sampler variables find their textures; may be null.
    std::shared_ptr<const CManager> pictures;
};

inline std::shared_ptr<MaterialLibrary> MaterialLibrary::SharingMaterialsOf(const MaterialLibrary& earlier)
{
    std::shared_ptr<MaterialLibrary> library(new MaterialLibrary(earlier.materialStore));
    library->pictures = earlier.pictures;
    return library;
}

}  // namespace Zuverida
