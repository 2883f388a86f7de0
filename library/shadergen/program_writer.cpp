#include "library/shadergen/program_writer.h"

#include "engine/base/text.h"
#include "engine/graphics/shaders/shader.h"
#include "engine/graphics/shaders/shader_folder.h"
#include "engine/graphics/shaders/shader_value.h"
#include "engine/graphics/shaders/variable_types.h"
#include "library/shadergen/declarations.h"
#include "library/shadergen/packed_slots.h"
#include "library/shadergen/technique_body.h"

#include <algorithm>
#include <set>

namespace Zuverida {
namespace {

std::string WriteStatic(int componentCount, const std::string& name)
{
    return "static " + GetVectorTypeName(ShaderLanguage::Hlsl, componentCount) + ' ' + name + ";\r\n";
}

class ProgramWriter {
public:
    ProgramWriter(const TechniqueGroup& group, const GroupPlan& plan, ShaderStage stage)
        : group(group), plan(plan), stage(stage)
    {
    }

    std::string WriteProgramHeader() const
    {
        const std::string shared = WriteFunctions() + WriteConstants();
        if (group.language == ShaderLanguage::Glsl)
            return shared;
        return shared + WriteLayerSamplers() + WriteUniformBlock(group.language, plan.mastering, stage) +
               WriteInterface() + WriteCoordinateStatics() + WriteParameterCopies() + WriteVaryingStatics() +
               "\r\n\r\n\r\n" + WriteEntryHead(group.language, stage) + WriteTechniqueNumber();
    }

    /// What the GLSL fragment leaves out, so that a GLSL compiler takes the whole: the declarations, written in the
    /// fixed-function style that the single-shader writer uses, and the entry function.
    std::string WriteGlslDeclarations() const
    {
        std::string uniforms;
        for (int number = 0; IsVertex() && number < plan.mastering.rectangleCount; ++number)
            uniforms += "uniform vec4 " + GetGeneratedName("uuv", number) + ";\r\n";
        for (int slot = 0; !IsVertex() && slot < plan.mastering.layerTextureCount; ++slot)
            uniforms += "uniform sampler2D " + GetGeneratedName("tex", slot) + ";\r\n";
        for (const SHADER_VALUE_REF& uniform : plan.mastering.Of(stage).uniforms)
            uniforms +=
                "uniform " + GetGlslTypeName(uniform.value->GetType()) + ' ' + uniform.value->variableName + ";\r\n";

        // The packed slots are texture coordinate sets on both sides, as in HLSL.
        std::string slots;
        for (int slot = 0; slot < GetSlotCount(IsVertex() ? plan.inputScalarCount : plan.outputScalarCount); ++slot)
            slots += "vec4 " + GetGeneratedName("", slot) + ";\r\n";
        if (IsVertex())
            slots += "vec4 pos;\r\n";
        std::string output;
        for (int slot = 0; IsVertex() && slot < GetSlotCount(plan.outputScalarCount); ++slot)
            output += "\tvec4 " + GetGeneratedName("", slot) + ";\r\n";
        if (!output.empty())
            output = "struct " + std::string("VS_OUTPUT") + "\r\n{\r\n" + output + "};\r\n" + std::string("VS_OUTPUT") +
                     " OUT;\r\n";
        return WriteSection("Uniform", uniforms, "\r\n") + WriteSection("Slots", slots + output, "\r\n") +
               ToGlsl(WriteCoordinateStatics() + WriteParameterCopies() + WriteVaryingStatics());
    }

    std::string WriteGlslEntry() const
    {
        std::string lines = "void main()\r\n{\r\n";
        const int slotCount = GetSlotCount(IsVertex() ? plan.inputScalarCount : plan.outputScalarCount);
        for (int slot = 0; slot < slotCount; ++slot) {
            lines +=
                GetGeneratedName("", slot) + '=' +
                (IsVertex() ? "gl_MultiTexCoord" + std::to_string(slot) : "gl_TexCoord[" + std::to_string(slot) + ']') +
                ";\r\n";
        }
        if (IsVertex())
            lines += "pos=gl_Vertex;\r\n";
        return lines + WriteTechniqueNumber();
    }

    std::string WriteGlslExit() const
    {
        std::string lines;
        for (int slot = 0; IsVertex() && slot < GetSlotCount(plan.outputScalarCount); ++slot)
            lines += "gl_TexCoord[" + std::to_string(slot) + "]=OUT." + GetGeneratedName("", slot) + ";\r\n";
        return lines;
    }

    /// The functions and the constants.
    std::string WriteSharedHeader() const { return WriteFunctions() + WriteConstants(); }

    /// Halves the range of technique numbers until one is left.
    std::string WriteTechniqueBodies(int first, int last) const
    {
        if (first == last)
            return WriteTechniqueBody(group, plan.techniques[first], stage);
        const int middle = first + (last - first) / 2;
        const std::string test = GetGeneratedName("id") + '<' + FormatFixed(middle + 0.5, 6);
        return "if (" + test + ")\r\n{\r\n// id=" + std::to_string(middle) + "\r\n" +
               WriteTechniqueBodies(first, middle) + "\r\n}\r\nelse\r\n{\r\n" + WriteTechniqueBodies(middle + 1, last) +
               "\r\n}\r\n";
    }

private:
    bool IsVertex() const { return stage == ShaderStage::Vertex; }
    static int GetSlotCount(int scalarCount) { return (scalarCount + kSlotSize - 1) / kSlotSize; }

    /// The type table names integer vectors as HLSL does, which a GLSL compiler does not take.
    static std::string GetGlslTypeName(const VARIABLE_TYPE& type)
    {
        if (type.kind == VariableKind::Int && type.componentCount > 1)
            return "ivec" + std::to_string(type.componentCount);
        return type.glslName;
    }

    /// The statics of HLSL are the globals of GLSL.
    static std::string ToGlsl(std::string lines)
    {
        for (const auto& [from, to] : {std::pair{"static float4 ", "vec4 "}, std::pair{"static float3 ", "vec3 "},
                                       std::pair{"static float2 ", "vec2 "}, std::pair{"static float ", "float "}}) {
            for (std::size_t at = lines.find(from); at != std::string::npos; at = lines.find(from, at))
                lines.replace(at, std::string_view(from).size(), to);
        }
        return lines;
    }

    std::string WriteFunctions() const
    {
        std::set<std::int32_t> written;
        std::string lines;
        for (const SHADER_MASTERING_TECHNIQUE& member : group.techniques) {
            for (const std::int32_t id : member.GetShader(stage)->functionLinks) {
                const CShader* function = written.insert(id).second ? group.shaders.Find<CShader>(id) : nullptr;
                if (function)
                    lines += std::string(function->GetCode()) + "\r\n";
            }
        }
        return WriteSection("Functions", lines, "\r\n");
    }

    std::string WriteConstants() const
    {
        const std::string curveType = group.language == ShaderLanguage::Glsl ? "uniform float " : "float ";
        std::string lines;
        int number = 0;
        for (const MASTERING_CONSTANT& constant : plan.mastering.Of(stage).constants) {
            const std::string name = GetGeneratedName("const", number++);
            const auto values = std::span(constant.values).first(constant.componentCount);
            lines += values.empty() ? curveType + name + ";\r\n" : WriteConstant(group.language, name, values);
        }
        return WriteSection("Configuration constants", lines, "\r\n");
    }

    std::string WriteLayerSamplers() const
    {
        std::string lines;
        for (int slot = 0; !IsVertex() && slot < plan.mastering.layerTextureCount; ++slot)
            lines += "sampler2D " + GetGeneratedName("tex", slot) + GetRegisterClause(slot) + ";\r\n";
        return lines;
    }

    std::string WriteInterface() const
    {
        const std::string fromVertices = WriteVaryingBlock(group.language, plan.inputScalarCount);
        const std::string interpolated = WriteVaryingBlock(group.language, plan.outputScalarCount);
        return WriteStructures(stage, plan.GetVertexNeeds(), IsVertex() ? fromVertices : interpolated, interpolated);
    }

    std::string WriteCoordinateStatics() const
    {
        int layerCount = 0;
        for (const TechniquePlan& technique : plan.techniques)
            layerCount = std::max(layerCount, static_cast<int>(technique.layers.size()));

        std::string lines;
        if (IsVertex() && plan.mastering.rectangleCount > 0)
            lines += WriteStatic(4, GetGeneratedName("pos"));
        for (int layer = 0; layer < layerCount; ++layer)
            lines += WriteStatic(2, GetGeneratedName("uv", layer));
        for (int layer = 0; IsVertex() && layer < layerCount; ++layer)
            lines += WriteStatic(2, GetGeneratedName("ouv", layer));
        return lines;
    }

    std::string WriteParameterCopies() const
    {
        // Two shaders may read the same value, but the program declares its copy once.
        std::set<std::string_view, std::less<>> names;
        std::string lines;
        for (const InputPlan& input : plan.inputs) {
            if (input.IsReadBy(stage) && names.insert(CUniform::GetName(input.input)).second)
                lines += WriteStatic(1, GetGeneratedName(CUniform::GetName(input.input)));
        }
        return lines.empty() ? "" : "\r\n" + WriteSection("Parameters copies", lines);
    }

    /// The techniques take turns in using them.
    std::string WriteVaryingStatics() const
    {
        std::set<std::pair<int, int>> sizesAndNumbers;
        for (const TechniquePlan& technique : plan.techniques) {
            for (const VaryingPlan& varying : technique.varyings)
                sizesAndNumbers.emplace(varying.componentCount, varying.number);
        }
        std::string lines;
        for (const auto& [size, number] : sizesAndNumbers)
            lines += WriteStatic(size, GetVaryingName(size, number));
        return lines;
    }

    std::string WriteTechniqueNumber() const
    {
        if (!plan.HasTechniqueNumber())
            return {};
        const std::string name = GetGeneratedName("id");
        const std::string read = "float " + GetPackedAssignment(group.language, name, 0, 1) + ";\r\n";
        return IsVertex() ? read + GetPackedWriteStatement(name, 0, 1) + ";\r\n" : read;
    }

    const TechniqueGroup& group;
    const GroupPlan& plan;
    ShaderStage stage;
};

}  // namespace

std::string WriteCompleteGlslProgram(const TechniqueGroup& group, const GroupPlan& plan, ShaderStage stage)
{
    const ProgramWriter writer(group, plan, stage);
    return writer.WriteSharedHeader() + writer.WriteGlslDeclarations() + "\r\n\r\n" + writer.WriteGlslEntry() +
           writer.WriteTechniqueBodies(0, static_cast<int>(plan.techniques.size()) - 1) + writer.WriteGlslExit() + '}';
}

std::string WriteProgram(const TechniqueGroup& group, const GroupPlan& plan, ShaderStage stage)
{
    const ProgramWriter writer(group, plan, stage);
    return writer.WriteProgramHeader() + writer.WriteTechniqueBodies(0, static_cast<int>(plan.techniques.size()) - 1) +
           '}';
}

}  // namespace Zuverida
