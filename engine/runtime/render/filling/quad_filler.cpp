// Quads are written a few dozen at a time and attribute by attribute, so that every choice is made outside the loops
// while the vertices are still in the cache for the next attribute.

#include "engine/runtime/render/filling/quad_filler.h"

#include "engine/base/axes.h"
#include "engine/runtime/geometry/quad_builder.h"
#include "engine/runtime/render/filling/fill_target.h"
#include "engine/runtime/render/filling/strip_texture.h"
#include "engine/runtime/state/emitter.h"
#include "engine/runtime/strips/strip_builder.h"

#include <cstring>
#include <functional>

namespace Zuverida {
namespace {

/// What is added to the corners for a vertex program that has to tell them apart.
constexpr float kCornerMark = 2'000'000;
constexpr std::array<VECTOR2, 4> kCornerMarks = {
    {{0, 0}, {kCornerMark, 0}, {kCornerMark, kCornerMark}, {0, kCornerMark}}};

/// Writes the four values that `valuesOf(quad)` gives, for each quad.
template <class Quads, class Function>
void WriteCorners(const MeshVertexStream stream, std::ptrdiff_t vertex, const Quads& quads, Function valuesOf)
{
    if (!stream.data)
        return;
    std::byte* place = stream.At(vertex);
    const std::ptrdiff_t stride = stream.stride;
    for (std::size_t i = 0, count = quads.size(); i < count; ++i, place += 4 * stride) {
        const auto [a, b, c, d] = valuesOf(quads[i]);
        std::memcpy(place, &a, sizeof a);
        std::memcpy(place + stride, &b, sizeof b);
        std::memcpy(place + 2 * stride, &c, sizeof c);
        std::memcpy(place + 3 * stride, &d, sizeof d);
    }
}

template <class Value, class Function>
auto MapCorners(const std::array<Value, 4>& corners, Function function)
{
    return std::array{function(corners[0]), function(corners[1]), function(corners[2]), function(corners[3])};
}

VECTOR2 DropZ(const VECTOR3& point)
{
    return {point.x, point.y};
}

QuadCoordinates CornersOf(const TextureRect& rect)
{
    return {{{rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom}, {rect.left, rect.bottom}}};
}

bool IsMoved(const PASS_COORDINATES& coordinates)
{
    return coordinates.source && coordinates.source->HasTransform();
}

/// Whether a pass takes the corners as they were built.
bool KeepsCorners(const FillTarget& target, const RENDER_PASS& pass)
{
    return AxisOutputIndex == 0 && !pass.hasTextureRects && target.transform == ViewTransform{};
}

/// Whether the host's memory is an array of `SpriteVertex`, and the pass needs no more than those hold.
bool TakesSpriteVertices(const FillTarget& target, const RENDER_PASS& pass)
{
    const ArrayLayout& arrays = target.arrays;
    if (arrays.GetPositionComponents() != 2 || !KeepsCorners(target, pass) || !pass.needs.colour ||
        pass.needs.normals || !pass.inputs.empty() || pass.coordinates.size() != 1 || IsMoved(pass.coordinates.front()))
        return false;
    const MeshVertexStream positions = arrays.GetStream(RenderArrayKind::Position);
    const auto liesAt = [&](const MeshVertexStream stream, std::size_t offset) {
        return stream.stride == sizeof(SpriteVertex) && stream.data == static_cast<std::byte*>(positions.data) + offset;
    };
    const int u = pass.coordinates.front().offset;
    return positions.data && liesAt(positions, 0) &&
           liesAt(arrays.GetStream(RenderArrayKind::Colour), offsetof(SpriteVertex, colour)) &&
           liesAt(arrays.GetCoordinateStream(u), offsetof(SpriteVertex, uv.x)) &&
           liesAt(arrays.GetCoordinateStream(u + 1), offsetof(SpriteVertex, uv.y));
}

PictureChooser GetPassPictures(const RENDER_BATCH& batch, const RENDER_PASS& pass, const PASS_COORDINATES& coordinates)
{
    return {FindSlotFrames(pass, coordinates.textureSlot), *batch.dimension, *batch.type};
}

template <class Colour, class Coordinates>
void WriteSprites(std::byte* out, const QuadChunk& quads, Colour toHostColour, Coordinates coordinatesOf)
{
    for (std::size_t i = 0, count = quads.size(); i < count; ++i) {
        const std::uint32_t colour = toHostColour(quads[i].topColour);
        const QuadCoordinates coordinates = coordinatesOf(quads[i].particle);
#pragma GCC unroll 4
        for (int corner = 0; corner < 4; ++corner, out += sizeof(SpriteVertex)) {
            std::memcpy(out + offsetof(SpriteVertex, position), &quads.GetFlatCorner(i, corner), sizeof(VECTOR2));
            std::memcpy(out + offsetof(SpriteVertex, colour), &colour, sizeof colour);
            std::memcpy(out + offsetof(SpriteVertex, uv), &coordinates[corner], sizeof(VECTOR2));
        }
    }
}

/// In the host's axes.
struct QuadAxes {
    VECTOR3 tangent;
    VECTOR3 normal;

    explicit QuadAxes(const PARTICLE_RECT& quad)
    {
        const auto [a, b, c, d] = MapCorners(quad.corners, ConvertAxesBack);
        tangent = (b - a).Normalized();
        normal.SetDirectionSafe(b - a, c - a);
    }
};

StripTexture GetStripTexture(const RENDER_BATCH& batch)
{
    const TRAIL_RENDER& settings = batch.type->trailRender;
    // Only strips that are drawn in several planes come in halves.
    return {settings.textureMode, settings.tiling, GetTrailSegmentCount(settings, batch.dimension->traits.spatial) > 1,
            batch.type->kind == ParticleKind::Trail ? batch.dimension->GetTransform().scale : 1,
            batch.dimension->GetEmitter().GetEnvironment().revision.repeatIgnoresFrameTop};
}

/// Writes some consecutive quads of a batch into the vertices of one pass.
/// @tparam Quads a `QuadChunk`, or a span of strip quads.
template <class Quads>
class QuadWriter {
public:
    using Quad = std::remove_cvref_t<decltype(std::declval<Quads>()[0])>;

    QuadWriter(const FillTarget& target, const RENDER_BATCH& batch, const PassRange& range, const Quads& quads,
               int position)
        : target(target), arrays(target.arrays), batch(batch), pass(*range.pass), quads(quads),
          firstVertex(range.firstVertex + 4 * position)
    {
    }

    void WriteAll() const
    {
        if constexpr (std::is_same_v<Quads, QuadChunk>) {
            if (TakesSpriteVertices())
                return WriteSpriteVertices();
        }
        WritePositions();
        if (pass.needs.colour)
            WriteColours();
        if (pass.needs.normals)
            WriteNormals();
        for (const PASS_COORDINATES& coordinates : pass.coordinates)
            WriteCoordinates(coordinates);
        if (!pass.inputs.empty())
            WriteInputs();
    }

private:
    bool KeepsCorners() const { return Zuverida::KeepsCorners(target, pass); }
    bool TakesSpriteVertices() const { return Zuverida::TakesSpriteVertices(target, pass); }

    /// All attributes in one go.
    void WriteSpriteVertices() const
    {
        const PictureChooser pictures = GetPictures(pass.coordinates.front());
        std::byte* const out = static_cast<std::byte*>(arrays.GetStream(RenderArrayKind::Position).data) +
                               firstVertex * sizeof(SpriteVertex);
        const ColourFormat format = arrays.GetRequest().colourFormat;
        if (pictures.IsConstant() && format == ColourFormat::ARGB)
            WriteSprites(out, quads, std::identity{},
                         [corners = CornersOf(pictures.GetFirst().rect)](int) { return corners; });
        else
            WriteSprites(
                out, quads, [=](std::uint32_t colour) { return ConvertColour(colour, format); },
                [&](int particle) { return CornersOf(pictures.Of(particle).rect); });
    }

    PictureChooser GetPictures(const PASS_COORDINATES& coordinates) const
    {
        return GetPassPictures(batch, pass, coordinates);
    }

    template <class Function>
    void Write(RenderArrayKind kind, Function valuesOf) const
    {
        WriteCorners(arrays.GetStream(kind), firstVertex, quads, valuesOf);
    }

    void WritePositions() const
    {
        const bool flat = arrays.GetPositionComponents() == 2;
        const bool asBuilt = KeepsCorners();
        if (asBuilt && flat)
            Write(RenderArrayKind::Position, [](const Quad& quad) { return MapCorners(quad.corners, DropZ); });
        else if (asBuilt)
            Write(RenderArrayKind::Position, [](const Quad& quad) { return quad.corners; });
        else if (flat)
            Write(RenderArrayKind::Position,
                  [this](const Quad& quad) { return MapCorners(ToHost(quad, target.transform), DropZ); });
        else
            Write(RenderArrayKind::Position, [this](const Quad& quad) { return ToHost(quad, target.transform); });
    }

    std::array<VECTOR3, 4> ToHost(const Quad& quad, const ViewTransform& transform) const
    {
        std::array<VECTOR3, 4> corners = MapCorners(quad.corners, ConvertAxesBack);
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const VECTOR2 point =
                transform.Apply(DropZ(corners[i])) + (pass.hasTextureRects ? kCornerMarks[i] : VECTOR2{});
            corners[i] = {point.x, point.y, corners[i].z};
        }
        return corners;
    }

    void WriteColours() const
    {
        const auto spread = [](std::uint32_t top, std::uint32_t bottom) {
            return std::array{top, top, bottom, bottom};
        };
        const ColourFormat format = arrays.GetRequest().colourFormat;
        if (format == ColourFormat::ARGB) {
            Write(RenderArrayKind::Colour, [=](const Quad& quad) { return spread(quad.topColour, quad.bottomColour); });
            return;
        }
        Write(RenderArrayKind::Colour, [=](const Quad& quad) {
            return spread(ConvertColour(quad.topColour, format), ConvertColour(quad.bottomColour, format));
        });
    }

    void WriteNormals() const
    {
        const auto write = [this](RenderArrayKind kind, auto vectorOf) {
            Write(kind, [=](const Quad& quad) {
                const VECTOR3 vector = vectorOf(QuadAxes(quad));
                return std::array{vector, vector, vector, vector};
            });
        };
        write(RenderArrayKind::Normal, [](const QuadAxes& axes) { return axes.normal; });
        if (!pass.needs.tangents)
            return;
        write(RenderArrayKind::Tangent, [](const QuadAxes& axes) { return axes.tangent; });
        write(RenderArrayKind::Binormal, [](const QuadAxes& axes) { return Cross(axes.normal, axes.tangent); });
    }

    void WriteCoordinates(const PASS_COORDINATES& coordinates) const
    {
        const PictureChooser pictures = GetPictures(coordinates);
        if (IsMoved(coordinates)) {
            WriteMovedCoordinates(coordinates, pictures);
        } else if constexpr (std::is_same_v<Quad, StripQuad>) {
            WritePairs(coordinates.offset, [&, texture = GetStripTexture(batch)](const Quad& quad) {
                return texture.Map(quad, pictures.Of(quad.particle));
            });
        } else if (pictures.IsConstant()) {
            WritePairs(coordinates.offset,
                       [corners = CornersOf(pictures.GetFirst().rect)](const Quad&) { return corners; });
        } else {
            WritePairs(coordinates.offset,
                       [&](const Quad& quad) { return CornersOf(pictures.Of(quad.particle).rect); });
        }
    }

    void WriteMovedCoordinates(const PASS_COORDINATES& coordinates, const PictureChooser& pictures) const
    {
        const CTrackMaterial& layer = *coordinates.source;
        const TextureTimes times = TextureTimes::Of(batch);
        MATERIAL_STEP_CONTEXT context;
        WritePairs(coordinates.offset, [&](const Quad& quad) {
            int time = times.emitter;
            if (layer.IsLifeBased()) {
                const ParticleClock clock = ParticleClock::Of(batch.dimension->pool, quad.particle, *batch.type);
                time = static_cast<int>(std::int64_t{times.endOfLife} * clock.age / clock.life);
            }
            return layer.ApplyToQuad(context, time, pictures.Of(quad.particle));
        });
    }

    /// Packed values may have u at the end of one array and v at the start of the next.
    template <class Function>
    void WritePairs(int offset, Function pairsOf) const
    {
        const MeshVertexStream u = arrays.GetCoordinateStream(offset);
        const MeshVertexStream v = arrays.GetCoordinateStream(offset + 1);
        if (u.data && static_cast<std::byte*>(u.data) + sizeof(float) == v.data && u.stride == v.stride) {
            WriteCorners(u, firstVertex, quads, pairsOf);
            return;
        }
        WriteCorners(u, firstVertex, quads,
                     [&](const Quad& quad) { return MapCorners(pairsOf(quad), std::mem_fn(&VECTOR2::x)); });
        WriteCorners(v, firstVertex, quads,
                     [&](const Quad& quad) { return MapCorners(pairsOf(quad), std::mem_fn(&VECTOR2::y)); });
    }

    void WriteInputs() const
    {
        for (int i = 0; i < std::ssize(quads); ++i)
            WriteParticleInputs(arrays, pass, *batch.dimension, quads[i].particle, firstVertex + 4 * i, 4);
    }

    const FillTarget& target;
    const ArrayLayout& arrays;
    const RENDER_BATCH& batch;
    const RENDER_PASS& pass;
    const Quads& quads;
    int firstVertex;
};

/// @param position that of the first quad within the batch.
template <class Quads>
void WriteQuads(const FillTarget& target, const RENDER_BATCH& batch, const Quads& quads, int position)
{
    for (const PassRange& range : target.frame.PassesOf(batch))
        QuadWriter<Quads>(target, batch, range, quads, position).WriteAll();
    if (batch.distanceSorted) {
        for (std::size_t i = 0; i < quads.size(); ++i)
            target.frame.distances[batch.firstRecord + position + i] = (quads[i].centre - target.eye).LengthSquared();
    }
}

void Measure(RenderAreas& areas, const QuadChunk& quads, const PictureChooser& pictures)
{
    for (std::size_t i = 0; i < quads.size(); ++i) {
        const PARTICLE_RECT quad = quads[i];
        areas.drawn += Cross(quad.corners[1] - quad.corners[0], quad.corners[3] - quad.corners[0]).Length();
        areas.texture += pictures.Of(quad.particle).GetArea();
    }
}

/// The common case of a single pass into `SpriteVertex`es with the same picture for every particle, and nothing to
/// measure: the builder writes the vertices of the whole batch itself.
bool WritesSpritesAtOnce(const FillTarget& target, const RENDER_BATCH& batch, const RenderAreas* areas,
                         QuadBuilder& builder)
{
    const std::span<const PassRange> passes = target.frame.PassesOf(batch);
    if (passes.size() != 1 || batch.distanceSorted || areas ||
        target.arrays.GetRequest().colourFormat != ColourFormat::ARGB)
        return false;
    const RENDER_PASS& pass = *passes.front().pass;
    if (!TakesSpriteVertices(target, pass))
        return false;
    const PictureChooser pictures = GetPassPictures(batch, pass, pass.coordinates.front());
    if (!pictures.IsConstant())
        return false;
    std::byte* const out = static_cast<std::byte*>(target.arrays.GetStream(RenderArrayKind::Position).data) +
                           passes.front().firstVertex * sizeof(SpriteVertex);
    builder.WriteSprites(target.frame.ParticlesOf(batch), out, CornersOf(pictures.GetFirst().rect));
    return true;
}

/// Calls `visit(items, position)` for each chunk.
template <class Item, class Visitor>
void ForEachChunk(std::span<const Item> items, Visitor visit)
{
    for (std::size_t first = 0; first < items.size(); first += QuadChunk::kCapacity)
        visit(items.subspan(first, std::min(QuadChunk::kCapacity, items.size() - first)), static_cast<int>(first));
}

}  // namespace

void FillQuadBatch(const FillTarget& target, const RENDER_BATCH& batch)
{
    if (batch.kind == BatchKind::Strips) {
        ForEachChunk(target.frame.StripQuadsOf(batch), [&](std::span<const StripQuad> quads, int position) {
            WriteQuads(target, batch, quads, position);
        });
        return;
    }

    QuadBuilder builder(*batch.dimension, *batch.type, batch.state->passes.front().entry->GetHead());
    RenderAreas* const areas = target.GetAreasFor(batch);
    if (WritesSpritesAtOnce(target, batch, areas, builder))
        return;
    ForEachChunk(target.frame.ParticlesOf(batch), [&](std::span<const DrawnParticle> particles, int position) {
        const QuadChunk& quads = builder.BuildQuads(particles);
        WriteQuads(target, batch, quads, position);
        if (areas)
            Measure(*areas, quads, builder.GetPictures());
    });
}

}  // namespace Zuverida
