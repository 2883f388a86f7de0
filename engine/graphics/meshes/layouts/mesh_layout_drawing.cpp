// What a layout does for each particle. Nothing here allocates once the scratch has grown.

#include "engine/base/axes.h"
#include "engine/graphics/materials/material_link.h"
#include "engine/graphics/meshes/layouts/mesh_particle_context.h"
#include "engine/graphics/meshes/mesh_part.h"

namespace Zuverida {
namespace {

template <typename Value>
void Grow(std::vector<Value>& list, std::size_t size)
{
    if (list.size() < size)
        list.resize(size);
}

/// Puts `transform(value)` of each of the sub-mesh's vertices into `out`.
template <typename Value, typename Function>
void TransformSet(const MeshValueSet<Value>& set, int subMesh, std::vector<Value>& out, Function transform)
{
    const std::span<const Value> values = set.Values();
    const std::vector<int>& vertexMap = set.subMeshIndices[subMesh].vertexMap;
    Grow(out, vertexMap.size());
    Value* target = out.data();
    for (const int value : vertexMap)
        *target++ = transform(values[value]);
}

template <typename Value>
void WriteStream(const MeshVertexStream stream, std::ptrdiff_t vertex, const std::vector<Value>& values,
                 std::span<const int> indices)
{
    // Held apart from the vector, which the compiler would read again after every write.
    const Value* const source = values.data();
    if (!stream.data)
        return;
    std::byte* place = stream.At(vertex);
    for (const int index : indices) {
        std::memcpy(place, &source[index], sizeof(Value));
        place += stream.stride;
    }
}

/// With `turn` the context's normal matrix, copied by the caller so that writes through the scratch cannot change it
/// for all the compiler knows.
VECTOR3 TurnForHost(const Matrix3& turn, const VECTOR3& direction)
{
    return ConvertAxesBack(turn.TransformVector(direction));
}

/// -1 when the host's axes are a mirror image of the engine's, else 1.
float HostHandedness()
{
    return Dot(Cross(ConvertAxesBack({1, 0, 0}), ConvertAxesBack({0, 1, 0})), ConvertAxesBack({0, 0, 1}));
}

std::uint32_t Modulate(std::uint32_t color, std::uint32_t tint)
{
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8)
        result |= (((tint >> shift & 0xFF) + 1) * (color >> shift & 0xFF) >> 8) << shift;
    return result;
}

/// By Heron's formula, which takes points of either dimension.
template <typename Function>
double SumAreas(std::span<const MESH_TRIANGLE> triangles, Function pointOf)
{
    double sum = 0;
    for (const auto& [p, q, r] : triangles) {
        const auto side = [&](int from, int to) -> double { return (pointOf(to) - pointOf(from)).Length(); };
        const double a = side(p, q), b = side(q, r), c = side(r, p);
        const double s = (a + b + c) / 2;
        if (const double product = s * (s - a) * (s - b) * (s - c); product > 0)
            sum += std::sqrt(product);
    }
    return sum;
}

/// Null for a channel without frames.
const MATERIAL_FRAME* ChooseFrame(const MeshTextureChannel& channel, const MESH_PARTICLE_CONTEXT& context)
{
    if (!channel.frameTable || channel.frameTable->frames.empty())
        return nullptr;
    const std::int64_t seed = std::int64_t{context.particleNumber} + context.lifetime + channel.firstFrameOffset;
    return &channel.frameTable->Select(context.age, context.lifetime, static_cast<int>(seed));
}

int TextureTime(const CTrackMaterial& layer, const MESH_PARTICLE_CONTEXT& context)
{
    if (!layer.IsLifeBased())
        return context.textureTime;
    return static_cast<int>(std::int64_t{context.textureTimeOverLife} * context.age / std::max(context.lifetime, 1));
}

/// Fills the scratch's texture coordinates, indexed like `values`, at the places that `used` lists.
void MoveTexCoords(std::span<const VECTOR2> values, std::span<const int> used, const MeshTextureChannel& channel,
                   MESH_PARTICLE_CONTEXT& context)
{
    std::vector<VECTOR2>& out = context.scratch.texCoords;
    Grow(out, values.size());
    const MATERIAL_FRAME* frame = ChooseFrame(channel, context);
    const CTrackMaterial* layer = channel.coordinateSource;
    if (!layer && channel.frameTable)
        layer = channel.frameTable->layer;
    if (layer && layer->HasTransform()) {
        // A channel without pictures still moves, over the whole texture, as a quad's does.
        static const MATERIAL_FRAME wholeTexture;
        layer->ApplyToMesh(context.stepContext, TextureTime(*layer, context), used, values, out,
                           frame ? *frame : wholeTexture);
        return;
    }
    const bool mirrorU = frame && frame->rect.right < frame->rect.left;
    const bool mirrorV = frame && frame->rect.bottom < frame->rect.top;
    VECTOR2* const target = out.data();
    if (!mirrorU && !mirrorV) {
        for (const int i : used)
            target[i] = values[i];
        return;
    }
    for (const int i : used)
        target[i] = {mirrorU ? 1 - values[i].x : values[i].x, mirrorV ? 1 - values[i].y : values[i].y};
}

}  // namespace

void MESH_COMPI::TransformParticle(const MESH_PART& part, MESH_PARTICLE_CONTEXT& context) const
{
    if (vertexCount == 0)
        return;
    const MESH_VERTEX_SET& set = part.vertexSets[selection.sets[MeshAttribute::Position]];
    MESH_SCRATCH& scratch = context.scratch;
    const bool sorted = context.depthOrder != MeshDepthOrder::None;
    const float sign = context.depthOrder == MeshDepthOrder::NearFirst ? 1.0f : -1.0f;
    Grow(scratch.distances, set.subMeshIndices[subMesh].vertexMap.size());
    float* distance = scratch.distances.data();

    // Copied, since each float written could change the context's for all the compiler knows.
    const Matrix3 matrix = context.positionMatrix;
    const VECTOR3 pivot = context.pivot, offset = context.position, eye = context.eye;
    TransformSet(set, subMesh, scratch.positions, [&](const VECTOR3& stored) {
        const VECTOR3 position = matrix.TransformVector(stored - pivot) + offset;
        if (sorted)
            *distance++ = sign * (position - eye).LengthSquared();
        return ConvertAxesBack(position);
    });
}

void MESH_COMPI::TransformNormals(const MESH_PART& part, MESH_PARTICLE_CONTEXT& context) const
{
    const Matrix3 turn = context.normalMatrix;
    TransformSet(part.normalSets[selection.sets[MeshAttribute::Normal]], subMesh, context.scratch.normals,
                 [&](const VECTOR3& normal) { return TurnForHost(turn, normal); });
}

void MESH_COMPI::TransformTangents(const MESH_PART& part, MESH_PARTICLE_CONTEXT& context) const
{
    const float handedness = HostHandedness();
    const Matrix3 turn = context.normalMatrix;
    TransformSet(part.tangentSets[selection.sets[MeshAttribute::Tangent]], subMesh, context.scratch.tangents,
                 [&](const MeshTangent& tangent) {
                     return MeshTangent{TurnForHost(turn, tangent.direction), tangent.handedness * handedness};
                 });
}

void MESH_COMPI::TransformBinormals(const MESH_PART& part, MESH_PARTICLE_CONTEXT& context) const
{
    const Matrix3 turn = context.normalMatrix;
    if (const int set = selection.sets[MeshAttribute::Binormal]; IsIndexBelow(set, part.binormalSets.size()))
        TransformSet(part.binormalSets[set], subMesh, context.scratch.binormals,
                     [&](const VECTOR3& binormal) { return TurnForHost(turn, binormal); });
}

void MESH_COMPI::ModulateColors(const MESH_PART& part, MESH_PARTICLE_CONTEXT& context) const
{
    const std::vector<std::uint32_t>& cached = GetColorCache(part).colors;
    Grow(context.scratch.colors, cached.size());
    std::ranges::transform(cached, context.scratch.colors.begin(), [&](std::uint32_t color) {
        return ConvertColour(item.particleColor ? Modulate(color, context.color) : color, context.colourFormat);
    });
}

double MESH_COMPI::WriteVertices(const MESH_PART& part, MESH_PARTICLE_CONTEXT& context) const
{
    if (vertexCount == 0)
        return 0;
    const MeshLayoutFormat& format = GetMeshLayoutFormat(code);
    const MESH_SCRATCH& scratch = context.scratch;
    WriteStream(context.positions, context.firstVertex, scratch.positions, indices[MeshAttribute::Position]);
    if (format.normal) {
        TransformNormals(part, context);
        WriteStream(context.normals, context.firstVertex, scratch.normals, indices[MeshAttribute::Normal]);
    }
    if (format.tangent) {
        TransformTangents(part, context);
        WriteStream(context.tangents, context.firstVertex, scratch.tangents, indices[MeshAttribute::Tangent]);
    }
    if (format.color != MeshLayoutFormat::Color::None && context.colors.data)
        WriteColors(part, context);
    return format.texCoords ? WriteTexCoords(part, context) : 0;
}

void MESH_COMPI::WriteColors(const MESH_PART& part, MESH_PARTICLE_CONTEXT& context) const
{
    if (GetMeshLayoutFormat(code).color == MeshLayoutFormat::Color::ColorSet) {
        ModulateColors(part, context);
        WriteStream(context.colors, context.firstVertex, context.scratch.colors, indices[MeshAttribute::Color]);
        return;
    }
    const std::uint32_t color = ConvertColour(context.color, context.colourFormat);
    // The stream and the count held apart, since each write could change the context for all the compiler knows.
    const MeshVertexStream stream = context.colors;
    std::byte* place = stream.At(context.firstVertex);
    for (int vertex = 0, count = vertexCount; vertex < count; ++vertex, place += stream.stride)
        std::memcpy(place, &color, sizeof color);
}

double MESH_COMPI::WriteTexCoords(const MESH_PART& part, MESH_PARTICLE_CONTEXT& context) const
{
    double area = 0;
    for (const MeshTextureChannel& channel : context.channels) {
        if (!IsIndexBelow(channel.uvOrdinal, uvIndices.size()) || !channel.u.data || !channel.v.data)
            continue;
        const MESH_UV_SET& set = part.uvSets[selection.uvSets[channel.uvOrdinal]];
        const std::vector<int>& vertexMap = set.subMeshIndices[subMesh].vertexMap;
        MoveTexCoords(set.Values(), vertexMap, channel, context);

        const std::vector<int>& uvOfVertex = uvIndices[channel.uvOrdinal];
        const auto texCoordOf = [&](int vertex) { return context.scratch.texCoords[vertexMap[uvOfVertex[vertex]]]; };
        // Held apart from the vectors and the context, which each write could change for all the compiler knows.
        const VECTOR2* const texCoords = context.scratch.texCoords.data();
        const int* const setPlaces = vertexMap.data();
        const int* const uvPlaces = uvOfVertex.data();
        const MeshVertexStream u = channel.u, v = channel.v;
        std::byte* uPlace = u.At(context.firstVertex);
        std::byte* vPlace = v.At(context.firstVertex);
        for (int vertex = 0, count = vertexCount; vertex < count; ++vertex) {
            const VECTOR2 texCoord = texCoords[setPlaces[uvPlaces[vertex]]];
            std::memcpy(uPlace, &texCoord.x, sizeof(float));
            std::memcpy(vPlace, &texCoord.y, sizeof(float));
            uPlace += u.stride;
            vPlace += v.stride;
        }
        if (context.measureTextureArea && &channel == &context.channels.front())
            area = SumAreas(triangles, texCoordOf);
    }
    return area;
}

double MESH_COMPI::GetSurfaceArea(const MESH_PART& part) const
{
    if (triangles.empty())
        return 0;
    const MESH_VERTEX_SET& set = part.vertexSets[selection.sets[MeshAttribute::Position]];
    const std::span<const VECTOR3> values = set.Values();
    const std::vector<int>& vertexMap = set.subMeshIndices[subMesh].vertexMap;
    return SumAreas(triangles, [&](int vertex) { return values[vertexMap[GetPositionIndex(vertex)]]; });
}

double MESH_COMPI::GetDrawnArea(const MESH_PARTICLE_CONTEXT& context) const
{
    return SumAreas(triangles, [&](int vertex) { return context.scratch.positions[GetPositionIndex(vertex)]; });
}

}  // namespace Zuverida
