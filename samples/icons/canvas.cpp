#include "samples/icons/canvas.h"

#include <algorithm>

namespace Zuverida {
namespace {

float SignedArea(VECTOR2 a, VECTOR2 b, VECTOR2 c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

int ToPixel(float share, int count)
{
    return std::clamp(TruncateToInt(share * static_cast<float>(count)), 0, count - 1);
}

}  // namespace

Paint ToPaint(std::uint32_t argb)
{
    return {Rgb(argb), static_cast<float>(argb >> 24) / 255};
}

Canvas::Canvas(int side, const VECTOR3& background) : side(side), pixels(side * side, background) {}

void Canvas::Fill(const std::array<Corner, 3>& corners, const DORUV_IMAGE& texture, const Paint& tint, bool additive)
{
    const auto& [a, b, c] = corners;
    const float area = SignedArea(a.position, b.position, c.position);
    if (area == 0)
        return;

    const auto [left, right] = std::minmax({a.position.x, b.position.x, c.position.x});
    const auto [top, bottom] = std::minmax({a.position.y, b.position.y, c.position.y});
    for (int y = ToPixel(top, side); y <= ToPixel(bottom, side); ++y) {
        for (int x = ToPixel(left, side); x <= ToPixel(right, side); ++x) {
            const VECTOR2 point =
                VECTOR2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f} / static_cast<float>(side);
            const float ofA = SignedArea(point, b.position, c.position) / area;
            const float ofB = SignedArea(a.position, point, c.position) / area;
            if (ofA < 0 || ofB < 0 || ofA + ofB > 1)
                continue;

            const VECTOR2 uv = a.uv * ofA + b.uv * ofB + c.uv * (1 - ofA - ofB);
            const Paint texel =
                ToPaint(texture.GetPixel(ToPixel(uv.x, texture.Width()), ToPixel(uv.y, texture.Height())));
            const VECTOR3 colour{texel.rgb.x * tint.rgb.x, texel.rgb.y * tint.rgb.y, texel.rgb.z * tint.rgb.z};
            VECTOR3& pixel = pixels[y * side + x];
            pixel += (additive ? colour : colour - pixel) * (texel.alpha * tint.alpha);
        }
    }
}

DORUV_IMAGE Canvas::Shrink(int factor) const
{
    constexpr float kGain = 1.7f;
    const int smallSide = side / factor;
    return PaintPicture(smallSide, smallSide, [&](VECTOR2 point) {
        const int left = factor * ToPixel((point.x + 1) / 2, smallSide);
        const int top = factor * ToPixel((point.y + 1) / 2, smallSide);
        VECTOR3 sum;
        for (int place = 0; place < factor * factor; ++place)
            sum += pixels[(top + place / factor) * side + left + place % factor];
        return Paint{sum * (kGain / static_cast<float>(factor * factor)), 1};
    });
}

}  // namespace Zuverida
