#include "engine/runtime/render/filling/mesh_filler.h"

#include "engine/base/axes.h"
#include "engine/runtime/geometry/model_placer.h"
#include "engine/runtime/geometry/picture_chooser.h"
#include "engine/runtime/render/filling/mesh_pieces.h"
#include "engine/runtime/render_states/depth_sort.h"
#include "engine/runtime/state/emitter.h"

namespace Zuverida {
namespace {

void TakeParticle(MESH_PARTICLE_CONTEXT& context, const DrawnParticle& particle, const ModelPlacement& placement,
                  const ParticleClock& clock)
{
    context.position = placement.position;
    context.pivot = placement.pivot;
    context.positionMatrix = placement.matrix;
    context.normalMatrix = placement.rotation;
    context.color = particle.view.colour;
    context.particleNumber = particle.index;
    context.age = clock.age;
    context.lifetime = clock.life;
}

MeshDepthOrder GetDepthOrder(const RENDER_BATCH& batch)
{
    return batch.dimension->GetEmitter().GetSortingMode() == kNearestFirst ? MeshDepthOrder::NearFirst
                                                                           : MeshDepthOrder::FarFirst;
}

/// The same stream, with `vertex` as its vertex 0.
MeshVertexStream StartingAt(MeshVertexStream stream, int vertex)
{
    if (stream.data)
        stream.data = static_cast<std::byte*>(stream.data) + vertex * stream.stride;
    return stream;
}

}  // namespace

void MeshFiller::FillBatch(const FillTarget& target, const RENDER_BATCH& batch)
{
    const TextureTimes times = TextureTimes::Of(batch);
    context.textureTime = times.emitter;
    context.textureTimeOverLife = times.endOfLife;
    context.eye = target.eye;
    context.colourFormat = target.arrays.GetRequest().colourFormat;
    for (int pass = 0; pass < batch.state->GetPassCount(); ++pass)
        FillPass(target, batch, pass);
}

void MeshFiller::BeginPass(const RENDER_BATCH& batch, const RENDER_PASS& pass)
{
    channels.clear();
    for (const PASS_COORDINATES& coordinates : pass.coordinates) {
        MeshTextureChannel& channel = channels.emplace_back();
        channel.frameTable = FindSlotFrames(pass, coordinates.textureSlot);
        channel.coordinateSource = coordinates.source;
        channel.firstFrameOffset = batch.type->renderSeed;
        channel.uvOrdinal = coordinates.uvSet;
    }
    context.channels = channels;
}

void MeshFiller::FillPass(const FillTarget& target, const RENDER_BATCH& batch, int passIndex)
{
    const PassRange& range = target.frame.PassesOf(batch)[passIndex];
    const RENDER_PASS& pass = *range.pass;
    const ModelPlacer placer(*batch.dimension, *batch.type);
    const PictureChooser pictures(batch.type->materialLink.FindFrames(pass.entry->GetHead()), *batch.dimension,
                                  *batch.type);
    // Distances and areas are the same in every pass.
    RenderAreas* const areas = passIndex == 0 ? target.GetAreasFor(batch) : nullptr;
    const bool sorted = passIndex == 0 && batch.distanceSorted;
    context.measureTextureArea = areas != nullptr;
    context.depthOrder = sorted ? GetDepthOrder(batch) : MeshDepthOrder::None;
    BeginPass(batch, pass);

    Cursor cursor{range.firstVertex};
    for (const DrawnParticle& particle : target.frame.ParticlesOf(batch)) {
        const MESH_MODEL* model = placer.GetModel(particle.index);
        if (model)
            TakeParticle(context, particle, placer.Place(particle, *model),
                         ParticleClock::Of(batch.dimension->pool, particle.index, *batch.type));
        ForEachMeshPiece(model, *batch.state, [&](const MeshPiece& piece) {
            const MESH_COMPI& layout = piece.GetLayout(pass);
            // An update since the preparation may have given the particle a larger model.
            if (cursor.vertex + layout.GetVertexCount() > range.firstVertex + range.vertexCount ||
                cursor.record + std::ssize(layout.GetTriangles()) > batch.recordCount)
                return;
            const double coverage = WritePiece(target.arrays, piece, pass, cursor.vertex);
            WriteParticleInputs(target.arrays, pass, *batch.dimension, particle.index, cursor.vertex,
                                layout.GetVertexCount());
            ListTriangles(target, batch, passIndex, layout, cursor);
            if (areas) {
                areas->drawn += layout.GetDrawnArea(context);
                areas->texture += coverage * pictures.Of(particle.index).GetArea();
            }
            cursor.vertex += layout.GetVertexCount();
            cursor.record += static_cast<int>(layout.GetTriangles().size());
        });
    }
}

double MeshFiller::WritePiece(const ArrayLayout& arrays, const MeshPiece& piece, const RENDER_PASS& pass,
                              int firstVertex)
{
    const MESH_COMPI& layout = piece.GetLayout(pass);
    const auto streamOf = [&](RenderArrayKind kind) { return StartingAt(arrays.GetStream(kind), firstVertex); };
    context.positions = streamOf(RenderArrayKind::Position);
    context.colors = streamOf(RenderArrayKind::Colour);
    for (std::size_t i = 0; i < channels.size(); ++i) {
        channels[i].u = StartingAt(arrays.GetCoordinateStream(pass.coordinates[i].offset), firstVertex);
        channels[i].v = StartingAt(arrays.GetCoordinateStream(pass.coordinates[i].offset + 1), firstVertex);
    }
    if (pass.needs.normals) {
        tangentFrames.assign(std::max(layout.GetVertexCount(), 1), {});
        context.normals = {&tangentFrames.front().normal, sizeof(TangentFrame)};
        context.tangents = {&tangentFrames.front().tangent, sizeof(TangentFrame)};
    }

    layout.TransformParticle(piece.part, context);
    const double coverage = layout.WriteVertices(piece.part, context);
    if (pass.needs.normals)
        WriteTangentFrames(arrays, firstVertex, layout.GetVertexCount());
    return coverage;
}

void MeshFiller::WriteTangentFrames(const ArrayLayout& arrays, int firstVertex, int vertexCount) const
{
    const auto write = [&](RenderArrayKind kind, auto vectorOf) {
        const MeshVertexStream stream = arrays.GetStream(kind);
        for (int i = 0; stream.data && i < vertexCount; ++i)
            stream.Write(firstVertex + i, vectorOf(tangentFrames[i]));
    };
    write(RenderArrayKind::Normal, [](const TangentFrame& frame) { return frame.normal; });
    write(RenderArrayKind::Tangent, [](const TangentFrame& frame) { return frame.tangent.direction; });
    write(RenderArrayKind::Binormal, [](const TangentFrame& frame) {
        return Cross(frame.normal, frame.tangent.direction) * frame.tangent.handedness;
    });
}

void MeshFiller::ListTriangles(const FillTarget& target, const RENDER_BATCH& batch, int passIndex,
                               const MESH_COMPI& layout, Cursor cursor) const
{
    const VECTOR3 hostEye = ConvertAxesBack(target.eye);
    const auto vertexOf = [&](int corner) { return static_cast<std::uint32_t>(cursor.vertex + corner); };
    for (const MESH_TRIANGLE& triangle : layout.GetTriangles()) {
        target.frame.triangles[RenderFrame::TriangleIndex(batch, passIndex, cursor.record)] = {
            {vertexOf(triangle[0]), vertexOf(triangle[1]), vertexOf(triangle[2])}, context.particleNumber};
        if (context.depthOrder != MeshDepthOrder::None)
            target.frame.distances[batch.firstRecord + cursor.record] = GetDistance(layout, triangle, hostEye);
        ++cursor.record;
    }
}

/// To a point just inside the triangle from the corner that sorts last, so that triangles which share it differ.
float MeshFiller::GetDistance(const MESH_COMPI& layout, MESH_TRIANGLE triangle, const VECTOR3& hostEye) const
{
    constexpr float kInset = 0.1f;
    const MESH_SCRATCH& scratch = context.scratch;
    for (int& corner : triangle)
        corner = layout.GetPositionIndex(corner);
    std::iter_swap(triangle.begin(),
                   std::ranges::max_element(triangle, {}, [&](int corner) { return scratch.distances[corner]; }));

    const VECTOR3& lead = scratch.positions[triangle[0]];
    const VECTOR3 inwards =
        (scratch.positions[triangle[1]] - lead).Normalized() + (scratch.positions[triangle[2]] - lead).Normalized();
    return (lead + inwards.Normalized() * kInset - hostEye).LengthSquared();
}

}  // namespace Zuverida
