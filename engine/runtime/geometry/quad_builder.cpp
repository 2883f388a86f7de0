// Eight lanes of floats take two registers where the function is not built for AVX, which changes how they would be
// passed between functions; every function here that takes them is inlined into one that is built for AVX2.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

#include "engine/runtime/geometry/quad_builder.h"

#include "engine/base/processor.h"

#include "engine/runtime/geometry/streamed_stores.h"

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>

namespace Zuverida {
namespace {

template <class Floats>
constexpr std::size_t kWidth = sizeof(Floats) / sizeof(float);

// Shuffles within each half of 16 bytes, as the processor's own do.

template <class Floats>
Floats UnpackLow(Floats a, Floats b)
{
    if constexpr (kWidth<Floats> == 4)
        return __builtin_shufflevector(a, b, 0, 4, 1, 5);
    else
        return __builtin_shufflevector(a, b, 0, 8, 1, 9, 4, 12, 5, 13);
}

template <class Floats>
Floats UnpackHigh(Floats a, Floats b)
{
    if constexpr (kWidth<Floats> == 4)
        return __builtin_shufflevector(a, b, 2, 6, 3, 7);
    else
        return __builtin_shufflevector(a, b, 2, 10, 3, 11, 6, 14, 7, 15);
}

template <class Floats>
Floats LowPairs(Floats a, Floats b)
{
    if constexpr (kWidth<Floats> == 4)
        return __builtin_shufflevector(a, b, 0, 1, 4, 5);
    else
        return __builtin_shufflevector(a, b, 0, 1, 8, 9, 4, 5, 12, 13);
}

template <class Floats>
Floats HighPairs(Floats a, Floats b)
{
    if constexpr (kWidth<Floats> == 4)
        return __builtin_shufflevector(a, b, 2, 3, 6, 7);
    else
        return __builtin_shufflevector(a, b, 2, 3, 10, 11, 6, 7, 14, 15);
}

/// Turns four rows into four columns, within each half.
template <class Floats>
std::array<Floats, 4> Transpose(Floats a, Floats b, Floats c, Floats d)
{
    const Floats abLow = UnpackLow(a, b), abHigh = UnpackHigh(a, b);
    const Floats cdLow = UnpackLow(c, d), cdHigh = UnpackHigh(c, d);
    return {LowPairs(abLow, cdLow), HighPairs(abLow, cdLow), LowPairs(abHigh, cdHigh), HighPairs(abHigh, cdHigh)};
}

template <class Floats>
Floats Repeat(float value)
{
    return Floats{} + value;
}

/// Four or eight consecutive particles, with their fields lane by lane. At the end of a run the last one fills the
/// lanes that are left.
template <class Floats>
class ParticleLanes {
public:
    static constexpr std::size_t kCount = kWidth<Floats>;

    /// Holds nothing until one is made in its place.
    ParticleLanes() = default;
    /// @param count from 1 to `kCount`; where it is a constant, so is every test of which lanes are real.
    ParticleLanes(const DrawnParticle* first, std::size_t count) : first(first), last(count - 1) { ReadFields(); }

    const DrawnParticle& operator[](std::size_t lane) const { return first[std::min(lane, last)]; }
    bool IsRepeat(std::size_t lane) const { return lane > last; }
    std::size_t GetRealCount() const { return last + 1; }

    LanePoints<Floats> position;
    Floats size, heightFactor, angle;
    Floats colour;  ///< the bits of each

private:
    /// Reads each particle as one row of eight floats and turns the rows into lanes, which takes fewer instructions
    /// than putting each float into its lane.
    void ReadFields()
    {
        static_assert(sizeof(DrawnParticle) == 8 * sizeof(float));
        static_assert(offsetof(ParticlePose, position) == 0 && offsetof(ParticlePose, size) == 3 * sizeof(float) &&
                      offsetof(ParticlePose, heightFactor) == 4 * sizeof(float) &&
                      offsetof(ParticlePose, angle) == 5 * sizeof(float) && sizeof(ParticlePose) == 6 * sizeof(float) &&
                      sizeof(PARTICLE_VIEW) == 7 * sizeof(float));
        if constexpr (kCount == 4) {
            const auto row = [this](std::size_t lane, std::size_t half) {
                FourFloats values;
                std::memcpy(&values, reinterpret_cast<const std::byte*>(&(*this)[lane]) + half * sizeof values,
                            sizeof values);
                return values;
            };
            const auto [x, y, z, width] = Transpose(row(0, 0), row(1, 0), row(2, 0), row(3, 0));
            const auto [height, turn, argb, index] = Transpose(row(0, 1), row(1, 1), row(2, 1), row(3, 1));
            Keep(x, y, z, width, height, turn, argb);
        } else {
            const auto row = [this](std::size_t lane) {
                EightFloats values;
                std::memcpy(&values, &(*this)[lane], sizeof values);
                return values;
            };
            const std::array<EightFloats, 4> low = Transpose(row(0), row(1), row(2), row(3));
            const std::array<EightFloats, 4> high = Transpose(row(4), row(5), row(6), row(7));
            // Column i of the first four rows is in the lower half of low[i], and column 4 + i in its upper half.
            const auto lower = [&](std::size_t i) {
                return __builtin_shufflevector(low[i], high[i], 0, 1, 2, 3, 8, 9, 10, 11);
            };
            const auto upper = [&](std::size_t i) {
                return __builtin_shufflevector(low[i], high[i], 4, 5, 6, 7, 12, 13, 14, 15);
            };
            Keep(lower(0), lower(1), lower(2), lower(3), upper(0), upper(1), upper(2));
        }
    }

    void Keep(Floats x, Floats y, Floats z, Floats width, Floats height, Floats turn, Floats argb)
    {
        position = {x, y, z};
        size = width;
        heightFactor = height;
        angle = turn;
        colour = argb;
    }

    const DrawnParticle* first;
    std::size_t last;
};

/// What `valueOf` gives for each of four or eight things.
template <class Floats, class Items, class Function>
Floats Lanes(const Items& items, Function valueOf)
{
    const auto lane = [&](std::size_t i) { return static_cast<float>(std::invoke(valueOf, items[i])); };
    return [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        return Floats{lane(I)...};
    }
    (std::make_index_sequence<kWidth<Floats>>{});
}

template <class Floats, class Items, class Function>
LanePoints<Floats> PointLanes(const Items& items, Function pointOf)
{
    return {Lanes<Floats>(items, [=](const auto& item) { return std::invoke(pointOf, item).x; }),
            Lanes<Floats>(items, [=](const auto& item) { return std::invoke(pointOf, item).y; }),
            Lanes<Floats>(items, [=](const auto& item) { return std::invoke(pointOf, item).z; })};
}

/// The same points, copied lane by lane: a copy of the whole may go through memory in smaller pieces than the lanes,
/// which the processor then has to wait for to read them.
template <class Floats>
LanePoints<Floats> Copy(const LanePoints<Floats>& points)
{
    return {points.x, points.y, points.z};
}

/// In the planes of the quads, whose y points up.
template <class Floats>
struct LaneOffsets {
    Floats x, y;
};

template <class Floats>
using FramesOfLanes = std::array<const MATERIAL_FRAME*, kWidth<Floats>>;

/// The rectangles of the lanes' frames in pixels, ready to be scaled.
template <class Floats>
class FrameShapes {
public:
    explicit FrameShapes(const FramesOfLanes<Floats>& frames)
        : full{Lanes<Floats>(frames, &MATERIAL_FRAME::fullWidth), Lanes<Floats>(frames, &MATERIAL_FRAME::fullHeight)},
          offset{Lanes<Floats>(frames, &MATERIAL_FRAME::offsetX), Lanes<Floats>(frames, &MATERIAL_FRAME::offsetY)},
          drawn{Lanes<Floats>(frames, &MATERIAL_FRAME::drawnWidth),
                Lanes<Floats>(frames, &MATERIAL_FRAME::drawnHeight)},
          pivot{Lanes<Floats>(frames, [](const MATERIAL_FRAME* frame) { return frame->pivot.x; }),
                Lanes<Floats>(frames, [](const MATERIAL_FRAME* frame) { return frame->pivot.y; })}
    {
    }

    /// The corners in the quads' planes. A picture's y points down.
    std::array<LaneOffsets<Floats>, 4> GetCorners(const ParticleLanes<Floats>& particles, Floats sine,
                                                  Floats cosine) const
    {
        const Floats size = particles.size;
        const Floats across = size / full.x;
        const Floats down = across * particles.heightFactor;
        const Floats left = across * offset.x + (across * -pivot.x - size * 0.5f);
        const Floats top = down * offset.y + (down * -pivot.y - full.y * down * 0.5f);
        const Floats right = across * drawn.x + left;
        const Floats bottom = down * drawn.y + top;

        const auto turn = [=](Floats x, Floats y) {
            return LaneOffsets<Floats>{x * cosine + y * sine, x * sine - y * cosine};
        };
        return {turn(left, top), turn(right, top), turn(right, bottom), turn(left, bottom)};
    }

private:
    LaneOffsets<Floats> full, offset, drawn, pivot;
};

/// A `QuadPlacement` in each lane.
template <class Floats>
struct LanePlacements {
    LanePoints<Floats> origin, right, up;

    static LanePlacements Of(const std::array<QuadPlacement, kWidth<Floats>>& each)
    {
        return {PointLanes<Floats>(each, &QuadPlacement::origin), PointLanes<Floats>(each, &QuadPlacement::right),
                PointLanes<Floats>(each, &QuadPlacement::up)};
    }

    LanePoints<Floats> At(const LaneOffsets<Floats>& offset) const { return origin + right * offset.x + up * offset.y; }
};

/// The same for 2D, without the multiplications.
template <class Floats>
struct ScreenPlacements {
    LanePoints<Floats> origin;

    LanePoints<Floats> At(const LaneOffsets<Floats>& offset) const
    {
        return {origin.x + offset.x, origin.y - offset.y, origin.z};
    }
};

/// Placing may take a random draw, so each particle is placed once, in order.
template <class Floats>
LanePlacements<Floats> PlaceEach(QuadPlacer& placer, const ParticleLanes<Floats>& particles)
{
    std::array<QuadPlacement, kWidth<Floats>> each;
    for (std::size_t lane = 0; lane < each.size() && !particles.IsRepeat(lane); ++lane)
        each[lane] = placer.Place(particles[lane].index, particles[lane].view.position);
    return LanePlacements<Floats>::Of(each);
}

/// The corners of the lanes' quads in the scene: top left, top right, bottom right, bottom left.
template <class Floats>
using LaneCorners = std::array<LanePoints<Floats>, 4>;

/// Half `kLow` of `low` followed by half `kHigh` of `high`.
template <std::size_t kLow, std::size_t kHigh>
EightFloats JoinHalves(const EightFloats& low, const EightFloats& high)
{
    constexpr int l = 4 * kLow, h = 8 + 4 * kHigh;
    return __builtin_shufflevector(low, high, l, l + 1, l + 2, l + 3, h, h + 1, h + 2, h + 3);
}

/// Particles are placed in runs of so many, each of which a store may keep whole before it writes them: see
/// `PlaceQuads`.
constexpr std::size_t kRunOfQuads = 64;

/// Calls `visit(first, count)` for each group of `kCount` lanes from `first` to `end`, with a count that the compiler
/// knows for all but the last group.
template <std::size_t kCount, class Visit>
void ForEachGroup(std::size_t first, std::size_t end, const Visit& visit)
{
    const std::size_t whole = end - (end - first) % kCount;
    for (; first < whole; first += kCount)
        visit(first, kCount);
    if (first < end)
        visit(first, end - first);
}

/// Writes the lanes' vertices as `SpriteVertex`es. Each particle's four make twenty floats, five rows of four, whose
/// columns are the corners' coordinates, the colours and the same u and v in every lane.
///
/// It keeps the corners of a run and writes them all at its end, in a loop that has no long chain of steps to wait
/// on.
/// @tparam kStreams whether to write past the caches (see `Stream`), eight lanes at a time into memory at a 32-byte
/// boundary.
template <class Floats, bool kStreams>
class SpriteWriter {
public:
    SpriteWriter(std::byte* out, const std::array<VECTOR2, 4>& uv) : out(out)
    {
        for (std::size_t i = 0; i < uv.size(); ++i)
            this->uv[i] = {Repeat<Floats>(uv[i].x), Repeat<Floats>(uv[i].y)};
    }

    template <class Placements>
    void operator()(std::size_t first, const ParticleLanes<Floats>& particles, const Placements&,
                    const LaneCorners<Floats>& corners)
    {
        const auto& [a, b, c, d] = corners;
        groups[first / kWidth<Floats> % kGroups] = {{{{a.x, a.y}, {b.x, b.y}, {c.x, c.y}, {d.x, d.y}}},
                                                    particles.colour};
    }

    /// Writes the run of particles from `first` to `end`, which it has been handed since the last run.
    void EndRun(std::size_t first, std::size_t end) const
    {
        ForEachGroup<kWidth<Floats>>(first, end, [this](std::size_t group, std::size_t count) {
            std::byte* const to = out + group * kQuadBytes;
            if (count == kWidth<Floats>)
                return Write<kStreams>(to, RowsOf(group));
            // The last particles of a batch are written through a buffer, since their lanes are more than they are.
            std::byte lanes[kWidth<Floats> * kQuadBytes];
            Write<false>(lanes, RowsOf(group));
            std::memcpy(to, lanes, count * kQuadBytes);
        });
    }

private:
    static constexpr std::size_t kGroups = kRunOfQuads / kWidth<Floats>;
    static constexpr std::size_t kQuadBytes = 4 * sizeof(SpriteVertex);
    static constexpr std::size_t kRows = 5;
    /// Row i of particle j is `rows[i][j]`, and in its upper half that of particle 4 + j.
    using Rows = std::array<std::array<Floats, 4>, kRows>;

    struct Group {
        std::array<LaneOffsets<Floats>, 4> corners;
        Floats colour;
    };

    /// The rows of the group of lanes from `first` on.
    Rows RowsOf(std::size_t first) const
    {
        static_assert(sizeof(SpriteVertex) == 5 * sizeof(float));
        const Group& group = groups[first / kWidth<Floats> % kGroups];
        const auto [a, b, c, d] = group.corners;
        const Floats colour = group.colour;
        return {
            Transpose(a.x, a.y, colour, uv[0].x),     Transpose(uv[0].y, b.x, b.y, colour),
            Transpose(uv[1].x, uv[1].y, c.x, c.y),    Transpose(colour, uv[2].x, uv[2].y, d.x),
            Transpose(d.y, colour, uv[3].x, uv[3].y),
        };
    }

    /// Writes the lanes' rows from the first byte to the last, a register at a time. Past the caches each line is
    /// thus whole before the next one starts.
    template <bool kPast>
    static void Write(std::byte* to, const Rows& rows)
    {
        [&]<std::size_t... I>(std::index_sequence<I...>)
        {
            (WritePiece<kPast>(to + I * sizeof(Floats), Piece<I>(rows)), ...);
        }
        (std::make_index_sequence<4 * kRows>{});
    }

    template <bool kPast>
    static void WritePiece(std::byte* to, const Floats& values)
    {
        if constexpr (kPast)
            Zuverida::Stream(to, values);
        else
            std::memcpy(to, &values, sizeof values);
    }

    /// The `kPiece`th register of the lanes' vertices: one row where a register holds four floats, and two rows in
    /// turn, each of whichever particle it belongs to, where it holds eight.
    template <std::size_t kPiece>
    static Floats Piece(const Rows& rows)
    {
        if constexpr (kWidth<Floats> == 4) {
            return rows[kPiece % kRows][kPiece / kRows];
        } else {
            constexpr std::size_t low = 2 * kPiece, high = low + 1;
            return JoinHalves<low / kRows / 4, high / kRows / 4>(rows[low % kRows][low / kRows % 4],
                                                                 rows[high % kRows][high / kRows % 4]);
        }
    }

    std::byte* out;
    std::array<LaneOffsets<Floats>, 4> uv;
    std::array<Group, kGroups> groups;
};

}  // namespace

QuadBuilder::QuadBuilder(const CDimension& dimension, const CParticlesLib& type, const CTrackMaterial& layer)
    : pictures(type.materialLink.FindFrames(layer), dimension, type), placer(dimension),
      onScreen(!placer.TurnsPlane() && dimension.orientation.plane == QuadPlane::Screen),
      centredOnCorners(placer.TurnsPlane() || type.textureSize != PicturePivot{})
{
}

auto QuadBuilder::KeepInChunk()
{
    return [this](std::size_t first, const auto&, const auto& placements, const auto& corners) {
        using Floats = decltype(corners[0].x);
        for (std::size_t i = 0; i < corners.size(); ++i)
            quads->corners[i].Store(first, corners[i]);
        if (centredOnCorners)
            quads->centres.Store(first, (corners[0] + corners[2]) * Repeat<Floats>(0.5f));
        else
            quads->centres.Store(first, placements.origin);
    };
}

// Where the processor has AVX2, its three-operand forms spare many copies between registers, and its registers take
// eight floats, which also lets large batches go past the caches in whole lines; neither version uses fused
// multiply-adds, and each lane does what a plain float would, so both give the same bits. Clang 16 built clones of this
// code wrongly, so it builds only the version for any processor.
#ifndef __clang__
[[gnu::target("avx2"), gnu::flatten]] void QuadBuilder::BuildQuadsWide()
{
    auto keep = KeepInChunk();
    PlaceQuads<EightFloats>(quads->particles, keep);
}

[[gnu::target("avx2"), gnu::flatten]] void QuadBuilder::WriteSpritesWide(std::span<const DrawnParticle> particles,
                                                                         std::byte* out,
                                                                         const std::array<VECTOR2, 4>& uv)
{
    // A quad takes 80 bytes, so where `out` lies 16 bytes past a 32-byte boundary, as a large block from the heap
    // does, the quads after the first start at one. Their vertices are written in whole registers, of which none then
    // straddles two cache lines.
    constexpr std::size_t kQuadBytes = 4 * sizeof(SpriteVertex);
    const std::size_t alone = !particles.empty() && IsAlignedTo(out + kQuadBytes, sizeof(EightFloats)) ? 1 : 0;
    SpriteWriter<EightFloats, false> leading(out, uv);
    PlaceQuads<EightFloats>(particles.first(alone), leading);
    const std::span<const DrawnParticle> rest = particles.subspan(alone);
    std::byte* const restOut = out + alone * kQuadBytes;
    if (!IsStreamed(rest.size() * kQuadBytes) || !IsAlignedTo(restOut, sizeof(EightFloats))) {
        SpriteWriter<EightFloats, false> writer(restOut, uv);
        return PlaceQuads<EightFloats>(rest, writer);
    }
    SpriteWriter<EightFloats, true> writer(restOut, uv);
    PlaceQuads<EightFloats>(rest, writer);
    EndStreaming();
}
#endif

[[gnu::flatten]] void QuadBuilder::BuildQuadsNarrow()
{
    auto keep = KeepInChunk();
    PlaceQuads<FourFloats>(quads->particles, keep);
}

[[gnu::flatten]] void QuadBuilder::WriteSpritesNarrow(std::span<const DrawnParticle> particles, std::byte* out,
                                                      const std::array<VECTOR2, 4>& uv)
{
    SpriteWriter<FourFloats, false> writer(out, uv);
    PlaceQuads<FourFloats>(particles, writer);
}

const QuadChunk& QuadBuilder::BuildQuads(std::span<const DrawnParticle> particles)
{
    if (!quads)
        quads.emplace();
    quads->particles = particles;
#ifndef __clang__
    if (HasAvx2()) {
        BuildQuadsWide();
        return *quads;
    }
#endif
    BuildQuadsNarrow();
    return *quads;
}

void QuadBuilder::WriteSprites(std::span<const DrawnParticle> particles, std::byte* out,
                               const std::array<VECTOR2, 4>& uv)
{
#ifndef __clang__
    if (HasAvx2())
        return WriteSpritesWide(particles, out, uv);
#endif
    WriteSpritesNarrow(particles, out, uv);
}

template <class Floats, class Store>
void QuadBuilder::PlaceQuads(std::span<const DrawnParticle> particles, Store& store)
{
    using Lanes = ParticleLanes<Floats>;
    if (onScreen) {
        PlaceQuads<Floats>(particles, store,
                           [](const Lanes& lanes) { return ScreenPlacements<Floats>{Copy(lanes.position)}; });
    } else if (placer.IsUniform()) {
        const QuadPlacement one = placer.Place(0, {});
        std::array<QuadPlacement, kWidth<Floats>> each;
        each.fill(one);
        PlaceQuads<Floats>(particles, store, [axes = LanePlacements<Floats>::Of(each)](const Lanes& lanes) {
            return LanePlacements<Floats>{Copy(lanes.position), axes.right, axes.up};
        });
    } else {
        PlaceQuads<Floats>(particles, store, [this](const Lanes& lanes) { return PlaceEach(placer, lanes); });
    }
}

template <class Floats, class Store, class Place>
void QuadBuilder::PlaceQuads(std::span<const DrawnParticle> particles, Store& store, const Place& place)
{
    if (pictures.IsConstant()) {
        FramesOfLanes<Floats> frames;
        frames.fill(&pictures.GetFirst());
        const auto same = [shapes = FrameShapes<Floats>(frames)](const ParticleLanes<Floats>&) { return shapes; };
        PlaceQuads<Floats>(particles, store, place, same);
    } else {
        const auto own = [this](const ParticleLanes<Floats>& lanes) {
            FramesOfLanes<Floats> frames;
            for (std::size_t lane = 0; lane < frames.size(); ++lane)
                frames[lane] = &pictures.Of(lanes[lane].index);
            return FrameShapes<Floats>(frames);
        };
        PlaceQuads<Floats>(particles, store, place, own);
    }
}

template <class Floats, class Store, class Place, class Shape>
void QuadBuilder::PlaceQuads(std::span<const DrawnParticle> particles, Store& store, const Place& place,
                             const Shape& shapesOf)
{
    // The processor follows the chains of steps of several groups at once only in a loop that does little else, so a
    // run is placed in steps, each a loop over its groups. The angles and the sines hang on the longest chains; a
    // store that keeps the run writes it last.
    constexpr std::size_t kGroups = kRunOfQuads / kWidth<Floats>;
    std::array<ParticleLanes<Floats>, kGroups> lanes;
    std::array<WrappedTurns<Floats>, kGroups> wrapped;
    std::array<std::array<Floats, 2>, kGroups> turns;
    for (std::size_t run = 0; run < particles.size(); run += kRunOfQuads) {
        const std::size_t end = std::min(particles.size(), run + kRunOfQuads);
        const auto groups = [&](const auto& visit) {
            ForEachGroup<kWidth<Floats>>(run, end, [&](std::size_t first, std::size_t count) {
                visit(first, count, (first - run) / kWidth<Floats>);
            });
        };
        groups([&](std::size_t first, std::size_t count, std::size_t group) {
            // Made in place: a copy would go through memory in pieces smaller than the lanes.
            const ParticleLanes<Floats>& read = *std::construct_at(&lanes[group], &particles[first], count);
            wrapped[group] = WrapTurnsInLanes(read.angle * DEG_TO_RAD);
        });
        groups([&](std::size_t, std::size_t, std::size_t group) { turns[group] = SinCosOfWrapped(wrapped[group]); });
        groups([&](std::size_t first, std::size_t, std::size_t group) {
            const auto placements = place(lanes[group]);
            const auto [a, b, c, d] = shapesOf(lanes[group]).GetCorners(lanes[group], turns[group][0], turns[group][1]);
            store(first, lanes[group], placements,
                  LaneCorners<Floats>{placements.At(a), placements.At(b), placements.At(c), placements.At(d)});
        });
        if constexpr (requires { store.EndRun(run, end); })
            store.EndRun(run, end);
    }
}

}  // namespace Zuverida
