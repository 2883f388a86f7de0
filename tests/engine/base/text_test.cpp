#include "engine/base/text.h"

#include "engine/base/file_names.h"
#include "engine/base/utf.h"

#include <gmock/gmock.h>

namespace Zuverida {
namespace {

TEST(ValueText, IsFormattedByKindAndReadBack)
{
    using enum ValueKind;
    const struct {
        double value;
        ValueKind kind;
        double rate;
        const char* text;
        double readBack;
    } cases[] = {
        {3725.5, TimeHundredths, 0, "1:02:05:50", 3725.5},
        {0.29, TimeHundredths, 0, "0:00:00:29", 0.29},
        {3725.5, TimeFrames, 25, "1:02:05:13", 3725.52},
        {125.5, ShortTimeFrames, 0, "02:05:15", 125.5},
        {59.99, TimeFrames, 30, "0:01:00:00", 60},
        {3599.99, TimeFrames, 30, "1:00:00:00", 3600},
        {-5, TimeFrames, 30, "-0:00:05:00", -5},
        {-65.5, TimeHundredths, 0, "-0:01:05:50", -65.5},
        {12.34, Percent, 0, "12.3%", 12.3},
        {12.9, WholePercent, 0, "12%", 12},
        {-12.346, DegreesTwoDecimals, 0, "-12.35°", -12.35},
        {255, Hexadecimal, 0, "FF", 255},
        {1.055 * 1048576, ByteSize, 0, "1.05 MB", 1},
        {2048, ByteSize, 0, "2.00 KB", 2},
        {100, ByteSize, 0, "100 B", 100},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatValue(c.value, c.kind, c.rate), c.text);
        EXPECT_NEAR(ParseValue(c.text, c.kind, c.rate), c.readBack, 1e-9) << c.text;
    }
    EXPECT_EQ(ParseValue("2:15", TimeFrames), 2.5);
    EXPECT_EQ(ParseValue(" +1.5x", OneDecimal), 1.5);
    for (const char* text : {"", "x", "nan"})
        EXPECT_EQ(ParseValue(text, OneDecimal), 0) << text;
}

TEST(ValueText, ATypedTextIsReadOnlyWhenItIsANumberOfItsKind)
{
    using enum ValueKind;
    const struct {
        const char* text;
        ValueKind kind;
        std::optional<double> value;
    } cases[] = {
        {" 12.5 ", OneDecimal, 12.5},
        {"+3", TwoDecimals, 3},
        {"-0.25", TwoDecimals, -0.25},
        {"12.3%", Percent, 12.3},
        {"45°", DegreesOneDecimal, 45},
        {"7.9", Integer, 7},
        {"12 %", WholePercent, 12},
        {"2.00 KB", ByteSize, 2},
        {"ff", Hexadecimal, 255},
        {"1:02:05:13", TimeFrames, 3725.52},
        {"2:15", TimeFrames, 2.6},
        {"-0:00:05:00", TimeFrames, -5},
        {"", OneDecimal, std::nullopt},
        {"abc", OneDecimal, std::nullopt},
        {"12abc", TwoDecimals, std::nullopt},
        {"1.5.2", TwoDecimals, std::nullopt},
        {"nan", OneDecimal, std::nullopt},
        {"inf", TwoDecimals, std::nullopt},
        {"1e999", TwoDecimals, std::nullopt},
        {"5%", OneDecimal, std::nullopt},
        {"abc", Integer, std::nullopt},
        {"G1", Hexadecimal, std::nullopt},
        {"abc", TimeFrames, std::nullopt},
        {"1:x:00", TimeFrames, std::nullopt},
        {"1.5", TimeFrames, std::nullopt},
        {":", TimeFrames, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<double> read = ReadValue(c.text, c.kind, 25);
        ASSERT_EQ(read.has_value(), c.value.has_value()) << c.text;
        if (read) {
            EXPECT_NEAR(*read, *c.value, 1e-9) << c.text;
        }
    }
}

TEST(ValueText, ReadingTakesTheSignAndPercentOffTheText)
{
    using enum ValueKind;
    const struct {
        const char* text;
        ValueKind kind;
        double value;
        const char* left;
    } cases[] = {
        {"12.5%", Percent, 12.5, "12.5"},
        {"40%", WholePercent, 40, "40"},
        {"-0:00:05:00", TimeFrames, -5, "0:00:05:00"},
        {"-12.5", OneDecimal, -12.5, "-12.5"},
        {"12.5%", OneDecimal, 12.5, "12.5%"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(ParseValue(text, c.kind), c.value) << c.text;
        EXPECT_EQ(text, c.left);
    }
}

TEST(ValueText, FramesAreMeasuredInAFramesLength)
{
    // 0.46 s at 25 frames a second is a half frame after frame 11; divided by the frame's length it stays below it.
    EXPECT_EQ(FormatValue(1.46, ValueKind::TimeFrames, 25), "0:00:01:11");
    EXPECT_EQ(FormatValue(0.94, ValueKind::ShortTimeFrames, 25), "00:00:23");
    EXPECT_EQ(ParseValue("0:00:00:05", ValueKind::TimeFrames, 24), 5 * (1.0 / 24));
    EXPECT_EQ(ParseValue("00:00:23", ValueKind::ShortTimeFrames, 60), 23 * (1.0 / 60));
}

TEST(ValueText, AKindWithoutADisplayOfItsOwnIsAByteSizeBothWays)
{
    const auto unnamed = static_cast<ValueKind>(12);
    EXPECT_EQ(FormatValue(2048, unnamed), "2.00 KB");
    EXPECT_EQ(ParseValue("12.75", unnamed), 12);
}

TEST(Names, UniqueNameCountsFromTwo)
{
    const std::string names[] = {"Emitter", "Emitter2", "Emitter4"};
    EXPECT_EQ(MakeUniqueName("Emitter", names), "Emitter3");
    EXPECT_EQ(MakeUniqueName("emitter", names), "emitter");
}

TEST(FileNames, AreTakenApartAtEitherSeparator)
{
    const struct {
        const char *path, *folder, *directory, *name, *extension;
    } cases[] = {
        {"a/b\\c.tar.gz", "a/b\\", "a/b", "c.tar.gz", "gz"},
        {"v1.0/readme", "v1.0/", "v1.0", "readme", ""},
        {"plain.png", "", "", "plain.png", "png"},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetFolderName(c.path), c.folder);
        EXPECT_EQ(GetDirectory(c.path), c.directory);
        EXPECT_EQ(GetFileName(c.path), c.name);
        EXPECT_EQ(GetFileExtension(c.path), c.extension);
    }
}

TEST(FileNames, StoredNameCannotLeaveAFolder)
{
    using namespace std::literals;
    for (const char* name : {"../x", "/etc/x", "C:\\a\\x", "x"})
        EXPECT_EQ(GetSafeFileName(name), "x");
    for (const std::string_view name : {""sv, "."sv, "a/.."sv, "a/"sv, "..\0x"sv})
        EXPECT_EQ(GetSafeFileName(name), std::nullopt) << name;
}

TEST(FileNames, SortByExtensionStemAndNumber)
{
    std::vector<std::string> names = {"b1.png", "", "a/a10.png", "z/a9.png", "a.png", "", "a2.bmp"};
    SortFileNames(names);
    EXPECT_THAT(names, testing::ElementsAre("a2.bmp", "a.png", "z/a9.png", "a/a10.png", "b1.png", "", ""));
}

TEST(Utf, ConvertsBetweenAllThreeForms)
{
    const std::string utf8 = "aЖ€😀";
    const std::u16string utf16 = u"aЖ€😀";
    const std::u32string utf32 = U"aЖ€😀";
    EXPECT_EQ(Utf8To16(utf8), utf16);
    EXPECT_EQ(Utf8To32(utf8), utf32);
    EXPECT_EQ(Utf16To8(utf16), utf8);
    EXPECT_EQ(Utf16To32(utf16), utf32);
    EXPECT_EQ(Utf32To8(utf32), utf8);
    EXPECT_EQ(Utf32To16(utf32), utf16);
}

TEST(Utf, RefusesOrReplacesWhatIsIllFormed)
{
    for (const char* text : {"\xE2\x82", "\x80", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xC3x", "\xFF"})
        EXPECT_FALSE(Utf8To32(text));
    EXPECT_FALSE(Utf16To8(std::u16string{0xD800}));
    EXPECT_EQ(Utf16To32(std::u16string{0xD800, u'a'}), U"\uFFFDa");
    EXPECT_EQ(Utf32To16(std::u32string{0x110000}), u"\uFFFD");
    EXPECT_FALSE(Utf32To8(std::u32string{0x110000}));
}

}  // namespace
}  // namespace Zuverida
