#pragma once

#include "platform/render/render_state.h"

#include <cstdint>

namespace Zuverida::Gpu {

enum class Primitive { Triangles, Lines, LineStrip };

enum class Space {
    /// Through the world, view and projection matrices.
    Scene,
    /// Pixels of the frame with y down and the centres at whole numbers; z is the depth, 0 to 1.
    Pixels,
};

/// 0xAARRGGBB, which is B, G, R, A in memory.
using Argb = std::uint32_t;

/// The vertex of grids, marks and backgrounds.
struct Vertex {
    VECTOR3 position;
    Argb colour = 0xFFFFFFFF;
    VECTOR2 uv;
};

/// Where one attribute lies in a set of vertex streams.
struct VertexElement {
    int stream = 0;
    int offset = 0;
    int stride = 0;
};

struct VertexLayout {
    Space space = Space::Scene;
    /// Floats; with two, z is 0.
    int positionComponents = 3;
    VertexElement position;
    /// An `Argb`; none is opaque white.
    std::optional<VertexElement> colour;
    /// The coordinates of each stage; none is (0, 0).
    std::array<std::optional<VertexElement>, kStageCount> uv;
    /// Floats of each stage's coordinates: two, or up to four where a shader reads them packed.
    std::array<int, kStageCount> uvComponents = [] {
        std::array<int, kStageCount> pairs{};
        pairs.fill(2);
        return pairs;
    }();
};

}  // namespace Zuverida::Gpu
