#pragma once

#include "engine/runtime/state/beam_path.h"

namespace Zuverida {

/// The two edges of a strip, point by point.
struct BeamSurface {
    struct Edge {
        std::vector<VECTOR3> points;
        std::vector<VECTOR2> texCoords;
    };

    Edge left;
    Edge right;
};

/// The part of a path that one dash covers. Give it a range, then a size, then a texture length, and read its surface,
/// which all of its strips share. It keeps its memory, and nothing of the path.
class BeamSegment {
public:
    void SetRange(const BeamPath& path, float from, float to, const PATH_BEAM_SETTINGS& settings);
    /// @param along how far the strip reaches beyond its range, at both ends together.
    /// @param across its width.
    void SetSize(float along, float across);
    /// @param length over which the texture repeats, unless the settings stretch it.
    void SetTextureLength(float length, const PATH_BEAM_SETTINGS& settings);

    const BeamSurface& GetSurface() const { return surface; }

private:
    std::vector<BEAM_FRAME> frames;  ///< at both ends of the range, and at the points of the path between them
    float startDistance = 0;
    VECTOR3 startDirection;
    VECTOR3 endDirection;
    BeamSurface surface;
};

}  // namespace Zuverida
