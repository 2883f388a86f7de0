#include "engine/model/file/tree_icons.h"

#include "engine/base/archive.h"
#include "engine/model/file/effect_header.h"

#include <algorithm>

namespace Zuverida {
namespace {

constexpr int kMaxIconSide = 1024;

void TransferImage(Archive& archive, SharedBytes& image)
{
    archive.TransferShared(image, archive.Exchange(static_cast<std::int32_t>(ViewOf(image).size())));
}

std::size_t RoundUp(std::size_t size, std::size_t multiple)
{
    return (size + multiple - 1) / multiple * multiple;
}

/// The headers of an uncompressed BMP file whose rows run from the bottom up.
void WriteBitmapHeaders(Archive& file, int width, int height, std::uint16_t bitsPerPixel, std::size_t pixelBytes)
{
    constexpr std::uint32_t kInfoSize = 40;
    constexpr std::uint32_t kHeadersSize = 14 + kInfoSize;
    file.Write(std::array{'B', 'M'});
    file.Write(std::array{static_cast<std::uint32_t>(kHeadersSize + pixelBytes), 0u, kHeadersSize, kInfoSize});
    file.Write(std::array{width, height});
    file.Write(std::array<std::uint16_t, 2>{1, bitsPerPixel});
    file.Write(std::array<std::uint32_t, 6>{});
}

}  // namespace

void TreeIcons::Serialize(Archive& archive)
{
    const std::int32_t count = std::max(archive.Exchange(static_cast<std::int32_t>(images.size())), 0);
    if (count > 0)
        archive.Transfer(width, height, bitsPerPixel);
    archive.TransferElements(images, count, [&](SharedBytes& image) { TransferImage(archive, image); });
}

void TreeIcons::Read(Archive& archive, const PTC_HEADER& header)
{
    *this = {};
    if (header.formatGeneration == PTC_HEADER::kFormatGeneration)
        Serialize(archive);
    else if (header.formatGeneration == 1)
        ReadRawBitmaps(archive);
}

void TreeIcons::ReadRawBitmaps(Archive& archive)
{
    const auto count = archive.Read<std::int32_t>();
    archive.Transfer(width, height, bitsPerPixel);
    archive.TransferElements(images, count, [&](SharedBytes& image) {
        TransferImage(archive, image);
        image = MakeBitmapFile(ViewOf(image));
    });
}

SharedBytes TreeIcons::MakeBitmapFile(ByteView rows) const
{
    const bool isTrueColour = bitsPerPixel == 16 || bitsPerPixel == 24 || bitsPerPixel == 32;
    if (!isTrueColour || std::min(width, height) < 1 || std::max(width, height) > kMaxIconSide)
        return nullptr;
    // Raw rows run from the top down and are padded to two bytes, those of a file to four.
    const std::size_t rawStride = RoundUp(static_cast<std::size_t>(width) * bitsPerPixel / 8, 2);
    if (rows.size() < rawStride * height)
        return nullptr;

    Bytes row(RoundUp(rawStride, 4));
    CDoruvStreamMemory stream;
    Archive file(stream);
    WriteBitmapHeaders(file, width, height, bitsPerPixel, row.size() * height);
    for (int y = height - 1; y >= 0; --y) {
        std::ranges::copy(rows.subspan(y * rawStride, rawStride), row.begin());
        file.TransferBytes(row.data(), row.size());
    }
    return ShareBytes(stream.TakeBytes());
}

}  // namespace Zuverida
