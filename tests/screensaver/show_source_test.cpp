#include "screensaver/show_source.h"
#include "screensaver/texts.h"
#include "tests/screensaver/colour_effects.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Zuverida {
namespace {

const Bytes kProgram = {0x7F, 'E', 'L', 'F'};

ScreensaverSettings Settings(std::string title)
{
    ScreensaverSettings settings;
    settings.title = std::move(title);
    settings.entries = {{"Green", -1, 1, 0}, {"Blues", -1, 2, 1}, {"Red", -1, 0, 2}};
    return settings;
}

Bytes Program(const std::vector<NamedResource>& resources)
{
    return AppendResources(kProgram, resources);
}

TEST(ShowSource, TakesEverythingFromTheProgramsOwnResources)
{
    const TemporaryFolder folder;
    // Files beside it count only where a resource is missing.
    ASSERT_FALSE(WriteFileSafely(folder.Path("data.sco"), Settings("From the folder").ToBytes()));
    const Bytes program = Program({{kOptionsResource, Settings("Settings").ToBytes()},
                                   {kEffectResource, EffectBytes(MakeThreeColours())},
                                   {kTitleResource, {'S', 'n', 'o', 'w'}}});
    const LoadedShow loaded = LoadShow(program, folder.Path());
    ASSERT_TRUE(loaded.show) << loaded.error;
    EXPECT_EQ(loaded.show->title, "Snow") << "string 1 is the title";
    EXPECT_EQ(loaded.show->settings.entries, Settings("").entries) << "a playlist that fits is kept";
    EXPECT_EQ(loaded.show->items.size(), 3u);
    EXPECT_EQ(LoadTitleAndAbout(program, folder.Path()).title, "Snow");
}

TEST(ShowSource, FallsBackOnTheFilesOfItsFolder)
{
    const TemporaryFolder folder;
    ScreensaverSettings settings = Settings("Beside");
    settings.entries.pop_back();
    ASSERT_FALSE(WriteFileSafely(folder.Path("data.sco"), settings.ToBytes()));
    ASSERT_FALSE(WriteFileSafely(folder.Path("data.sce"), EffectBytes(MakeThreeColours())));
    const LoadedShow loaded = LoadShow(kProgram, folder.Path());
    ASSERT_TRUE(loaded.show) << loaded.error;
    EXPECT_EQ(loaded.show->title, "Beside");
    ASSERT_EQ(loaded.show->settings.entries.size(), 3u) << "two entries do not fit three items";
    EXPECT_EQ(loaded.show->settings.entries[0].documentIndex, 0);

    std::filesystem::remove(folder.Path("data.sco"));
    const LoadedShow defaults = LoadShow(kProgram, folder.Path());
    ASSERT_TRUE(defaults.show) << defaults.error;
    EXPECT_EQ(defaults.show->title, ScreensaverSettings().title);
}

TEST(ShowSource, SaysWhyThereIsNothingToPlay)
{
    const TemporaryFolder folder;
    Bytes halfEffect = EffectBytes(MakeThreeColours());
    halfEffect.resize(halfEffect.size() / 2);
    CDoruvFileEditor pictureOnly;
    pictureOnly.Root().InsertChild(std::make_shared<CGraphicsImage>());
    Bytes cutFooter = Program({{kEffectResource, EffectBytes(MakeThreeColours())}});
    cutFooter.resize(cutFooter.size() - 3);
    Bytes halfSettings = Settings("x").ToBytes();
    halfSettings.resize(10);
    const struct {
        const char* what;
        Bytes program;
        std::string error;
    } cases[] = {
        {"no resources and no files", kProgram, DescribeMissingEffect(folder.Path())},
        {"a cut footer", cutFooter, DescribeMissingEffect(folder.Path())},
        {"an effect cut in half", Program({{kEffectResource, halfEffect}}), kDamagedEffectText},
        {"damaged settings", Program({{kOptionsResource, halfSettings}}), kDamagedSettingsText},
        {"nothing playable", Program({{kEffectResource, EffectBytes(std::move(pictureOnly))}}), kNothingToPlayText},
    };
    for (const auto& c : cases) {
        const LoadedShow loaded = LoadShow(c.program, folder.Path());
        EXPECT_FALSE(loaded.show) << c.what;
        EXPECT_EQ(loaded.error, c.error) << c.what;
    }
}

TEST(ShowSource, TheMessageOfAMissingEffectNamesTheFolderWhereItLooked)
{
    const TemporaryFolder folder;
    const std::string where = std::filesystem::path(folder.Path()).lexically_normal().string();
    const std::string message = LoadShow(kProgram, folder.Path()).error;
    EXPECT_NE(message.find(" in " + where.substr(0, where.find_last_not_of('/') + 1) + "."), std::string::npos)
        << message;
    const std::string here = DescribeMissingEffect(".");
    EXPECT_NE(here.find(" in " + std::filesystem::current_path().string() + "."), std::string::npos) << here;
}

// A title resource of any length is cut as the builder cuts what it stores, which the window system takes.
TEST(ShowSource, ATitleOfAnyLengthIsCutToTheStoredLength)
{
    const std::string accents = std::string(ScreensaverSettings::kLongestText - 1, 'x') + "\xC3\xA9";
    for (const std::string& title : {std::string(20'000'000, 'x'), accents}) {
        const Bytes program = Program(
            {{kEffectResource, EffectBytes(MakeThreeColours())}, {kTitleResource, Bytes(title.begin(), title.end())}});
        const LoadedShow loaded = LoadShow(program, ".");
        ASSERT_TRUE(loaded.show) << loaded.error;
        EXPECT_EQ(loaded.show->title, CutToStoredLength(title));
        EXPECT_LE(loaded.show->title.size(), ScreensaverSettings::kLongestText);
        EXPECT_EQ(LoadTitleAndAbout(program, ".").title, loaded.show->title);
    }
}

}  // namespace
}  // namespace Zuverida
