#pragma once

#include "engine/base/math.h"

namespace Zuverida {

/// How a picture lies in a preview window: where its `pivot` (in texture coordinates) sits, how large it is in
/// pixels, and how it is scaled and turned about that place.
struct TexturePlacement {
    VECTOR2 centre;
    VECTOR2 origin;
    VECTOR2 pivot{0.5f, 0.5f};
    VECTOR2 size{1, 1};
    VECTOR2 scale{1, 1};
    /// Degrees.
    float rotation = 0;
};

/// The texture coordinates that a window pixel shows under a placement. Turned by 90 degrees, u follows the window's
/// y and v its x.
VECTOR2 MapScreenToTexture(float x, float y, const TexturePlacement& placement);

}  // namespace Zuverida
