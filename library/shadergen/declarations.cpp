#include "library/shadergen/declarations.h"

#include "engine/base/text.h"
#include "engine/graphics/materials/pass_state.h"
#include "engine/graphics/materials/render_state_names.h"
#include "engine/graphics/shaders/shader_value.h"
#include "library/shadergen/packed_slots.h"

#include <cstdio>

namespace Zuverida {
namespace {

std::string GetStructureName(ShaderStage stage, std::string_view side)
{
    return (stage == ShaderStage::Pixel ? "PS_" : "VS_") + std::string(side);
}

std::string WriteStructure(std::string_view title, const std::string& name, const std::string& members)
{
    return WriteSection(title, "struct " + name + "\r\n{\r\n" + members + "};\r\n", "\r\n");
}

std::string WriteState(std::string_view name, const std::string& value)
{
    return '\t' + std::string(name) + '=' + value + ";\r\n";
}

std::string FormatColour(std::uint32_t argb)
{
    char text[sizeof "0xAARRGGBB"];
    std::snprintf(text, sizeof text, "0x%08X", argb);
    return text;
}

}  // namespace

std::string WriteSection(std::string_view title, const std::string& lines, std::string_view end)
{
    return lines.empty() ? "" : "// " + std::string(title) + "\r\n" + lines + std::string(end);
}

std::string WriteConstant(ShaderLanguage language, std::string_view name, std::span<const float> values)
{
    std::string numbers;
    for (const float value : values)
        numbers += (numbers.empty() ? "" : ", ") + FormatFixed(value, 2);
    const std::string type = GetVectorTypeName(language, static_cast<int>(values.size()));
    const std::string initialiser = values.size() == 1 ? numbers : type + '(' + numbers + ')';
    return "static const " + type + ' ' + std::string(name) + '=' + initialiser + ";\r\n";
}

std::string GetUniformDeclaration(ShaderLanguage language, const CValue& value)
{
    if (language != ShaderLanguage::Glsl)
        return value.GetType().hlslName + (' ' + value.variableName);
    // GLSL has this matrix built in.
    const std::string qualifier = value.isWorldViewProjection ? "// uniform " : "uniform ";
    return qualifier + value.GetType().glslName + ' ' + value.variableName;
}

std::string GetRegisterClause(int samplerRegister)
{
    return " : register(s" + std::to_string(samplerRegister) + ')';
}

std::string WriteUniformBlock(ShaderLanguage language, const SHADER_MASTERING& mastering, ShaderStage stage)
{
    const std::string rectangleType = language == ShaderLanguage::Glsl ? "uniform vec4 " : "float4 ";
    std::string rectangles;
    for (int number = 0; stage == ShaderStage::Vertex && number < mastering.rectangleCount; ++number)
        rectangles += rectangleType + GetGeneratedName("uuv", number) + ";\r\n";

    std::string variables;
    for (const SHADER_VALUE_REF& uniform : mastering.Of(stage).uniforms) {
        variables += GetUniformDeclaration(language, *uniform.value);
        if (uniform.value->GetTypeKind() == VariableKind::Sampler)
            variables += GetRegisterClause(uniform.samplerRegister);
        variables += ";\r\n";
    }
    return WriteSection("Textural coordinates", rectangles, "\r\n") + WriteSection("Uniform", variables, "\r\n");
}

std::string WriteStructures(ShaderStage stage, const VertexNeeds& needs, std::string_view inputMembers,
                            std::string_view vertexOutputMembers)
{
    const std::string position = "\tfloat4 pos : POSITION;\r\n";
    const std::string colour = "\tfloat4 color : COLOR0;\r\n";
    const bool vertex = stage == ShaderStage::Vertex;

    std::string input = position;
    if (vertex && needs.normals)
        input += "\tfloat4 normal : NORMAL;\r\n";
    if (vertex && needs.tangents)
        input += "\tfloat4 tangent : TANGENT;\r\n\tfloat4 binormal : BINORMAL;\r\n";
    if (needs.colour)
        input += colour;
    input += inputMembers;

    const std::string output =
        vertex ? position + (needs.colour ? colour : "") + std::string(vertexOutputMembers) : colour;
    return WriteStructure("Input struct", GetStructureName(stage, "INPUT"), input) +
           WriteStructure("Output struct", GetStructureName(stage, "OUTPUT"), output);
}

std::string WriteEntryHead(ShaderLanguage language, ShaderStage stage)
{
    const std::string parameters =
        language == ShaderLanguage::Glsl
            ? "void"
            : "in " + GetStructureName(stage, "INPUT") + " IN, out " + GetStructureName(stage, "OUTPUT") + " OUT";
    return WriteSection("Entry", "void Main(" + parameters + ")\r\n{\r\n");
}

std::string WriteSamplerState(const SAMPLER_STATES& states, int number)
{
    const auto addressName = [](TextureAddress address) { return GetTaddressList().Get(address).name; };
    const auto filterName = [](TextureFilter filter) { return GetTfilterList().Get(filter).name; };
    const std::string sampler = "tex" + std::to_string(number);

    std::string text = "texture _" + sampler + ";\r\nsampler2D " + sampler + "=sampler_state\r\n{\r\n";
    text += WriteState("Texture", '_' + sampler);
    text += WriteState("AddressU", addressName(states.addressU));
    text += WriteState("AddressV", addressName(states.addressV));
    if (states.UsesBorderColour())
        text += WriteState("BorderColor", FormatColour(states.borderColour));
    if (states.hasFilters) {
        text += WriteState("MagFilter", filterName(states.magFilter));
        text += WriteState("MinFilter", filterName(states.minFilter));
    }
    if (states.hasMipFilter) {
        text += WriteState("MipFilter", filterName(states.mipFilter));
        text += WriteState("MaxMipLevel", std::to_string(states.maxMipLevel));
        text += WriteState("MipMapLodBias", std::to_string(states.mipLodBias));
    }
    if (states.UsesAnisotropy())
        text += WriteState("MaxAnisotropy", std::to_string(states.maxAnisotropy));
    return text + "};\r\n\r\n";
}

}  // namespace Zuverida
