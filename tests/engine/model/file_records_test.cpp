// The header, the icons and the name index, from hand-made bytes.

#include "engine/model/file/effect_file.h"
#include "engine/model/file/name_index.h"
#include "engine/pictures/codecs/bmp.h"
#include "engine/pictures/image_file.h"
#include "tests/support/records.h"
#include "tests/support/test_pictures.h"

#include <gmock/gmock.h>

namespace Zuverida {
namespace {

constexpr std::uint8_t kYes = 1, kNo = 0;

Bytes Header(int subVersion, const Bytes& afterIconPosition)
{
    return MakeBytes(0x05554942, "2.24", subVersion, kYes, kNo, 21, 900, 100, afterIconPosition);
}

TEST(EffectHeader, ReadsEverySubVersion)
{
    const Bytes atlases = MakeBytes("art/", 1, "page.png", 64, 32);
    const SectionPositions oldest{.icons = 100, .pictures = 200, .effectTree = 600, .nameIndex = 900};
    SectionPositions withCameras = oldest;
    withCameras.physics = 700;
    withCameras.cameras = 800;
    const struct {
        int subVersion;
        Bytes rest;
        SectionPositions positions;
        int generation;
        bool optimised;
        std::uint32_t identity;
    } cases[] = {
        {0, MakeBytes(200, 600), oldest, 0, false, 1800},
        {2, MakeBytes(200, 600, kYes), oldest, 1, false, 1800},
        {3, MakeBytes(200, 600, kYes), oldest, 2, false, 1800},
        {4, MakeBytes(200, 600, kYes, atlases), oldest, 2, false, 1800},
        {5, MakeBytes(200, 600, kYes, atlases, kYes), oldest, 2, true, 1800},
        {6, MakeBytes(200, 600, kYes, atlases, kYes, 77), oldest, 2, true, 77},
        {6, MakeBytes(0x035D4457, 700, 200, 600, kYes, atlases, kYes, 0, 800, 19, 77), withCameras, 2, true, 77},
        {7,
         MakeBytes(200, 5, 4, 6, 600, kYes, atlases, kYes, 77),
         {100, 200, 0, 0, 0, 4, 5, 6, 600, 0, 0, 900},
         2,
         true,
         77},
        {8,
         MakeBytes(200, 5, 4, 6, 1, 2, 600, kYes, atlases, kYes, 77),
         {100, 200, 1, 2, 0, 4, 5, 6, 600, 0, 0, 900},
         2,
         true,
         77},
        {9,
         MakeBytes(200, 5, 4, 6, 1, 2, 3, 600, kYes, atlases, kYes, 77),
         {100, 200, 1, 2, 3, 4, 5, 6, 600, 0, 0, 900},
         2,
         true,
         77},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subVersion);
        const Bytes bytes = Header(c.subVersion, c.rest);
        PTC_HEADER header;
        LoadFromBytes(header, bytes);
        EXPECT_TRUE(header.hasIcons && !header.hasPictures && header.treeIconCount == 21);
        EXPECT_EQ(header.positions, c.positions);
        EXPECT_EQ(header.formatGeneration, c.generation);
        EXPECT_EQ(header.texturesOptimised, c.optimised);
        EXPECT_EQ(header.GetFileIdentity(), c.identity);
        EXPECT_EQ(header.atlases.pages.size(), c.subVersion > 3 ? 1u : 0u);
        ExpectEveryCutRefused<PTC_HEADER>(bytes);
    }
}

/// The oldest icon block: an image list of `count` pictures of `side` pixels, four to a row of its bitmap, the first
/// red, the second green, and its mask.
Bytes ImageListBlock(int count, int side)
{
    DORUV_IMAGE all(side * 4, side * ((count + 3) / 4), PixelFormat::Bgra);
    for (int y = 0; y < all.Height(); ++y)
        for (int x = 0; x < all.Width(); ++x)
            all.SetPixel(x, y, x < side ? 0xFFFF0000 : x < 2 * side ? 0xFF00FF00 : 0xFF000000);
    const auto head = MakeBytes(std::uint16_t{0x4C49}, std::uint16_t{0x0101}, static_cast<std::uint16_t>(count),
                                std::uint16_t{8}, std::uint16_t{4}, static_cast<std::uint16_t>(side),
                                static_cast<std::uint16_t>(side), 0xFFFFFFFFu, std::uint16_t{0x19}, -1, -1);
    return MakeBytes(head, *EncodeBitmapFile(all, 24),
                     *EncodeBitmapFile(DORUV_IMAGE(side * 4, side, PixelFormat::Bgra), 24));
}

TEST(EffectFile, OpensTheOldestLayoutWithItsIcons)
{
    // The icons of the tree, no pictures, a root with one folder, and no meta templates.
    const Bytes icons = ImageListBlock(2, 32);
    const int iconsLength = static_cast<int>(icons.size());
    const Bytes tree = MakeBytes(0, "", kNo, 1, std::uint8_t{1}, 0, "Old", kYes, 0);
    const int start = 31;
    const Bytes bytes = MakeBytes(0x05554942, "1.1", 0, kYes, kYes, 0, 0, start + 3, start + 3 + iconsLength,
                                  start + 7 + iconsLength, icons, 0, tree, 0);
    ASSERT_EQ(bytes[start + 3], 0x49);

    CDoruvFileEditor file;
    file.metaTemplates.folder.AddEntry();
    ASSERT_TRUE(file.OpenFromMemory(bytes));
    EXPECT_EQ(file.Root().Children().at(0)->name, "Old");
    EXPECT_FALSE(file.texturesOptimised);
    EXPECT_EQ(file.metaTemplates.folder.GetCount(), 1);
    ASSERT_EQ(file.icons.images.size(), 2u);
    for (const auto& [index, colour] : {std::pair{0, 0xFF0000u}, {1, 0x00FF00u}}) {
        EXPECT_EQ(CheckTreeIcon(ViewOf(file.icons.images[index]), 32, 32, TreeIcons::kBitsPerPixel), "");
        const auto picture = DecodeImage(ViewOf(file.icons.images[index]));
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->GetPixel(0, 0) & 0xFFFFFF, colour);
        EXPECT_EQ(picture->GetPixel(31, 31) & 0xFFFFFF, colour);
    }
}

TEST(TreeIcons, TheOldestBlockOfAnotherSizeGivesDefaultPairsAndAForeignOneNothing)
{
    const struct {
        Bytes block;
        std::size_t images;
    } cases[] = {{ImageListBlock(5, 16), 4}, {Bytes(9, 0xEE), 0}};
    for (const auto& c : cases) {
        CDoruvStreamMemory stream(c.block);
        Archive archive(stream);
        TreeIcons icons;
        icons.Read(archive, {.formatGeneration = 0});
        ASSERT_EQ(icons.images.size(), c.images);
        for (const SharedBytes& image : icons.images)
            EXPECT_FALSE(image);
    }
}

TEST(TreeIcons, RawBitmapsBecomeFiles)
{
    // One red pixel over a blue one, each row padded to two bytes; then an image that is too short.
    const Bytes bytes = MakeBytes(2, 1, 2, std::uint16_t{24}, 8, Bytes{0, 0, 255, 0, 255, 0, 0, 0}, 1, kNo);
    CDoruvStreamMemory stream(bytes);
    Archive archive(stream);
    TreeIcons icons;
    icons.Read(archive, {.formatGeneration = 1});

    ASSERT_EQ(icons.images.size(), 2u);
    EXPECT_FALSE(icons.images[1]);
    EXPECT_EQ(CheckTreeIcon(ViewOf(icons.images[0]), 1, 2, 24), "");
    const auto picture = DecodeImage(ViewOf(icons.images[0]));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetPixel(0, 0) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(picture->GetPixel(0, 1) & 0xFFFFFF, 0x0000FFu);
}

// Entries in their oldest form.

Bytes Emitter(const char* name, int position)
{
    return MakeBytes(kYes, name, position);
}

template <typename... Children>
Bytes Folder(const char* name, const Children&... children)
{
    return MakeBytes(kNo, name, 1, static_cast<int>(sizeof...(children)), children...);
}

NameIndex MakeIndex()
{
    const Bytes root = Folder("", Emitter("e", 10), Folder("a", Emitter("e", 20)),
                              Folder("a", Folder("b", Emitter("e", 30))), Emitter("z", 40));
    NameIndex index;
    LoadFromBytes(index, ByteView(root).subspan(1));
    return index;
}

TEST(NameIndex, FollowsPaths)
{
    NameIndex index = MakeIndex();
    const struct {
        const char* path;
        bool found;
        const char* current;
    } steps[] = {
        {"..", false, "//"},      {"/", false, "//"},     {"e", false, "//"},     {"A", false, "//"},
        {"a\\b", true, "//a/b/"}, {"", true, "//a/b/"},   {"a", false, "//a/b/"}, {"..", true, "//a/"},
        {"b/", true, "//a/b/"},   {"\\/a", true, "//a/"}, {"b", false, "//a/"},   {"//", true, "//"},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(index.SetCurrentFolder(step.path), step.found) << step.path;
        EXPECT_EQ(index.GetPath(), step.current) << step.path;
    }

    index.SetCurrentFolder("a");
    EXPECT_EQ(index.FindEmitter("e")->position, 20);
    EXPECT_EQ(index.FindEmitter("//e")->position, 10);
    EXPECT_EQ(index.FindEmitter("//a/b/e")->GetFullPath(), "//a/b/e");
    EXPECT_EQ(index.FindGroup("//a")->cameraId, -1);
    for (const char* path : {"", "//", "//a", "//x/e", "//a/"})
        EXPECT_FALSE(index.FindEmitter(path)) << path;
}

TEST(NameIndex, ListingStaysWithItsFolder)
{
    NameIndex index = MakeIndex();
    const auto list = [&](ListingMode mode) {
        index.SetCurrentFolder("//");
        FolderListing listing = index.List(mode);
        std::string names;
        while (const EmitterAT* entry = listing.FindNext()) {
            names += entry->name;
            index.SetCurrentFolder("//a");
        }
        return names;
    };
    EXPECT_EQ(list(ListingMode::All), "eaaz");
    EXPECT_EQ(list(ListingMode::Folders), "aa");
    EXPECT_EQ(list(ListingMode::Emitters), "ez");
}

TEST(NameIndex, RefusesWrongKindsAndEndlessNesting)
{
    Bytes deep = Folder("");
    for (int depth = 0; depth < 1000; ++depth)
        deep = Folder("", deep);
    const auto withKind = [](int kind) { return Folder("", MakeBytes(kYes, "e", -1, 2, kind, 10, 0)); };
    for (const Bytes& root : {deep, withKind(0), withKind(6)}) {
        NameIndex index;
        EXPECT_THROW(LoadFromBytes(index, ByteView(root).subspan(1)), ArchiveError);
    }
}

}  // namespace
}  // namespace Zuverida
