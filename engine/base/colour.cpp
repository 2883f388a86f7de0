#include "engine/base/colour.h"

#include <algorithm>

namespace Zuverida {

std::uint32_t ScaleColorChannels(std::uint32_t colour, int factor)
{
    const float scale = static_cast<float>(factor) / 255;
    const auto scaled = [scale](int channel) { return static_cast<int>(static_cast<float>(channel) * scale); };
    return MakeColor(scaled(GetColorRed(colour)), scaled(GetColorGreen(colour)), scaled(GetColorBlue(colour)));
}

std::uint32_t RgbToHsv(std::uint32_t colour)
{
    const int red = GetColorRed(colour), green = GetColorGreen(colour), blue = GetColorBlue(colour);
    const int min = std::min({red, green, blue}), max = std::max({red, green, blue});
    if (min == max)
        return MakeHsv(0, 0, max);

    const double range = max - min;
    const double r = (max - red) / range, g = (max - green) / range, b = (max - blue) / range;
    const double degrees = 60 * (red == max ? b - g : green == max ? 2 + r - b : 4 + g - r);
    const int hue = static_cast<int>(degrees < 0 ? degrees + 360 : degrees) % 360;
    return MakeHsv(hue, (max - min) * 255 / max, max);
}

std::uint32_t HsvToRgb(std::uint32_t hsv)
{
    const int saturation = GetHsvSaturation(hsv), value = GetHsvValue(hsv);
    const double position = GetHsvHue(hsv) % 360 / 60.0;
    const int sector = static_cast<int>(position);
    const auto faded = [&](double share) { return static_cast<int>(value * (255 - saturation * share) / 255); };
    const int low = faded(1), falling = faded(position - sector), rising = faded(1 - (position - sector));
    const std::uint32_t sectors[] = {MakeColor(value, rising, low), MakeColor(falling, value, low),
                                     MakeColor(low, value, rising), MakeColor(low, falling, value),
                                     MakeColor(rising, low, value), MakeColor(value, low, falling)};
    return sectors[sector];
}

}  // namespace Zuverida
