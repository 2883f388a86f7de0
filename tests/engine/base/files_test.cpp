#include "engine/base/archive.h"
#include "engine/base/file_io.h"
#include "engine/base/file_names.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Zuverida {
namespace {

namespace fs = std::filesystem;

TEST(Stream, FileAndMemoryFollowTheirModes)
{
    const TemporaryFolder folder;
    CDoruvStreamFile file;
    ASSERT_TRUE(file.Open(folder.Path("données"), StreamMode::Write));
    CDoruvStreamMemory memory;

    for (CDoruvStream* stream : std::initializer_list<CDoruvStream*>{&file, &memory}) {
        char text[8] = {};
        EXPECT_EQ(stream->Write("abc", 3), 3u);
        EXPECT_EQ(stream->Read(text, 1), 0u);
        ASSERT_TRUE(stream->ChangeMode(StreamMode::Append));
        stream->Write("de", 2);

        ASSERT_TRUE(stream->ChangeMode(StreamMode::Read));
        EXPECT_EQ(stream->Write("x", 1), 0u);
        stream->SetPosition(1);
        EXPECT_EQ(stream->Read(text, 7), 4u);
        EXPECT_STREQ(text, "bcde");

        ASSERT_TRUE(stream->ChangeMode(StreamMode::Write));
        EXPECT_EQ(stream->GetLength(), 0u);
    }
}

TEST(Stream, BorrowedMemoryIsNeverWrittenTo)
{
    const char image[] = "abcd";
    CDoruvStreamMemory stream;
    EXPECT_FALSE(stream.Open(image, 4, StreamMode::Write));
    EXPECT_FALSE(stream.Open(nullptr, 4, StreamMode::Read));

    ASSERT_TRUE(stream.Open(image, 0, StreamMode::Read));
    Archive endless(stream);
    endless.Seek(3);
    EXPECT_EQ(endless.Read<char>(), 'd');

    ASSERT_TRUE(stream.Open(image, 2, StreamMode::Read));
    stream.ChangeMode(StreamMode::Append);
    stream.Write("x", 1);
    EXPECT_EQ(stream.TakeBytes(), (Bytes{'a', 'b', 'x'}));
    EXPECT_STREQ(image, "abcd");
}

TEST(Stream, ReportsWhatCannotBeOpenedOrWritten)
{
    const TemporaryFolder folder;
    CDoruvStreamFile file;
    EXPECT_FALSE(file.Open(folder.Path("missing"), StreamMode::Read));
    EXPECT_FALSE(file.Open(folder.Path(), StreamMode::Read));
    EXPECT_EQ(file.GetFileName(), "");

    ASSERT_TRUE(file.Open("/dev/full", StreamMode::Write));
    file.Write("abc", 3);
    EXPECT_FALSE(file.Flush());
}

TEST(SafeWrite, ReplacesTheContentAndKeepsLinksAndPermissions)
{
    const TemporaryFolder folder;
    ASSERT_FALSE(WriteFileSafely(folder.Path("file"), Bytes{1}));
    const auto permissions = fs::perms::owner_read | fs::perms::owner_write;
    fs::permissions(folder.Path("file"), permissions);
    fs::create_symlink("file", folder.Path("link"));

    ASSERT_FALSE(WriteFileSafely(folder.Path("link"), Bytes{2, 3}));
    EXPECT_EQ(ReadFile(folder.Path("file")), (Bytes{2, 3}));
    EXPECT_EQ(fs::status(folder.Path("file")).permissions(), permissions);
    EXPECT_TRUE(FilesHaveSameContent(folder.Path("file"), folder.Path("link")));
}

TEST(SafeWrite, FailureHalfWayLeavesTheOldFileAndNothingElse)
{
    const TemporaryFolder folder;
    ASSERT_FALSE(WriteFileSafely(folder.Path("file"), Bytes{1}));

    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    const rlimit small{100, usual.rlim_max};
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const std::error_code error = WriteFileSafely(folder.Path("file"), Bytes(200));
    setrlimit(RLIMIT_FSIZE, &usual);
    std::signal(SIGXFSZ, handler);

    EXPECT_EQ(error, std::errc::file_too_large);
    EXPECT_EQ(ReadFile(folder.Path("file")), Bytes{1});
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), {}), 1);
    EXPECT_TRUE(WriteFileSafely(folder.Path("missing/file"), {}));
}

// Only the temporaries of processes that no longer run go: one of a live process may still be written.
TEST(SafeWrite, LeftTemporariesOfEndedProcessesAreRemoved)
{
    const TemporaryFolder folder;
    std::string staged;
    ASSERT_FALSE(WriteBeside(folder.Path("file"), Bytes{1}, staged));
    EXPECT_EQ(fs::path(staged).parent_path(), fs::path(folder.Path("file")).parent_path());
    EXPECT_EQ(ReadFile(staged), Bytes{1});
    EXPECT_FALSE(FileExists(folder.Path("file")));

    const pid_t ended = fork();
    if (ended == 0)
        std::_Exit(0);
    waitpid(ended, nullptr, 0);
    const std::string left = folder.Path(".saving-" + std::to_string(ended) + "-0");
    const std::string live = folder.Path(".saving-1-0");  // the first process runs as long as the machine
    for (const std::string& path : {left, live, folder.Path(".saving-notes"), folder.Path("other")})
        ASSERT_FALSE(WriteFileSafely(path, Bytes{2}));
    EXPECT_EQ(RemoveLeftTemporaries(folder.Path()), 1);
    EXPECT_FALSE(FileExists(left));
    for (const std::string& path : {staged, live, folder.Path(".saving-notes"), folder.Path("other")})
        EXPECT_TRUE(FileExists(path)) << path;
}

TEST(FileNames, SequenceGoesOnWhileItsFilesExist)
{
    const TemporaryFolder folder;
    for (const char* name : {"seq08.png", "seq20.png", "seq10.png"})
        ASSERT_FALSE(WriteFileSafely(folder.Path(name), {}));
    EXPECT_EQ(GetNextSequenceFileName(folder.Path("seq07.png")), folder.Path("seq08.png"));
    EXPECT_EQ(GetNextSequenceFileName(folder.Path("seq19.png")), folder.Path("seq20.png"));
    EXPECT_EQ(GetNextSequenceFileName(folder.Path("seq08.png")), "");
    EXPECT_EQ(GetNextSequenceFileName(folder.Path("seq9.png")), "");
}

}  // namespace
}  // namespace Zuverida
