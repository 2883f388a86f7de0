#include "editor/base/qt_text.h"
#include "editor/content/text_rendering.h"
#include "editor/document/document.h"
#include "editor/export/api_save_config.h"
#include "editor/export/library_export.h"
#include "engine/base/file_io.h"
#include "engine/base/file_names.h"
#include "engine/base/stream.h"
#include "engine/model/file/effect_reader.h"
#include "engine/model/items/folder.h"
#include "engine/model/items/graphics.h"
#include "samples/builder/effect_builder.h"
#include "tests/editor/export/library_host.h"
#include "tests/support/test_files.h"
#include "tests/support/test_media.h"

#include <QDir>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <map>
#include <random>
#include <ranges>
#include <set>
#include <thread>

namespace Zuverida {
namespace {

class LibraryExport : public testing::Test {
protected:
    void SetUp() override
    {
        AddEmitter("Spray", MakeTwoColourPicture(16, 8));
        AddEmitter("Wall", MakeSolidImage(60, 60, 0xFF00FF00));
        config.path = " art ";
    }

    void AddEmitter(const char* name, const DORUV_IMAGE& picture)
    {
        const auto emitter = MakeEmitter(name);
        TypeBuilder(*emitter).Number(30).Life(10).Size(16).Velocity(50).Picture(picture, std::string(name) + ".png");
        file.Root().InsertChild(emitter);
    }

    std::string Effect() const { return folder.Path("fx.ptc"); }

    TemporaryFolder folder;
    CDoruvFileEditor file;
    CApiSaveConfig config;
};

TEST_F(LibraryExport, PagesLieBesideTheEffectAndAGameFindsThemAndTheirPixels)
{
    config.atlasWidth = config.atlasHeight = 64;
    const EffectSnapshot before = file.TakeSnapshot();
    const LibraryExportResult result = SaveApiState(file, Effect(), config);
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(result.files, (std::vector{Effect(), folder.Path("fx.png"), folder.Path("fx2.png")}));
    EXPECT_EQ(file.TakeSnapshot(), before) << "the document is left alone";

    for (const char* emitter : {"Spray", "Wall"}) {
        const HostRun run = RunLibraryHost(Effect(), emitter, 100, 10);
        EXPECT_EQ(run.atlases, 2);
        ASSERT_EQ(run.pages.size(), 1u) << emitter;
        EXPECT_TRUE(run.pages[0].found);
        EXPECT_EQ(run.pages[0].path, "art/");
        ASSERT_GT(run.particles.size(), 10u);
        ASSERT_EQ(run.vertices.size(), run.particles.size() * 6);

        const std::optional<DORUV_IMAGE> page = LoadImageFile(folder.Path(run.pages[0].file));
        ASSERT_TRUE(page);
        EXPECT_EQ(page->Width(), run.pages[0].width);
        const auto expected =
            std::string(emitter) == "Spray" ? std::pair(0xFFFF0000u, 0xFF0000FFu) : std::pair(0xFF00FF00u, 0xFF00FF00u);
        for (std::size_t quad = 0; quad < run.vertices.size(); quad += 6)
            ASSERT_EQ(SampleQuadEdges(*page, std::span(run.vertices).subspan(quad, 6)), expected) << emitter;
    }
}

// The export packs what a game can load: single emitters, groups with their members, and the graphics items that are
// listed for games, each of which then plays from its pages.
TEST_F(LibraryExport, GroupsAndGraphicsItemsPlayFromTheirPagesAsSingleEmittersDo)
{
    config.atlasWidth = config.atlasHeight = 64;
    auto group = std::make_shared<CFolder>();
    group->name = "Sky";
    group->animated = true;
    auto stars = MakeEmitter("Stars");
    TypeBuilder(*stars).Number(30).Life(10).Size(16).Velocity(50).Picture(MakeSolidImage(12, 12, 0xFFFFFF00), "s.png");
    group->InsertChild(stars);
    const auto addPictureItem = [&](CFolder& parent, const char* name, const DORUV_IMAGE& image) {
        auto item = std::make_shared<CGraphicsImage>();
        item->name = name;
        item->useInApi = true;
        CBackgroundList pictures;
        pictures.InsertFiler(std::make_unique<Filer>(MakePictureFile(image, std::string(name) + ".png")));
        EXPECT_TRUE(item->SetPictures(file.Resources().backgrounds, pictures));
        parent.InsertChild(item);
    };
    addPictureItem(*group, "Moon", MakeTwoColourPicture(24, 12));
    auto plain = std::make_shared<CFolder>();
    plain->name = "Land";
    addPictureItem(*plain, "Sun", MakeSolidImage(20, 10, 0xFFFF00FF));
    auto& words = static_cast<CGraphicsText&>(plain->InsertChild(std::make_shared<CGraphicsText>()));
    words.name = "Words";
    words.text = "Hi";
    words.useInApi = true;
    file.Root().InsertChild(group);
    file.Root().InsertChild(plain);

    // Pictures lie on the pages at half their size, and are shown at their own.
    config.startingScale = 50;
    const auto renderText = [](const CGraphicsText&) { return MakePictureFile(MakeSolidImage(16, 8, 0xFF00FFFF)); };
    using Colours = std::pair<std::uint32_t, std::uint32_t>;
    const struct {
        const char* path;
        std::vector<Colours> colours;  ///< any of these on each quad
        float width;                   ///< of a picture item's quad
    } cases[] = {
        {"Sky", {{0xFFFFFF00, 0xFFFFFF00}, {0xFFFF0000, 0xFF0000FF}}, 0},
        {"Sky/Moon", {{0xFFFF0000, 0xFF0000FF}}, 24},
        {"Land/Sun", {{0xFFFF00FF, 0xFFFF00FF}}, 20},
        {"Land/Words", {{0xFF00FFFF, 0xFF00FFFF}}, 16},
    };
    // With the pictures in the file and without them.
    for (const bool release : {false, true}) {
        config.release = release;
        config.saveTextures = false;
        const LibraryExportResult result = SaveApiState(file, Effect(), config, renderText);
        ASSERT_TRUE(result) << result.error;
        for (const auto& c : cases) {
            const HostRun run = RunLibraryHost(Effect(), c.path, 100, 10);
            ASSERT_FALSE(run.pages.empty()) << c.path;
            ASSERT_FALSE(run.vertices.empty()) << c.path;
            std::set<Colours> seen;
            for (std::size_t quad = 0; quad < run.vertices.size(); quad += 6) {
                const auto page = std::ranges::find(run.pages, run.vertices[quad].page, &HostRun::Page::number);
                ASSERT_NE(page, run.pages.end()) << c.path << ": a quad without a page";
                EXPECT_TRUE(page->found) << c.path;
                const std::optional<DORUV_IMAGE> pixels = LoadImageFile(folder.Path(page->file));
                ASSERT_TRUE(pixels) << c.path;
                const Colours colours = SampleQuadEdges(*pixels, std::span(run.vertices).subspan(quad, 6));
                EXPECT_NE(std::ranges::find(c.colours, colours), c.colours.end())
                    << c.path << std::hex << " " << colours.first;
                seen.insert(colours);
            }
            EXPECT_EQ(seen.size(), c.colours.size()) << c.path << ": every member shows";
            if (c.width > 0) {
                const auto [left, right] = std::ranges::minmax(
                    run.vertices | std::views::transform([](const auto& vertex) { return vertex.position.x; }));
                EXPECT_NEAR(right - left, c.width, 0.01) << c.path;
            }
        }
    }
}

// A game gets a text as it stands at the export, not as the document's last save drew it.
TEST_F(LibraryExport, ADocumentsTextIsDrawnAnewForGames)
{
    CParticlesDoc document;
    auto& words = static_cast<CGraphicsText&>(document.GetRootFolder().InsertChild(std::make_shared<CGraphicsText>()));
    words.name = "Words";
    words.text = "Hi";
    words.useInApi = true;
    ASSERT_TRUE(document.Save(ToQt(folder.Path("words.ptc"))));
    words.text = "Hi there";
    const int width = RenderTextBitmap(words).width();

    for (const bool atlases : {true, false}) {
        config.createAtlas = atlases;
        const LibraryExportResult result = SaveApiState(document, ToQt(Effect()), config);
        ASSERT_TRUE(result) << result.error;
        const HostRun run = RunLibraryHost(Effect(), "Words", 100, 10);
        ASSERT_EQ(run.vertices.size(), 6u) << atlases;
        const auto [left, right] = std::ranges::minmax(
            run.vertices | std::views::transform([](const auto& vertex) { return vertex.position.x; }));
        EXPECT_NEAR(right - left, width, 0.01) << atlases;
    }
}

// Without a way to draw texts, as when a file is converted, a text is packed as the file holds it for games.
TEST_F(LibraryExport, AConvertedTextPlaysThePictureThatItsFileHoldsForGames)
{
    auto& words = static_cast<CGraphicsText&>(file.Root().InsertChild(std::make_shared<CGraphicsText>()));
    words.name = "Words";
    words.text = "Hi";
    words.useInApi = true;
    CDoruvFileEditor opened;
    ASSERT_TRUE(opened.OpenFromMemory(file.SaveToMemory(
        {.renderText = [](const CGraphicsText&) { return MakePictureFile(MakeSolidImage(16, 8, 0xFF00FFFF)); }})));

    config.atlasWidth = config.atlasHeight = 64;
    ASSERT_TRUE(SaveApiState(opened, Effect(), config));
    const HostRun run = RunLibraryHost(Effect(), "Words", 100, 10);
    ASSERT_EQ(run.vertices.size(), 6u);
    ASSERT_EQ(run.pages.size(), 1u);
    const std::optional<DORUV_IMAGE> page = LoadImageFile(folder.Path(run.pages[0].file));
    ASSERT_TRUE(page);
    EXPECT_EQ(SampleQuadEdges(*page, run.vertices), std::pair(0xFF00FFFFu, 0xFF00FFFFu));
    EXPECT_NEAR(run.vertices[1].position.x - run.vertices[0].position.x, 16, 0.01);
}

TEST_F(LibraryExport, TheFileListNamesWhatWasWrittenAndOnlyItsOwnListIsDeleted)
{
    config.fileList = true;
    ASSERT_TRUE(SaveApiState(file, Effect(), config));
    const std::string list = Effect() + "\r\n" + folder.Path("fx.png") + "\r\n";
    const std::optional<Bytes> written = ReadFile(folder.Path("fx.txt"));
    ASSERT_TRUE(written);
    EXPECT_EQ(std::string(written->begin(), written->end()), list);

    config.fileList = false;
    ASSERT_TRUE(SaveApiState(file, Effect(), config));
    EXPECT_FALSE(FileExists(folder.Path("fx.txt")));

    WriteTextFile(folder.Path("fx.txt"), "Notes about the effect\r\n" + Effect() + "\r\n");
    ASSERT_TRUE(SaveApiState(file, Effect(), config));
    EXPECT_TRUE(FileExists(folder.Path("fx.txt"))) << "someone else's";
}

TEST_F(LibraryExport, AFailedSaveLeavesNoPagesBehind)
{
    config.atlasWidth = config.atlasHeight = 64;
    // The pages can be written, but a folder stands where the effect file would go.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder.Path("taken.ptc"))));
    EXPECT_FALSE(SaveApiState(file, folder.Path("taken.ptc"), config));
    EXPECT_FALSE(FileExists(folder.Path("taken.png")));
    EXPECT_FALSE(FileExists(folder.Path("taken2.png")));

    config.atlasWidth = 0;
    EXPECT_FALSE(WriteApiText(file, Effect(), AtlasExport::From(config), {}));
    EXPECT_FALSE(FileExists(Effect()));
}

// Saved again, the pages take the names of the other family while the old effect file still names the first, and the
// old pages go once the new effect file is in place.
TEST_F(LibraryExport, ASaveAgainTakesNewPageNamesAndRemovesTheOldPagesAfterTheEffect)
{
    config.atlasWidth = config.atlasHeight = 64;
    const std::vector<std::string> first{Effect(), folder.Path("fx.png"), folder.Path("fx2.png")};
    const std::vector<std::string> second{Effect(), folder.Path("fx-b.png"), folder.Path("fx-b2.png")};
    for (const auto& [expected, old] : {std::pair{first, second}, std::pair{second, first}, std::pair{first, second}}) {
        const LibraryExportResult result = SaveApiState(file, Effect(), config);
        ASSERT_TRUE(result) << result.error;
        EXPECT_EQ(result.files, expected);
        for (std::size_t page = 1; page < 3; ++page) {
            EXPECT_TRUE(FileExists(expected[page]));
            EXPECT_FALSE(FileExists(old[page])) << old[page];
        }
        const HostRun run = RunLibraryHost(Effect(), "Wall", 100, 10);
        ASSERT_EQ(run.pages.size(), 1u);
        EXPECT_TRUE(run.pages[0].found) << run.pages[0].file;
    }
    EXPECT_EQ(QDir(ToQt(folder.Path())).entryList(QDir::Files | QDir::Hidden).size(), 3) << "no temporary is left";
}

// A save that fails half-way leaves the old effect with its old pages, and none of its own files.
TEST_F(LibraryExport, ASaveThatFailsLeavesTheOldSetAsItWas)
{
    config.atlasWidth = config.atlasHeight = 64;
    ASSERT_TRUE(SaveApiState(file, Effect(), config));
    std::vector<std::optional<Bytes>> before;
    for (const char* name : {"fx.ptc", "fx.png", "fx2.png"})
        before.push_back(ReadFile(folder.Path(name)));
    // The second page of the next save cannot be written: a folder has its name.
    ASSERT_TRUE(QDir().mkpath(ToQt(folder.Path("fx-b2.png"))));
    EXPECT_FALSE(SaveApiState(file, Effect(), config));
    std::size_t file = 0;
    for (const char* name : {"fx.ptc", "fx.png", "fx2.png"})
        EXPECT_EQ(ReadFile(folder.Path(name)), before[file++]) << name;
    EXPECT_FALSE(FileExists(folder.Path("fx-b.png")));
    EXPECT_EQ(QDir(ToQt(folder.Path())).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

/// Which save's set `effect` and its pages are: "A" or "B" by the first emitter's name and each page's bytes, "mixed"
/// when a page is missing or of the other save.
std::string JudgeSet(const std::string& effect, const std::map<std::string, std::vector<Bytes>>& pagesOf)
{
    CDoruvFileEditor read;
    if (!read.Open(effect) || read.Root().Children().empty())
        return "unreadable";
    const std::string owner = read.Root().Children().front()->name == "Spray" ? "A" : "B";
    CDoruvStreamFile stream;
    EffectFileReader reader;
    if (!stream.Open(effect, StreamMode::Read) || !reader.Open(stream))
        return "unreadable";
    const std::vector<HEADER_BLOCK>& pages = reader.Header().atlases.pages;
    if (pages.size() != pagesOf.at(owner).size())
        return "mixed";
    for (std::size_t page = 0; page < pages.size(); ++page)
        if (ReadFile(GetFolderName(effect) + pages[page].fileName) != pagesOf.at(owner)[page])
            return "mixed";
    return owner;
}

int CountTemporaries(const std::string& path)
{
    return static_cast<int>(QDir(ToQt(path)).entryList({".saving-*"}, QDir::Files | QDir::Hidden).size());
}

// Saves of two effects in turn over one another, each killed at a random moment: whatever moment, the effect and its
// pages are one save's, and the next save removes the temporaries that the killed ones left.
TEST_F(LibraryExport, ASaveKilledAtAnyMomentLeavesTheOldSetOrTheNewOneWhole)
{
    config.atlasWidth = config.atlasHeight = 64;
    CDoruvFileEditor other;
    for (const auto& [name, colour] : {std::pair{"Rain", 0xFF0000FFu}, std::pair{"Roof", 0xFFFFFF00u}}) {
        const auto emitter = MakeEmitter(name);
        TypeBuilder(*emitter).Number(30).Life(10).Size(16).Picture(MakeSolidImage(40, 30, colour), "p.png");
        other.Root().InsertChild(emitter);
    }
    // Each save's pages, as an export that is not disturbed writes them, and how long it takes.
    std::map<std::string, std::vector<Bytes>> pagesOf;
    const auto start = std::chrono::steady_clock::now();
    for (auto [owner, document] : {std::pair{"A", &file}, std::pair{"B", &other}}) {
        const TemporaryFolder alone;
        const LibraryExportResult result = SaveApiState(*document, alone.Path("fx.ptc"), config);
        ASSERT_TRUE(result) << result.error;
        for (std::size_t page = 1; page < result.files.size(); ++page)
            pagesOf[owner].push_back(*ReadFile(result.files[page]));
    }
    const auto saveTime =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start) / 2;
    ASSERT_NE(pagesOf["A"], pagesOf["B"]);

    ASSERT_TRUE(SaveApiState(file, Effect(), config));
    std::mt19937 random(20261229);
    std::uniform_int_distribution<long long> moment(0, saveTime.count() * 3 / 2);
    std::map<std::string, int> outcomes;
    int mostTemporaries = 0;
    constexpr int kKills = 200;
    for (int kill = 0; kill < kKills; ++kill) {
        CDoruvFileEditor& document = kill % 2 == 0 ? other : file;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::_Exit(SaveApiState(document, Effect(), config) ? 0 : 1);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        const std::string set = JudgeSet(Effect(), pagesOf);
        ASSERT_TRUE(set == "A" || set == "B") << "after kill " << kill << ": " << set;
        ++outcomes[WIFSIGNALED(status) ? "killed, " + set : "finished, " + set];
        mostTemporaries = std::max(mostTemporaries, CountTemporaries(folder.Path()));
    }
    ASSERT_TRUE(SaveApiState(other, Effect(), config));
    EXPECT_EQ(JudgeSet(Effect(), pagesOf), "B");
    EXPECT_EQ(CountTemporaries(folder.Path()), 0);
    std::printf("a save takes %lld us; %d saves:", static_cast<long long>(saveTime.count()), kKills);
    for (const auto& [outcome, count] : outcomes)
        std::printf(" %s %d;", outcome.c_str(), count);
    std::printf(" at most %d temporaries at once\n", mostTemporaries);
}

// A page name from the file is no path: the game does not look outside the effect's folder for it.
TEST_F(LibraryExport, AGameLooksForPagesOnlyInTheEffectsFolder)
{
    config.atlasWidth = config.atlasHeight = 64;
    const std::string inner = folder.Path("in/fx.ptc");
    ASSERT_TRUE(QDir().mkpath(ToQt(folder.Path("in"))));
    ASSERT_TRUE(SaveApiState(file, inner, config));
    // "fx.png" becomes "../x.p", of the same length, and a page lies there too.
    QFile effect(ToQt(inner));
    ASSERT_TRUE(effect.open(QIODevice::ReadOnly));
    QByteArray bytes = effect.readAll();
    effect.close();
    ASSERT_TRUE(bytes.contains("\x06"
                               "fx.png"));
    bytes.replace("\x06"
                  "fx.png",
                  "\x06../x.p");
    ASSERT_TRUE(effect.open(QIODevice::WriteOnly | QIODevice::Truncate));
    effect.write(bytes);
    effect.close();
    ASSERT_TRUE(QFile::copy(ToQt(folder.Path("in/fx.png")), ToQt(folder.Path("x.p"))));

    const HostRun run = RunLibraryHost(inner, "Wall", 100, 10);
    ASSERT_EQ(run.pages.size(), 1u);
    EXPECT_EQ(run.pages[0].file, "../x.p");
    EXPECT_FALSE(run.pages[0].found);
}

TEST_F(LibraryExport, WithoutAtlasesTheGameTakesThePicturesFromTheFile)
{
    config.createAtlas = false;
    config.release = true;
    const LibraryExportResult result = SaveApiState(file, Effect(), config);
    ASSERT_TRUE(result);
    EXPECT_EQ(result.files, std::vector{Effect()});
    const HostRun run = RunLibraryHost(Effect(), "Spray", 100, 10);
    EXPECT_EQ(run.atlases, 0);
    ASSERT_EQ(run.pages.size(), 1u);
    EXPECT_EQ(run.pages[0].file, "-");
    EXPECT_GT(run.particles.size(), 10u);
}

}  // namespace
}  // namespace Zuverida
