#include "editor/sceneview/drawing/texture_mapping.h"

#include <cmath>
#include <numbers>

namespace Zuverida {

VECTOR2 MapScreenToTexture(float x, float y, const TexturePlacement& placement)
{
    const TexturePlacement& p = placement;
    float u = (x - p.origin.x) / p.size.x;
    float v = (y - p.origin.y) / p.size.y;
    if (p.rotation != 0) {
        const float angle = p.rotation * std::numbers::pi_v<float> / 180;
        const float cosine = std::cos(angle), sine = std::sin(angle);
        const float turnedU = cosine * u + sine * v;
        v = -sine * u + cosine * v;
        u = turnedU;
    }
    u /= p.scale.x;
    v /= p.scale.y;
    return {p.pivot.x - (p.centre.x - p.origin.x) / p.size.x + u, p.pivot.y - (p.centre.y - p.origin.y) / p.size.y + v};
}

}  // namespace Zuverida
