#pragma once

// Pictures as functions: a painter answers the colour at a point, and shapes are distances to their outlines.

#include "engine/base/math.h"
#include "engine/pictures/image.h"

#include <functional>

namespace Zuverida {

/// Channels from 0 to 1, not multiplied by the alpha.
struct Paint {
    VECTOR3 rgb{1, 1, 1};
    float alpha = 0;

    /// This with `top` laid over it.
    Paint Under(const Paint& top) const;
};

/// From 0xRRGGBB.
VECTOR3 Rgb(std::uint32_t colour);
inline VECTOR3 Mix(const VECTOR3& from, const VECTOR3& to, float share)
{
    return from + (to - from) * share;
}

/// The origin is the middle of the picture, x runs from -1 to 1, and y points down in the same unit.
DORUV_IMAGE PaintPicture(int width, int height, const std::function<Paint(VECTOR2)>& painter);
/// A white picture, which takes the colour of its particle.
DORUV_IMAGE PaintAlpha(int width, int height, const std::function<float(VECTOR2)>& alphaAt);

/// Rises smoothly from 0 at `from` to 1 at `to`, which may be the smaller of the two.
float Ramp(float value, float from, float to);
/// 1 at a distance of 0, and about a third at `width`.
float Bell(float distance, float width);
float DistanceToSegment(VECTOR2 point, VECTOR2 from, VECTOR2 to);
/// Mirrors a point into the first half of one of `count` equal sectors, with that sector's axis along +x.
VECTOR2 FoldIntoSector(VECTOR2 point, int count);

/// From 0 to 1, without any order, and always the same for the same arguments.
float Scatter(int first, int second);
/// Cloudy values around one half, whose largest features are about one unit wide.
float Noise(VECTOR2 point, int seed);

}  // namespace Zuverida
