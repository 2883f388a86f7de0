#pragma once

// The records that pass between a particle sorter and whoever draws with it.

#include "engine/base/colour.h"
#include "engine/base/math.h"
#include "engine/graphics/materials/layer_tables.h"
#include "engine/graphics/materials/state_changes.h"

#include <functional>
#include <span>

namespace Zuverida {

/// Vertex numbers 0 to 65,535.
inline constexpr int kMostVerticesFor16BitIndices = 65536;

/// The arrays that a host would like.
struct LayoutRequest {
    /// When the attributes need more arrays than this, they are interleaved in one.
    int maxArrays = 1;
    ColourFormat colourFormat = ColourFormat::ARGB;
    /// 16-bit indices serve up to `kMostVerticesFor16BitIndices` vertices; a larger frame is not filled.
    bool indices32 = true;
    /// Added to a position's two or three floats, and filled so that a fourth is 1 and a third 0.
    int extraPositionComponents = 0;
    /// Above 0, an interleaved vertex is padded to a multiple of this many 32-bit values.
    int componentMultiple = 0;
};

struct RenderRequest : LayoutRequest {
    LayerTableKind list = LayerTableKind::Scene;
    /// Whether filling adds up `RenderAreas`.
    bool measureAreas = false;
    /// When set, only the particles types that it accepts are drawn.
    std::function<bool(const CDoruvEmitter& part, int typeIndex)> shows;
};

/// What a vertex has after its position. Interleaved, the order is normal, tangent, binormal, colour, coordinates.
struct VERTEX_FORMAT {
    enum Flag : std::int32_t { kColour = 1, kNormals = 2, kTangents = 4, kPackedCoordinates = 8 };

    std::int32_t flags = 0;
    /// Pairs of texture coordinates, or with `kPackedCoordinates` single values, which go four to an array.
    std::int32_t uvSets = 0;

    bool Has(Flag flag) const { return (flags & flag) != 0; }
};

/// The size of a prepared frame. All is 0 when there is nothing to draw.
struct RenderSummary {
    int particles = 0;
    int arrays = 0;  ///< the index array is the last
    VERTEX_FORMAT format;
    int vertices = 0;
    int indices = 0;
    int renderStates = 0;
};

/// Hosts receive these numbers.
enum class RenderArrayKind : std::int32_t {
    Index,
    Position,
    Colour,
    TextureCoordinates,
    Normal,
    Tangent,
    Binormal,
    Interleaved,
};

/// One array of a frame. It needs memory for `end` elements, of which those from `first` on are written.
struct RENDER_ARRAY_INFO {
    RenderArrayKind kind = RenderArrayKind::Index;
    std::int32_t index = 0;  ///< among the arrays of its kind
    std::int32_t end = 0;
    std::int32_t elementSize = 0;  ///< bytes
    std::int32_t first = 0;
    std::int32_t count = 0;
};

/// Pans and zooms a 2D effect: `centre` of the scene lands at `offset`.
struct ViewTransform {
    VECTOR2 offset;
    VECTOR2 centre;
    float scale = 1;

    VECTOR2 Apply(VECTOR2 point) const { return (point - centre) * scale + offset; }
    bool operator==(const ViewTransform&) const = default;
};

/// One draw call: a list of triangles, and what to change before it.
struct RenderDraw {
    int firstIndex = 0;
    int indexCount = 0;
    int material = -1;  ///< in the environment's `API_MATERIALS`; -1 when passes are not registered
    /// Texture changes carry real atlas pages. Valid until the sorter's next preparation.
    std::span<const STATE_CHANGE> changes;
};

/// How much a frame draws, for judging its fill cost. Graphics items do not count.
struct RenderAreas {
    double drawn = 0;    ///< square units of the scene
    double texture = 0;  ///< texels
};

}  // namespace Zuverida
