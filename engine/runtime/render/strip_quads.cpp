#include "engine/runtime/render/strip_quads.h"

#include "engine/base/random.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/runtime/geometry/quad_placer.h"
#include "engine/runtime/simulation/particle_iterator.h"
#include "engine/runtime/state/context.h"
#include "engine/runtime/state/emitter.h"
#include "engine/runtime/strips/strip_builder.h"
#include "engine/runtime/strips/strip_lines.h"

namespace Zuverida {
namespace {

/// What one type may ask for in a frame, whatever a file says. Strips that do not fit any more are left out.
constexpr std::size_t kMostQuads = 1'000'000;

/// Turns the line of each particle of a type into coloured quads in the scene.
class StripDrawer {
public:
    StripDrawer(CDimension& dimension, std::vector<StripQuad>& quads)
        : type(dimension.GetType()), curves(dimension.GetCurves()),
          view(dimension.GetEmitter().GetTopEmitter().viewBasis), builder(type.trailRender, dimension.traits.spatial),
          placer(dimension), quads(quads)
    {
    }

    bool IsFull() const { return quadsAskedFor > kMostQuads; }

    void Draw(int particle, const PARTICLE_VIEW& look, const StripLine& line)
    {
        quadsAskedFor += line.points.size() * builder.GetQuadsPerSegment();
        if (IsFull())
            return;
        const std::size_t first = quads.size();
        builder.Build(line, look.size * 0.5f, GetViewDirection(look.position), quads);

        const QuadPlacement placement =
            placer.TurnsPlane() ? placer.Place(particle, look.position) : QuadPlacement{look.position};
        for (StripQuad& quad : std::span(quads).subspan(first)) {
            for (VECTOR3& corner : quad.corners)
                corner = placement.At({corner.x, corner.y}) + VECTOR3{0, 0, corner.z};
            quad.centre = (quad.corners[0] + quad.corners[2]) * 0.5f;
            quad.particle = particle;
            TrailSegmentColour(quad, look.colour);
        }
    }

private:
    VECTOR3 GetViewDirection(const VECTOR3& position) const
    {
        const bool parallel = view.mode == ViewMode::Parallel || position == view.eye;
        return parallel ? view.direction : (position - view.eye).Normalized();
    }

    void TrailSegmentColour(StripQuad& quad, std::uint32_t colour) const
    {
        const float start = std::abs(quad.start);
        quad.bottomColour = Fade(colour, start / quad.stripLength);
        quad.topColour = Fade(colour, (start + quad.length) / quad.stripLength);
    }

    /// @param place 0 at the tail, 1 at the head.
    std::uint32_t Fade(std::uint32_t colour, float place) const
    {
        const CCompilatorArray& opacities = curves.tables.trailAlpha;
        if (!opacities.active)
            return colour;
        // The curve runs from 0 to 1, but is scaled like the ones in percent.
        const int sample = TruncateToInt(std::min(place, 1.0f) * static_cast<float>(curves.curveSampleCount));
        // Both in floats as they stand, so that the rounding of every frame stays the same.
        const float opacity = opacities.GetCyclicValue(sample);
        const float alpha = static_cast<float>(colour >> 24);
        const float faded = opacities.constant ? alpha / 255.0f * (opacity * 100) * 255.0f
                                               : alpha / 2.549999952316284f * opacity * 255.0f;
        return static_cast<std::uint32_t>(ClampFinite(faded, 0.0f, 255.0f)) << 24 | (colour & 0xFFFFFF);
    }

    const CParticlesLib& type;
    const CParticlesLib& curves;
    const VIEW_BASIS& view;
    STRIP_BUILDER builder;
    QuadPlacer placer;
    std::vector<StripQuad>& quads;
    std::size_t quadsAskedFor = 0;
};

template <class Lines>
int DrawStrips(CDimension& dimension, const Lines& lines, std::vector<StripQuad>& quads)
{
    // Degenerate joints are nudged at random; the same way in every frame, so that they do not flicker.
    const ScopedRandomSeed nudges(static_cast<std::uint32_t>(dimension.GetType().renderSeed));
    StripDrawer drawer(dimension, quads);
    StripLine& line = dimension.GetContext().stripLine;
    int visible = 0;
    ForEachVisibleParticle(dimension, [&](int particle, const PARTICLE_VIEW& look) {
        ++visible;
        if (drawer.IsFull())
            return;
        lines.BuildVertices(particle, look.position, line);
        drawer.Draw(particle, look, line);
    });
    return visible;
}

}  // namespace

int AppendStripQuads(CDimension& dimension, std::vector<StripQuad>& quads)
{
    if (dimension.GetType().kind == ParticleKind::Beam)
        return DrawStrips(dimension, BeamLines(dimension), quads);
    return dimension.pool.paths ? DrawStrips(dimension, TrailLines(dimension), quads) : 0;
}

}  // namespace Zuverida
