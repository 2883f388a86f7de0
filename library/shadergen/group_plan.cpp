#include "library/shadergen/group_plan.h"

#include "engine/graphics/shaders/shader.h"
#include "library/shadergen/layer_planning.h"
#include "library/shadergen/packed_slots.h"
#include "library/shadergen/uniform_planning.h"

#include <algorithm>
#include <utility>

namespace Zuverida {
namespace {

/// Answers the index of the input of that reference, which `candidate` becomes when there is none.
int FindOrAddInput(std::vector<InputPlan>& inputs, const InputPlan& candidate)
{
    const auto index = std::ranges::find(inputs, candidate.record, &InputPlan::record) - inputs.begin();
    if (index == std::ssize(inputs))
        inputs.push_back(candidate);
    return static_cast<int>(index);
}

/// An input without a name is none.
void PlanInputs(TechniquePlan& technique)
{
    for (const SHADER_INPUT& input : technique.member->vertexShader->particleInputs) {
        if (!CUniform::GetName(input).empty())
            FindOrAddInput(technique.inputs, {.record = &input, .input = input, .readByVertex = true});
    }
    for (const SHADER_INPUT& input : technique.member->pixelShader->particleInputs) {
        if (CUniform::GetName(input).empty())
            continue;
        const int index = FindOrAddInput(technique.inputs, {.record = &input, .input = input});
        if (!std::exchange(technique.inputs[index].readByPixel, true))
            technique.forwardedInputs.push_back(index);
    }
}

void PlanVaryings(TechniquePlan& technique, bool readsBackbuffer)
{
    std::array<int, kSlotSize + 1> countBySize{};
    const auto add = [&](const std::string& name, int size) {
        technique.varyings.push_back({name, size, countBySize[size]++});
    };
    for (const TECHNIQUE_VARYING& varying : technique.member->technique->varyings)
        add(varying.name, varying.ComponentCount());
    if (readsBackbuffer)
        add("uv_backbuffer", 2);
}

// The two packers start behind the coordinate sets, which have the same places on both sides. They answer their end.

int PackInputs(TechniquePlan& technique, int offset)
{
    for (InputPlan& input : technique.inputs)
        input.offset = offset++;
    return offset;
}

int PackOutputs(TechniquePlan& technique, int offset)
{
    const auto take = [&offset](int size) { return std::exchange(offset, offset + size); };
    for (LayerPlan& layer : technique.layers) {
        if (layer.rectangle)
            layer.offset = take(2);
    }
    for (const int index : technique.forwardedInputs)
        technique.inputs[index].forwardedOffset = take(1);
    for (VaryingPlan& varying : technique.varyings)
        varying.offset = take(varying.componentCount);
    return offset;
}

/// Answers how many scalars the technique puts out besides its coordinate sets.
int Pack(GroupPlan& plan, TechniquePlan& technique, int firstOffset)
{
    const int setsEnd = firstOffset + 2 * static_cast<int>(technique.coordinateSets.size());
    const int outputsEnd = PackOutputs(technique, setsEnd);
    plan.inputScalarCount = std::max(plan.inputScalarCount, PackInputs(technique, setsEnd));
    plan.outputScalarCount = std::max(plan.outputScalarCount, outputsEnd);
    return outputsEnd - setsEnd;
}

void IncludeNeeds(GroupPlan& plan, const TechniquePlan& technique)
{
    const CTechnique& format = *technique.member->technique;
    plan.mastering.usesNormals |= format.usesNormals;
    plan.mastering.usesTangents |= format.usesNormals && format.usesBinormals;
    plan.mastering.usesColour |= format.usesColour;
    for (const InputPlan& input : technique.inputs)
        FindOrAddInput(plan.inputs, input);
}

/// A cautious estimate for the eight registers of HLSL 2.0.
int CountRegisters(int sourceCount, int inputCount, int outputSize)
{
    return inputCount == 0 ? sourceCount : sourceCount + (inputCount / kSlotSize + 1) + (outputSize / kSlotSize + 1);
}

}  // namespace

std::optional<GroupPlan> PlanGroup(const TechniqueGroup& group)
{
    GroupPlan plan;
    for (const SHADER_MASTERING_TECHNIQUE& member : group.techniques)
        plan.techniques.push_back({&member});

    const int firstOffset = plan.HasTechniqueNumber() ? 1 : 0;
    LayerPlanner layers(group, plan);
    int largestOutput = 0;
    for (TechniquePlan& technique : plan.techniques) {
        if (!layers.Add(technique, firstOffset))
            return std::nullopt;
        PlanInputs(technique);
        PlanVaryings(technique, group.readsBackbuffer);
        IncludeNeeds(plan, technique);
        largestOutput = std::max(largestOutput, Pack(plan, technique, firstOffset));
    }

    const int registers = CountRegisters(layers.GetSourceCount(), static_cast<int>(plan.inputs.size()), largestOutput);
    if (group.language != ShaderLanguage::Glsl && registers > group.registerLimit)
        return std::nullopt;
    return PlanUniforms(group, plan) ? std::optional(std::move(plan)) : std::nullopt;
}

}  // namespace Zuverida
