#include "engine/pictures/codecs/bmp.h"

#include <algorithm>

namespace Zuverida {
namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;

template <class Number>
void Put(Bytes& file, Number value)
{
    for (std::size_t i = 0; i < sizeof value; ++i)
        file.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i)));
}

}  // namespace

std::size_t BitmapStride(int width, std::uint16_t bitsPerPixel)
{
    return (static_cast<std::size_t>(std::max(width, 0)) * bitsPerPixel + 31) / 32 * 4;
}

Bytes WrapBitmapRows(int width, int height, std::uint16_t bitsPerPixel, ByteView rows)
{
    const auto imageSize = static_cast<std::uint32_t>(BitmapStride(width, bitsPerPixel) * std::max(height, 0));
    constexpr std::uint32_t kPixelsAt = kFileHeaderSize + kInfoHeaderSize;
    Bytes file;
    file.reserve(kPixelsAt + imageSize);
    file.insert(file.end(), {'B', 'M'});
    Put(file, kPixelsAt + imageSize);
    Put(file, std::uint32_t{0});  // reserved
    Put(file, kPixelsAt);
    Put(file, kInfoHeaderSize);
    Put(file, std::int32_t{width});
    Put(file, std::int32_t{height});
    Put(file, std::uint16_t{1});  // planes
    Put(file, bitsPerPixel);
    Put(file, std::uint32_t{0});  // no compression
    Put(file, imageSize);
    // Resolution, colours used and important colours.
    for (int field = 0; field < 4; ++field)
        Put(file, std::uint32_t{0});
    file.insert(file.end(), rows.begin(), rows.begin() + std::min<std::size_t>(rows.size(), imageSize));
    file.resize(kPixelsAt + imageSize);
    return file;
}

std::optional<Bytes> EncodeBitmapFile(const DORUV_IMAGE& image, std::uint16_t bitsPerPixel)
{
    if (image.IsEmpty() || (bitsPerPixel != 24 && bitsPerPixel != 32))
        return std::nullopt;
    const DORUV_IMAGE pixels = image.Converted(bitsPerPixel == 32 ? PixelFormat::Bgra : PixelFormat::Bgr);
    const std::size_t stride = BitmapStride(image.Width(), bitsPerPixel);
    Bytes rows(stride * static_cast<std::size_t>(image.Height()));
    for (int y = 0; y < image.Height(); ++y)
        std::ranges::copy(pixels.Row(image.Height() - 1 - y), rows.begin() + static_cast<std::ptrdiff_t>(y * stride));
    return WrapBitmapRows(image.Width(), image.Height(), bitsPerPixel, rows);
}

}  // namespace Zuverida
