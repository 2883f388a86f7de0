#include "editor/export/api_save_config.h"
#include "editor/export/library_export.h"
#include "engine/base/file_io.h"
#include "engine/model/items/folder.h"
#include "samples/builder/effect_builder.h"
#include "tests/editor/export/library_host.h"
#include "tests/support/test_files.h"
#include "tests/support/test_media.h"

#include <QDir>

namespace Zuverida {
namespace {

class LibraryExport : public testing::Test {
protected:
    void SetUp() override
    {
        AddEmitter("Spray", MakeTwoColourPicture(16, 8));
        AddEmitter("Wall", MakeSolidImage(60, 60, 0xFF00FF00));
        config.path = " art ";
    }

    void AddEmitter(const char* name, const DORUV_IMAGE& picture)
    {
        const auto emitter = MakeEmitter(name);
        TypeBuilder(*emitter).Number(30).Life(10).Size(16).Velocity(50).Picture(picture, std::string(name) + ".png");
        file.Root().InsertChild(emitter);
    }

    std::string Effect() const { return folder.Path("fx.ptc"); }

    TemporaryFolder folder;
    CDoruvFileEditor file;
    CApiSaveConfig config;
};

TEST_F(LibraryExport, PagesLieBesideTheEffectAndAGameFindsThemAndTheirPixels)
{
    config.atlasWidth = config.atlasHeight = 64;
    const EffectSnapshot before = file.TakeSnapshot();
    const LibraryExportResult result = SaveApiState(file, Effect(), config);
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(result.files, (std::vector{Effect(), folder.Path("fx.png"), folder.Path("fx2.png")}));
    EXPECT_EQ(file.TakeSnapshot(), before) << "the document is left alone";

    for (const char* emitter : {"Spray", "Wall"}) {
        const HostRun run = RunLibraryHost(Effect(), emitter, 100, 10);
        EXPECT_EQ(run.atlases, 2);
        ASSERT_EQ(run.pages.size(), 1u) << emitter;
        EXPECT_TRUE(run.pages[0].found);
        EXPECT_EQ(run.pages[0].path, "art/");
        ASSERT_GT(run.particles.size(), 10u);
        ASSERT_EQ(run.vertices.size(), run.particles.size() * 6);

        const std::optional<DORUV_IMAGE> page = LoadImageFile(folder.Path(run.pages[0].file));
        ASSERT_TRUE(page);
        EXPECT_EQ(page->Width(), run.pages[0].width);
        const auto expected =
            std::string(emitter) == "Spray" ? std::pair(0xFFFF0000u, 0xFF0000FFu) : std::pair(0xFF00FF00u, 0xFF00FF00u);
        for (std::size_t quad = 0; quad < run.vertices.size(); quad += 6)
            ASSERT_EQ(SampleQuadEdges(*page, std::span(run.vertices).subspan(quad, 6)), expected) << emitter;
    }
}

TEST_F(LibraryExport, TheFileListNamesWhatWasWrittenAndOnlyItsOwnListIsDeleted)
{
    config.fileList = true;
    ASSERT_TRUE(SaveApiState(file, Effect(), config));
    const std::string list = Effect() + "\r\n" + folder.Path("fx.png") + "\r\n";
    const std::optional<Bytes> written = ReadFile(folder.Path("fx.txt"));
    ASSERT_TRUE(written);
    EXPECT_EQ(std::string(written->begin(), written->end()), list);

    config.fileList = false;
    ASSERT_TRUE(SaveApiState(file, Effect(), config));
    EXPECT_FALSE(FileExists(folder.Path("fx.txt")));

    WriteTextFile(folder.Path("fx.txt"), "Notes about the effect\r\n" + Effect() + "\r\n");
    ASSERT_TRUE(SaveApiState(file, Effect(), config));
    EXPECT_TRUE(FileExists(folder.Path("fx.txt"))) << "someone else's";
}

TEST_F(LibraryExport, AFailedSaveLeavesNoPagesBehind)
{
    config.atlasWidth = config.atlasHeight = 64;
    // The pages can be written, but a folder stands where the effect file would go.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder.Path("taken.ptc"))));
    EXPECT_FALSE(SaveApiState(file, folder.Path("taken.ptc"), config));
    EXPECT_FALSE(FileExists(folder.Path("taken.png")));
    EXPECT_FALSE(FileExists(folder.Path("taken2.png")));

    config.atlasWidth = 0;
    EXPECT_FALSE(WriteApiText(file, Effect(), AtlasExport::From(config), {}));
    EXPECT_FALSE(FileExists(Effect()));
}

TEST_F(LibraryExport, WithoutAtlasesTheGameTakesThePicturesFromTheFile)
{
    config.createAtlas = false;
    config.release = true;
    const LibraryExportResult result = SaveApiState(file, Effect(), config);
    ASSERT_TRUE(result);
    EXPECT_EQ(result.files, std::vector{Effect()});
    const HostRun run = RunLibraryHost(Effect(), "Spray", 100, 10);
    EXPECT_EQ(run.atlases, 0);
    ASSERT_EQ(run.pages.size(), 1u);
    EXPECT_EQ(run.pages[0].file, "-");
    EXPECT_GT(run.particles.size(), 10u);
}

}  // namespace
}  // namespace Zuverida
