#pragma once

#include "engine/base/bytes.h"
#include "engine/pictures/image.h"

#include <optional>
#include <string>
#include <string_view>

namespace Zuverida {

/// The picture files that we write. All of them are read as well.
enum class ImageFileFormat {
    Bmp,
    Jpeg,
    Tga,
    Png,
    Dds,
};

/// Whether a size taken from a file is one that we are willing to allocate.
constexpr bool IsAcceptableImageSize(std::int64_t width, std::int64_t height)
{
    constexpr std::int64_t kMaxSide = 16384;
    constexpr std::int64_t kMaxPixels = 8192 * 8192;
    return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

/// The format that the extension of a file name or path stands for.
std::optional<ImageFileFormat> ImageFileFormatOf(std::string_view fileName);

/// Decodes a picture file, recognised by its content. Grey pictures come out with four bytes per pixel.
std::optional<DORUV_IMAGE> DecodeImage(ByteView file);

/// The bytes of a picture file; none for an empty picture or one too large for the format.
/// JPEG has no alpha, so the picture is shown over black. BMP always has 32 bits, and DDS is uncompressed.
std::optional<Bytes> EncodeImage(const DORUV_IMAGE& image, ImageFileFormat format);

std::optional<DORUV_IMAGE> LoadImageFile(const std::string& path);

/// Writes the picture in the format of the path's extension. False when there is none or the write failed.
bool SaveImageFile(const DORUV_IMAGE& image, const std::string& path);

}  // namespace Zuverida
