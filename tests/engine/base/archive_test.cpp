#include "engine/base/archive.h"

#include "engine/base/math.h"
#include "tests/support/records.h"

namespace Zuverida {
namespace {

enum class Falloff { None, Linear, Last = Linear };

struct Lamp {
    std::string name;
    VECTOR3 position;
    bool lit = false;
    Falloff falloff = Falloff::None;
    std::vector<float> flickers;
    std::vector<Lamp> children;

    bool operator==(const Lamp&) const = default;

    void Serialize(Archive& archive)
    {
        const auto nesting = archive.Nest();
        archive.Transfer(name, position, lit);
        archive.TransferEnum(falloff, Falloff::Last);
        archive.TransferList(flickers);
        archive.TransferList(children);
    }
};

struct Text {
    std::string text;
    void Serialize(Archive& archive) { archive.Transfer(text); }
};

struct Stored {
    SharedBytes bytes;
    void Serialize(Archive& archive)
    {
        archive.TransferShared(bytes, archive.Exchange(static_cast<std::int32_t>(ViewOf(bytes).size())));
    }
};

Bytes LampBytes(int falloff, int flickerCount, int childCount)
{
    return MakeBytes("", VECTOR3{}, false, falloff, flickerCount, childCount);
}

TEST(Archive, StoresFieldsLittleEndianWithoutPadding)
{
    Lamp lamp{"ab", {1, 0, -2}, true, Falloff::Linear, {0.5f}, {}};
    const Bytes expected = {2, 'a', 'b', 0, 0, 0x80, 0x3F, 0, 0, 0, 0, 0,    0, 0, 0xC0, 1,
                            1, 0,   0,   0, 1, 0,    0,    0, 0, 0, 0, 0x3F, 0, 0, 0,    0};
    EXPECT_EQ(SaveToBytes(lamp), expected);

    Lamp read{.flickers = {7, 8}, .children = {Lamp()}};
    LoadFromBytes(read, expected);
    EXPECT_EQ(read, lamp);
    ExpectEveryCutRefused<Lamp>(expected);
}

TEST(Archive, StringsTakeTheShortestLengthForm)
{
    const struct {
        std::size_t length;
        Bytes prefix;
    } cases[] = {
        {0, {0}},
        {254, {254}},
        {255, {255, 255, 0}},
        {65533, {255, 0xFD, 0xFF}},
        {65534, {255, 0xFF, 0xFF, 0xFE, 0xFF, 0, 0}},
    };
    for (const auto& c : cases) {
        Text written{std::string(c.length, '\xE9')}, read;
        const Bytes bytes = SaveToBytes(written);
        EXPECT_EQ(bytes, MakeBytes(c.prefix, Bytes(c.length, 0xE9))) << c.length;
        LoadFromBytes(read, bytes);
        EXPECT_EQ(read.text, written.text) << c.length;
    }
}

TEST(Archive, ReadsWideStringsAsUtf8)
{
    Text read;
    LoadFromBytes(read, Bytes{255, 0xFE, 0xFF, 2, 'a', 0, 0x16, 0x04});
    EXPECT_EQ(read.text, "a\xD0\x96");
}

TEST(Archive, RefusesDamagedRecords)
{
    Bytes endless;
    for (int i = 0; i < 10000; ++i)
        std::ranges::copy(LampBytes(0, 0, 1), std::back_inserter(endless));

    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"code too large", LampBytes(2, 0, 0)},
        {"negative code", LampBytes(-1, 0, 0)},
        {"negative count", LampBytes(0, -1, 0)},
        {"wild count of numbers", LampBytes(0, 0x7FFFFFFF, 0)},
        {"wild count of records", LampBytes(0, 0, 0x7FFFFFFF)},
        {"wild string", Bytes(7, 0xFF)},
        {"runaway nesting", endless},
    };
    for (const auto& c : cases) {
        Lamp lamp;
        EXPECT_THROW(LoadFromBytes(lamp, c.bytes), ArchiveError) << c.what;
    }
}

TEST(Archive, SeeksOnlyWithinTheData)
{
    const Bytes bytes = MakeBytes(1, 2);
    CDoruvStreamMemory stream(bytes);
    Archive archive(stream);
    archive.Seek(4);
    EXPECT_THROW(archive.Seek(9), ArchiveError);
    EXPECT_THROW(archive.Seek(-1), ArchiveError);
    EXPECT_THROW(archive.Skip(5), ArchiveError);
    EXPECT_EQ(archive.Read<int>(), 2);
}

TEST(Archive, CopiesShareStoredContentAndFilesHoldIt)
{
    Stored source{ShareBytes({1, 2, 3})}, copy, read;
    CopyThroughMemory(copy, source);
    EXPECT_EQ(copy.bytes.get(), source.bytes.get());

    const Bytes file = SaveToBytes(source);
    EXPECT_EQ(file, MakeBytes(3, Bytes{1, 2, 3}));
    LoadFromBytes(read, file);
    EXPECT_EQ(*read.bytes, *source.bytes);
    ExpectEveryCutRefused<Stored>(file);
}

}  // namespace
}  // namespace Zuverida
