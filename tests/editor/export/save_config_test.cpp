#include "editor/export/api_save_config.h"
#include "engine/base/file_io.h"
#include "tests/support/test_files.h"

#include <QString>

#include <gtest/gtest.h>

namespace Zuverida {
namespace {

Bytes DefaultRecord()
{
    return {0xAF, 0x88, 0x53, 0x14, 1, 0, 0, 0, 0, 1,   1, 1, 0, 0,  0, 0, 4, 0, 0,
            0,    4,    0,    0,    0, 0, 0, 0, 0, 100, 0, 0, 0, 10, 0, 0, 0, 0, 0};
}

TEST(SaveConfig, TheDefaultRecordHasItsFixedBytes)
{
    EXPECT_EQ(CApiSaveConfig().ToBytes(), DefaultRecord());
    EXPECT_EQ(CApiSaveConfig::Parse(DefaultRecord()), CApiSaveConfig());
}

TEST(SaveConfig, AVersion0RecordHasNoFileListAndComesBackAsVersion1)
{
    Bytes old = DefaultRecord();
    old[4] = 0;
    old.back() = 1;  // would be the file list, but a version 0 record ends before it
    old.pop_back();
    ASSERT_EQ(old.size(), 37u);
    const std::optional<CApiSaveConfig> read = CApiSaveConfig::Parse(old);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->fileList);
    EXPECT_EQ(read->version, 1);
    EXPECT_EQ(read->ToBytes(), DefaultRecord());
}

TEST(SaveConfig, ThePathIsKeptTrimmedAndAnythingElseRoundTrips)
{
    CApiSaveConfig config;
    config.release = config.squareTextures = config.fileList = true;
    config.saveTextures = false;
    config.frameStep = 8;
    config.atlasWidth = 64;
    config.atlasHeight = 4096;
    config.textureKind = 3;
    config.startingScale = 10;
    config.scaleStep = 25;
    config.path = "  textures/fx \t";
    const std::optional<CApiSaveConfig> read = CApiSaveConfig::Parse(config.ToBytes());
    ASSERT_TRUE(read);
    config.path = "textures/fx";
    EXPECT_EQ(*read, config);
    EXPECT_STREQ(read->GetExtension(), "dds");
}

TEST(SaveConfig, DamagedOrWildRecordsAreRefused)
{
    const struct {
        const char* what;
        std::size_t offset;
        std::uint8_t value;
    } cases[] = {
        {"signature", 0, 0xAE},      {"frame step", 11, 9},   {"width", 15, 0x01},
        {"height", 20, 0x05},        {"texture kind", 24, 4}, {"starting scale", 28, 9},
        {"starting scale", 28, 101}, {"scale step", 32, 0},   {"scale step", 32, 26},
    };
    for (const auto& c : cases) {
        Bytes bytes = DefaultRecord();
        bytes[c.offset] = c.value;
        EXPECT_FALSE(CApiSaveConfig::Parse(bytes)) << c.what << " " << int(c.value);
    }
    for (std::size_t size = 0; size < 37; ++size)
        EXPECT_FALSE(CApiSaveConfig::Parse(ByteView(DefaultRecord()).first(size))) << size;
    Bytes longPath = DefaultRecord();
    longPath[36] = 200;
    EXPECT_FALSE(CApiSaveConfig::Parse(longPath));
}

TEST(SaveConfig, ANamedFileThatFailsChangesNothingAndOneThatLoadsIsNotSavedAtExit)
{
    TemporaryFolder folder;
    CApiSaveConfig config;
    config.frameStep = 3;
    Bytes bad = DefaultRecord();
    bad[32] = 0;
    ASSERT_FALSE(WriteFileSafely(folder.Path("bad.csa"), bad));
    EXPECT_FALSE(config.Load(QString::fromStdString(folder.Path("bad.csa"))));
    EXPECT_FALSE(config.Load(QString::fromStdString(folder.Path("none.csa"))));
    EXPECT_EQ(config.frameStep, 3);
    EXPECT_TRUE(config.saveAtExit);

    ASSERT_FALSE(WriteFileSafely(folder.Path("good.csa"), DefaultRecord()));
    EXPECT_TRUE(config.Load(QString::fromStdString(folder.Path("good.csa"))));
    EXPECT_EQ(config.frameStep, 1);
    EXPECT_FALSE(config.saveAtExit);

    EXPECT_TRUE(config.Save(QString::fromStdString(folder.Path("copy.csa"))));
    EXPECT_EQ(ReadFile(folder.Path("copy.csa")), DefaultRecord());
    EXPECT_FALSE(config.Save(QString::fromStdString(folder.Path("no/such/folder.csa"))));
}

}  // namespace
}  // namespace Zuverida
