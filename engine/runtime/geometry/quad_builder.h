#pragma once

#include "engine/runtime/geometry/four_sines.h"
#include "engine/runtime/geometry/picture_chooser.h"
#include "engine/runtime/geometry/quad_placer.h"
#include "engine/runtime/state/quad.h"

#include <optional>

namespace Zuverida {

/// Four or eight points, lane by lane: `Floats` is `FourFloats` or `EightFloats`.
template <class Floats>
struct LanePoints {
    Floats x, y, z;

    LanePoints operator+(const LanePoints& other) const { return {x + other.x, y + other.y, z + other.z}; }
    LanePoints operator*(const Floats& factor) const { return {x * factor, y * factor, z * factor}; }
};

/// The interleaved vertex of most 2D effects.
struct SpriteVertex {
    VECTOR2 position;
    std::uint32_t colour;  ///< in the host's format
    VECTOR2 uv;
};

/// The quads of a few dozen particles. They are stored coordinate by coordinate, so that several are built at once.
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
        template <class Floats>
        void Store(std::size_t first, const LanePoints<Floats>& points)
        {
            for (std::size_t lane = 0; lane < sizeof(Floats) / sizeof(float); ++lane) {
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
    /// Writes the quads of any number of particles into `out` as four `SpriteVertex`es each, with the particle's colour
    /// and the corners' `uv`: the vertices that writing the corners of `BuildQuads` would give, in fewer steps.
    void WriteSprites(std::span<const DrawnParticle> particles, std::byte* out, const std::array<VECTOR2, 4>& uv);

private:
    // Where the processor has AVX2, the quads are built eight at a time, and four at a time anywhere else.
    void BuildQuadsWide();
    void BuildQuadsNarrow();
    void WriteSpritesWide(std::span<const DrawnParticle> particles, std::byte* out, const std::array<VECTOR2, 4>& uv);
    void WriteSpritesNarrow(std::span<const DrawnParticle> particles, std::byte* out, const std::array<VECTOR2, 4>& uv);

    /// What keeps the quads in `quads`.
    auto KeepInChunk();
    /// Hands `store` the lanes of each four or eight particles in turn, with their corners in the scene. A store that
    /// has `EndRun(first, end)` is told when it has had each run of a few dozen particles.
    template <class Floats, class Store>
    void PlaceQuads(std::span<const DrawnParticle> particles, Store& store);
    template <class Floats, class Store, class Place>
    void PlaceQuads(std::span<const DrawnParticle> particles, Store& store, const Place& place);
    template <class Floats, class Store, class Place, class Shape>
    void PlaceQuads(std::span<const DrawnParticle> particles, Store& store, const Place& place, const Shape& shapesOf);

    PictureChooser pictures;
    QuadPlacer placer;
    bool onScreen;
    /// Whether a quad's own middle, and not its particle's position, tells how far away it is.
    bool centredOnCorners;
    /// Made by the first `BuildQuads`: writing sprites needs none, and clearing its points would cost a small batch
    /// more than its vertices.
    std::optional<QuadChunk> quads;
};

}  // namespace Zuverida
