#include "library/shadergen/source_composer.h"

#include "engine/graphics/shaders/shader_manager.h"
#include "engine/model/emitter/particle_type.h"
#include "library/shadergen/group_plan.h"
#include "library/shadergen/program_writer.h"

#include <algorithm>

namespace Zuverida {
namespace {

constexpr float kNoTechniqueNumber = -1;

/// Counts only the variables that are curves.
std::optional<int> FindCurveVariable(const CMetaList& variables, const std::string& name)
{
    int number = 0;
    for (const CMeta& variable : variables.entries) {
        if (variable.type != MetaType::Diagram)
            continue;
        if (variable.name == name)
            return number;
        ++number;
    }
    return std::nullopt;
}

/// An input that names no curve of the particle type reads as the technique number.
PASS_INPUT ToChannel(const InputPlan& plan, const CParticlesLib& type, float techniqueNumber)
{
    if (plan.input.input != ParticleInput::User)
        return {.input = plan.input.input, .offset = plan.offset};
    if (const std::optional variable = FindCurveVariable(type.metaList, plan.input.userName))
        return {.input = ParticleInput::User, .variable = *variable, .offset = plan.offset};
    return {.constant = techniqueNumber, .offset = plan.offset};
}

std::vector<PASS_INPUT> ListChannels(const GroupPlan& plan, int index)
{
    const TechniquePlan& technique = plan.techniques[index];
    const float number = plan.HasTechniqueNumber() ? static_cast<float>(index) : kNoTechniqueNumber;
    std::vector<PASS_INPUT> channels;
    if (plan.HasTechniqueNumber())
        channels.push_back({.constant = number});
    for (const InputPlan& input : technique.inputs)
        channels.push_back(ToChannel(input, *technique.member->particlesType, number));
    return channels;
}

/// Every pass binds all textures of the group, with its own layers standing for the slots that they use: the last
/// layer on a slot. A layer that reads a rectangle uniform does not displace one with coordinates in the vertices,
/// whose coordinates are made from the frames of the layer that stands for the slot.
std::vector<PASS_TEXTURE> ListTextures(const GroupPlan& plan, const TechniquePlan& technique)
{
    std::vector<PASS_TEXTURE> textures = plan.textures;
    const auto bind = [&](const LayerPlan& layer) {
        textures[layer.textureSlot] = {.layer = layer.layer,
                                       .materialLink = &technique.member->particlesType->materialLink};
    };
    std::ranges::for_each(technique.layers, bind);
    for (const LayerPlan& layer : technique.layers) {
        if (!layer.rectangle)
            bind(layer);
    }
    return textures;
}

void FillPass(RENDER_PASS& pass, const GroupPlan& plan, int index)
{
    pass.firstPicture = &pass.entry->GetHead();
    pass.textures = ListTextures(plan, plan.techniques[index]);
    pass.coordinates = plan.techniques[index].coordinateSets;
    pass.inputs = ListChannels(plan, index);
    pass.needs = plan.GetVertexNeeds();
}

}  // namespace

bool SourceComposer::Compose(SHADER_MASTERING& mastering, const TechniqueGroup& group, CShaderManager& programs) const
{
    const std::optional<GroupPlan> plan = group.techniques.empty() ? std::nullopt : PlanGroup(group);
    if (!plan)
        return false;

    const auto addProgram = [&](ShaderStage stage) {
        const bool whole = group.language == ShaderLanguage::Glsl && glsl == GlslForm::Program;
        return programs.AddProgram(whole ? WriteCompleteGlslProgram(group, *plan, stage)
                                         : WriteProgram(group, *plan, stage),
                                   group.techniques, stage, group.language);
    };
    const int vertexProgram = addProgram(ShaderStage::Vertex);
    const int pixelProgram = addProgram(ShaderStage::Pixel);

    // The caller's state starts afresh with the plan's lists. The constants are handed over as well: they belong to
    // the two programs just made, which the caller is to run.
    mastering.CopyFrom(plan->mastering);
    mastering.vertex.constants = plan->mastering.vertex.constants;
    mastering.pixel.constants = plan->mastering.pixel.constants;
    for (int index = 0; index < std::ssize(group.techniques); ++index) {
        SHADER_MASTERING_TECHNIQUE& member = group.techniques[index];
        member.firstRectangle = plan->techniques[index].firstRectangle;
        member.rectangleLayers = plan->techniques[index].rectangleLayers;
        member.pass->vertexProgram = vertexProgram;
        member.pass->pixelProgram = pixelProgram;
        FillPass(*member.pass, *plan, index);
    }
    return true;
}

}  // namespace Zuverida
