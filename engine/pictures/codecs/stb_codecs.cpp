#include "engine/pictures/codecs/stb_codecs.h"

#include "engine/pictures/codecs/jpeg_check.h"
#include "engine/pictures/codecs/png_check.h"
#include "engine/pictures/image_file.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>

// stb is compiled privately, so that a host with its own copy can link us, and only with the formats that we accept.
// Its buffers start zeroed: a file that is cut short must not show what the heap held before.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_MALLOC(size) std::calloc(1, size)
#define STBI_REALLOC(block, size) std::realloc(block, size)
#define STBI_FREE(block) std::free(block)
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace Zuverida {
namespace {

constexpr int kJpegQuality = 90;
constexpr int kMaxJpegSide = 0xFFFF;
/// stb's writers count bytes in an int and need room for their own additions.
constexpr std::size_t kMaxEncodableBytes = INT_MAX / 2;

void Append(void* file, void* data, int size)
{
    auto& bytes = *static_cast<Bytes*>(file);
    const auto* first = static_cast<const std::uint8_t*>(data);
    bytes.insert(bytes.end(), first, first + size);
}

/// Runs one of stb's writers, which differ only in their last arguments.
template <class Writer, class... Options>
std::optional<Bytes> Encode(DORUV_IMAGE& image, Writer write, Options... options)
{
    if (image.Data().size() > kMaxEncodableBytes)
        return std::nullopt;
    image.SwapRedBlue();
    Bytes file;
    if (!write(Append, &file, image.Width(), image.Height(), image.GetBytesPerPixel(), image.Data().data(), options...))
        return std::nullopt;
    return file;
}

}  // namespace

std::optional<DORUV_IMAGE> DecodeWithStb(ByteView file)
{
    if (file.empty() || file.size() > INT_MAX || HasOversizedJpegTable(file) || HasOverlongPngChunk(file))
        return std::nullopt;
    const int size = static_cast<int>(file.size());

    int width = 0;
    int height = 0;
    int channels = 0;
    // A BMP that is stored top row first announces a negative height.
    if (!stbi_info_from_memory(file.data(), size, &width, &height, &channels) ||
        !IsAcceptableImageSize(width, std::abs(std::int64_t{height})))
        return std::nullopt;

    // The header alone does not tell of a PNG's colour key, so colour pictures decide their own channel count.
    const int wanted = channels < STBI_rgb ? STBI_rgb_alpha : STBI_default;
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(file.data(), size, &width, &height, &channels, wanted), stbi_image_free);
    const int delivered = wanted == STBI_default ? channels : wanted;
    if (!pixels || delivered < STBI_rgb)
        return std::nullopt;

    DORUV_IMAGE image(width, height, delivered == STBI_rgb ? PixelFormat::Bgr : PixelFormat::Bgra);
    std::copy_n(pixels.get(), image.Data().size(), image.Data().begin());
    image.SwapRedBlue();
    return image;
}

std::optional<Bytes> EncodePng(DORUV_IMAGE image)
{
    return Encode(image, stbi_write_png_to_func, image.Width() * image.GetBytesPerPixel());
}

std::optional<Bytes> EncodeJpeg(DORUV_IMAGE image)
{
    if (std::max(image.Width(), image.Height()) > kMaxJpegSide)
        return std::nullopt;
    return Encode(image, stbi_write_jpg_to_func, kJpegQuality);
}

std::optional<Bytes> EncodeBmp(DORUV_IMAGE image)
{
    return Encode(image, stbi_write_bmp_to_func);
}

}  // namespace Zuverida
