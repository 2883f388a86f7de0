#include "engine/base/archive.h"
#include "engine/base/screensaver_settings.h"

#include <gtest/gtest.h>

namespace Zuverida {
namespace {

Bytes WithEmptyTexts(ScreensaverSettings settings)
{
    settings.title.clear();
    settings.about.clear();
    return settings.ToBytes();
}

std::int32_t Int32At(const Bytes& bytes, std::size_t at)
{
    return static_cast<std::int32_t>(bytes.at(at) | bytes.at(at + 1) << 8 | bytes.at(at + 2) << 16 |
                                     static_cast<std::uint32_t>(bytes.at(at + 3)) << 24);
}

TEST(ScreensaverSettings, IsTheFieldsInOrderWithoutAHeader)
{
    const Bytes defaults = ScreensaverSettings().ToBytes();
    ASSERT_GE(defaults.size(), 29u);
    EXPECT_EQ(Int32At(defaults, 0), 0);
    EXPECT_EQ(defaults[4], 24);
    EXPECT_EQ(std::string(defaults.begin() + 5, defaults.begin() + 29), "Zuverida Doruv Ziridiriv");

    ScreensaverSettings settings;
    settings.width = 800;
    settings.height = 600;
    settings.changeDisplayMode = true;
    settings.sortMode = 2;
    const Bytes empty = WithEmptyTexts(settings);
    // transient word, two empty strings, width, height, change, sort, random, one, filter, mipmaps, reserved, count
    const Bytes expected = {0, 0, 0, 0, 0, 0, 0x20, 3, 0, 0, 0x58, 2, 0, 0, 1, 2,
                            0, 0, 0, 0, 1, 2, 0,    0, 0, 1, 0,    0, 0, 0, 0};
    EXPECT_EQ(empty, expected);
    EXPECT_EQ(empty.size(), 31u);
}

TEST(ScreensaverSettings, RoundTripsWithItsEntries)
{
    ScreensaverSettings settings;
    settings.about = "by me";
    settings.random = true;
    settings.textureFilter = ScreensaverSettings::PointFiltering;
    settings.entries = {{"Fire", 3, 0, 0}, {"", 1, 2, 255}, {"apple", 2, 1, 1}};
    const Bytes bytes = settings.ToBytes();
    EXPECT_EQ(bytes.size(), 29 + (1 + 24) + (1 + 5) + 3 * 16 + (1 + 4) + (1 + 0) + (1 + 5));
    EXPECT_EQ(ScreensaverSettings::FromBytes(bytes), settings);
}

TEST(ScreensaverSettings, StoresLongTextsInTheLongerFormAndCutsThemAtTheLimit)
{
    const struct {
        std::size_t length;
        std::vector<std::uint8_t> lengthBytes;
    } cases[] = {{254, {254}}, {255, {255, 255, 0}}, {65'533, {255, 0xFD, 0xFF}}, {70'000, {255, 0xFD, 0xFF}}};
    for (const auto& c : cases) {
        ScreensaverSettings settings;
        settings.title = std::string(c.length, 'x');
        const Bytes bytes = settings.ToBytes();
        EXPECT_TRUE(std::equal(c.lengthBytes.begin(), c.lengthBytes.end(), bytes.begin() + 4)) << c.length;
        EXPECT_EQ(ScreensaverSettings::FromBytes(bytes).title.size(), std::min<std::size_t>(c.length, 65'533));
    }
    // A character is never cut in two: "é" is two bytes, and the cut falls between them.
    const std::string accents = std::string(65'532, 'x') + "éé";
    EXPECT_EQ(CutToStoredLength(accents), std::string(65'532, 'x'));
}

TEST(ScreensaverSettings, ReadingTakesNothingThatTheFormatCannotHold)
{
    ScreensaverSettings settings;
    settings.entries.resize(2001, {"Fire", 0, 0, 0});
    const ScreensaverSettings read = ScreensaverSettings::FromBytes(settings.ToBytes());
    EXPECT_EQ(read.entries.size(), 2000u) << "entries beyond 2000 are not stored";

    // The transient words and the reserved byte are dropped, whatever a file holds there.
    Bytes odd = WithEmptyTexts({});
    odd[0] = 7;
    odd[26] = 1;
    EXPECT_NO_THROW(ScreensaverSettings::FromBytes(odd));
    EXPECT_EQ(ScreensaverSettings::FromBytes(odd).ToBytes(), WithEmptyTexts({}));

    const auto withCount = [](std::int32_t count) {
        Bytes bytes = WithEmptyTexts({});
        for (int i = 0; i < 4; ++i)
            bytes[27 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(count >> (8 * i));
        bytes.resize(bytes.size() + 16 * 2001, 0);
        return bytes;
    };
    EXPECT_THROW(ScreensaverSettings::FromBytes(withCount(2001)), ArchiveError);
    EXPECT_THROW(ScreensaverSettings::FromBytes(withCount(-1)), ArchiveError);
    const Bytes whole = settings.ToBytes();
    EXPECT_THROW(ScreensaverSettings::FromBytes(ByteView(whole).first(whole.size() - 1)), ArchiveError);
}

}  // namespace
}  // namespace Zuverida
