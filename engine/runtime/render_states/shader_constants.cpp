#include "engine/runtime/render_states/shader_constants.h"

#include "engine/graphics/shaders/shader_value.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/runtime/render_states/constant_tables.h"
#include "engine/runtime/render_states/render_state.h"
#include "engine/runtime/state/emitter.h"

namespace Zuverida {

void ProgramConstants::Add(const SHADER_MASTERING& mastering, std::span<const SHADER_MASTERING_TECHNIQUE> techniques)
{
    const RENDER_PASS& pass = *techniques.front().pass;
    AddVariables(mastering.vertex, pass.vertexProgram);
    for (const SHADER_MASTERING_TECHNIQUE& technique : techniques)
        AddRectangles(technique);
    AddCurves(mastering.vertex, pass.vertexProgram);
    AddVariables(mastering.pixel, pass.pixelProgram);
    AddCurves(mastering.pixel, pass.pixelProgram);
    refreshTime.reset();
}

void ProgramConstants::AddVariables(const SHADER_MASTERING::Program& source, int program)
{
    for (const SHADER_VALUE_REF& uniform : source.uniforms) {
        const CValue& value = *uniform.value;
        const VARIABLE_TYPE& type = value.GetType();
        PROGRAM_CONSTANT constant{program, value.variableName.c_str(), type.hlslName, type.kind};
        constant.valueName = value.name.c_str();
        if (type.kind != VariableKind::Sampler) {
            constant.elements = type.componentCount;
            constant.size = static_cast<int>(value.GetData().size());
            constant.data = value.GetData().data();
        } else {
            // A picture's sampler, or the renderer's own: the copy of the frame drawn so far.
            constant.samplerStage = uniform.samplerRegister;
        }
        constants.push_back(constant);
    }
}

void ProgramConstants::AddRectangles(const SHADER_MASTERING_TECHNIQUE& technique)
{
    int number = technique.firstRectangle;
    for (const CTrackMaterial* layer : technique.rectangleLayers) {
        const LAYER_FRAMES* table = technique.particlesType->materialLink.FindFrames(*layer);
        const TextureRect* rect = table && !table->frames.empty() ? &table->frames.front().rect : nullptr;
        constants.push_back({technique.pass->vertexProgram, GetRectConstantName(number++), kRectConstantType.data(),
                             VariableKind::Float, 4, sizeof(TextureRect), rect});
    }
}

void ProgramConstants::AddCurves(const SHADER_MASTERING::Program& source, int program)
{
    for (int number = 0; number < std::ssize(source.constants); ++number) {
        const MASTERING_CONSTANT& constant = source.constants[number];
        if (constant.componentCount != 0)
            continue;
        curves.push_back({constant.variableIndex, constant.emitterIndex});
        constants.push_back({program, GetCurveConstantName(number), kCurveConstantType.data(), VariableKind::Float, 1,
                             sizeof(float), &curves.back().value});
    }
}

void ProgramConstants::RefreshMetaValues(const CDoruvEmitter& emitter)
{
    if (curves.empty() || refreshTime == emitter.GetTime())
        return;
    refreshTime = emitter.GetTime();
    for (DIAGRAM_CONSTANT& curve : curves) {
        if (curve.emitterIndex < 0 || curve.emitterIndex >= emitter.GetEmitterCount())
            continue;
        const CDoruvEmitter& part = *emitter.Parts()[curve.emitterIndex];
        const CParticleSystemLib* definition = part.GetDefinition().get();
        if (definition && definition->meta.HasEntry(curve.variableIndex))
            curve.value = definition->meta.entries[curve.variableIndex].DrawEmitterValue(part.clock.lifePercent);
    }
}

void ProgramConstants::Clear()
{
    constants.clear();
    curves.clear();
}

}  // namespace Zuverida
