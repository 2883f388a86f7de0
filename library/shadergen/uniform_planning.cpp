#include "library/shadergen/uniform_planning.h"

#include "engine/graphics/shaders/automatic_variables.h"
#include "engine/graphics/shaders/shader.h"
#include "engine/graphics/shaders/shader_folder.h"
#include "engine/graphics/shaders/shader_value.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/runtime/render_states/constant_tables.h"
#include "engine/runtime/state/emitter.h"

#include <algorithm>

namespace Zuverida {
namespace {

constexpr ShaderStage kStages[] = {ShaderStage::Vertex, ShaderStage::Pixel};

/// Passes over a variable that is gone or listed already, and over a sampler without a picture.
void AddUniform(std::vector<SHADER_VALUE_REF>& uniforms, const CValue* value, const CMaterialLink& link)
{
    if (!value || std::ranges::find(uniforms, value, &SHADER_VALUE_REF::value) != uniforms.end())
        return;
    if (!value->IsTextureSampler() || value->sampler.pictureListId != SAMPLER_VALUE::kNoPicture)
        uniforms.push_back({.value = value, .materialLink = &link});
}

std::vector<SHADER_VALUE_REF> CollectUniforms(const TechniqueGroup& group, ShaderStage stage)
{
    std::vector<SHADER_VALUE_REF> uniforms;
    for (const SHADER_MASTERING_TECHNIQUE& member : group.techniques) {
        std::vector<std::int32_t> links = member.GetShader(stage)->valueLinks;
        if (group.readsBackbuffer && stage == ShaderStage::Vertex)
            links.insert(links.end(), {kSceneSizeVariable, kBackbufferSizeVariable});
        for (const std::int32_t id : links)
            AddUniform(uniforms, group.variables.Find<CValue>(id), member.particlesType->materialLink);
    }
    return uniforms;
}

void AssignSamplerRegisters(GroupPlan& plan)
{
    std::vector<SHADER_VALUE_REF*> suppliedByRenderer;
    for (const ShaderStage stage : kStages) {
        for (SHADER_VALUE_REF& uniform : plan.mastering.Of(stage).uniforms) {
            if (uniform.value->IsTextureSampler()) {
                uniform.samplerRegister = static_cast<int>(plan.textures.size());
                plan.textures.push_back({.valueId = uniform.value->shaderId, .materialLink = uniform.materialLink});
            } else if (uniform.value->GetTypeKind() == VariableKind::Sampler) {
                suppliedByRenderer.push_back(&uniform);
            }
        }
    }
    // The renderer has one texture to supply, the copy of the back buffer.
    for (SHADER_VALUE_REF* uniform : suppliedByRenderer)
        uniform->samplerRegister = static_cast<int>(plan.textures.size());
}

std::span<const CMeta> GetEmitterVariables(const TechniqueGroup& group, int emitterIndex)
{
    const CParticleSystemLib* definition =
        group.emitter ? group.emitter->Parts()[emitterIndex]->GetDefinition().get() : nullptr;
    return definition ? definition->meta.entries : std::span<const CMeta>();
}

/// A number is written into the program, and a curve becomes a uniform. Without either the default holds.
void BindToVariable(MASTERING_CONSTANT& constant, const TECHNIQUE_CONSTANT& setting, std::span<const CMeta> variables)
{
    const auto variable = std::ranges::find_if(variables, [&](const CMeta& each) {
        return each.name == setting.variableName && (each.type == MetaType::Float || each.type == MetaType::Diagram);
    });
    if (variable == variables.end())
        return;
    if (variable->type == MetaType::Float)
        constant.values[0] = variable->floatValue;
    else
        constant = {0, setting.values, static_cast<int>(variable - variables.begin()), constant.emitterIndex};
}

MASTERING_CONSTANT Configure(const SHADER_CONSTANT& declared, std::span<const TECHNIQUE_CONSTANT> settings,
                             const TechniqueGroup& group, int emitterIndex)
{
    MASTERING_CONSTANT constant{std::max(declared.componentCount, 1), declared.values, -1, emitterIndex};
    const auto setting = std::ranges::find(settings, declared.identifier, &TECHNIQUE_CONSTANT::identifier);
    if (setting == settings.end())
        return constant;
    if (declared.componentCount == 0)
        BindToVariable(constant, *setting, GetEmitterVariables(group, emitterIndex));
    else
        constant.values = setting->values;
    return constant;
}

bool AddConstants(const TechniqueGroup& group, ShaderStage stage, TechniquePlan& technique,
                  std::vector<MASTERING_CONSTANT>& constants)
{
    const SHADER_MASTERING_TECHNIQUE& member = *technique.member;
    const bool pixel = stage == ShaderStage::Pixel;
    const auto& settings = pixel ? member.technique->pixelConstants : member.technique->vertexConstants;
    (pixel ? technique.firstPixelConstant : technique.firstVertexConstant) = static_cast<int>(constants.size());

    for (const SHADER_CONSTANT& declared : member.GetShader(stage)->constants) {
        if (declared.componentCount < 0 || declared.componentCount > std::ssize(declared.values))
            return false;
        constants.push_back(Configure(declared, settings, group, member.typeStates->emitterIndex));
        if (constants.back().componentCount == 0 && std::ssize(constants) > kAutomaticConstantCount)
            return false;
    }
    return true;
}

}  // namespace

bool PlanUniforms(const TechniqueGroup& group, GroupPlan& plan)
{
    for (const ShaderStage stage : kStages) {
        SHADER_MASTERING::Program& program = plan.mastering.Of(stage);
        program.uniforms = CollectUniforms(group, stage);
        for (TechniquePlan& technique : plan.techniques) {
            if (!AddConstants(group, stage, technique, program.constants))
                return false;
        }
    }
    AssignSamplerRegisters(plan);
    return std::ssize(plan.textures) <= group.textureLimit && plan.mastering.rectangleCount <= kAutomaticConstantCount;
}

}  // namespace Zuverida
