#include "samples/art/painting.h"

#include <algorithm>

namespace Zuverida {
namespace {

std::uint32_t ToByte(float channel)
{
    return static_cast<std::uint32_t>(std::clamp(channel, 0.0f, 1.0f) * 255 + 0.5f);
}

float LatticeNoise(VECTOR2 point, int seed)
{
    const float left = std::floor(point.x), top = std::floor(point.y);
    const int x = static_cast<int>(left) + 1000 * seed, y = static_cast<int>(top);
    const float across = Ramp(point.x - left, 0, 1);
    const auto row = [=](int line) { return Scatter(x, line) * (1 - across) + Scatter(x + 1, line) * across; };
    const float down = Ramp(point.y - top, 0, 1);
    return row(y) * (1 - down) + row(y + 1) * down;
}

}  // namespace

Paint Paint::Under(const Paint& top) const
{
    if (top.alpha <= 0)
        return *this;
    const float sum = top.alpha + alpha * (1 - top.alpha);
    return {Mix(rgb, top.rgb, top.alpha / sum), sum};
}

VECTOR3 Rgb(std::uint32_t colour)
{
    const auto channel = [colour](int shift) { return static_cast<float>(colour >> shift & 0xFF) / 255; };
    return {channel(16), channel(8), channel(0)};
}

DORUV_IMAGE PaintPicture(int width, int height, const std::function<Paint(VECTOR2)>& painter)
{
    const auto place = [width](int pixel, int count) {
        return static_cast<float>(2 * pixel + 1 - count) / static_cast<float>(width);
    };
    DORUV_IMAGE image(width, height, PixelFormat::Bgra);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto [rgb, alpha] = painter({place(x, width), place(y, height)});
            image.SetPixel(x, y, ToByte(alpha) << 24 | ToByte(rgb.x) << 16 | ToByte(rgb.y) << 8 | ToByte(rgb.z));
        }
    }
    return image;
}

DORUV_IMAGE PaintAlpha(int width, int height, const std::function<float(VECTOR2)>& alphaAt)
{
    return PaintPicture(width, height, [&alphaAt](VECTOR2 point) { return Paint{.alpha = alphaAt(point)}; });
}

float Ramp(float value, float from, float to)
{
    const float share = (value - from) / (to - from);
    return share <= 0 ? 0 : share >= 1 ? 1 : share * share * (3 - 2 * share);
}

float Bell(float distance, float width)
{
    return std::exp(-distance * distance / (width * width));
}

float DistanceToSegment(VECTOR2 point, VECTOR2 from, VECTOR2 to)
{
    const VECTOR2 way = to - from;
    const float share = std::clamp(Dot(point - from, way) / way.LengthSquared(), 0.0f, 1.0f);
    return (point - from - way * share).Length();
}

VECTOR2 FoldIntoSector(VECTOR2 point, int count)
{
    const float angle = std::abs(std::remainder(std::atan2(point.y, point.x), TWO_PI / static_cast<float>(count)));
    return VECTOR2{std::cos(angle), std::sin(angle)} * point.Length();
}

float Scatter(int first, int second)
{
    std::uint32_t bits =
        static_cast<std::uint32_t>(first) * 0x9E3779B1u ^ static_cast<std::uint32_t>(second) * 0x85EBCA77u;
    bits = (bits ^ bits >> 15) * 0x2C1B3C6Du;
    bits = (bits ^ bits >> 13) * 0x297A2D39u;
    return static_cast<float>(bits >> 16) / 0xFFFF;
}

float Noise(VECTOR2 point, int seed)
{
    return 0.55f * LatticeNoise(point, seed) + 0.3f * LatticeNoise(point * 2.1f, seed + 1) +
           0.15f * LatticeNoise(point * 4.3f, seed + 2);
}

}  // namespace Zuverida
