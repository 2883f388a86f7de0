#pragma once

#include "samples/art/painting.h"

#include <array>
#include <vector>

namespace Zuverida {

/// A square on which triangles are drawn without a 3D device. It is no more exact than an icon must be: it knows one
/// texture, unfiltered, and no depth.
class Canvas {
public:
    struct Corner {
        VECTOR2 position;  ///< from (0, 0) at the top left to (1, 1)
        VECTOR2 uv;
    };

    Canvas(int side, const VECTOR3& background);

    void Fill(const std::array<Corner, 3>& corners, const DORUV_IMAGE& texture, const Paint& tint, bool additive);
    /// Averages squares of `factor` pixels, and brightens the result: thin sparks would be lost otherwise.
    DORUV_IMAGE Shrink(int factor) const;

private:
    int side;
    std::vector<VECTOR3> pixels;
};

/// From 0xAARRGGBB.
Paint ToPaint(std::uint32_t argb);

}  // namespace Zuverida
