#include "samples/art/pictures.h"

#include "engine/base/math.h"

namespace Zuverida {

DORUV_IMAGE DrawGlow()
{
    DORUV_IMAGE image(64, 64, PixelFormat::Bgra);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const float nearness = std::max(0.0f, 1 - Length2D(x - 31.5f, y - 31.5f) / 32);
            image.SetPixel(x, y, static_cast<std::uint32_t>(nearness * nearness * 255) << 24 | 0xFFFFFF);
        }
    }
    return image;
}

}  // namespace Zuverida
