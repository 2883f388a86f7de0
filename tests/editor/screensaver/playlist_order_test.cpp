#include "editor/screensaver/screensaver_build.h"
#include "engine/model/items/folder.h"
#include "engine/model/items/graphics.h"
#include "samples/builder/effect_builder.h"
#include "screensaver/playlist.h"
#include "tests/support/sample_effect.h"

#include <gtest/gtest.h>

namespace Zuverida {
namespace {

std::shared_ptr<CFolder> MakeFolder(std::string name, bool group)
{
    auto folder = std::make_shared<CFolder>();
    folder->name = std::move(name);
    folder->animated = group;
    return folder;
}

ScreensaverSettings Named(std::int32_t sortMode, std::initializer_list<const char*> names)
{
    ScreensaverSettings settings;
    settings.sortMode = sortMode;
    std::int32_t position = 0;
    for (const char* name : names) {
        settings.entries.push_back({name, 0, position, position});
        ++position;
    }
    return settings;
}

std::vector<std::string> Names(const ScreensaverSettings& settings)
{
    std::vector<std::string> names;
    for (const ScreensaverEntry& entry : settings.entries)
        names.push_back(entry.name);
    return names;
}

std::vector<std::int32_t> Groups(const ScreensaverSettings& settings)
{
    std::vector<std::int32_t> groups;
    for (const ScreensaverEntry& entry : settings.entries)
        groups.push_back(entry.group);
    return groups;
}

TEST(ScreensaverPlaylist, TakesEmittersAndGroupsDepthFirst)
{
    CFolder root;
    root.InsertChild(MakeEmitter("Rain"));
    root.InsertChild(std::make_shared<CGraphicsImage>());
    auto plain = MakeFolder("Plain", false);
    plain->InsertChild(MakeEmitter("Snow"));
    auto group = MakeFolder("Fires", true);
    group->InsertChild(MakeEmitter("Torch"));
    group->InsertChild(MakeEmitter("Glow"));
    plain->InsertChild(group);
    root.InsertChild(plain);
    root.InsertChild(MakeEmitter("Comet"));

    std::vector<ScreensaverEntry> entries;
    CollectEntries(root, entries);
    ASSERT_EQ(entries.size(), 4u);
    const char* names[] = {"Rain", "Snow", "Fires", "Comet"};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].name, names[i]);
        EXPECT_EQ(entries[i].documentIndex, static_cast<int>(i));
        EXPECT_EQ(entries[i].group, static_cast<int>(i));
    }
    EXPECT_EQ(entries[0].pictureIndex, root.Children()[0]->GetImageIndex());

    CFolder grouped;
    auto all = MakeFolder("All", true);
    all->InsertChild(MakeEmitter("One"));
    all->InsertChild(MakeEmitter("Two"));
    grouped.InsertChild(all);
    entries.clear();
    CollectEntries(grouped, entries);
    ASSERT_EQ(entries.size(), 1u) << "a group is one entry";
    EXPECT_EQ(entries[0].name, "All");
}

TEST(ScreensaverPlaylist, NumbersItsEntriesAsTheScreensaverNumbersTheItemsOfTheEffect)
{
    // Sparks stands in for Glow when it is far away, so it has no entry of its own in the index.
    CDoruvFileEditor sample = MakeSampleEffect();
    std::vector<ScreensaverEntry> entries;
    CollectEntries(sample.Root(), entries);
    const std::optional<std::vector<PlayableItem>> items = ListPlayableItems(sample.SaveToMemory());
    ASSERT_TRUE(items);
    ASSERT_EQ(entries.size(), items->size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(entries[i].name, (*items)[i].name);
    EXPECT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "Fire");
}

TEST(ScreensaverPlaylist, SortsByNameWithoutCaseAndByTrailingNumber)
{
    ScreensaverSettings byGroups = Named(2, {"berry", "Apricot", "apple", ""});
    ApplySortMode(byGroups);
    EXPECT_EQ(Names(byGroups), (std::vector<std::string>{"", "apple", "Apricot", "berry"}));
    EXPECT_EQ(Groups(byGroups), (std::vector<std::int32_t>{255, 0, 1, 2})) << "the first characters as stored";
    std::vector<QString> texts;
    for (const ScreensaverEntry& entry : byGroups.entries)
        texts.push_back(GetEntryText(byGroups, entry));
    EXPECT_EQ(texts, (std::vector<QString>{"256_", "1_apple", "2_Apricot", "3_berry"}));

    ScreensaverSettings numbered = Named(1, {"Fire10", "fire2", "Fire", "Ash3"});
    ApplySortMode(numbered);
    EXPECT_EQ(Names(numbered), (std::vector<std::string>{"Ash3", "Fire", "fire2", "Fire10"}));
    EXPECT_EQ(Groups(numbered), (std::vector<std::int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(GetEntryText(numbered, numbered.entries[1]), "Fire");

    // Letters beyond ASCII: "Ä" and "Ö" share their first byte but are characters of their own, and case is ignored.
    ScreensaverSettings accented = Named(2, {"Öl", "Zinn", "äste", "Äpfel", "Ökonom"});
    ApplySortMode(accented);
    EXPECT_EQ(Names(accented), (std::vector<std::string>{"Zinn", "Äpfel", "äste", "Ökonom", "Öl"}));
    EXPECT_EQ(Groups(accented), (std::vector<std::int32_t>{0, 1, 2, 3, 3}));

    numbered.sortMode = 0;
    ApplySortMode(numbered);
    EXPECT_EQ(Names(numbered), (std::vector<std::string>{"Fire10", "fire2", "Fire", "Ash3"})) << "the document's";
    EXPECT_EQ(Groups(numbered), (std::vector<std::int32_t>{0, 1, 2, 3}));
}

}  // namespace
}  // namespace Zuverida
