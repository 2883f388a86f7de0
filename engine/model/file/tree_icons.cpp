#include "engine/model/file/tree_icons.h"

#include "engine/base/archive.h"
#include "engine/model/file/effect_header.h"
#include "engine/pictures/codecs/bmp.h"
#include "engine/pictures/image_file.h"

#include <algorithm>
#include <cstdlib>

namespace Zuverida {
namespace {

constexpr int kMaxIconSide = 1024;
constexpr int kMaxListSide = 16384;

void TransferImage(Archive& archive, SharedBytes& image)
{
    archive.TransferShared(image, archive.Exchange(static_cast<std::int32_t>(ViewOf(image).size())));
}

std::size_t RoundUp(std::size_t size, std::size_t multiple)
{
    return (size + multiple - 1) / multiple * multiple;
}

constexpr std::uint16_t kImageListSignature = 0x4C49;  // "IL"
constexpr std::size_t kImageListHeadSize = 28;
constexpr std::size_t kBitmapHeadersSize = 14 + 16;
constexpr int kImagesPerPair = 2;

/// A whole BMP file, as long as its headers say: the file size when it gives one, else the offset of the rows and
/// their bytes. Null for what is no such file.
SharedBytes ReadBitmapFile(Archive& archive)
{
    const std::size_t start = archive.GetPosition();
    if (archive.GetBytesLeft() < kBitmapHeadersSize || archive.Read<std::uint16_t>() != 0x4D42)  // "BM"
        return nullptr;
    const auto fileSize = archive.Read<std::uint32_t>();
    archive.Skip(4);
    const auto rowsOffset = archive.Read<std::uint32_t>();
    archive.Skip(4);
    const auto width = archive.Read<std::int32_t>();
    const auto height = archive.Read<std::int32_t>();
    archive.Skip(2);
    const auto bits = archive.Read<std::uint16_t>();
    if (width < 1 || height == 0 || width > kMaxListSide || std::abs(height) > kMaxListSide)
        return nullptr;
    const std::int64_t computed =
        rowsOffset + static_cast<std::int64_t>(BitmapStride(width, bits)) * std::abs(static_cast<std::int64_t>(height));
    const std::int64_t size = fileSize != 0 ? static_cast<std::int64_t>(fileSize) : computed;
    archive.Seek(static_cast<std::int64_t>(start));
    if (size > static_cast<std::int64_t>(archive.GetBytesLeft()))
        return nullptr;
    SharedBytes file;
    archive.TransferShared(file, size);
    return file;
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
    else
        ReadImageList(archive);
}

void TreeIcons::ReadImageList(Archive& archive)
{
    // The head: "IL", a version, the number of images, room and growth, the side of an image, a background colour,
    // flags and four overlay indexes, 28 bytes in all. Then the pictures, side by side in the rows of one bitmap file,
    // and a mask that is not needed here, as the tree draws its pictures whole.
    // What another program wrote in its place is no reason to refuse the file: the tree then shows default pictures.
    if (archive.GetBytesLeft() < kImageListHeadSize || archive.Read<std::uint16_t>() != kImageListSignature)
        return;
    archive.Skip(2);
    const int count = archive.Read<std::uint16_t>();
    archive.Skip(4);
    const int side[] = {archive.Read<std::uint16_t>(), archive.Read<std::uint16_t>()};
    archive.Skip(14);
    if (count == 0)
        return;

    if (side[0] != width || side[1] != height) {
        images.resize(static_cast<std::size_t>(count / kImagesPerPair * kImagesPerPair));
        return;
    }
    const SharedBytes file = ReadBitmapFile(archive);
    const std::optional<DORUV_IMAGE> all = file ? DecodeImage(ViewOf(file)) : std::nullopt;
    const int columns = all ? all->Width() / width : 0;
    const int rows = all ? all->Height() / height : 0;
    for (int index = 0; index < count; ++index) {
        SharedBytes& image = images.emplace_back();
        if (columns == 0 || index / columns >= rows)
            continue;
        const PixelRect cell{index % columns * width, index / columns * height, width, height};
        if (std::optional<Bytes> encoded = EncodeBitmapFile(all->Cropped(cell), kBitsPerPixel))
            image = ShareBytes(std::move(*encoded));
    }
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
