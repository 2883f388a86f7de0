#pragma once

#include "engine/runtime/render/geometry/four_sines.h"
#include "engine/runtime/render/geometry/picture_chooser.h"
#include "engine/runtime/render/geometry/quad.h"
#include "engine/runtime/render/geometry/quad_placer.h"

namespace Zuverida {

/// Four points, lane by lane.
struct FourPoints {
    FourFloats x, y, z;

    FourPoints operator+(const FourPoints& other) const { return {x + other.x, y + other.y, z + other.z}; }
    FourPoints operator*(FourFloats factor) const { return {x * factor, y * factor, z * factor}; }
};

/// The quads of a few dozen particles. They are stored coordinate by coordinate, so that four are built at once.
class QuadChunk {
public:
    /// So many quads stay in the fastest cache while their vertices are written.
    static constexpr std::size_t kCapacity = 64;

    std::size_t size() const { return particles.size(); }
    /// Once inlined, this reads only what the caller uses.
    [[gnu::always_inline]] PARTICLE_RECT operator[](std::size_t i) const
    {
        const DrawnParticle& particle = particles[i];
        return {{corners[0][i], corners[1][i], corners[2][i], corners[3][i]},
                centres[i],
                particle.view.colour,
                particle.view.colour,
                particle.index};
    }

    /// A corner without its z.
    const VECTOR2& GetFlatCorner(std::size_t i, int corner) const { return corners[corner].xy[i]; }

private:
    friend class QuadBuilder;

    struct Points {
        /// In pairs, as vertices take them.
        VECTOR2 xy[kCapacity];
        float z[kCapacity];

        VECTOR3 operator[](std::size_t i) const { return {xy[i].x, xy[i].y, z[i]}; }
        void Store(std::size_t first, const FourPoints& points)
        {
            for (std::size_t lane = 0; lane < 4; ++lane) {
                xy[first + lane] = {points.x[lane], points.y[lane]};
                z[first + lane] = points.z[lane];
            }
        }
    };

    std::span<const DrawnParticle> particles;
    std::array<Points, 4> corners;
    Points centres;
};

/// Makes the quads of one type's particles: each frame's rectangle scaled to its particle, turned by its angle and laid
/// into the scene. Make one for a pass over the particles and drop it afterwards.
class QuadBuilder {
public:
    /// @param layer the one whose frames give the quads their shape.
    QuadBuilder(const CDimension& dimension, const CParticlesLib& type, const CTrackMaterial& layer);

    const PictureChooser& GetPictures() const { return pictures; }
    /// At most a chunk's capacity. The quads last until the next call, and no longer than the particles.
    const QuadChunk& BuildQuads(std::span<const DrawnParticle> particles);

private:
    void ComputeTurns();
    template <class Place>
    void PlaceQuads(Place place);
    template <class Shape, class Place>
    void PlaceQuads(Shape shapesOf, Place place);

    PictureChooser pictures;
    QuadPlacer placer;
    bool onScreen;
    /// Whether a quad's own middle, and not its particle's position, tells how far away it is.
    bool centredOnCorners;
    FourFloats sines[QuadChunk::kCapacity / 4], cosines[QuadChunk::kCapacity / 4];
    QuadChunk quads;
};

}  // namespace Zuverida
