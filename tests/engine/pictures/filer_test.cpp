#include "engine/base/file_io.h"
#include "engine/pictures/video_reference.h"
#include "tests/support/records.h"
#include "tests/support/test_files.h"
#include "tests/support/test_pictures.h"

#include <filesystem>

namespace Zuverida {
namespace {

constexpr std::uint32_t kMarker = 0x95746712;
const Bytes kAbc{'a', 'b', 'c'};

PixelRect KeptOf(const Filer& file)
{
    return {file.keptX, file.keptY, file.keptWidth, file.keptHeight};
}

TEST(ContentSignature, FollowsItsArithmetic)
{
    const FRAME_COUNTS signature = FRAME_COUNTS::Compute(kAbc);
    EXPECT_EQ(signature.values, (std::array<std::uint32_t, 10>{3, 294, 98, 96, 294, 294, 294, 294, 294, 294}));
    EXPECT_EQ(signature.GetRemaining(), -2249);
    EXPECT_EQ(FRAME_COUNTS::Compute({}), FRAME_COUNTS{});
}

TEST(Filer, TellsFilesWithEqualSignaturesApart)
{
    Bytes early(2000), late(2000);
    early[0] = late[1680] = 1;
    Filer a, b;
    a.SetData(early);
    b.SetData(late);
    ASSERT_EQ(a.signature, b.signature);
    EXPECT_FALSE(a.HasSameContent(b));
    b.data = nullptr;
    EXPECT_TRUE(a.HasSameContent(b));
}

TEST(Filer, SurvivesItsRecordAndRefusesDamage)
{
    Filer file = MakePictureFile(6, 5, 0xFF102030, 1);
    file.textureName = "texture";
    file.sourcePath = "source";
    file.exportPath = "export";
    file.DecodePicture(3);
    const Bytes record = SaveToBytes(file);
    EXPECT_EQ(record, MakeBytes("picture.png", "", kMarker, 5, "texture", "source", "export",
                                static_cast<int>(file.data->size()), *file.data, 6, 5, 1, 1, 4, 3, 3, 1, 1, 9,
                                file.signature.values));
    Filer read;
    LoadFromBytes(read, record);
    EXPECT_EQ(SaveToBytes(read), record);

    ExpectEveryCutRefused<Filer>(record);
    for (const int size : {-5, 0x7FFFFFFF})
        EXPECT_THROW(LoadFromBytes(read, MakeBytes("a", "", size, Bytes(64))), ArchiveError);
}

TEST(Filer, ReadsOlderRecords)
{
    const auto sums = FRAME_COUNTS::Compute(kAbc).values;
    const auto since1 = [](int version) { return MakeBytes(kMarker, version, "texture", "s", "e", 3, kAbc); };
    const struct {
        Bytes middle;
        const char* textureName;
        int fullWidth, threshold;
        TrimState state;
    } cases[] = {
        {MakeBytes(3, kAbc), "name", -1, -1, TrimState::Trimmed},
        {MakeBytes(kMarker, 0, "texture", 3, kAbc), "texture", -1, -1, TrimState::Trimmed},
        {since1(1), "texture", -1, -1, TrimState::Trimmed},
        {MakeBytes(since1(2), 8, 8, 0, 0, 8, 8), "texture", 8, 18, TrimState::Whole},
        {MakeBytes(since1(3), 8, 8, 0, 0, 8, 7, 40), "texture", 8, 40, TrimState::Trimmed},
        {MakeBytes(since1(4), 8, 8, 0, 0, 8, 8, 40, 0), "texture", 8, 40, TrimState::Excluded},
    };
    for (const auto& c : cases) {
        const Bytes record = MakeBytes("name", "old copy", c.middle, 11, sums, 0, 0);
        CDoruvStreamMemory stream{ByteView(record)};
        Archive archive(stream);
        const auto file = archive.Read<Filer>();
        EXPECT_EQ(archive.GetBytesLeft(), 0u);
        EXPECT_EQ(std::tie(file.textureName, *file.data, file.signature.values, file.fullWidth, file.trimThreshold,
                           file.trimState),
                  std::tie(c.textureName, kAbc, sums, c.fullWidth, c.threshold, c.state));
        EXPECT_TRUE(file.HasTransparency());
    }
}

TEST(Filer, TrimsAndRestoresItsBorders)
{
    const Filer original = MakePictureFile(10, 8, 0x80FFFFFF, 2);
    Filer file = original;
    for (const int threshold : {Filer::kKeepAll, 0x80}) {
        ASSERT_TRUE(file.DecodePicture(threshold));
        EXPECT_EQ(KeptOf(file), (PixelRect{0, 0, 10, 8}));
        EXPECT_EQ(file.data, original.data);
    }

    ASSERT_TRUE(file.DecodePicture(0x7F));
    EXPECT_EQ(KeptOf(file), (PixelRect{2, 2, 6, 4}));
    EXPECT_EQ(file.trimState, TrimState::Trimmed);
    EXPECT_EQ(file.LoadPicture()->Bounds(), (PixelRect{0, 0, 6, 4}));
    EXPECT_NE(file.signature, original.signature);

    ASSERT_TRUE(file.RestoreFullPicture());
    EXPECT_FALSE(file.IsPicture());
    EXPECT_EQ(file.LoadPicture(), original.LoadPicture());
}

TEST(Filer, TrimsOpaquePicturesOnlyByBrightness)
{
    DORUV_IMAGE picture(4, 4, PixelFormat::Bgr);
    picture.Fill(0x1F1F1F);
    picture.SetPixel(2, 1, 0x002000);
    Filer file;
    file.name = "a.tga";
    file.SetData(*EncodeImage(picture, ImageFileFormat::Tga));

    file.DecodePicture(0);
    EXPECT_EQ(KeptOf(file), picture.Bounds());
    EXPECT_FALSE(file.HasTransparency());
    file.DecodePicture(0, true);
    EXPECT_EQ(KeptOf(file), (PixelRect{2, 1, 1, 1}));
    EXPECT_EQ(file.trimThreshold, -1);
}

TEST(Filer, KeepsAPictureThatItCannotWriteBack)
{
    Filer file = MakePictureFile(6, 6, 0xFFFFFFFF, 1);
    const SharedBytes whole = file.data;
    file.name = "a.tif";
    EXPECT_TRUE(file.DecodePicture(0));
    EXPECT_EQ(file.data, whole);
    EXPECT_EQ(KeptOf(file), (PixelRect{0, 0, 6, 6}));

    file.name = "a.png";
    file.DecodePicture(0);
    const SharedBytes trimmed = file.data;
    file.fullWidth = 0x7FFFFFFF;
    EXPECT_FALSE(file.RestoreFullPicture());
    EXPECT_EQ(file.data, trimmed);
}

TEST(Filer, NeverLeavesTheFolderItIsGiven)
{
    const TemporaryFolder folder;
    std::filesystem::create_directory(folder.Path("inner"));
    Filer file;
    file.SetData(kAbc);
    file.name = "..";
    EXPECT_FALSE(file.SaveToFolder(folder.Path("inner")));
    file.name = "../out.bin";
    EXPECT_FALSE(file.SaveToFolder(folder.Path("missing")));
    EXPECT_TRUE(file.SaveToFolder(folder.Path("inner")));
    EXPECT_FALSE(FileExists(folder.Path("out.bin")));

    Filer loaded;
    ASSERT_TRUE(loaded.LoadFromFile(folder.Path("inner/out.bin")));
    EXPECT_EQ(loaded.name, "out.bin");
    EXPECT_TRUE(loaded.HasSameContent(file));
    EXPECT_FALSE(loaded.LoadFromFile(folder.Path("out.bin")));
}

TEST(VideoReference, FollowsItsRecord)
{
    const Bytes record = MakeBytes("a.avi", "/p/a.avi", 320, 200, 25, 0, 0, 100, 2, "/p/");
    CAVILib video;
    LoadFromBytes(video, record);
    EXPECT_EQ(video, (CAVILib{"a.avi", "/p/a.avi", "/p/", 320, 200, 25, 100, VideoPathMode::InsideProject}));
    EXPECT_EQ(SaveToBytes(video), record);
}

}  // namespace
}  // namespace Zuverida
