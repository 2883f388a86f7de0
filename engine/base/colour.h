#pragma once

#include <bit>
#include <cstdint>

namespace Zuverida {

// A colour word has red in bits 0-7, green in bits 8-15 and blue in bits 16-23. Channels are 0 to 255.

constexpr std::uint32_t MakeColor(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    return red | green << 8 | blue << 16;
}
constexpr int GetColorRed(std::uint32_t colour)
{
    return colour & 0xFF;
}
constexpr int GetColorGreen(std::uint32_t colour)
{
    return colour >> 8 & 0xFF;
}
constexpr int GetColorBlue(std::uint32_t colour)
{
    return colour >> 16 & 0xFF;
}

// These clear bits 24-31.
constexpr void SetColorRed(std::uint32_t& colour, std::uint32_t red)
{
    colour = (colour & 0xFFFF00) | red;
}
constexpr void SetColorGreen(std::uint32_t& colour, std::uint32_t green)
{
    colour = (colour & 0xFF00FF) | green << 8;
}
constexpr void SetColorBlue(std::uint32_t& colour, std::uint32_t blue)
{
    colour = (colour & 0x00FFFF) | blue << 16;
}

/// Between a colour word and the 0xRRGGBB of most records, either way. Bits 24-31 stay.
constexpr std::uint32_t SwapRedAndBlue(std::uint32_t colour)
{
    return (colour & 0xFF00FF00) | (colour & 0xFF) << 16 | (colour >> 16 & 0xFF);
}

/// How a host wants vertex colours packed, from the highest byte to the lowest.
enum class ColourFormat { ARGB, ABGR, RGBA, BGRA, Last = BGRA };

/// From 0xAARRGGBB to a host's format.
constexpr std::uint32_t ConvertColour(std::uint32_t argb, ColourFormat format)
{
    const bool blueFirst = format == ColourFormat::ABGR || format == ColourFormat::BGRA;
    const bool alphaLast = format == ColourFormat::RGBA || format == ColourFormat::BGRA;
    return std::rotl(blueFirst ? SwapRedAndBlue(argb) : argb, alphaLast ? 8 : 0);
}

/// Each channel times `factor` / 255, truncated. `factor` is 0 to 255.
[[nodiscard]] std::uint32_t ScaleColorChannels(std::uint32_t colour, int factor);

// An HSV word has saturation (0-255) in bits 0-7, value (0-255) in bits 8-15 and hue (0-359) in bits 16-24.

constexpr std::uint32_t MakeHsv(std::uint32_t hue, std::uint32_t saturation, std::uint32_t value)
{
    return saturation | value << 8 | hue << 16;
}
constexpr int GetHsvSaturation(std::uint32_t hsv)
{
    return hsv & 0xFF;
}
constexpr int GetHsvValue(std::uint32_t hsv)
{
    return hsv >> 8 & 0xFF;
}
constexpr int GetHsvHue(std::uint32_t hsv)
{
    return hsv >> 16 & 0x1FF;
}
constexpr void SetHsvSaturation(std::uint32_t& hsv, std::uint32_t saturation)
{
    hsv = (hsv & ~0xFFu) | saturation;
}
constexpr void SetHsvValue(std::uint32_t& hsv, std::uint32_t value)
{
    hsv = (hsv & ~0xFF00u) | value << 8;
}
constexpr void SetHsvHue(std::uint32_t& hsv, std::uint32_t hue)
{
    hsv = (hsv & 0xFFFF) | hue << 16;
}

std::uint32_t RgbToHsv(std::uint32_t colour);
std::uint32_t HsvToRgb(std::uint32_t hsv);

/// As 0xRRGGBB.
inline std::uint32_t HsvToRgbPacked(std::uint32_t hsv)
{
    return SwapRedAndBlue(HsvToRgb(hsv));
}

}  // namespace Zuverida
