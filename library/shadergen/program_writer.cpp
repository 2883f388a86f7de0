#include "library/shadergen/program_writer.h"

#include "engine/base/text.h"
#include "engine/graphics/shaders/shader.h"
#include "engine/graphics/shaders/shader_folder.h"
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
        std::string lines;
        for (const InputPlan& input : plan.inputs) {
            if (input.IsReadBy(stage))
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

std::string WriteProgram(const TechniqueGroup& group, const GroupPlan& plan, ShaderStage stage)
{
    const ProgramWriter writer(group, plan, stage);
    return writer.WriteProgramHeader() + writer.WriteTechniqueBodies(0, static_cast<int>(plan.techniques.size()) - 1) +
           '}';
}

}  // namespace Zuverida
