#pragma once

#include "engine/graphics/shaders/shader_item.h"

#include <array>
#include <vector>

namespace Zuverida {

class CShader;

/// A value that the vertex program passes to the pixel program.
struct TECHNIQUE_VARYING {
    std::int32_t kind = 0;  ///< 0 float, 1 float2, 2 float3, anything else float4.
    std::string name = "data";

    int ComponentCount() const { return kind >= 0 && kind < 3 ? kind + 1 : 4; }
    void Serialize(Archive& archive);
};

/// A technique's value for the shader constant of the same identifier.
struct TECHNIQUE_CONSTANT {
    std::int32_t identifier = 0;
    std::int32_t componentCount = 0;
    std::array<float, 4> values{1.0f, 1.0f, 1.0f, 1.0f};
    std::string variableName;  ///< The emitter variable that feeds a bound constant.

    void Serialize(Archive& archive);
};

/// A vertex and a pixel shader that work together, with the vertex format and the constants that they need.
class CTechnique final : public CShaderBaseItem {
public:
    static constexpr ShaderItemKind kKind = ShaderItemKind::Technique;

    ShaderItemKind GetItemKind() const override { return kKind; }
    std::unique_ptr<CShaderItem> Clone() const override { return std::make_unique<CTechnique>(*this); }
    void Serialize(Archive& archive) override;

    /// Gives the shader's stage one setting for each of its constants, keeping the values of those it had.
    void SyncValueSettings(const CShader& shader);
    /// The same for both stages. A stage whose shader is absent has no settings.
    void SyncAllValueSettings(const CShaderFolder& shaders);

    std::int32_t firstWord = 0;  ///< Stored and passed on.
    std::int32_t vertexShader = kNoShaderItem;
    std::int32_t pixelShader = kNoShaderItem;
    bool usesNormals = false;
    bool usesColour = true;
    bool usesBinormals = false;   ///< And tangents. Counts only with normals.
    std::int32_t layerCount = 1;  ///< Texture layers that the code samples. As stored, so check before use.
    std::vector<TECHNIQUE_VARYING> varyings;
    std::vector<TECHNIQUE_CONSTANT> vertexConstants;
    std::vector<TECHNIQUE_CONSTANT> pixelConstants;
};

}  // namespace Zuverida
