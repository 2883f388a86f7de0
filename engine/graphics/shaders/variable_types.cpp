#include "engine/graphics/shaders/variable_types.h"

namespace Zuverida {

namespace {

constexpr VARIABLE_TYPE kTypes[] = {
    {"bool", "bool", VariableKind::Bool, 1},
    {"int", "int", VariableKind::Int, 1},
    {"int2", "int2", VariableKind::Int, 2},
    {"int3", "int3", VariableKind::Int, 3},
    {"int4", "int4", VariableKind::Int, 4},
    {"float", "float", VariableKind::Float, 1},
    {"float2", "vec2", VariableKind::Float, 2},
    {"float3", "vec3", VariableKind::Float, 3},
    {"float4", "vec4", VariableKind::Float, 4},
    {"matrix", "mat4", VariableKind::Float, 16},
    {"sampler2D", "sampler2D", VariableKind::Sampler, 14},
};
static_assert(std::size(kTypes) == static_cast<std::size_t>(VariableType::Last) + 1);

}  // namespace

std::span<const VARIABLE_TYPE> CVariableType::GetTypeTable()
{
    return kTypes;
}

std::string VARIABLE_TYPE::ComponentLabel(int component) const
{
    constexpr std::string_view kAxes = "xyzw";
    if (kind == VariableKind::Sampler || componentCount == 1)
        return component == 0 ? std::string(hlslName) + ':' : std::string();
    if (componentCount <= std::ssize(kAxes))
        return {kAxes[static_cast<std::size_t>(Column(component))], ':'};
    return '[' + std::to_string(Column(component)) + "][" + std::to_string(Row(component)) + ']';
}

}  // namespace Zuverida
