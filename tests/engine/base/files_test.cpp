#include "engine/base/archive.h"
#include "engine/base/file_io.h"
#include "engine/base/file_names.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>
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

/// Every file of the folder with its content, the temporaries too.
std::map<std::string, std::optional<Bytes>> Contents(const TemporaryFolder& folder)
{
    std::map<std::string, std::optional<Bytes>> contents;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path()))
        contents[entry.path().filename().string()] =
            entry.is_regular_file() ? ReadFile(entry.path().string()) : std::nullopt;
    return contents;
}

TEST(StagedFiles, TakeTheirPlacesTogetherOrLeaveEveryTargetAsItWas)
{
    const TemporaryFolder folder;
    ASSERT_FALSE(WriteFileSafely(folder.Path("a"), Bytes{1}));
    ASSERT_FALSE(WriteFileSafely(folder.Path("c"), Bytes{3}));
    const auto before = Contents(folder);
    const auto stage = [&](StagedFiles& files) {
        for (const char* name : {"a", "b", "c"})
            ASSERT_FALSE(files.Stage(folder.Path(name), Bytes{9}, Sync::Cached));
    };

    {
        StagedFiles uncommitted;
        stage(uncommitted);
    }
    EXPECT_EQ(Contents(folder), before) << "destroyed before its commit";

    {
        // The third cannot go in place, by then the first two have.
        StagedFiles failing;
        stage(failing);
        fs::remove(folder.Path("c"));
        fs::create_directory(folder.Path("c"));
        std::size_t failed = 0;
        EXPECT_TRUE(failing.Commit(&failed));
        EXPECT_EQ(failed, 2u);
        auto expected = before;
        expected["c"] = std::nullopt;
        EXPECT_EQ(Contents(folder), expected);
        fs::remove(folder.Path("c"));
        ASSERT_FALSE(WriteFileSafely(folder.Path("c"), Bytes{3}));
    }

    StagedFiles committed;
    stage(committed);
    ASSERT_FALSE(committed.Commit());
    const std::map<std::string, std::optional<Bytes>> after = {{"a", Bytes{9}}, {"b", Bytes{9}}, {"c", Bytes{9}}};
    EXPECT_EQ(Contents(folder), after);
}

TEST(FileBeside, TakesItsTargetsPlaceOnlyWhenCommittedAndKeepsTheSystemsReason)
{
    const TemporaryFolder folder;
    ASSERT_FALSE(WriteFileSafely(folder.Path("video"), Bytes{1}));
    {
        FileBeside file;
        ASSERT_FALSE(file.Open(folder.Path("video")));
        EXPECT_FALSE(file.Write(Bytes{1, 2, 3}));
        EXPECT_FALSE(file.Seek(0));
        EXPECT_FALSE(file.Write(Bytes{7}));
        EXPECT_EQ(ReadFile(folder.Path("video")), Bytes{1});
        ASSERT_FALSE(file.Commit());
    }
    EXPECT_EQ(ReadFile(folder.Path("video")), (Bytes{7, 2, 3}));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), {}), 1);

    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    const rlimit small{100, usual.rlim_max};
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    {
        FileBeside file;
        ASSERT_FALSE(file.Open(folder.Path("video")));
        setrlimit(RLIMIT_FSIZE, &small);
        EXPECT_FALSE(file.Write(Bytes(50)));
        EXPECT_EQ(file.Write(Bytes(100)), std::errc::file_too_large);
        setrlimit(RLIMIT_FSIZE, &usual);
        EXPECT_EQ(file.Write(Bytes(1)), std::errc::file_too_large) << "the first failure stays";
        EXPECT_EQ(file.Commit(), std::errc::file_too_large);
    }
    std::signal(SIGXFSZ, handler);
    EXPECT_EQ(ReadFile(folder.Path("video")), (Bytes{7, 2, 3}));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), {}), 1);

    FileBeside missing;
    EXPECT_EQ(missing.Open(folder.Path("no/video")), std::errc::no_such_file_or_directory);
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

    fs::permissions(folder.Path("seq20.png"), fs::perms::none);
    if (geteuid() == 0)
        GTEST_SKIP() << "every file can be read here";
    EXPECT_EQ(GetNextSequenceFileName(folder.Path("seq19.png")), "") << "a file that cannot be read";
}

}  // namespace
}  // namespace Zuverida
