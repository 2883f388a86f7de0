#include "screensaver/playlist.h"
#include "tests/screensaver/colour_effects.h"

#include <gtest/gtest.h>

namespace Zuverida {
namespace {

ScreensaverSettings WithEntries(std::int32_t sortMode, std::vector<std::pair<int, int>> itemsAndGroups)
{
    ScreensaverSettings settings;
    settings.sortMode = sortMode;
    for (const auto& [item, group] : itemsAndGroups)
        settings.entries.push_back({"x", -1, item, group});
    return settings;
}

std::vector<int> Play(PlayOrder order, int count)
{
    std::vector<int> played;
    for (int i = 0; i < count; ++i)
        played.push_back(order.Next());
    return played;
}

/// Draws the numbers in turn, so that random play can be told.
PlayOrder::RandomSource Draws(std::vector<int> numbers)
{
    auto next = std::make_shared<std::size_t>(0);
    return [numbers, next](int count) {
        const int number = numbers[(*next)++ % numbers.size()];
        EXPECT_LT(number, count);
        return number;
    };
}

TEST(PlayableItems, AreTheEmittersAndGroupsInTheOrderOfTheTree)
{
    const std::optional<std::vector<PlayableItem>> items = ListPlayableItems(EffectBytes(MakeThreeColours()));
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 3u) << "the picture and the plain folder do not play";
    EXPECT_EQ((*items)[0].path, "//Red");
    EXPECT_EQ((*items)[1].path, "//Green");
    EXPECT_EQ((*items)[2].path, "//Plain/Blues");
    EXPECT_EQ((*items)[2].name, "Blues");

    Bytes cut = EffectBytes(MakeThreeColours());
    cut.resize(cut.size() / 2);
    EXPECT_FALSE(ListPlayableItems(cut));
    EXPECT_FALSE(ListPlayableItems({}));
}

TEST(Playlist, IsRebuiltWhenItDoesNotFitTheEffect)
{
    ScreensaverSettings settings = WithEntries(2, {{1, 0}, {0, 1}});
    settings.random = true;
    settings.onePerGroup = true;
    ScreensaverSettings fitting = settings;
    FitPlaylist(fitting, 2);
    EXPECT_EQ(fitting, settings) << "a playlist of the right length stays";

    FitPlaylist(settings, 3);
    EXPECT_EQ(settings.sortMode, 0);
    EXPECT_FALSE(settings.random);
    EXPECT_FALSE(settings.onePerGroup);
    ASSERT_EQ(settings.entries.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(settings.entries[static_cast<std::size_t>(i)].documentIndex, i);
        EXPECT_EQ(settings.entries[static_cast<std::size_t>(i)].group, i);
    }
}

TEST(PlayOrder, FollowsTheSortRandomAndOnePerGroupRules)
{
    const auto with = [](ScreensaverSettings settings, bool random, bool onePerGroup) {
        settings.random = random;
        settings.onePerGroup = onePerGroup;
        return settings;
    };
    // The builder has put the entries in list order: in sort mode 2, items 2 and 0 make group 0, item 1 group 1.
    const ScreensaverSettings grouped = WithEntries(2, {{2, 0}, {0, 0}, {1, 1}});
    const ScreensaverSettings listed = WithEntries(1, {{2, 0}, {0, 1}, {1, 2}});
    const struct {
        const char* what;
        ScreensaverSettings settings;
        std::vector<int> draws;
        std::vector<int> played;
    } cases[] = {
        {"list order, round and round", with(listed, false, true), {0}, {2, 0, 1, 2, 0, 1}},
        {"alphabetical order is never random", with(listed, true, false), {0}, {2, 0, 1, 2, 0, 1}},
        {"random entries, never the same twice",
         with(WithEntries(0, {{0, 0}, {1, 1}, {2, 2}}), true, false),
         {2, 0, 1, 1, 1},
         {2, 0, 2, 1, 2}},
        {"groups in order, all of each", with(grouped, false, false), {0}, {2, 0, 1, 2, 0, 1}},
        {"groups in order, one of each in turn", with(grouped, false, true), {0}, {2, 1, 0, 1, 2, 1}},
        {"random groups, all of each", with(grouped, true, false), {1, 0, 0}, {1, 2, 0, 1}},
        {"random groups, one random member", with(grouped, true, true), {0, 1, 0, 0, 0}, {0, 1, 2}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Play(PlayOrder(c.settings, 3, Draws(c.draws)), static_cast<int>(c.played.size())), c.played)
            << c.what;
}

TEST(PlayOrder, LeavesOutEntriesOfItemsThatDoNotExist)
{
    EXPECT_EQ(Play(PlayOrder(WithEntries(0, {{5, 0}, {1, 1}, {-1, 2}}), 3, {}), 3), (std::vector{1, 1, 1}));
    EXPECT_TRUE(PlayOrder(WithEntries(0, {{3, 0}}), 3, {}).IsEmpty());
}

}  // namespace
}  // namespace Zuverida
