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

void WriteBytes(const std::string& path, ByteView bytes)
{
    ASSERT_FALSE(WriteFileSafely(path, bytes)) << path;
}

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

TEST(Filer, ForgetsTheOldContentWhenALoadFails)
{
    const TemporaryFolder folder;
    WriteBytes(folder.Path("abc.bin"), kAbc);
    WriteBytes(folder.Path("empty.bin"), {});
    Filer before;
    before.SetData(kAbc);

    for (const Filer::Reload replaces : {Filer::Reload::Everything, Filer::Reload::Bytes}) {
        for (const char* missing : {"empty.bin", "missing.bin"}) {
            Filer file;
            ASSERT_TRUE(file.LoadFromFile(folder.Path("abc.bin"), replaces));
            EXPECT_FALSE(file.LoadFromFile(folder.Path(missing), replaces)) << missing;
            EXPECT_FALSE(file.HasData());
            EXPECT_EQ(file.signature, FRAME_COUNTS{});
            EXPECT_FALSE(file.HasSameContent(before)) << missing;
        }
    }
}

TEST(Filer, ReloadingTheBytesKeepsTheLabels)
{
    const TemporaryFolder folder;
    const Filer picture = MakePictureFile(6, 5, 0xFF102030);
    WriteBytes(folder.Path("other.png"), *picture.data);

    for (const Filer::Reload replaces : {Filer::Reload::Everything, Filer::Reload::Bytes}) {
        Filer file = MakePictureFile(8, 8, 0xFF000000, 2);
        file.DecodePicture(3);
        file.textureName = "texture";
        file.exportPath = "export";
        file.trimState = TrimState::Excluded;
        ASSERT_TRUE(file.LoadFromFile(folder.Path("other.png"), replaces));
        EXPECT_EQ(file.name, "other.png");
        EXPECT_TRUE(file.HasSameContent(picture));
        EXPECT_FALSE(file.IsPicture()) << "the geometry was that of the old bytes";
        EXPECT_EQ(file.trimThreshold, Filer::kNotSet);
        const bool kept = replaces == Filer::Reload::Bytes;
        EXPECT_EQ(file.textureName, kept ? "texture" : "");
        EXPECT_EQ(file.trimState, kept ? TrimState::Excluded : TrimState::Whole);
        EXPECT_EQ(file.exportPath, "export");
    }
}

TEST(Filer, RemembersWhereItWasWritten)
{
    const TemporaryFolder folder;
    Filer file;
    file.SetData(kAbc);
    file.name = "out.bin";
    EXPECT_FALSE(file.SaveToFolder(folder.Path("missing")));
    EXPECT_EQ(file.extractedPath, "");
    ASSERT_TRUE(file.SaveToFolder(folder.Path("")));
    EXPECT_EQ(file.extractedPath, folder.Path("out.bin"));
    EXPECT_EQ(ReadFile(file.extractedPath), kAbc);

    // The path is nothing that another process could use, so the record leaves it out.
    Filer read;
    LoadFromBytes(read, SaveToBytes(file));
    EXPECT_EQ(read.extractedPath, "");
    file.Clear();
    EXPECT_EQ(file.extractedPath, "");
}

TEST(Filer, StartsOverFromBytesOrHandsItselfOver)
{
    Filer file = MakePictureFile(6, 5, 0xFF102030, 1);
    file.DecodePicture(3);
    file.textureName = "texture";
    file.sourcePath = "source";
    file.exportPath = "export";
    file.extractedPath = "/tmp/picture.png";
    const Bytes record = SaveToBytes(file);

    Filer target;
    file.MoveTo(target);
    EXPECT_EQ(SaveToBytes(target), record);
    EXPECT_EQ(target.extractedPath, "/tmp/picture.png");
    EXPECT_EQ(file.extractedPath, "") << "the source keeps no text of its own";
    EXPECT_EQ(SaveToBytes(file), MakeBytes("", "", kMarker, 5, "", "", "", 0, -1, -1, -1, -1, -1, -1, -1, 2,
                                           static_cast<int>(target.transparency), 9, FRAME_COUNTS{}.values));

    Filer fresh = target;
    fresh.SetData(kAbc.size(), kAbc.data());
    EXPECT_EQ(*fresh.data, kAbc);
    EXPECT_EQ(fresh.signature, FRAME_COUNTS::Compute(kAbc));
    EXPECT_EQ(fresh.name, "");
    EXPECT_EQ(fresh.exportPath, "export") << "as after Clear";
    EXPECT_FALSE(fresh.IsPicture());
    fresh.SetData(0, nullptr);
    EXPECT_FALSE(fresh.HasData());
    EXPECT_EQ(fresh.signature, FRAME_COUNTS{});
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
