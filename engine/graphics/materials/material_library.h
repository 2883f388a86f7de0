#pragma once

#include "engine/graphics/materials/material_manager.h"
#include "engine/graphics/shaders/shader_folder.h"

namespace Zuverida {

/// What the material links of one effect file resolve against. The file and its links share it, so a running emitter
/// keeps its look after the file is closed.
struct MaterialLibrary {
    CMaterialManager materials;
    CShaderFolder shaders;    ///< Shaders and techniques.
    CShaderFolder variables;  ///< Shader values.
    /// Where sampler variables find their textures; may be null.
    std::shared_ptr<const CManager> pictures;
};

}  // namespace Zuverida
