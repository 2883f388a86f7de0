#pragma once

#include "engine/graphics/materials/material_library.h"
#include "engine/graphics/shaders/shader.h"
#include "engine/graphics/shaders/shader_manager.h"
#include "engine/graphics/shaders/shader_value.h"
#include "engine/graphics/shaders/technique.h"
#include "engine/model/emitter/particle_type.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace Zuverida {

inline constexpr const char* kPlainVertexCode = "OUT.pos=IN.pos;\nOUT.uv0=IN.uv0;";
inline constexpr const char* kPlainPixelCode = "OUT.color=tex2D(tex0, IN.uv0);";

/// Appends an item with an identifier that no other has, automatic variables included.
template <class Item>
Item& AddShaderItem(CShaderFolder& folder)
{
    Item& item = folder.AddChild<Item>();
    item.shaderId = 100 + static_cast<int>(folder.Children().size());
    return item;
}

/// A new technique of one layer with its two shaders.
struct TestTechnique {
    TestTechnique(std::shared_ptr<MaterialLibrary> owner, const char* vertexCode, const char* pixelCode)
        : library(std::move(owner))
    {
        vertex.SetCode(vertexCode);
        pixel.SetCode(pixelCode);
        pixel.stage = ShaderStage::Pixel;
        technique.vertexShader = vertex.shaderId;
        technique.pixelShader = pixel.shaderId;
    }

    void ApplyTo(CParticlesLib& type) const
    {
        type.materialLink.library = library;
        PICTURE_DATA& settings = type.materialLink.Resolve()->GetLayerPictureData(0);
        settings.technique = technique.shaderId;
        settings.vertexShader = vertex.shaderId;
        settings.pixelShader = pixel.shaderId;
    }

    std::shared_ptr<MaterialLibrary> library;
    CTechnique& technique = AddShaderItem<CTechnique>(library->shaders);
    CShader& vertex = AddShaderItem<CShader>(library->shaders);
    CShader& pixel = AddShaderItem<CShader>(library->shaders);
};

/// Asks glslang, whose complaints go to the test's output.
inline testing::AssertionResult CompilesAsHlsl(const std::string& source, ShaderStage stage)
{
    const TemporaryFolder folder;
    const std::string path = folder.Path(stage == ShaderStage::Pixel ? "program.frag" : "program.vert");
    std::ofstream(path) << source;
    const std::string command =
        "glslangValidator --quiet -D --hlsl-dx9-compatible -V -e Main -o /dev/null '" + path + "'";
    return std::system(command.c_str()) == 0 ? testing::AssertionSuccess() : testing::AssertionFailure() << source;
}

}  // namespace Zuverida
