#include "engine/runtime/render/geometry/quad_builder.h"

#include <cstddef>
#include <cstring>
#include <functional>

namespace Zuverida {
namespace {

/// Four consecutive particles. At the end of a chunk the last one fills the lanes that are left.
class FourParticles {
public:
    FourParticles(std::span<const DrawnParticle> particles, std::size_t first)
        : first(&particles[first]), last(std::min<std::size_t>(particles.size() - first - 1, 3))
    {
    }

    const DrawnParticle& operator[](std::size_t lane) const { return first[std::min(lane, last)]; }
    bool IsRepeat(std::size_t lane) const { return lane > last; }

    /// The positions and the sizes, lane by lane.
    struct Bodies {
        FourPoints position;
        FourFloats size;
    };

    /// Reads each particle's position and size as one row of four and turns the rows into lanes, which takes fewer
    /// instructions than putting each float into its lane.
    Bodies GetBodies() const
    {
        static_assert(offsetof(ParticlePose, position) == 0 && offsetof(ParticlePose, size) == 3 * sizeof(float));
        const auto row = [this](std::size_t lane) {
            FourFloats values;
            std::memcpy(&values, &static_cast<const ParticlePose&>((*this)[lane].view), sizeof values);
            return values;
        };
        const FourFloats a = row(0), b = row(1), c = row(2), d = row(3);
        const FourFloats xyLow = __builtin_shufflevector(a, b, 0, 4, 1, 5);
        const FourFloats xyHigh = __builtin_shufflevector(c, d, 0, 4, 1, 5);
        const FourFloats zsLow = __builtin_shufflevector(a, b, 2, 6, 3, 7);
        const FourFloats zsHigh = __builtin_shufflevector(c, d, 2, 6, 3, 7);
        return {{__builtin_shufflevector(xyLow, xyHigh, 0, 1, 4, 5), __builtin_shufflevector(xyLow, xyHigh, 2, 3, 6, 7),
                 __builtin_shufflevector(zsLow, zsHigh, 0, 1, 4, 5)},
                __builtin_shufflevector(zsLow, zsHigh, 2, 3, 6, 7)};
    }

private:
    const DrawnParticle* first;
    std::size_t last;
};

/// What `valueOf` gives for each of four things.
template <class Four, class Function>
FourFloats Lanes(const Four& four, Function valueOf)
{
    const auto lane = [&](std::size_t i) { return static_cast<float>(std::invoke(valueOf, four[i])); };
    return FourFloats{lane(0), lane(1), lane(2), lane(3)};
}

template <class Four, class Function>
FourPoints PointLanes(const Four& four, Function pointOf)
{
    return {Lanes(four, [=](const auto& item) { return std::invoke(pointOf, item).x; }),
            Lanes(four, [=](const auto& item) { return std::invoke(pointOf, item).y; }),
            Lanes(four, [=](const auto& item) { return std::invoke(pointOf, item).z; })};
}

FourPoints PositionsOf(const FourParticles& particles)
{
    return particles.GetBodies().position;
}

/// In the planes of four quads, whose y points up.
struct FourOffsets {
    FourFloats x, y;
};

/// The rectangles of four frames in pixels, ready to be scaled.
class FrameShapes {
public:
    explicit FrameShapes(const std::array<const MATERIAL_FRAME*, 4>& frames)
        : full{Lanes(frames, &MATERIAL_FRAME::fullWidth), Lanes(frames, &MATERIAL_FRAME::fullHeight)},
          offset{Lanes(frames, &MATERIAL_FRAME::offsetX), Lanes(frames, &MATERIAL_FRAME::offsetY)},
          drawn{Lanes(frames, &MATERIAL_FRAME::drawnWidth), Lanes(frames, &MATERIAL_FRAME::drawnHeight)},
          pivot{Lanes(frames, [](const MATERIAL_FRAME* frame) { return frame->pivot.x; }),
                Lanes(frames, [](const MATERIAL_FRAME* frame) { return frame->pivot.y; })}
    {
    }

    /// The corners in the quads' planes. A picture's y points down.
    std::array<FourOffsets, 4> GetCorners(const FourParticles& particles, FourFloats sine, FourFloats cosine) const
    {
        const FourFloats size = particles.GetBodies().size;
        const FourFloats across = size / full.x;
        const FourFloats down =
            across * Lanes(particles, [](const DrawnParticle& particle) { return particle.view.heightFactor; });
        const FourFloats left = across * offset.x + (across * -pivot.x - size * 0.5f);
        const FourFloats top = down * offset.y + (down * -pivot.y - full.y * down * 0.5f);
        const FourFloats right = across * drawn.x + left;
        const FourFloats bottom = down * drawn.y + top;

        const auto turn = [=](FourFloats x, FourFloats y) {
            return FourOffsets{x * cosine + y * sine, x * sine - y * cosine};
        };
        return {turn(left, top), turn(right, top), turn(right, bottom), turn(left, bottom)};
    }

private:
    FourOffsets full, offset, drawn, pivot;
};

/// Four `QuadPlacement`s.
struct FourPlacements {
    FourPoints origin, right, up;

    static FourPlacements Of(const std::array<QuadPlacement, 4>& each)
    {
        return {PointLanes(each, &QuadPlacement::origin), PointLanes(each, &QuadPlacement::right),
                PointLanes(each, &QuadPlacement::up)};
    }

    FourPoints At(const FourOffsets& offset) const { return origin + right * offset.x + up * offset.y; }
};

/// The same for 2D, without the multiplications.
struct ScreenPlacements {
    FourPoints origin;

    FourPoints At(const FourOffsets& offset) const { return {origin.x + offset.x, origin.y - offset.y, origin.z}; }
};

/// Placing may take a random draw, so each particle is placed once, in order.
FourPlacements PlaceEach(QuadPlacer& placer, const FourParticles& particles)
{
    std::array<QuadPlacement, 4> each;
    for (std::size_t lane = 0; lane < each.size() && !particles.IsRepeat(lane); ++lane)
        each[lane] = placer.Place(particles[lane].index, particles[lane].view.position);
    return FourPlacements::Of(each);
}

}  // namespace

QuadBuilder::QuadBuilder(const CDimension& dimension, const CParticlesLib& type, const CTrackMaterial& layer)
    : pictures(type.materialLink.FindFrames(layer), dimension, type), placer(dimension),
      onScreen(!placer.TurnsPlane() && dimension.orientation.plane == QuadPlane::Screen),
      centredOnCorners(placer.TurnsPlane() || type.textureSize != PicturePivot{})
{
}

// Where the processor has AVX2, its three-operand forms spare many copies between registers; neither version uses
// fused multiply-adds, so both give the same bits. Clang 16 builds the clones of this function wrongly, so it builds
// the one version for any processor.
#ifdef __clang__
#define ZUVERIDA_CLONED_FOR_AVX2 [[gnu::flatten]]
#else
#define ZUVERIDA_CLONED_FOR_AVX2 [[gnu::flatten, gnu::target_clones("avx2", "default")]]
#endif

ZUVERIDA_CLONED_FOR_AVX2 const QuadChunk& QuadBuilder::BuildQuads(std::span<const DrawnParticle> particles)
{
    quads.particles = particles;
    ComputeTurns();
    if (onScreen) {
        PlaceQuads([](const FourParticles& four) { return ScreenPlacements{PositionsOf(four)}; });
    } else if (placer.IsUniform()) {
        const QuadPlacement one = placer.Place(0, {});
        PlaceQuads([axes = FourPlacements::Of({one, one, one, one})](const FourParticles& four) {
            return FourPlacements{PositionsOf(four), axes.right, axes.up};
        });
    } else {
        PlaceQuads([this](const FourParticles& four) { return PlaceEach(placer, four); });
    }
    return quads;
}

void QuadBuilder::ComputeTurns()
{
    for (std::size_t first = 0; first < quads.size(); first += 4) {
        const FourParticles four(quads.particles, first);
        const FourFloats radians =
            Lanes(four, [](const DrawnParticle& particle) { return particle.view.angle; }) * DEG_TO_RAD;
        sines[first / 4] = FastSinOfFour(radians);
        cosines[first / 4] = FastSinOfFour(radians + HALF_PI);
    }
}

template <class Place>
void QuadBuilder::PlaceQuads(Place place)
{
    if (pictures.IsConstant()) {
        const MATERIAL_FRAME* frame = &pictures.GetFirst();
        const auto same = [shapes = FrameShapes({frame, frame, frame, frame})](const FourParticles&) { return shapes; };
        PlaceQuads(same, place);
    } else {
        const auto own = [this](const FourParticles& four) {
            const auto frameOf = [&](std::size_t lane) { return &pictures.Of(four[lane].index); };
            return FrameShapes({frameOf(0), frameOf(1), frameOf(2), frameOf(3)});
        };
        PlaceQuads(own, place);
    }
}

template <class Shape, class Place>
void QuadBuilder::PlaceQuads(Shape shapesOf, Place place)
{
    const std::span<const DrawnParticle> particles = quads.particles;
    for (std::size_t first = 0; first < particles.size(); first += 4) {
        const FourParticles four(particles, first);
        const auto placements = place(four);
        const auto [a, b, c, d] = shapesOf(four).GetCorners(four, sines[first / 4], cosines[first / 4]);
        const FourPoints topLeft = placements.At(a);
        const FourPoints bottomRight = placements.At(c);
        quads.corners[0].Store(first, topLeft);
        quads.corners[1].Store(first, placements.At(b));
        quads.corners[2].Store(first, bottomRight);
        quads.corners[3].Store(first, placements.At(d));
        if (centredOnCorners)
            quads.centres.Store(first, (topLeft + bottomRight) * (FourFloats{} + 0.5f));
        else
            quads.centres.Store(first, placements.origin);
    }
}

}  // namespace Zuverida
