#include "engine/base/colour.h"
#include "engine/base/degrees.h"
#include "engine/base/random.h"
#include "engine/base/recycling_array.h"
#include "tests/support/records.h"

#include <gmock/gmock.h>

#include <set>

namespace Zuverida {
namespace {

using testing::ElementsAre;

TEST(Random, FollowsItsRecurrenceAndStaysInRangeAtTheTop)
{
    EXPECT_DOUBLE_EQ(NextRandom(), 907633385 / 4294967295.0);
    NextRandom();
    EXPECT_EQ(GetRandomSeed(), 907633385u * 1686629717u + 907633385u);

    // The state before the largest one, through the multiplier's inverse modulo 2^32.
    std::uint32_t inverse = 1;
    for (int i = 0; i < 5; ++i)
        inverse *= 2 - 1686629717u * inverse;
    const std::uint32_t beforeTop = (0xFFFFFFFFu - 907633385u) * inverse;
    SetRandomSeed(beforeTop);
    EXPECT_EQ(NextRandom(), 1.0);
    SetRandomSeed(beforeTop);
    EXPECT_EQ(RandomInt(0, 7), 7);
    SetRandomSeed(beforeTop);
    EXPECT_EQ(RandomUInt(1, 0xFFFFFFFF), 0xFFFFFFFFu);

    SetRandomSeed(0);
    EXPECT_EQ(RandomInt(-2, 1), -1) << "-1.15 goes toward zero";
}

TEST(Random, SeedSourceNeverRepeatsAndLeavesTheGeneratorAlone)
{
    std::set<std::uint32_t> seeds;
    for (int i = 0; i < 10000; ++i) {
        const ScopedRandomSeed scope(NextSeed());
        EXPECT_TRUE(seeds.insert(GetRandomSeed()).second);
    }
    EXPECT_EQ(GetRandomSeed(), 0u);
    FixSeedSource(0);
    EXPECT_TRUE(seeds.contains(NextSeed()));
}

TEST(Numbers, FastSineIsCloseAtAnyAngle)
{
    for (float radians = -20; radians < 20; radians += 0.01f) {
        ASSERT_NEAR(FastSin(radians), std::sin(radians), 0.0012) << radians;
        ASSERT_NEAR(FastCos(radians), std::cos(radians), 0.0012) << radians;
    }
    SinCosCache cache;
    EXPECT_NEAR(GetCachedSinCos(cache, 0).cosine, 1, 1e-6);
    EXPECT_NEAR(GetCachedSinCos(cache, 90).sine, -1, 1e-6);
}

TEST(Numbers, ConversionsAreDefinedForWildValues)
{
    EXPECT_EQ(RoundToInt(2.5), 3);
    EXPECT_EQ(RoundToInt(-2.5), -3);
    EXPECT_EQ(TruncateToInt(-1.9f), -1);
    EXPECT_EQ(TruncateToInt(NAN), 0);
    EXPECT_EQ(TruncateToInt(2147483648.0f), INT_MAX);
    EXPECT_EQ(TruncateToInt(-INFINITY), INT_MIN);
    EXPECT_EQ(ClampFinite(NAN, 1.0f, 2.0f), 1);
    EXPECT_EQ(DegreesAsFloat(NAN), 0);
    EXPECT_EQ(DegreesAsFloat(-INFINITY), 0);
    EXPECT_EQ(DegreesAsFloat(7.25e300), static_cast<float>(std::fmod(7.25e300, 360.0)));
    EXPECT_EQ(DegreesAsFloat(-400), -400);
}

TEST(Colour, ConvertsBetweenRgbAndHsv)
{
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {
        {MakeColor(255, 0, 0), MakeHsv(0, 255, 255)},       {MakeColor(255, 255, 0), MakeHsv(60, 255, 255)},
        {MakeColor(0, 255, 0), MakeHsv(120, 255, 255)},     {MakeColor(0, 100, 200), MakeHsv(210, 255, 200)},
        {MakeColor(102, 102, 255), MakeHsv(240, 153, 255)}, {MakeColor(200, 0, 100), MakeHsv(330, 255, 200)},
        {MakeColor(80, 80, 80), MakeHsv(0, 0, 80)},
    };
    for (const auto& [rgb, hsv] : cases) {
        EXPECT_EQ(RgbToHsv(rgb), hsv) << std::hex << rgb;
        EXPECT_EQ(HsvToRgb(hsv), rgb) << std::hex << rgb;
    }
    EXPECT_EQ(HsvToRgbPacked(MakeHsv(360, 255, 255)), 0xFF0000u);
    EXPECT_EQ(ScaleColorChannels(0xFF0A64C8, 128), MakeColor(100, 50, 5));
}

TEST(RecyclingArray, HandsOutTheLatestFreeIndexFirst)
{
    CArrayPtr<std::unique_ptr<int>> table;
    std::vector<int> indices;
    for (int i = 0; i < 5; ++i)
        indices.push_back(table.Add(std::make_unique<int>(i)));
    EXPECT_THAT(indices, ElementsAre(3, 2, 1, 0, 7));

    EXPECT_TRUE(table.Remove(2));
    EXPECT_FALSE(table.Remove(2));
    EXPECT_THAT(table.GetUsed(), ElementsAre(3, 7, 1, 0));
    for (const int dead : {2, -1, 6, 100})
        EXPECT_EQ(table.Get(dead), nullptr);
    EXPECT_EQ(table.Add(std::make_unique<int>(9)), 2);
    EXPECT_EQ(*table.Get(7), 4);
}

TEST(RecyclingArray, RecordKeepsTheOrderAndRefusesContradictions)
{
    CArrayBase written, read;
    written.MarkFreeRange(0, 9);
    written.TakeFree();
    written.TakeFree();
    written.Release(9);
    LoadFromBytes(read, SaveToBytes(written));
    EXPECT_THAT(read.GetUsed(), ElementsAre(8));
    EXPECT_EQ(read.TakeFree(), 9);
    EXPECT_EQ(read.TakeFree(), 7);

    EXPECT_THROW(LoadFromBytes(read, MakeBytes(4, 1, 5, 0, 0, 1, 0)), ArchiveError) << "used beyond the map";
    EXPECT_THROW(LoadFromBytes(read, MakeBytes(4, 1, 0, 4, 1, 0, 1, 0)), ArchiveError) << "used and free";
    EXPECT_THROW(LoadFromBytes(read, MakeBytes(0, 0, 4, 1, INT_MAX, 0)), ArchiveError) << "wild free index";
}

}  // namespace
}  // namespace Zuverida
