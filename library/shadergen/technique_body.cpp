#include "library/shadergen/technique_body.h"

#include "engine/graphics/shaders/shader.h"
#include "library/shadergen/declarations.h"
#include "library/shadergen/packed_slots.h"
#include "library/shadergen/shader_text.h"

namespace Zuverida {
namespace {

constexpr std::string_view kCoordinatesTitle = "Textural coordinates";

/// How users write a layer's coordinates.
IndexedName GetTexCoordBaseName(ShaderLanguage language, ShaderStage stage, bool output)
{
    if (language != ShaderLanguage::Glsl)
        return {output ? "OUT.uv" : "IN.uv"};
    return output || stage == ShaderStage::Pixel ? IndexedName{"gl_TexCoord", true} : IndexedName{"gl_MultiTexCoord"};
}

/// Catches the position that the code puts out, and finds where in the back buffer it lands.
std::string AddBackbufferCoordinates(std::string code)
{
    ReplaceShaderTokens(code, "OUT.pos", "_sm_posteffect_pos");
    return "float4 _sm_posteffect_pos;\r\n\r\n" + code +
           "\r\n"
           "float _sm_posteffect_x=SceneSize.x*(_sm_posteffect_pos.x/_sm_posteffect_pos.w+1)*0.5;\r\n"
           "OUT.uv_backbuffer.x=_sm_posteffect_x/BackbufferSize.x;\r\n"
           "float _sm_posteffect_y=SceneSize.y-SceneSize.y*(_sm_posteffect_pos.y/_sm_posteffect_pos.w+1)*0.5;\r\n"
           "OUT.uv_backbuffer.y=_sm_posteffect_y/BackbufferSize.y;\r\n"
           "OUT.pos=_sm_posteffect_pos;\r\n";
}

std::string NameOf(const VaryingPlan& varying)
{
    return GetVaryingName(varying.componentCount, varying.number);
}

class BodyWriter {
public:
    BodyWriter(const TechniqueGroup& group, const TechniquePlan& technique, ShaderStage stage)
        : technique(technique), shader(*technique.member->GetShader(stage)), stage(stage), language(group.language),
          readsBackbuffer(group.readsBackbuffer)
    {
    }

    std::string Write() const
    {
        const std::string code = StripShaderComments(shader.GetCode());
        auto [body, rest] = SplitAtClosingBrace(IsVertex() && readsBackbuffer ? AddBackbufferCoordinates(code) : code);
        RenameIdentifiers(body);
        if (IsVertex())
            return WriteVertexInputs() + "\r\n\r\n" + body + WriteOutputs() + rest;
        return WritePixelInputs() + "\r\n\r\n" + body + rest;
    }

private:
    bool IsVertex() const { return stage == ShaderStage::Vertex; }
    int GetLayerCount() const { return static_cast<int>(technique.layers.size()); }

    /// The vertex program finds none for the layers that have a rectangle.
    std::string ReadCoordinates() const
    {
        std::string lines;
        for (int index = 0; index < GetLayerCount(); ++index) {
            const LayerPlan& layer = technique.layers[index];
            if (!IsVertex() || !layer.rectangle)
                lines += GetPackedAssignment(language, GetGeneratedName("uv", index), layer.offset, 2) + ";\r\n";
        }
        return lines;
    }

    /// @param edge the component of the rectangles to take along `axis`. A far edge comes with a marked position.
    std::string WriteCornerCoordinates(char edge, char axis) const
    {
        std::string lines = std::string("\t_sm_pos.") + axis + '=' + GetPositionInputName(language) + '.' + axis +
                            (edge != axis ? "-2000000;\r\n" : ";\r\n");
        for (int index = 0; index < GetLayerCount(); ++index) {
            if (const std::optional rectangle = technique.layers[index].rectangle) {
                lines += '\t' + GetGeneratedName("uv", index) + '.' + axis + '=' + GetGeneratedName("uuv", *rectangle) +
                         '.' + edge + ";\r\n";
            }
        }
        return lines;
    }

    /// The renderer marks the right and the bottom corners of a quad by adding two million to their x and their y.
    std::string DecodeCorners() const
    {
        if (technique.rectangleLayers.empty())
            return {};
        const std::string position = GetPositionInputName(language);
        const auto decode = [&](char farEdge, char axis) {
            return "if (" + position + '.' + axis + ">1000000)\r\n{\r\n" + WriteCornerCoordinates(farEdge, axis) +
                   "}\r\nelse\r\n{\r\n" + WriteCornerCoordinates(axis, axis) + "}\r\n";
        };
        return "_sm_pos.zw=" + position + ".zw;\r\n" + decode('z', 'x') + "\r\n" + decode('w', 'y');
    }

    std::string WriteVertexInputs() const
    {
        return WriteSection(kCoordinatesTitle, ReadCoordinates() + DecodeCorners(), "\r\n");
    }

    std::string WritePixelInputs() const
    {
        std::string varyings;
        for (const VaryingPlan& varying : technique.varyings)
            varyings +=
                GetPackedAssignment(language, NameOf(varying), varying.offset, varying.componentCount) + ";\r\n";
        return WriteSection(kCoordinatesTitle, ReadCoordinates()) + WriteSection("Varying", varyings);
    }

    std::string WriteOutputs() const
    {
        std::string coordinates;
        for (int index = 0; index < GetLayerCount(); ++index) {
            coordinates +=
                GetPackedWriteStatement(GetGeneratedName("ouv", index), technique.layers[index].offset, 2) + ";\r\n";
        }
        std::string parameters;
        for (const int index : technique.forwardedInputs) {
            const InputPlan& input = technique.inputs[index];
            const std::string target = GetOutputPrefix(language) + GetPackedSlotName(input.forwardedOffset);
            parameters += GetPackedAssignment(language, target, input.offset, 1) + ";\r\n";
        }
        std::string varyings;
        for (const VaryingPlan& varying : technique.varyings)
            varyings += GetPackedWriteStatement(NameOf(varying), varying.offset, varying.componentCount) + ";\r\n";
        return WriteSection(kCoordinatesTitle, coordinates, "\r\n") +
               WriteSection("Parameters", parameters, "\r\n\r\n") + WriteSection("Varying", varyings);
    }

    void RenameIdentifiers(std::string& code) const
    {
        RenameCoordinates(code);
        RenameInputsAndVaryings(code);
        if (!IsVertex())
            RenameTextures(code);
        else if (!technique.rectangleLayers.empty())
            ReplaceShaderTokens(code, GetPositionInputName(language), GetGeneratedName("pos"));

        int number = IsVertex() ? technique.firstVertexConstant : technique.firstPixelConstant;
        for (const SHADER_CONSTANT& constant : shader.constants)
            ReplaceShaderTokens(code, constant.name, GetGeneratedName("const", number++));
    }

    void RenameCoordinates(std::string& code) const
    {
        ReplaceIndexedShaderNames(code, GetTexCoordBaseName(language, stage, false),
                                  [](int layer) { return GetGeneratedName("uv", layer); });
        if (IsVertex()) {
            ReplaceIndexedShaderNames(code, GetTexCoordBaseName(language, stage, true),
                                      [](int layer) { return GetGeneratedName("ouv", layer); });
        }
    }

    void RenameInputsAndVaryings(std::string& code) const
    {
        for (const InputPlan& input : technique.inputs) {
            if (input.IsReadBy(stage)) {
                const int offset = IsVertex() ? input.offset : input.forwardedOffset;
                ReplaceShaderTokens(code, GetInputPrefix(language).append(CUniform::GetName(input.input)),
                                    GetPackedReadExpression(language, offset, 1));
            }
        }
        const std::string prefix = IsVertex() ? GetOutputPrefix(language) : GetInputPrefix(language);
        for (const VaryingPlan& varying : technique.varyings)
            ReplaceShaderTokens(code, prefix + varying.name, NameOf(varying));
    }

    void RenameTextures(std::string& code) const
    {
        ReplaceIndexedShaderNames(code, {"tex"}, [this](int layer) -> std::optional<std::string> {
            if (layer >= GetLayerCount())
                return std::nullopt;
            return GetGeneratedName("tex", technique.layers[layer].textureSlot);
        });
    }

    const TechniquePlan& technique;
    const CShader& shader;
    ShaderStage stage;
    ShaderLanguage language;
    bool readsBackbuffer;
};

}  // namespace

std::string WriteTechniqueBody(const TechniqueGroup& group, const TechniquePlan& technique, ShaderStage stage)
{
    return BodyWriter(group, technique, stage).Write();
}

}  // namespace Zuverida
