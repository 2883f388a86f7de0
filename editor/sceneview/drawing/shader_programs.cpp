#include "editor/sceneview/drawing/shader_programs.h"

#include "platform/render/render_state.h"
#include "platform/render/shader_program.h"

#include <cmath>

namespace Zuverida {
namespace {

using Gpu::UniformValue;

UniformValue Matrix(const MATRIX4& matrix)
{
    UniformValue value{-1, UniformValue::Kind::Float, 4, 4};
    value.floats.assign(&matrix.m[0][0], &matrix.m[0][0] + 16);
    return value;
}

MATRIX4 Transposed(const MATRIX4& matrix)
{
    MATRIX4 result;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            result.m[row][column] = matrix.m[column][row];
    return result;
}

UniformValue Row3(const MATRIX4& matrix, int row)
{
    return {-1, UniformValue::Kind::Float, 1, 3, {matrix.m[row][0], matrix.m[row][1], matrix.m[row][2]}};
}

UniformValue Size(QSize size)
{
    return {-1, UniformValue::Kind::Int, 1, 2, {}, {size.width(), size.height()}};
}

int SquareOfRoot(int side)
{
    int root = static_cast<int>(std::sqrt(static_cast<double>(std::max(side, 0))));
    while (root * root < side)
        ++root;
    return root * root;
}

/// The constant's own data, laid out as its type declares it.
UniformValue OwnValue(const PROGRAM_CONSTANT& constant)
{
    UniformValue value;
    if (constant.typeKind == VariableKind::Sampler || !constant.data) {
        value.kind = UniformValue::Kind::Sampler;
        value.ints = {std::max(constant.samplerStage, 0)};
        return value;
    }
    const int count = constant.size / 4;
    if (constant.elements == 16 || constant.elements == 9) {
        value.rows = value.columns = constant.elements == 16 ? 4 : 3;
    } else {
        value.columns = std::clamp(constant.elements, 1, 4);
        value.rows = std::max(count / value.columns, 1);
    }
    if (constant.typeKind == VariableKind::Float) {
        const auto* floats = static_cast<const float*>(constant.data);
        value.floats.assign(floats, floats + count);
    } else {
        value.kind = constant.typeKind == VariableKind::Bool ? UniformValue::Kind::Bool : UniformValue::Kind::Int;
        if (constant.typeKind == VariableKind::Bool && constant.size == 1) {
            value.ints = {*static_cast<const std::uint8_t*>(constant.data) != 0};
        } else {
            const auto* ints = static_cast<const std::int32_t*>(constant.data);
            value.ints.assign(ints, ints + count);
        }
    }
    return value;
}

/// The supplier of a constant: that of the automatic variable whose name its value has.
AutomaticSupplier FindSupplier(const PROGRAM_CONSTANT& constant)
{
    return FindAutomaticSupplier(constant.valueName);
}

}  // namespace

std::int32_t ReduceTickCount(std::uint32_t ticks)
{
    constexpr std::uint32_t kMost = 2147483647;
    return static_cast<std::int32_t>(ticks > kMost ? ticks - kMost : ticks);
}

UniformValue GetAutomaticValue(AutomaticSupplier supplier, const PROGRAM_CONSTANT& constant,
                               const AutomaticValues& values)
{
    using enum AutomaticSupplier;
    switch (supplier) {
    case EmitterValue:
        return OwnValue(constant);
    case Timer:
        return {-1, UniformValue::Kind::Int, 1, 1, {}, {ReduceTickCount(values.tickCount)}};
    case World:
        return Matrix(values.world);
    case WorldInverse:
        return Matrix(InvertMatrix4(values.world));
    case WorldInverseTranspose:
        return Matrix(Transposed(InvertMatrix4(values.world)));
    case View:
        return Matrix(values.view);
    case ViewInverse:
        return Matrix(InvertMatrix4(values.view));
    case Projection:
        return Matrix(values.projection);
    case WorldViewProjection:
        return Matrix(values.world * values.view * values.projection);
    case ViewVector:
        return Row3(InvertMatrix4(values.view), 2);
    case CameraPosition:
        return Row3(InvertMatrix4(values.view), 3);
    case SceneSize:
        return Size(values.sceneSize);
    case SceneSizePow2:
        return Size({SquareOfRoot(values.sceneSize.width()), SquareOfRoot(values.sceneSize.height())});
    case BackbufferSize:
        return Size(values.backbufferSize);
    case PostProcess:
        return {-1, UniformValue::Kind::Sampler, 1, 1, {}, {std::max(constant.samplerStage, 0)}};
    }
    return OwnValue(constant);
}

ShaderPrograms::ShaderPrograms() = default;
ShaderPrograms::~ShaderPrograms() = default;

const Gpu::TranslatedShader& ShaderPrograms::Translate(const SHADER_ENTRY& entry)
{
    auto found = translations.find(entry.source);
    if (found == translations.end())
        found =
            translations.emplace(entry.source, Gpu::TranslateShader(entry.source, entry.stage, entry.language)).first;
    return found->second;
}

const Gpu::TranslatedShader* ShaderPrograms::FindTranslation(const std::string& source) const
{
    const auto found = translations.find(source);
    return found == translations.end() ? nullptr : &found->second;
}

ShaderPrograms::Bound ShaderPrograms::Bind(const CShaderManager& manager, int vertex, int pixel,
                                           const ProgramConstants& constants, const AutomaticValues& values)
{
    const SHADER_ENTRY* vertexEntry = manager.GetShaderInfo(vertex);
    const SHADER_ENTRY* pixelEntry = manager.GetShaderInfo(pixel);
    if (!vertexEntry || !pixelEntry)
        return {};
    const Gpu::TranslatedShader& vertexCode = Translate(*vertexEntry);
    const Gpu::TranslatedShader& pixelCode = Translate(*pixelEntry);
    if (!vertexCode.ok || !pixelCode.ok)
        return {};

    const auto key = std::pair(vertexEntry->source, pixelEntry->source);
    auto found = linked.find(key);
    if (found == linked.end()) {
        std::string log;
        found = linked.emplace(key, Gpu::ShaderProgram::Link(vertexCode.glsl, pixelCode.glsl, log)).first;
    }
    const std::shared_ptr<Gpu::ShaderProgram>& program = found->second;
    if (!program)
        return {};

    auto uniforms = std::make_shared<std::vector<UniformValue>>();
    std::vector<int> frameCopyStages;
    // The layers' pictures are on the stages of their numbers.
    for (const ShaderStage stage : {ShaderStage::Vertex, ShaderStage::Pixel}) {
        for (int layer = 0; layer < Gpu::kStageCount; ++layer) {
            // Users name them so; the composer's own sampler names carry its prefix.
            int location = program->FindUniform("tex" + std::to_string(layer), stage);
            if (location < 0)
                location = program->FindUniform("_sm_tex" + std::to_string(layer), stage);
            if (location >= 0)
                uniforms->push_back({location, UniformValue::Kind::Sampler, 1, 1, {}, {layer}});
        }
    }
    for (const PROGRAM_CONSTANT& constant : constants.All()) {
        if (constant.program != vertex && constant.program != pixel)
            continue;
        const ShaderStage stage = constant.program == vertex ? ShaderStage::Vertex : ShaderStage::Pixel;
        const int location = program->FindUniform(constant.name, stage);
        if (location < 0)
            continue;  // The compiler dropped what the program does not read.
        const AutomaticSupplier supplier = FindSupplier(constant);
        UniformValue value = GetAutomaticValue(supplier, constant, values);
        value.location = location;
        if (supplier == AutomaticSupplier::PostProcess && !value.ints.empty() &&
            value.ints.front() < Gpu::kStageCount &&
            std::ranges::find(frameCopyStages, value.ints.front()) == frameCopyStages.end())
            frameCopyStages.push_back(value.ints.front());
        uniforms->push_back(std::move(value));
    }
    return {program, uniforms, std::move(frameCopyStages)};
}

}  // namespace Zuverida
