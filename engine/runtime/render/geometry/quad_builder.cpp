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
    std::array<VECTOR2, 4> GetOffsets(const ParticlePose& pose) const
    {
        const float across = pose.size / full.x;
        const float down = across * pose.heightFactor;
        const float left = across * offset.x + (across * -pivot.x - pose.size * 0.5f);
        const float top = down * offset.y + (down * -pivot.y - full.y * down * 0.5f);
        const float right = across * drawn.x + left;
        const float bottom = down * drawn.y + top;

        const float radians = pose.angle * DEG_TO_RAD;
        const float sine = FastSin(radians);
        const float cosine = FastCos(radians);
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
    ComputeOffsets(particles);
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

void QuadBuilder::ComputeOffsets(std::span<const DrawnParticle> particles)
{
    if (pictures.IsConstant()) {
        const FrameShape shape(pictures.GetFirst());
        for (std::size_t i = 0; i < particles.size(); ++i)
            offsets[i] = shape.GetOffsets(particles[i].view);
    } else {
        for (std::size_t i = 0; i < particles.size(); ++i)
            offsets[i] = FrameShape(pictures.Of(particles[i].index)).GetOffsets(particles[i].view);
    }
}

template <class Place>
void QuadBuilder::PlaceQuads(std::span<const DrawnParticle> particles, Place place)
{
    for (std::size_t i = 0; i < particles.size(); ++i) {
        const DrawnParticle& particle = particles[i];
        const auto placement = place(particle);
        const auto [a, b, c, d] = offsets[i];
        quads[i] = {{placement.At(a), placement.At(b), placement.At(c), placement.At(d)},
                    placement.origin,
                    particle.view.colour,
                    particle.view.colour,
                    particle.index};
    }
}

}  // namespace Zuverida
