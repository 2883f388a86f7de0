#include "tests/library/contexts/library_fixture.h"

#include "engine/base/archive.h"
#include "samples/builder/effect_builder.h"
#include "tests/support/test_files.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <bit>

namespace Zuverida {
namespace {

using testing::ElementsAre;

using Files = LibraryTest;
using Streams = LibraryTest;

/// Folders end with "/", and with "/*" when they play as a group.
std::vector<std::string> List(int file, int mode)
{
    std::vector<std::string> names;
    DORUV_FIND_DATA data{};
    for (const char* name = Doruv_FindFirst(file, &data, mode); name; name = Doruv_FindNext(file, &data))
        names.push_back(std::string(name) + (data.kind == DORUV_EMITTER ? "" : data.loadable ? "/*" : "/"));
    EXPECT_EQ(data.kind, 0);
    return names;
}

Bytes WithVersionDigit(Bytes file, char digit)
{
    const std::string_view name = "3.46 (release)";
    std::ranges::search(file, name).front() = digit;
    return file;
}

TEST_F(Files, OneFileFromAnySourceHasOneHandleAndCountsItsOpenings)
{
    const TemporaryFolder folder;
    const int writer = Doruv_StreamOpenFile(folder.Path("fire.ptc").c_str(), DORUV_STREAM_WRITE);
    const Bytes image = MakeSampleEffect().SaveToMemory();
    Doruv_StreamWrite(writer, image.data(), image.size());
    EXPECT_EQ(Doruv_OpenStream(writer), DORUV_ERROR) << "not in read mode";
    EXPECT_EQ(Doruv_StreamGetLength(writer), image.size());
    Doruv_StreamClose(writer);

    const int file = Doruv_OpenFile(folder.Path("fire.ptc").c_str());
    EXPECT_STREQ(Doruv_GetFileName(file), "fire.ptc");
    EXPECT_TRUE(Doruv_HasTextures(file));
    EXPECT_EQ(Doruv_OpenFileInMemory(reinterpret_cast<const char*>(image.data())), file);
    EXPECT_EQ(Open(image), file);
    EXPECT_EQ(Doruv_ContextCameras(nullptr, 0), 1);

    for (int opening = 0; opening < 3; ++opening) {
        EXPECT_GT(Doruv_LoadEmitter(file, "Logo"), 0);
        EXPECT_EQ(Doruv_CloseFile(file), DORUV_SUCCESS);
    }
    EXPECT_EQ(Doruv_CloseFile(file), DORUV_ERROR);

    EXPECT_STREQ(Doruv_GetFileName(Open(image)), "");
    Open(image);
    EXPECT_EQ(Doruv_ContextCameras(nullptr, 0), 1);
    Doruv_CloseAllFiles();
    EXPECT_EQ(Doruv_ContextFiles(nullptr, 0), 0);
}

// The file table closes a stream that it keeps no file from, as it does when the file is closed; the handle stays.
TEST_F(Files, AStreamFromWhichNoFileIsKeptIsEmptied)
{
    const Bytes image = MakeSampleEffect().SaveToMemory();
    const Bytes foreign(200, 'x');
    const auto openBytes = [](const Bytes& bytes) {
        return Doruv_StreamOpenMemory(reinterpret_cast<const char*>(bytes.data()), bytes.size(), DORUV_STREAM_READ);
    };
    const int refused = openBytes(foreign);
    EXPECT_EQ(Doruv_OpenStream(refused), DORUV_ERROR);
    EXPECT_EQ(Doruv_StreamGetLength(refused), 0u);
    EXPECT_EQ(Doruv_StreamClose(refused), DORUV_SUCCESS);

    const int file = Open(image);
    const int again = openBytes(image);
    EXPECT_EQ(Doruv_OpenStream(again), file);
    EXPECT_EQ(Doruv_StreamGetLength(again), 0u);
    EXPECT_GT(Doruv_LoadEmitter(file, "Fire"), 0) << "the file reads from its own stream";
    EXPECT_EQ(Doruv_StreamClose(again), DORUV_SUCCESS);
}

TEST_F(Files, AreOneFileWhenTheirHeadersSayTheSame)
{
    CDoruvFileEditor other = MakeSampleEffect();
    other.Root().InsertChild(MakeEmitter("More"));
    const Bytes sample = MakeSampleEffect().SaveToMemory();
    const Bytes larger = other.SaveToMemory();

    const int first = Open(WithFileId(sample, 77));
    EXPECT_EQ(Open(WithFileId(larger, 77)), first) << "another effect with the same id";
    EXPECT_EQ(Doruv_LoadEmitter(first, "More"), 0) << "the file that was open first stays";
    EXPECT_NE(Open(WithFileId(larger, 78)), first);

    // Without an id, the places of its sections tell a file.
    const int old = Open(WithFileId(sample, 0));
    EXPECT_NE(old, first);
    EXPECT_EQ(Open(WithFileId(MakeSampleEffect().SaveToMemory(), 0)), old) << "the same layout";
    EXPECT_NE(Open(WithFileId(larger, 0)), old);
    EXPECT_EQ(Doruv_ContextFiles(nullptr, 0), 4);
}

TEST_F(Files, RefusesWhatItCannotRead)
{
    const Bytes sound = MakeSampleEffect().SaveToMemory();
    const struct {
        const char* what;
        Bytes file;
        int result;
    } cases[] = {
        {"foreign", Bytes(200, 'x'), DORUV_ERROR},
        {"cut short", Bytes(sound.begin(), sound.begin() + sound.size() / 2), DORUV_ERROR},
        {"later version", WithVersionDigit(sound, '9'), DORUV_UNKNOWN},
    };
    const TemporaryFolder folder;
    for (const auto& c : cases) {
        const int writer = Doruv_StreamOpenFile(folder.Path("bad.ptc").c_str(), DORUV_STREAM_WRITE);
        Doruv_StreamWrite(writer, c.file.data(), c.file.size());
        Doruv_StreamClose(writer);
        EXPECT_EQ(Doruv_OpenFile(folder.Path("bad.ptc").c_str()), c.result) << c.what;
        EXPECT_EQ(Open(c.file), DORUV_ERROR) << c.what;
    }
    EXPECT_EQ(Doruv_OpenFile(folder.Path("absent.ptc").c_str()), DORUV_ERROR);
    EXPECT_EQ(Doruv_OpenFile(nullptr), DORUV_ERROR);
    EXPECT_EQ(Doruv_ContextFiles(nullptr, 0), 0);
}

TEST_F(Files, ADamagedByteAnywhereIsRefusedOrPlayed)
{
    const Bytes sound = MakeSampleEffect().SaveToMemory();
    int refused = 0;
    int played = 0;
    for (std::size_t at = 0; at < sound.size(); at += sound.size() / 150) {
        Bytes damaged = sound;
        damaged[at] ^= 0xC5;
        const int file = Open(std::move(damaged));
        for (const char* path : {"Fire", "Glow", "Logo"}) {
            const int emitter = Doruv_LoadEmitter(file, path);
            ++(emitter != 0 ? played : refused);
            if (emitter == 0)
                continue;
            Doruv_CreateAtlases(64, 64, 1, 0.1f);
            Play(emitter, 60);
            DrawFrame(emitter);
        }
        Doruv_DestroyContext(Doruv_GetContext());
        Doruv_GetContext();
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(played, 0);
}

TEST_F(Files, AreWalkedLikeADirectory)
{
    const int file = OpenSample();
    EXPECT_STREQ(Doruv_GetCurrentFolder(file), "//");
    EXPECT_THAT(List(file, 0), ElementsAre("Fire/*", "Glow", "Logo"));
    EXPECT_THAT(List(file, DORUV_FOLDER), ElementsAre("Fire/*"));
    EXPECT_THAT(List(file, DORUV_EMITTER), ElementsAre("Glow", "Logo"));
    EXPECT_THAT(List(file, 4), ElementsAre());

    DORUV_FIND_DATA outer{};
    EXPECT_EQ(Doruv_SetCurrentFolder(file, ".."), DORUV_ERROR);
    EXPECT_EQ(Doruv_SetCurrentFolder(file, Doruv_FindFirst(file, &outer, 0)), DORUV_SUCCESS);
    EXPECT_STREQ(Doruv_GetCurrentFolder(file), "//Fire/");
    EXPECT_THAT(List(file, 0), ElementsAre("Torch"));
    EXPECT_STREQ(Doruv_FindNext(file, &outer), "Glow");
    EXPECT_EQ(Doruv_SetCurrentFolder(file, nullptr), DORUV_SUCCESS);
    EXPECT_STREQ(Doruv_GetCurrentFolder(file), "//");

    Doruv_CloseFile(file);
    ASSERT_EQ(OpenSample(), file);
    EXPECT_EQ(Doruv_FindNext(file, &outer), nullptr) << "a listing of the file that was closed";
}

TEST_F(Files, LoadNothingOnceTheirStreamIsGoneOrWriting)
{
    const int file = OpenSample();
    const int stream = DORUV_HANDLE(9, 1);
    Doruv_StreamSetMode(stream, DORUV_STREAM_WRITE);
    EXPECT_EQ(Doruv_LoadEmitter(file, "Logo"), 0);
    EXPECT_EQ(Doruv_StreamGetLength(stream), 0u);
    Doruv_StreamCloseAll();
    EXPECT_EQ(Doruv_LoadEmitter(file, "Logo"), 0);
    EXPECT_EQ(Doruv_CloseFile(file), DORUV_SUCCESS);
}

TEST_F(Streams, ReadBackWhatWasWritten)
{
    const TemporaryFolder folder;
    const std::string path = folder.Path("bytes");
    const int inMemory = Doruv_StreamOpenMemory("ab", 2, DORUV_STREAM_APPEND);
    const int onDisk = Doruv_StreamOpenFile(path.c_str(), DORUV_STREAM_WRITE);
    Doruv_StreamWrite(onDisk, "ab", 2);
    EXPECT_EQ(Doruv_StreamGetFileName(inMemory), nullptr);
    EXPECT_EQ(Doruv_StreamGetFileName(onDisk), path);

    for (const int stream : {inMemory, onDisk}) {
        char text[8] = {};
        EXPECT_EQ(Doruv_StreamWrite(stream, "cde", 3), 3u);
        EXPECT_EQ(Doruv_StreamSetMode(stream, Doruv_StreamGetMode(stream)), DORUV_ERROR);
        EXPECT_EQ(Doruv_StreamSetMode(stream, 3), DORUV_ERROR);
        EXPECT_EQ(Doruv_StreamSetMode(stream, DORUV_STREAM_READ), DORUV_SUCCESS);
        EXPECT_EQ(Doruv_StreamSetPosition(stream, 1), DORUV_SUCCESS);
        EXPECT_EQ(Doruv_StreamRead(stream, text, 7), 4u);
        EXPECT_STREQ(text, "bcde");
        EXPECT_EQ(Doruv_StreamGetPosition(stream), 5u);
    }
    EXPECT_EQ(Doruv_StreamOpenMemory("ab", 2, DORUV_STREAM_WRITE), 0);
    EXPECT_EQ(Doruv_StreamOpenFile(path.c_str(), -1), 0);
}

}  // namespace
}  // namespace Zuverida
