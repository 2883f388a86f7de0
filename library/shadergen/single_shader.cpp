#include "library/shadergen/single_shader.h"

#include "engine/graphics/materials/pass_state.h"
#include "engine/graphics/shaders/automatic_variables.h"
#include "engine/graphics/shaders/shader.h"
#include "engine/graphics/shaders/shader_folder.h"
#include "engine/graphics/shaders/shader_value.h"
#include "engine/graphics/shaders/technique.h"
#include "library/shadergen/declarations.h"
#include "library/shadergen/packed_slots.h"
#include "library/shadergen/shader_text.h"

#include <algorithm>

namespace Zuverida {
namespace {

/// A layer's number is one digit.
constexpr int kMostLayers = 10;
constexpr const char* kNoTechnique = "// There is not TECHNIQUE\r\n";

ShaderLanguage GetLanguage(const CShader& shader)
{
    const CManagerProfile& list = CManagerProfile::GetProfiles();
    const int index = list.FindIndex(shader.currentProfile);
    return index >= 0 && list.profiles[index].language == ShaderLanguage::Glsl ? ShaderLanguage::Glsl
                                                                               : ShaderLanguage::Hlsl;
}

std::string WriteMember(const std::string& variable, const char* semantic, int number)
{
    return '\t' + variable + " : " + semantic + std::to_string(number) + ";\r\n";
}

class ShaderProgramWriter {
public:
    ShaderProgramWriter(const CShader& shader, const CTechnique* technique, const CShaderFolder& shaders,
                        const CShaderFolder& variables)
        : shader(shader), technique(technique), variables(variables), language(GetLanguage(shader))
    {
        for (const std::int32_t id : shader.functionLinks) {
            if (const CShader* function = shaders.Find<CShader>(id))
                functions.push_back(function);
        }
        if (technique) {
            layerCount = std::clamp(technique->layerCount, 0, kMostLayers);
            // Binormals and tangents come only with normals, as the vertex format of a group has them.
            needs = {0, technique->usesNormals, technique->usesNormals && technique->usesBinormals,
                     technique->usesColour};
        }
    }

    std::string WriteShaderHeader() const
    {
        return WritePrototypes() + WriteConstants() + WriteTextures() + WriteUniforms() +
               (IsGlsl() ? WriteGlslInputs() + "\r\n\r\n" : WriteHlslStructures()) + "\r\n" +
               WriteEntryHead(language, shader.stage);
    }

    std::string WriteFunctionTail() const
    {
        std::string text = functions.empty() ? "}" : "}\r\n";
        for (const CShader* function : functions)
            text += "\r\n\r\n// Function: '" + function->name + "'\r\n" + std::string(function->GetCode());
        return text;
    }

private:
    bool IsGlsl() const { return language == ShaderLanguage::Glsl; }

    /// In HLSL the lines are members of a structure, and their title is indented like them.
    std::string WriteMemberSection(std::string_view title, const std::string& lines) const
    {
        return (IsGlsl() || lines.empty() ? "" : "\t") + WriteSection(title, lines);
    }

    std::string WritePrototypes() const
    {
        if (functions.empty())
            return {};
        std::string text = "// Functions declarations\r\n";
        for (const CShader* function : functions)
            text += WriteFunctionPrototype(*function);
        return text + "\r\n";
    }

    std::string WriteConstants() const
    {
        std::string lines;
        for (const SHADER_CONSTANT& constant : shader.constants) {
            const int count = std::clamp(constant.componentCount, 1, kSlotSize);
            lines += WriteConstant(language, constant.name, std::span(constant.values).first(count));
        }
        return WriteSection("Configuration constants", lines, "\r\n");
    }

    std::string WriteTextures() const
    {
        std::string lines;
        for (int layer = 0; shader.IsPixelShader() && layer < layerCount; ++layer)
            lines += (IsGlsl() ? "uniform sampler2D tex" : "sampler2D tex") + std::to_string(layer) + ";\r\n";
        return WriteSection("Textures", lines, "\r\n");
    }

    std::string WriteUniforms() const
    {
        std::string lines;
        for (const std::int32_t id : shader.valueLinks) {
            if (const CValue* value = variables.Find<CValue>(id))
                lines += GetUniformDeclaration(language, *value) + ";\r\n";
        }
        return WriteSection("Uniform", lines, "\r\n");
    }

    std::string WriteParticleInputs(int firstNumber) const
    {
        const char* semantic = shader.IsPixelShader() ? "TEXCOORD" : "NORMAL";
        std::string lines;
        for (const SHADER_INPUT& input : shader.particleInputs) {
            const std::string name(CUniform::GetName(input));
            if (name.empty())
                continue;
            lines +=
                IsGlsl() ? "attribute float " + name + ";\r\n" : WriteMember("float " + name, semantic, firstNumber++);
        }
        return WriteMemberSection("Parameters", lines);
    }

    std::string WriteTechniqueVaryings(int firstNumber) const
    {
        if (!technique)
            return {};
        std::string lines;
        for (const TECHNIQUE_VARYING& varying : technique->varyings) {
            const std::string variable = GetVectorTypeName(language, varying.ComponentCount()) + ' ' + varying.name;
            lines += IsGlsl() ? "varying " + variable + ";\r\n" : WriteMember(variable, "TEXCOORD", firstNumber++);
        }
        return WriteMemberSection("Varying", lines);
    }

    /// GLSL declares its standard inputs by itself, so they are only mentioned.
    std::string MentionStandardInputs() const
    {
        const bool pixel = shader.IsPixelShader();
        std::string text = pixel ? "" : "// gl_Vertex is used\r\n";
        if (!technique)
            return text + kNoTechnique;
        if (needs.normals && !pixel)
            text += "// gl_Normal is used\r\n";
        if (needs.colour)
            text += pixel ? "// gl_FrontColor is used\r\n" : "// gl_Color is used\r\n";
        if (layerCount > 0) {
            const std::string range = layerCount == 1 ? "0" : "0..." + std::to_string(layerCount - 1);
            text += pixel ? "// gl_TexCoord[" + range + ']' : "// gl_MultiTexCoord" + range;
            text += layerCount == 1 ? " is used\r\n" : " are used\r\n";
        }
        return text;
    }

    std::string WriteGlslInputs() const
    {
        return "// Input data:\r\n" + MentionStandardInputs() + WriteParticleInputs(0) + WriteTechniqueVaryings(0);
    }

    std::string WriteLayerCoordinates() const
    {
        std::string lines = technique ? "" : '\t' + std::string(kNoTechnique);
        for (int layer = 0; layer < layerCount; ++layer)
            lines += WriteMember("float2 uv" + std::to_string(layer), "TEXCOORD", layer);
        return lines;
    }

    std::string WritePixelInputs() const
    {
        std::string members = WriteLayerCoordinates();
        int next = layerCount;
        if (technique) {
            if (shader.LinksValue(kPostProcessVariable))
                members += WriteMember("float2 uv_backbuffer", "TEXCOORD", next++);
            members += WriteTechniqueVaryings(next);
            next += static_cast<int>(technique->varyings.size());
        }
        return members + WriteParticleInputs(next);
    }

    std::string WriteHlslStructures() const
    {
        if (shader.IsPixelShader())
            return WriteStructures(shader.stage, needs, WritePixelInputs(), "");
        // NORMAL0 is the normal itself.
        return WriteStructures(shader.stage, needs, WriteLayerCoordinates() + WriteParticleInputs(1),
                               WriteLayerCoordinates() + WriteTechniqueVaryings(layerCount));
    }

    const CShader& shader;
    const CTechnique* technique;
    const CShaderFolder& variables;
    ShaderLanguage language;
    std::vector<const CShader*> functions;
    int layerCount = 0;
    VertexNeeds needs;
};

}  // namespace

std::string WriteShaderProgram(const CShader& shader, const CTechnique* technique, const CShaderFolder& shaders,
                               const CShaderFolder& variables)
{
    if (shader.isFunction)
        return {};
    const ShaderProgramWriter writer(shader, technique, shaders, variables);
    return writer.WriteShaderHeader() + std::string(shader.GetCode()) + writer.WriteFunctionTail();
}

std::string WriteFunctionPrototype(const CShader& function)
{
    const std::string code = StripShaderComments(function.GetCode());
    const auto start = std::ranges::find_if(code, [](unsigned char character) { return character > ' '; });
    const auto end = std::ranges::find_first_of(std::ranges::subrange(start, code.end()), std::string_view(")\n"));
    return end != code.end() && *end == ')' ? std::string(start, end) + ");\r\n" : "";
}

}  // namespace Zuverida
