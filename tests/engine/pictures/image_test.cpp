#include "engine/base/file_io.h"
#include "engine/pictures/codecs/bmp.h"
#include "engine/pictures/codecs/png_check.h"
#include "engine/pictures/file_types.h"
#include "engine/pictures/image_file.h"
#include "engine/pictures/image_list.h"
#include "tests/support/records.h"
#include "tests/support/test_files.h"

#include <climits>

namespace Zuverida {
namespace {

/// Every pixel differs, in every channel.
DORUV_IMAGE Pattern(int width, int height, PixelFormat format)
{
    DORUV_IMAGE image(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetPixel(x, y, 0x10204080u + 0x01020305u * static_cast<std::uint32_t>(y * width + x));
    return image;
}

/// A DDS file of one compressed block.
Bytes CompressedDds(std::string_view code, const Bytes& block)
{
    constexpr std::size_t kFormatFlagsAt = 80, kCodeAt = 84, kHeaderSize = 128;
    Bytes file = *EncodeImage(DORUV_IMAGE(3, 1, PixelFormat::Bgr), ImageFileFormat::Dds);
    file.resize(kHeaderSize);
    file[kFormatFlagsAt] = 4;
    std::ranges::copy(code, file.begin() + kCodeAt);
    return MakeBytes(file, block);
}

TEST(Image, CropsAndCopiesWithinBothPictures)
{
    const DORUV_IMAGE source = Pattern(5, 4, PixelFormat::Bgra);
    EXPECT_EQ(source.Cropped({0, 0, INT_MAX, INT_MAX}), source);
    EXPECT_EQ(source.Cropped({-2, -2, 5, 4}).Bounds(), (PixelRect{0, 0, 3, 2}));
    EXPECT_EQ(source.Cropped({3, 1, 9, 1}).GetPixel(1, 0), source.GetPixel(4, 1));
    EXPECT_TRUE(source.Cropped({5, 0, 1, 1}).IsEmpty());

    DORUV_IMAGE target(3, 3, PixelFormat::Bgra);
    EXPECT_TRUE(target.CopyRect(source, source.Bounds(), INT_MIN, INT_MAX));
    EXPECT_TRUE(target.CopyRect(source, source.Bounds(), -3, 2));
    EXPECT_EQ(target.GetPixel(1, 2), source.GetPixel(4, 0));
    EXPECT_EQ(target.GetPixel(2, 2), 0u);
    EXPECT_FALSE(target.CopyRect(Pattern(1, 1, PixelFormat::Bgr), {0, 0, 1, 1}, 0, 0));
}

TEST(Image, ResizesByNearestPixel)
{
    const DORUV_IMAGE source = Pattern(3, 1, PixelFormat::Bgr);
    const DORUV_IMAGE wide = source.Resized(7, 2);
    const int columns[] = {0, 0, 0, 1, 1, 2, 2};
    for (int x = 0; x < 7; ++x)
        EXPECT_EQ(wide.GetPixel(x, 1), source.GetPixel(columns[x], 0)) << x;
}

TEST(Image, DrawsByItsAlpha)
{
    DORUV_IMAGE source(2, 1, PixelFormat::Bgra);
    source.SetPixel(0, 0, 0x00FFFFFF);
    source.SetPixel(1, 0, 0x80C86400);
    DORUV_IMAGE target(2, 1, PixelFormat::Bgr);
    target.Fill(0x000000C8);
    source.Draw(target, 0, 0, source.Bounds());
    EXPECT_EQ(target.GetPixel(0, 0), 0xFF0000C8u);
    EXPECT_EQ(target.GetPixel(1, 0), 0xFF643263u);
}

TEST(ImageFile, LosslessFormatsGiveThePixelsBack)
{
    const TemporaryFolder folder;
    for (const std::string name : {"a.png", "a.TGA", "a.dds", "a.bmp"}) {
        for (const PixelFormat format : {PixelFormat::Bgr, PixelFormat::Bgra}) {
            const DORUV_IMAGE image = Pattern(5, 3, format);
            ASSERT_TRUE(SaveImageFile(image, folder.Path(name))) << name;
            EXPECT_EQ(LoadImageFile(folder.Path(name)), name == "a.bmp" ? image.Converted(PixelFormat::Bgra) : image)
                << name;
            EXPECT_FALSE(SaveImageFile(image, folder.Path("missing/" + name)));
        }
    }
    EXPECT_FALSE(SaveImageFile(Pattern(1, 1, PixelFormat::Bgr), folder.Path("a.tif")));
}

TEST(ImageFile, JpegShowsTransparencyOverBlack)
{
    DORUV_IMAGE image(8, 8, PixelFormat::Bgra);
    image.Fill(0x80FF0000);
    const DORUV_IMAGE read = DecodeImage(*EncodeImage(image, *ImageFileFormatOf("x.jpeg"))).value();
    EXPECT_EQ(read.Format(), PixelFormat::Bgr);
    EXPECT_NEAR(read.Data()[0], 0, 3);
    EXPECT_NEAR(read.Data()[2], 128, 3);
}

TEST(ImageFile, TgaIsStoredBottomRowFirstAndGreyReadsWithAlpha)
{
    const DORUV_IMAGE image = Pattern(2, 2, PixelFormat::Bgra);
    Bytes file = *EncodeImage(image, ImageFileFormat::Tga);
    ASSERT_EQ(file.size(), 18u + 16u);
    EXPECT_EQ(Bytes(file.begin() + 16, file.begin() + 22), MakeBytes(Bytes{32, 8}, image.GetPixel(0, 1)));

    file[2] = 3;
    file[16] = 8;
    file[17] = 0;
    file[18] = 0x42;
    const DORUV_IMAGE grey = DecodeImage(file).value();
    EXPECT_EQ(grey.Format(), PixelFormat::Bgra);
    EXPECT_EQ(grey.GetPixel(0, 1), 0xFF424242u);
}

TEST(ImageFile, BitmapFilesHaveThePlainHeaderAtTheirDepth)
{
    const DORUV_IMAGE image = Pattern(3, 2, PixelFormat::Bgra);
    struct Case {
        std::uint16_t bits;
        std::uint32_t stride;
    };
    for (const Case& each : {Case{24, 12}, Case{32, 12}}) {
        const Bytes file = EncodeBitmapFile(image, each.bits).value();
        const std::uint32_t imageSize = 2 * each.stride;
        const Bytes headers = MakeBytes(std::uint8_t{'B'}, std::uint8_t{'M'}, 54 + imageSize, 0, 54, 40, 3, 2,
                                        std::uint16_t{1}, each.bits, 0, imageSize, 0, 0, 0, 0);
        ASSERT_EQ(file.size(), 54 + imageSize) << each.bits;
        EXPECT_EQ(Bytes(file.begin(), file.begin() + 54), headers) << each.bits;
        // The bottom row comes first, in the order blue, green, red (and alpha).
        const std::uint32_t bottomLeft = image.GetPixel(0, 1);
        const Bytes first(file.begin() + 54, file.begin() + 54 + each.bits / 8);
        Bytes expected = MakeBytes(bottomLeft);
        expected.resize(each.bits / 8);
        EXPECT_EQ(first, expected) << each.bits;
        const DORUV_IMAGE decoded = DecodeImage(file).value();
        EXPECT_EQ(decoded.GetPixel(2, 0) & 0xFFFFFF, image.GetPixel(2, 0) & 0xFFFFFF) << each.bits;
    }
    EXPECT_FALSE(EncodeBitmapFile(image, 16));
    EXPECT_FALSE(EncodeBitmapFile(DORUV_IMAGE(), 32));
}

TEST(ImageFile, ReadsCompressedDds)
{
    // Both choose palette entries 0, 2 and 3.
    const Bytes redToBlue = MakeBytes(std::uint16_t{0xF800}, std::uint16_t{0x001F}, 0b11'10'00);
    const Bytes blueToRed = MakeBytes(std::uint16_t{0x001F}, std::uint16_t{0xF800}, 0b11'10'00);
    const struct {
        const char* code;
        Bytes block;
        std::array<std::uint32_t, 3> pixels;
    } cases[] = {
        {"DXT1", redToBlue, {0xFFFF0000, 0xFFAA0055, 0xFF5500AA}},
        {"DXT1", blueToRed, {0xFF0000FF, 0xFF7F007F, 0}},
        {"DXT3", MakeBytes(0x08F, 0, blueToRed), {0xFF0000FF, 0x885500AA, 0x00AA0055}},
        {"DXT5", MakeBytes(Bytes{70, 0, 0b00'010'001, 0, 0, 0, 0, 0}, redToBlue), {0x00FF0000, 0x3CAA0055, 0x465500AA}},
        {"DXT5", MakeBytes(Bytes{0, 50, 0b10'111'010, 1, 0, 0, 0, 0}, redToBlue), {0x0AFF0000, 0xFFAA0055, 0x005500AA}},
    };
    for (const auto& c : cases) {
        const DORUV_IMAGE image = DecodeImage(CompressedDds(c.code, c.block)).value();
        EXPECT_EQ((std::array{image.GetPixel(0, 0), image.GetPixel(1, 0), image.GetPixel(2, 0)}), c.pixels) << c.code;
    }
}

TEST(ImageFile, RefusesDamagedAndOversizedFiles)
{
    Bytes hugeTga = *EncodeImage(Pattern(1, 1, PixelFormat::Bgra), ImageFileFormat::Tga);
    hugeTga[13] = hugeTga[15] = 0x3F;
    Bytes shortDds = *EncodeImage(Pattern(4, 4, PixelFormat::Bgra), ImageFileFormat::Dds);
    shortDds.pop_back();
    Bytes overflowingJpeg = *EncodeImage(Pattern(4, 4, PixelFormat::Bgr), ImageFileFormat::Jpeg);
    const auto huffmanMarker = std::ranges::search(overflowingJpeg, Bytes{0xFF, 0xC4});
    std::fill_n(huffmanMarker.end() + 3, 16, 0xFF);
    for (const Bytes& file : {Bytes{}, Bytes{1, 2, 3}, hugeTga, shortDds, overflowingJpeg,
                              CompressedDds("DXT5", Bytes(15)), CompressedDds("ATI2", Bytes(16))})
        EXPECT_FALSE(DecodeImage(file));
}

TEST(ImageFile, PngChunksMustFitTheFile)
{
    const Bytes png = *EncodeImage(Pattern(3, 2, PixelFormat::Bgra), ImageFileFormat::Png);
    const std::size_t lengthAt = std::ranges::search(png, Bytes{'I', 'D', 'A', 'T'}).begin() - png.begin() - 4;
    EXPECT_FALSE(HasOverlongPngChunk(png));
    EXPECT_FALSE(HasOverlongPngChunk(Bytes{1, 2, 3}));

    Bytes wild = png;
    wild[lengthAt] = 0x7F;  // the decoder would reserve 2 GB for it
    Bytes cut(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(lengthAt + 9));
    for (const Bytes* file : {&wild, &cut})
        EXPECT_TRUE(HasOverlongPngChunk(*file) && !DecodeImage(*file));
}

TEST(ImageList, HandsOutAndRecyclesHandles)
{
    DORUV_IMAGE_LIST list;
    for (const int expected : {9, 8, 7, 6, 5, 4, 3, 2, 1, 11})
        EXPECT_EQ(list.ImageGen(), expected);
    EXPECT_FALSE(list.ImageDelete(4));

    list.ImageBind(5);
    EXPECT_FALSE(list.ImageFill(0));
    ASSERT_TRUE(list.ImageCreate(4, 2, 3) && list.ImageFill(0x112233));
    EXPECT_FALSE(list.ImageLoadFromMemory(Bytes{1, 2, 3}));
    EXPECT_EQ(list.ImageDuplicate(), 10);
    EXPECT_TRUE(list.ImageCrop({1, 0, 9, 9}));
    EXPECT_EQ(list.ImageGetWidth(), 3);
    EXPECT_EQ(list.Get(10)->GetPixel(3, 1), 0xFF112233u);

    EXPECT_TRUE(list.ImageDelete(5));
    EXPECT_EQ(list.ImageGetWidth(), 0);
    EXPECT_FALSE(list.ImageCreate(1, 1, 4));
    EXPECT_EQ(list.ImageGen(), 5);
}

TEST(FileTypes, AreFoundByWholeExtensionAndListedInFilters)
{
    EXPECT_TRUE(ImageFormatTable::IsPicture("JPEG"));
    EXPECT_TRUE(ImageFormatTable::IsModel("dxf"));
    EXPECT_TRUE(ImageFormatTable::IsVideo("avi"));
    for (const char* extension : {"avi", "fbx", ".png", "tif", ""})
        EXPECT_FALSE(ImageFormatTable::IsPicture(extension) || IsSavablePictureExtension(extension)) << extension;
    EXPECT_TRUE(IsSavablePictureExtension("JPG"));
    EXPECT_FALSE(IsSavablePictureExtension("jpeg"));

    const TextLookup key = [](std::string_view text) { return std::string(text); };
    EXPECT_EQ(ImageFormatTable::BuildFilter(true, FileFilter::Pictures, key),
              "all ext|*.tga;*.png;*.bmp;*.jpg;*.jpe;*.jpeg;*.dds|tga ext (*.tga)|*.tga|png ext (*.png)|*.png|"
              "bmp ext (*.bmp)|*.bmp|jpg ext (*.jpg,*.jpe,*.jpeg)|*.jpg;*.jpe;*.jpeg|dds ext (*.dds)|*.dds||");
    EXPECT_EQ(CVideoField(key).GetText(2), "VideoField2");
    EXPECT_EQ(CVideoField(key).GetText(3), "");
}

}  // namespace
}  // namespace Zuverida
