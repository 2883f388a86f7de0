#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Zuverida {

/// A rectangle of pixels: its top-left corner and its size.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    bool operator==(const PixelRect&) const = default;
};

/// The bytes of one pixel in memory. The value of each is its size.
enum class PixelFormat {
    Bgr = 3,
    Bgra = 4,
};

/// A decoded picture in memory: a plain value that owns its pixels.
///
/// Rows run from top to bottom without gaps. A pixel value is 0xAARRGGBB; a picture without alpha reads as opaque.
/// image_file.h turns pictures into files and back.
class DORUV_IMAGE {
public:
    DORUV_IMAGE() = default;
    /// A picture of zero bytes; an empty one when a side is below 1.
    DORUV_IMAGE(int width, int height, PixelFormat format);

    int Width() const { return width; }
    int Height() const { return height; }
    PixelRect Bounds() const { return {0, 0, width, height}; }
    bool IsEmpty() const { return pixels.empty(); }
    PixelFormat Format() const { return format; }
    int GetBytesPerPixel() const { return static_cast<int>(format); }

    std::span<std::uint8_t> Data() { return pixels; }
    std::span<const std::uint8_t> Data() const { return pixels; }
    std::span<std::uint8_t> Row(int y) { return Data().subspan(Offset(0, y), Offset(width, 0)); }
    std::span<const std::uint8_t> Row(int y) const { return Data().subspan(Offset(0, y), Offset(width, 0)); }

    /// The coordinates must lie inside the picture.
    std::uint32_t GetPixel(int x, int y) const;
    void SetPixel(int x, int y, std::uint32_t value);

    /// Whether some pixel is not fully opaque.
    bool HasTransparency() const;

    void Fill(std::uint32_t value);
    void FlipVertical();
    void SwapRedBlue();

    /// Copies `area` of another picture to (x, y), clipped to both pictures. False when the formats differ.
    bool CopyRect(const DORUV_IMAGE& source, PixelRect area, int x, int y);
    /// Blends `area` of this picture over (x, y) of `target`, clipped to both. What is touched becomes opaque.
    void Draw(DORUV_IMAGE& target, int x, int y, PixelRect area) const;

    /// The part of `area` that lies inside the picture.
    DORUV_IMAGE Cropped(PixelRect area) const;
    /// A copy resampled by nearest pixel.
    DORUV_IMAGE Resized(int newWidth, int newHeight) const;
    /// A copy that gains an opaque alpha channel or drops the one it has.
    DORUV_IMAGE Converted(PixelFormat newFormat) const;

    bool operator==(const DORUV_IMAGE&) const = default;

private:
    std::size_t Offset(int x, int y) const
    {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
               static_cast<std::size_t>(format);
    }

    int width = 0;
    int height = 0;
    PixelFormat format = PixelFormat::Bgra;
    std::vector<std::uint8_t> pixels;
};

}  // namespace Zuverida
