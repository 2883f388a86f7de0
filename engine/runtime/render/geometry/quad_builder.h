#pragma once

#include "engine/runtime/render/geometry/four_sines.h"
#include "engine/runtime/render/geometry/picture_chooser.h"
#include "engine/runtime/render/geometry/quad.h"
#include "engine/runtime/render/geometry/quad_placer.h"

namespace Zuverida {

/// Makes the quads of one type's particles: each frame's rectangle scaled to its particle, turned by its angle and laid
/// into the scene. Make one for a pass over the particles and drop it afterwards.
class QuadBuilder {
public:
    /// So many quads stay in the fastest cache while their vertices are written.
    static constexpr std::size_t kChunkSize = 64;

    /// @param layer the one whose frames give the quads their shape.
    QuadBuilder(const CDimension& dimension, const CParticlesLib& type, const CTrackMaterial& layer);

    const PictureChooser& GetPictures() const { return pictures; }
    /// At most `kChunkSize` particles. The quads last until the next call.
    std::span<const PARTICLE_RECT> BuildQuads(std::span<const DrawnParticle> particles);

private:
    void ComputeTurns(std::span<const DrawnParticle> particles);
    template <class Place>
    void PlaceQuads(std::span<const DrawnParticle> particles, Place place);
    template <class Shape, class Place>
    void PlaceQuads(std::span<const DrawnParticle> particles, Shape shapeOf, Place place);

    PictureChooser pictures;
    QuadPlacer placer;
    bool onScreen;
    /// Whether a quad's own middle, and not its particle's position, tells how far away it is.
    bool centredOnCorners;
    FourFloats sines[kChunkSize / 4], cosines[kChunkSize / 4];
    std::array<PARTICLE_RECT, kChunkSize> quads;
};

}  // namespace Zuverida
