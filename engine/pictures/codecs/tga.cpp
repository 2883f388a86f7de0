#include "engine/pictures/codecs/tga.h"

#include <algorithm>

namespace Zuverida {

std::optional<Bytes> EncodeTga(const DORUV_IMAGE& image)
{
    constexpr int kMaxSide = 0xFFFF;
    constexpr std::size_t kHeaderSize = 18;
    constexpr std::size_t kImageTypeAt = 2, kWidthAt = 12, kHeightAt = 14, kPixelBitsAt = 16, kAlphaBitsAt = 17;
    constexpr std::uint8_t kUncompressedTrueColour = 2;

    if (std::max(image.Width(), image.Height()) > kMaxSide)
        return std::nullopt;

    Bytes file(kHeaderSize);
    const auto putSide = [&file](std::size_t offset, int side) {
        file[offset] = static_cast<std::uint8_t>(side);
        file[offset + 1] = static_cast<std::uint8_t>(side >> 8);
    };
    file[kImageTypeAt] = kUncompressedTrueColour;
    putSide(kWidthAt, image.Width());
    putSide(kHeightAt, image.Height());
    file[kPixelBitsAt] = static_cast<std::uint8_t>(8 * image.GetBytesPerPixel());
    file[kAlphaBitsAt] = image.Format() == PixelFormat::Bgra ? 8 : 0;

    file.reserve(kHeaderSize + image.Data().size());
    for (int y = image.Height() - 1; y >= 0; --y)
        file.insert(file.end(), image.Row(y).begin(), image.Row(y).end());
    return file;
}

}  // namespace Zuverida
