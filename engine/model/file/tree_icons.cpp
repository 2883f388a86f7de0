#include "engine/model/file/tree_icons.h"

#include "engine/base/archive.h"
#include "engine/model/file/effect_header.h"
#include "engine/pictures/codecs/bmp.h"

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

    const std::size_t stride = BitmapStride(width, bitsPerPixel);
    Bytes fileRows(stride * height);
    for (int y = 0; y < height; ++y)
        std::ranges::copy(rows.subspan((height - 1 - y) * rawStride, rawStride),
                          fileRows.begin() + static_cast<std::ptrdiff_t>(y * stride));
    return ShareBytes(WrapBitmapRows(width, height, bitsPerPixel, fileRows));
}

}  // namespace Zuverida
