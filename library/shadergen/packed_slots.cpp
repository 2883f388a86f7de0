#include "library/shadergen/packed_slots.h"

#include <algorithm>

namespace Zuverida {
namespace {

constexpr std::string_view kComponentLetters = "xyzw";

bool FitsOneSlot(int offset, int componentCount)
{
    return offset % kSlotSize + componentCount <= kSlotSize;
}

/// Such as "_sm_1.yzw". The components must fit one slot.
std::string GetSwizzle(int offset, int componentCount)
{
    return GetGeneratedName("", offset / kSlotSize) + '.' +
           std::string(kComponentLetters.substr(offset % kSlotSize, componentCount));
}

struct SlotBlock {
    std::string title;
    std::string qualifier;  ///< In GLSL.
    std::string name;
};

std::string WriteSlots(const SlotBlock& block, ShaderLanguage language, int scalarCount, int firstTexCoord)
{
    if (scalarCount == 0)
        return {};
    const bool glsl = language == ShaderLanguage::Glsl;
    std::string text = (glsl ? "// " : "\t// ") + block.title + "\r\n";
    for (int slot = 0; slot * kSlotSize < scalarCount; ++slot) {
        const int size = std::min(kSlotSize, scalarCount - slot * kSlotSize);
        const std::string variable = GetVectorTypeName(language, size) + ' ' + GetGeneratedName(block.name, slot);
        if (glsl)
            text += block.qualifier + ' ' + variable + ";\r\n";
        else
            text += '\t' + variable + " : TEXCOORD" + std::to_string(firstTexCoord + slot) + ";\r\n";
    }
    return text;
}

}  // namespace

std::string GetGeneratedName(std::string_view name)
{
    return "_sm_" + std::string(name);
}

std::string GetGeneratedName(std::string_view name, int number)
{
    return GetGeneratedName(name) + std::to_string(number);
}

std::string GetVaryingName(int componentCount, int number)
{
    return GetGeneratedName("varying", componentCount) + '_' + std::to_string(number);
}

std::string GetVectorTypeName(ShaderLanguage language, int componentCount)
{
    if (componentCount < 1 || componentCount > kSlotSize)
        return {};
    if (componentCount == 1)
        return "float";
    return (language == ShaderLanguage::Glsl ? "vec" : "float") + std::to_string(componentCount);
}

std::string GetInputPrefix(ShaderLanguage language)
{
    return language == ShaderLanguage::Glsl ? "" : "IN.";
}

std::string GetOutputPrefix(ShaderLanguage language)
{
    return language == ShaderLanguage::Glsl ? "" : "OUT.";
}

std::string GetPositionInputName(ShaderLanguage language)
{
    return GetInputPrefix(language) + "pos";
}

std::string GetPackedSlotName(int offset)
{
    return GetSwizzle(offset, 1);
}

std::string GetPackedReadExpression(ShaderLanguage language, int offset, int componentCount)
{
    const std::string prefix = GetInputPrefix(language);
    if (FitsOneSlot(offset, componentCount))
        return prefix + GetSwizzle(offset, componentCount);

    std::string expression = GetVectorTypeName(language, componentCount) + '(';
    for (int component = 0; component < componentCount; ++component)
        expression += (component > 0 ? ", " : "") + prefix + GetPackedSlotName(offset + component);
    return expression + ')';
}

std::string GetPackedAssignment(ShaderLanguage language, std::string_view name, int offset, int componentCount)
{
    const std::string expression = GetPackedReadExpression(language, offset, componentCount);
    return name.empty() ? expression : std::string(name) + '=' + expression;
}

std::string GetPackedWriteStatement(std::string_view value, int offset, int componentCount)
{
    if (FitsOneSlot(offset, componentCount))
        return "OUT." + GetSwizzle(offset, componentCount) + '=' + std::string(value);

    std::string statements;
    for (int component = 0; component < componentCount; ++component) {
        statements += (component > 0 ? "; OUT." : "OUT.") + GetPackedSlotName(offset + component) + '=' +
                      std::string(value) + '.' + kComponentLetters[component];
    }
    return statements;
}

std::string WriteVaryingBlock(ShaderLanguage language, int scalarCount)
{
    return WriteSlots({"RiroviZiredared Data", "varying", ""}, language, scalarCount, 0);
}

std::string WriteAttributeBlock(ShaderLanguage language, int scalarCount, int firstTexCoord)
{
    return WriteSlots({"Attributes", "attribute", "attribute"}, language, scalarCount, firstTexCoord);
}

std::string WriteVaryingSlotBlock(ShaderLanguage language, int scalarCount, int firstTexCoord)
{
    return WriteSlots({"Varying", "varying", "varying"}, language, scalarCount, firstTexCoord);
}

}  // namespace Zuverida
