#include "engine/runtime/render/geometry/quad_builder.h"

namespace Zuverida {
namespace {

/// A frame's rectangle in pixels, ready to be scaled.
class FrameShape {
public:
    explicit FrameShape(const MATERIAL_FRAME& frame)
        : full(ToVector(frame.fullWidth, frame.fullHeight)), offset(ToVector(frame.offsetX, frame.offsetY)),
          drawn(ToVector(frame.drawnWidth, frame.drawnHeight)), pivot(frame.pivot)
    {
    }

    /// The corners in the quad's plane, whose y points up while the picture's points down.
    [[gnu::always_inline]] std::array<VECTOR2, 4> GetOffsets(const ParticlePose& pose, float sine, float cosine) const
    {
        const float across = pose.size / full.x;
        const float down = across * pose.heightFactor;
        const float left = across * offset.x + (across * -pivot.x - pose.size * 0.5f);
        const float top = down * offset.y + (down * -pivot.y - full.y * down * 0.5f);
        const float right = across * drawn.x + left;
        const float bottom = down * drawn.y + top;

        const auto turn = [=](float x, float y) { return VECTOR2{x * cosine + y * sine, x * sine - y * cosine}; };
        return {turn(left, top), turn(right, top), turn(right, bottom), turn(left, bottom)};
    }

private:
    static VECTOR2 ToVector(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }

    VECTOR2 full, offset, drawn, pivot;
};

/// A `QuadPlacement` for 2D, without its multiplications.
struct ScreenPlacement {
    VECTOR3 origin;

    VECTOR3 At(VECTOR2 offset) const { return {origin.x + offset.x, origin.y - offset.y, origin.z}; }
};

}  // namespace

QuadBuilder::QuadBuilder(const CDimension& dimension, const CParticlesLib& type, const CTrackMaterial& layer)
    : pictures(type.materialLink.FindFrames(layer), dimension, type), placer(dimension),
      onScreen(!placer.TurnsPlane() && dimension.orientation.plane == QuadPlane::Screen),
      centredOnCorners(placer.TurnsPlane() || type.textureSize != PicturePivot{})
{
}

std::span<const PARTICLE_RECT> QuadBuilder::BuildQuads(std::span<const DrawnParticle> particles)
{
    ComputeTurns(particles);
    if (onScreen) {
        PlaceQuads(particles, [](const DrawnParticle& particle) { return ScreenPlacement{particle.view.position}; });
    } else if (placer.IsUniform()) {
        PlaceQuads(particles, [axes = placer.Place(0, {})](const DrawnParticle& particle) {
            return QuadPlacement{particle.view.position, axes.right, axes.up};
        });
    } else {
        PlaceQuads(particles, [this](const DrawnParticle& particle) {
            return placer.Place(particle.index, particle.view.position);
        });
    }

    const std::span built(quads.data(), particles.size());
    if (centredOnCorners) {
        for (PARTICLE_RECT& quad : built)
            quad.centre = (quad.corners[0] + quad.corners[2]) * 0.5f;
    }
    return built;
}

void QuadBuilder::ComputeTurns(std::span<const DrawnParticle> particles)
{
    const auto radiansOf = [&](std::size_t i) {
        return particles[std::min(i, particles.size() - 1)].view.angle * DEG_TO_RAD;
    };
    for (std::size_t i = 0; i < particles.size(); i += 4) {
        const FourFloats radians = {radiansOf(i), radiansOf(i + 1), radiansOf(i + 2), radiansOf(i + 3)};
        sines[i / 4] = FastSinOfFour(radians);
        cosines[i / 4] = FastSinOfFour(radians + HALF_PI);
    }
}

template <class Place>
void QuadBuilder::PlaceQuads(std::span<const DrawnParticle> particles, Place place)
{
    if (pictures.IsConstant())
        PlaceQuads(
            particles, [shape = FrameShape(pictures.GetFirst())](int) { return shape; }, place);
    else
        PlaceQuads(
            particles, [this](int particle) { return FrameShape(pictures.Of(particle)); }, place);
}

template <class Shape, class Place>
void QuadBuilder::PlaceQuads(std::span<const DrawnParticle> particles, Shape shapeOf, Place place)
{
    for (std::size_t i = 0; i < particles.size(); ++i) {
        const DrawnParticle& particle = particles[i];
        const auto placement = place(particle);
        const auto [a, b, c, d] =
            shapeOf(particle.index).GetOffsets(particle.view, sines[i / 4][i % 4], cosines[i / 4][i % 4]);
        quads[i] = {{placement.At(a), placement.At(b), placement.At(c), placement.At(d)},
                    placement.origin,
                    particle.view.colour,
                    particle.view.colour,
                    particle.index};
    }
}

}  // namespace Zuverida
