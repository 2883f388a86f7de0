#include "engine/pictures/image.h"

#include <algorithm>

namespace Zuverida {
namespace {

constexpr std::uint32_t kOpaque = 0xFF000000;

/// What is left of `area` inside a picture of the given size, when its corner is put at (x, y).
PixelRect Clip(PixelRect area, std::int64_t x, std::int64_t y, int width, int height)
{
    const std::int64_t cutLeft = std::max<std::int64_t>(-x, 0);
    const std::int64_t cutTop = std::max<std::int64_t>(-y, 0);
    const std::int64_t keptWidth = std::min<std::int64_t>(area.width, width - x) - cutLeft;
    const std::int64_t keptHeight = std::min<std::int64_t>(area.height, height - y) - cutTop;
    if (keptWidth <= 0 || keptHeight <= 0)
        return {};
    return {static_cast<int>(area.x + cutLeft), static_cast<int>(area.y + cutTop), static_cast<int>(keptWidth),
            static_cast<int>(keptHeight)};
}

/// A rectangle on its way from one picture to another, inside both.
struct Blit {
    PixelRect from;
    int toX = 0;
    int toY = 0;
};

Blit ClipBlit(const DORUV_IMAGE& source, PixelRect area, const DORUV_IMAGE& target, int x, int y)
{
    const PixelRect readable = Clip(area, area.x, area.y, source.Width(), source.Height());
    const PixelRect from = Clip(readable, x, y, target.Width(), target.Height());
    return {from, std::max(x, 0), std::max(y, 0)};
}

std::uint32_t BlendOver(std::uint32_t source, std::uint32_t target)
{
    const float weight = static_cast<float>(source >> 24) / 255.0f;
    const float rest = 1.0f - weight;
    std::uint32_t blended = kOpaque;
    for (const int shift : {0, 8, 16}) {
        const auto channel = [shift](std::uint32_t pixel) { return static_cast<float>(pixel >> shift & 0xFF); };
        blended |= static_cast<std::uint32_t>(channel(source) * weight + channel(target) * rest) << shift;
    }
    return blended;
}

}  // namespace

DORUV_IMAGE::DORUV_IMAGE(int newWidth, int newHeight, PixelFormat newFormat) : format(newFormat)
{
    if (newWidth < 1 || newHeight < 1)
        return;
    width = newWidth;
    height = newHeight;
    pixels.resize(Offset(0, height));
}

std::uint32_t DORUV_IMAGE::GetPixel(int x, int y) const
{
    const std::uint8_t* pixel = &pixels[Offset(x, y)];
    const std::uint32_t alpha = format == PixelFormat::Bgra ? std::uint32_t{pixel[3]} << 24 : kOpaque;
    return alpha | std::uint32_t{pixel[2]} << 16 | std::uint32_t{pixel[1]} << 8 | pixel[0];
}

void DORUV_IMAGE::SetPixel(int x, int y, std::uint32_t value)
{
    std::uint8_t* pixel = &pixels[Offset(x, y)];
    for (int i = 0; i < GetBytesPerPixel(); ++i)
        pixel[i] = static_cast<std::uint8_t>(value >> 8 * i);
}

bool DORUV_IMAGE::HasTransparency() const
{
    if (format == PixelFormat::Bgr)
        return false;
    for (std::size_t alpha = 3; alpha < pixels.size(); alpha += 4)
        if (pixels[alpha] != 0xFF)
            return true;
    return false;
}

void DORUV_IMAGE::Fill(std::uint32_t value)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            SetPixel(x, y, value);
}

void DORUV_IMAGE::FlipVertical()
{
    for (int y = 0; y < height / 2; ++y)
        std::ranges::swap_ranges(Row(y), Row(height - 1 - y));
}

void DORUV_IMAGE::SwapRedBlue()
{
    for (std::size_t blue = 0; blue < pixels.size(); blue += Offset(1, 0))
        std::swap(pixels[blue], pixels[blue + 2]);
}

bool DORUV_IMAGE::CopyRect(const DORUV_IMAGE& source, PixelRect area, int x, int y)
{
    if (source.format != format)
        return false;
    if (&source == this)
        return CopyRect(DORUV_IMAGE(source), area, x, y);

    const auto [from, toX, toY] = ClipBlit(source, area, *this, x, y);
    for (int row = 0; row < from.height; ++row)
        std::copy_n(&source.pixels[source.Offset(from.x, from.y + row)], Offset(from.width, 0),
                    &pixels[Offset(toX, toY + row)]);
    return true;
}

void DORUV_IMAGE::Draw(DORUV_IMAGE& target, int x, int y, PixelRect area) const
{
    const auto [from, toX, toY] = ClipBlit(*this, area, target, x, y);
    for (int row = 0; row < from.height; ++row) {
        for (int column = 0; column < from.width; ++column) {
            const std::uint32_t pixel = GetPixel(from.x + column, from.y + row);
            if ((pixel & kOpaque) != 0)
                target.SetPixel(toX + column, toY + row, BlendOver(pixel, target.GetPixel(toX + column, toY + row)));
        }
    }
}

DORUV_IMAGE DORUV_IMAGE::Cropped(PixelRect area) const
{
    const PixelRect kept = Clip(area, area.x, area.y, width, height);
    DORUV_IMAGE part(kept.width, kept.height, format);
    part.CopyRect(*this, kept, 0, 0);
    return part;
}

DORUV_IMAGE DORUV_IMAGE::Resized(int newWidth, int newHeight) const
{
    if (newWidth == width && newHeight == height)
        return *this;
    DORUV_IMAGE resized(newWidth, newHeight, format);
    if (IsEmpty() || resized.IsEmpty())
        return resized;

    const float stepX = static_cast<float>(width) / static_cast<float>(newWidth);
    const float stepY = static_cast<float>(height) / static_cast<float>(newHeight);
    const auto nearest = [](int position, float step, int size) {
        return std::min(static_cast<int>(static_cast<float>(position) * step), size - 1);
    };
    for (int y = 0; y < newHeight; ++y)
        for (int x = 0; x < newWidth; ++x)
            resized.SetPixel(x, y, GetPixel(nearest(x, stepX, width), nearest(y, stepY, height)));
    return resized;
}

DORUV_IMAGE DORUV_IMAGE::Converted(PixelFormat newFormat) const
{
    if (newFormat == format)
        return *this;
    DORUV_IMAGE converted(width, height, newFormat);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            converted.SetPixel(x, y, GetPixel(x, y));
    return converted;
}

}  // namespace Zuverida
