#include "engine/pictures/image_file.h"

#include "engine/base/file_io.h"
#include "engine/base/file_names.h"
#include "engine/pictures/codecs/dds.h"
#include "engine/pictures/codecs/stb_codecs.h"
#include "engine/pictures/codecs/tga.h"
#include "engine/pictures/file_types.h"

namespace Zuverida {
namespace {

DORUV_IMAGE OverBlack(const DORUV_IMAGE& image)
{
    DORUV_IMAGE flat(image.Width(), image.Height(), PixelFormat::Bgr);
    image.Draw(flat, 0, 0, image.Bounds());
    return flat;
}

}  // namespace

std::optional<ImageFileFormat> ImageFileFormatOf(std::string_view fileName)
{
    const IMAGE_FORMAT* type = ImageFormatTable::Find(GetFileExtension(fileName));
    return type ? type->fileFormat : std::nullopt;
}

std::optional<DORUV_IMAGE> DecodeImage(ByteView file)
{
    return IsDds(file) ? DecodeDds(file) : DecodeWithStb(file);
}

std::optional<Bytes> EncodeImage(const DORUV_IMAGE& image, ImageFileFormat format)
{
    if (image.IsEmpty())
        return std::nullopt;
    switch (format) {
    case ImageFileFormat::Bmp:
        return EncodeBmp(image.Converted(PixelFormat::Bgra));
    case ImageFileFormat::Jpeg:
        return EncodeJpeg(OverBlack(image));
    case ImageFileFormat::Tga:
        return EncodeTga(image);
    case ImageFileFormat::Png:
        return EncodePng(image);
    case ImageFileFormat::Dds:
        return EncodeDds(image);
    }
    return std::nullopt;
}

std::optional<DORUV_IMAGE> LoadImageFile(const std::string& path)
{
    const std::optional<Bytes> file = ReadFile(path);
    return file ? DecodeImage(*file) : std::nullopt;
}

bool SaveImageFile(const DORUV_IMAGE& image, const std::string& path)
{
    const std::optional<ImageFileFormat> format = ImageFileFormatOf(path);
    const std::optional<Bytes> file = format ? EncodeImage(image, *format) : std::nullopt;
    return file && !WriteFileSafely(path, *file);
}

}  // namespace Zuverida
