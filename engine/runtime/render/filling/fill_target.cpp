#include "engine/runtime/render/filling/fill_target.h"

#include "engine/model/emitter/particle_type.h"
#include "engine/runtime/simulation/particle_properties.h"
#include "engine/runtime/state/dimension.h"
#include "engine/runtime/state/emitter.h"

namespace Zuverida {
namespace {

void WriteValue(const MeshVertexStream stream, int firstVertex, int vertexCount, float value)
{
    if (!stream.data)
        return;
    for (int vertex = firstVertex; vertex < firstVertex + vertexCount; ++vertex)
        stream.Write(vertex, value);
}

float Evaluate(const PASS_INPUT& input, const CDimension& dimension, int particle)
{
    if (input.input == ParticleInput::Unset)
        return input.constant;
    return GetParticleInput(dimension, particle, input.input, input.variable);
}

}  // namespace

RenderAreas* FillTarget::GetAreasFor(const RENDER_BATCH& batch) const
{
    return batch.dimension->GetEmitter().OwnsDefinition() ? areas : nullptr;
}

TextureTimes TextureTimes::Of(const RENDER_BATCH& batch)
{
    const CMaterial* material = batch.type->materialLink.Resolve();
    return {TruncateToInt(batch.dimension->GetEmitter().GetTime()),
            material ? TruncateToInt(material->composition.GetDuration() * 1000) : 0};
}

const LAYER_FRAMES* FindSlotFrames(const RENDER_PASS& pass, int textureSlot)
{
    const PASS_TEXTURE& texture = pass.textures[textureSlot];
    return texture.layer ? texture.materialLink->FindFrames(*texture.layer) : nullptr;
}

void WriteParticleInputs(const ArrayLayout& arrays, const RENDER_PASS& pass, const CDimension& dimension, int particle,
                         int firstVertex, int vertexCount)
{
    for (const PASS_INPUT& input : pass.inputs)
        WriteValue(arrays.GetCoordinateStream(input.offset), firstVertex, vertexCount,
                   Evaluate(input, dimension, particle));
}

void WriteExtraPositionComponents(const ArrayLayout& arrays, int vertexCount)
{
    constexpr int kW = 3;
    const MeshVertexStream positions = arrays.GetStream(RenderArrayKind::Position);
    const int end = arrays.GetPositionComponents() + arrays.GetRequest().extraPositionComponents;
    for (int component = arrays.GetPositionComponents(); positions.data && component < end; ++component) {
        const MeshVertexStream stream{static_cast<std::byte*>(positions.data) + component * sizeof(float),
                                      positions.stride};
        WriteValue(stream, 0, vertexCount, component == kW ? 1.0f : 0.0f);
    }
}

}  // namespace Zuverida
