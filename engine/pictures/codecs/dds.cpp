#include "engine/pictures/codecs/dds.h"

#include "engine/pictures/image_file.h"

#include <algorithm>
#include <array>
#include <bit>

namespace Zuverida {
namespace {

/// Positions of the 32-bit words that we use in the header.
enum HeaderWord {
    Magic = 0,
    StructSize = 1,
    Flags = 2,
    Height = 3,
    Width = 4,
    Pitch = 5,
    FormatSize = 19,
    FormatFlags = 20,
    FourCC = 21,
    BitCount = 22,
    RedMask = 23,
    GreenMask = 24,
    BlueMask = 25,
    AlphaMask = 26,
    Caps = 27,
    WordCount = 32,
};
using Header = std::array<std::uint32_t, WordCount>;

constexpr std::uint32_t Code(const char (&text)[5])
{
    return static_cast<std::uint32_t>(text[0] | text[1] << 8 | text[2] << 16 | text[3] << 24);
}

constexpr std::size_t kHeaderSize = 4 * WordCount;
constexpr std::uint32_t kMagic = Code("DDS ");
constexpr std::uint32_t kDxt1 = Code("DXT1"), kDxt3 = Code("DXT3"), kDxt5 = Code("DXT5");
constexpr std::uint32_t kHasSizePitchAndFormat = 0x100F;
constexpr std::uint32_t kIsTexture = 0x1000;
constexpr std::uint32_t kFormatStructSize = 32;

// Bits of the format flags.
constexpr std::uint32_t kHasAlpha = 0x1, kAlphaOnly = 0x2, kCompressed = 0x4, kRgb = 0x40, kLuminance = 0x20000;

constexpr int kBlockSide = 4;
using Block = std::array<std::uint32_t, kBlockSide * kBlockSide>;

std::uint64_t LittleEndian(ByteView bytes)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        value |= std::uint64_t{bytes[i]} << 8 * i;
    return value;
}

/// The bits of `pixel` under `mask`, stretched to 0..255.
std::uint32_t Channel(std::uint64_t pixel, std::uint32_t mask)
{
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const std::uint64_t largest = mask >> shift;
    return static_cast<std::uint32_t>((((pixel & mask) >> shift) * 255 + largest / 2) / largest);
}

/// The weighted mean of two pixels, byte by byte.
std::uint32_t Mix(std::uint32_t a, std::uint32_t weightA, std::uint32_t b, std::uint32_t weightB)
{
    std::uint32_t mixed = 0;
    for (const int shift : {0, 8, 16, 24})
        mixed |= ((a >> shift & 0xFF) * weightA + (b >> shift & 0xFF) * weightB) / (weightA + weightB) << shift;
    return mixed;
}

std::uint32_t From565(std::uint64_t colour)
{
    return 0xFF000000 | Channel(colour, 0xF800) << 16 | Channel(colour, 0x07E0) << 8 | Channel(colour, 0x001F);
}

Block DecodeColours(ByteView bytes, bool mayBeTransparent)
{
    const std::uint64_t first = LittleEndian(bytes.subspan(0, 2));
    const std::uint64_t second = LittleEndian(bytes.subspan(2, 2));
    const std::uint32_t a = From565(first);
    const std::uint32_t b = From565(second);
    const auto palette = mayBeTransparent && first <= second ? std::array{a, b, Mix(a, 1, b, 1), 0u}
                                                             : std::array{a, b, Mix(a, 2, b, 1), Mix(a, 1, b, 2)};
    const std::uint64_t choices = LittleEndian(bytes.subspan(4, 4));
    Block block;
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = palette[choices >> 2 * i & 3];
    return block;
}

std::uint32_t ExplicitAlpha(std::uint64_t bits, std::size_t pixel)
{
    return Channel(bits >> 4 * pixel, 0xF);
}

std::uint32_t InterpolatedAlpha(std::uint64_t bits, std::size_t pixel)
{
    const auto a = static_cast<std::uint32_t>(bits & 0xFF);
    const auto b = static_cast<std::uint32_t>(bits >> 8 & 0xFF);
    const auto choice = static_cast<std::uint32_t>(bits >> (16 + 3 * pixel) & 7);
    if (choice < 2)
        return choice == 0 ? a : b;
    if (a > b)
        return Mix(a, 8 - choice, b, choice - 1);
    if (choice < 6)
        return Mix(a, 6 - choice, b, choice - 1);
    return choice == 6 ? 0 : 255;
}

Block DecodeBlock(ByteView bytes, std::uint32_t kind)
{
    if (kind == kDxt1)
        return DecodeColours(bytes, true);

    Block block = DecodeColours(bytes.subspan(8), false);
    const std::uint64_t alphaBits = LittleEndian(bytes.first(8));
    const auto alphaOf = kind == kDxt3 ? ExplicitAlpha : InterpolatedAlpha;
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = (block[i] & 0x00FFFFFF) | alphaOf(alphaBits, i) << 24;
    return block;
}

void PutBlock(DORUV_IMAGE& image, int left, int top, const Block& block)
{
    for (int y = 0; y < std::min(kBlockSide, image.Height() - top); ++y)
        for (int x = 0; x < std::min(kBlockSide, image.Width() - left); ++x)
            image.SetPixel(left + x, top + y, block[static_cast<std::size_t>(y * kBlockSide + x)]);
}

std::optional<DORUV_IMAGE> DecodeCompressed(const Header& header, ByteView data)
{
    const std::uint32_t kind = header[FourCC];
    if (kind != kDxt1 && kind != kDxt3 && kind != kDxt5)
        return std::nullopt;
    const std::size_t blockSize = kind == kDxt1 ? 8 : 16;
    const auto blocksAlong = [](std::size_t side) { return (side + kBlockSide - 1) / kBlockSide; };
    if (data.size() < blocksAlong(header[Width]) * blocksAlong(header[Height]) * blockSize)
        return std::nullopt;

    DORUV_IMAGE image(static_cast<int>(header[Width]), static_cast<int>(header[Height]), PixelFormat::Bgra);
    for (int top = 0; top < image.Height(); top += kBlockSide)
        for (int left = 0; left < image.Width(); left += kBlockSide, data = data.subspan(blockSize))
            PutBlock(image, left, top, DecodeBlock(data.first(blockSize), kind));
    return image;
}

std::uint32_t UnpackPixel(const Header& header, std::uint64_t stored)
{
    const bool hasAlpha = (header[FormatFlags] & (kHasAlpha | kAlphaOnly)) != 0 && header[AlphaMask] != 0;
    const bool isGrey = (header[FormatFlags] & kLuminance) != 0;
    const std::uint32_t alpha = hasAlpha ? Channel(stored, header[AlphaMask]) : 0xFF;
    const std::uint32_t red = Channel(stored, header[RedMask]);
    const std::uint32_t green = isGrey ? red : Channel(stored, header[GreenMask]);
    const std::uint32_t blue = isGrey ? red : Channel(stored, header[BlueMask]);
    return alpha << 24 | red << 16 | green << 8 | blue;
}

std::optional<DORUV_IMAGE> DecodeUncompressed(const Header& header, ByteView data)
{
    const std::size_t pixelSize = header[BitCount] / 8;
    if ((header[FormatFlags] & (kRgb | kLuminance | kAlphaOnly)) == 0 || header[BitCount] % 8 != 0 || pixelSize < 1 ||
        pixelSize > 4 || data.size() < pixelSize * header[Width] * header[Height])
        return std::nullopt;

    DORUV_IMAGE image(static_cast<int>(header[Width]), static_cast<int>(header[Height]), PixelFormat::Bgra);
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x, data = data.subspan(pixelSize))
            image.SetPixel(x, y, UnpackPixel(header, LittleEndian(data.first(pixelSize))));
    return image;
}

Header HeaderFor(const DORUV_IMAGE& image)
{
    const bool hasAlpha = image.Format() == PixelFormat::Bgra;
    Header header{};
    header[Magic] = kMagic;
    header[StructSize] = kHeaderSize - sizeof kMagic;
    header[Flags] = kHasSizePitchAndFormat;
    header[Height] = static_cast<std::uint32_t>(image.Height());
    header[Width] = static_cast<std::uint32_t>(image.Width());
    header[Pitch] = static_cast<std::uint32_t>(image.Width() * image.GetBytesPerPixel());
    header[FormatSize] = kFormatStructSize;
    header[FormatFlags] = hasAlpha ? kRgb | kHasAlpha : kRgb;
    header[BitCount] = static_cast<std::uint32_t>(8 * image.GetBytesPerPixel());
    header[RedMask] = 0x00FF0000;
    header[GreenMask] = 0x0000FF00;
    header[BlueMask] = 0x000000FF;
    header[AlphaMask] = hasAlpha ? 0xFF000000 : 0;
    header[Caps] = kIsTexture;
    return header;
}

}  // namespace

bool IsDds(ByteView file)
{
    return file.size() >= sizeof kMagic && LittleEndian(file.first(sizeof kMagic)) == kMagic;
}

std::optional<DORUV_IMAGE> DecodeDds(ByteView file)
{
    if (!IsDds(file) || file.size() < kHeaderSize)
        return std::nullopt;
    Header header;
    for (std::size_t i = 0; i < header.size(); ++i)
        header[i] = static_cast<std::uint32_t>(LittleEndian(file.subspan(4 * i, 4)));
    if (!IsAcceptableImageSize(header[Width], header[Height]))
        return std::nullopt;

    const ByteView data = file.subspan(kHeaderSize);
    std::optional<DORUV_IMAGE> image =
        (header[FormatFlags] & kCompressed) != 0 ? DecodeCompressed(header, data) : DecodeUncompressed(header, data);
    if (image && !image->HasTransparency())
        return image->Converted(PixelFormat::Bgr);
    return image;
}

Bytes EncodeDds(const DORUV_IMAGE& image)
{
    Bytes file;
    file.reserve(kHeaderSize + image.Data().size());
    for (const std::uint32_t word : HeaderFor(image))
        for (const int shift : {0, 8, 16, 24})
            file.push_back(static_cast<std::uint8_t>(word >> shift));
    file.insert(file.end(), image.Data().begin(), image.Data().end());
    return file;
}

}  // namespace Zuverida
