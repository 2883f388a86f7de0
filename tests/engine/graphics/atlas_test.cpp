#include "engine/graphics/atlas/page_composer.h"
#include "engine/graphics/atlas/texture_list.h"
#include "engine/graphics/materials/material_layer.h"
#include "engine/graphics/materials/material_link.h"
#include "tests/support/test_pictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>

namespace Zuverida {
namespace {

using enum AtlasChangeKind;
using enum PackingMode;
using ChangeList = std::vector<std::pair<AtlasChangeKind, int>>;

constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;

MATERIAL_FRAME Frame(int width, int height, std::uint32_t colour, PackingMode packing = Trimmed, int border = 0)
{
    Filer file = MakePictureFile(width, height, colour, border);
    file.DecodePicture(0);
    MATERIAL_FRAME frame;
    frame.SetPicture(file);
    frame.packing = packing;
    return frame;
}

PixelRect PlaceOf(const MATERIAL_FRAME& frame)
{
    const auto x = [&](float u) { return static_cast<int>(u * static_cast<float>(frame.pageWidth)); };
    const auto y = [&](float v) { return static_cast<int>(v * static_cast<float>(frame.pageHeight)); };
    const TextureRect& rect = frame.rect;
    return {x(rect.left), y(rect.top), x(rect.right - rect.left), y(rect.bottom - rect.top)};
}

/// An emitter table whose emitters have one layer each, and a host that composes the pages.
class Atlas : public testing::Test, public AtlasEmitters {
protected:
    struct Emitter {
        std::shared_ptr<std::vector<MATERIAL_FRAME>> frames;
        bool hasStoredAtlases = false;
    };

    std::vector<MATERIAL_FRAME>& AddEmitter(int slot, std::vector<MATERIAL_FRAME> frames)
    {
        table[slot].frames = std::make_shared<std::vector<MATERIAL_FRAME>>(std::move(frames));
        return *table[slot].frames;
    }

    void Unload(int slot)
    {
        atlases.RemoveEmitterTextures(slot);
        table.erase(slot);
    }

    float Pack(std::vector<int> slots, const AtlasSettings& settings = {64, 64, 1})
    {
        return atlases.CreateAtlasesForEmitters(settings, slots);
    }

    ChangeList Drain()
    {
        ChangeList changes;
        while (const AtlasChange* change = atlases.GetNextChange())
            changes.emplace_back(change->kind, change->page);
        return changes;
    }

    /// Checks that the texture coordinates of every frame enclose its picture on the composed pages.
    void ExpectPagesShowAllFrames()
    {
        ComposePages(atlases, pages);
        ASSERT_EQ(pages.size(), atlases.Pages().size());
        for (const auto& [slot, emitter] : table) {
            for (const MATERIAL_FRAME& frame : *emitter.frames) {
                const PixelRect place = PlaceOf(frame);
                ASSERT_GE(frame.page, 0) << slot;
                ASSERT_EQ(pages.at(frame.page).Cropped(place),
                          DecodeImage(*frame.data)->Resized(place.width, place.height))
                    << slot;
            }
        }
    }

    std::vector<int> TopLevelSlots() const override
    {
        std::vector<int> slots;
        for (const auto& entry : table)
            slots.push_back(entry.first);
        return slots;
    }

    std::optional<AtlasEmitterInfo> Describe(int slot) const override
    {
        if (!table.contains(slot))
            return std::nullopt;
        const Emitter& emitter = table.at(slot);
        return AtlasEmitterInfo{.fileIdentity = emitter.hasStoredAtlases ? 7 : 0,
                                .hasStoredAtlases = emitter.hasStoredAtlases,
                                .definitions = {emitter.frames.get()}};
    }

    void PrepareFrames(int) override {}

    std::vector<AtlasLayer> Layers(int slot) override
    {
        std::vector<AtlasLayer> layers;
        if (link)
            AppendAtlasLayers(*link, layers);
        else if (table.contains(slot))
            layers.push_back({.frames = *table[slot].frames, .storedCount = table[slot].frames->size()});
        return layers;
    }

    std::map<int, Emitter> table;
    /// When set, it stands for the frames of every emitter.
    std::optional<CMaterialLink> link;
    CTextureList atlases{*this};
    std::vector<DORUV_IMAGE> pages;
};

TEST_F(Atlas, QueueAloneComposesHundredsOfPicturesThroughLoadsAndUnloads)
{
    std::mt19937 random(1);
    const auto loadRandom = [&](int slot) {
        std::vector<MATERIAL_FRAME> frames(random() % 12 + 1);
        for (MATERIAL_FRAME& frame : frames) {
            const bool common = random() % 5 == 0;
            const int width = common ? 9 : static_cast<int>(random() % 40 + 1);
            const int height = common ? 9 : static_cast<int>(random() % 40 + 1);
            const auto colour = common ? kRed : static_cast<std::uint32_t>(random() | 0xFF000000);
            frame = Frame(width, height, colour, random() % 20 == 0 ? OwnPage : random() % 3 == 0 ? Whole : Trimmed);
        }
        AddEmitter(slot, frames);
    };
    for (int slot = 1; slot <= 50; ++slot)
        loadRandom(slot);
    EXPECT_GT(atlases.CreateAtlases({128, 128, 1}), 0.4f);
    ExpectPagesShowAllFrames();

    for (int round = 1; round <= 60; ++round) {
        const int slot = static_cast<int>(random() % 50 + 1);
        Unload(slot);
        if (round % 4 != 0) {
            loadRandom(slot);
            Pack({slot}, {128, 128, 1});
        }
        if (round % 15 == 0)
            ExpectPagesShowAllFrames();
    }
}

TEST_F(Atlas, PlacesTallestFirstAndSharesEqualPictures)
{
    const auto& frames =
        AddEmitter(1, {Frame(4, 4, kRed), Frame(10, 10, kGreen), Frame(4, 4, kRed), Frame(3, 3, kBlue)});
    EXPECT_EQ(atlases.CountTextureSets(), 1);
    EXPECT_FLOAT_EQ(Pack({1, 1, 9}), (100 + 16 + 9) / 256.0f);
    EXPECT_EQ(PlaceOf(frames[1]), (PixelRect{0, 0, 10, 10}));
    EXPECT_EQ(PlaceOf(frames[0]), (PixelRect{11, 0, 4, 4}));
    EXPECT_EQ(PlaceOf(frames[2]), PlaceOf(frames[0]));
    EXPECT_EQ(PlaceOf(frames[3]), (PixelRect{11, 5, 3, 3}));
    EXPECT_EQ(atlases.GetNextChange()->rect, (PixelRect{0, 0, 16, 16}));
    EXPECT_EQ(Drain(), (ChangeList{{Load, 0}, {Load, 0}, {Load, 0}}));
    EXPECT_EQ(Pack({1}), 0.0f);
}

TEST_F(Atlas, DescribesEachPageWithTheFramesDrawnOnIt)
{
    auto& frames = AddEmitter(1, {Frame(4, 4, kRed), Frame(10, 10, kGreen), Frame(4, 4, kRed)});
    auto& own = AddEmitter(2, {Frame(20, 20, kBlue, OwnPage)});
    Pack({1, 2}, {32, 32, 1});
    ASSERT_EQ(atlases.CountTextureSets(), 2);

    const ATLAS_INFO* shared = atlases.GetAtlasInfo(frames[0].page);
    ASSERT_TRUE(shared);
    EXPECT_EQ(std::tie(shared->width, shared->height), std::tuple(16, 16));
    EXPECT_EQ(shared->frames, (std::vector<MATERIAL_FRAME*>{&frames[0], &frames[1]})) << "not the shared one";
    const ATLAS_INFO* alone = atlases.GetAtlasInfo(own[0].page);
    ASSERT_TRUE(alone);
    EXPECT_EQ(std::tie(alone->width, alone->height, alone->frames), std::tuple(32, 32, std::vector{&own[0]}));
    EXPECT_FALSE(atlases.GetAtlasInfo(2));
    EXPECT_FALSE(atlases.GetAtlasInfo(-1));
    EXPECT_EQ(atlases.GetAtlasInfo(0), atlases.GetAtlasInfo(0)) << "built once for a layout";

    Unload(2);
    ASSERT_EQ(atlases.CountTextureSets(), 1);
    EXPECT_EQ(atlases.GetAtlasInfo(0)->frames.size(), 2u);
    EXPECT_FALSE(atlases.GetAtlasInfo(1));
    EXPECT_TRUE(frames[2].data) << "an active builder keeps the pictures of shared frames";
}

TEST_F(Atlas, AnInactiveBuilderPacksOnlyWhileItsWorkLasts)
{
    AddEmitter(1, {Frame(8, 8, kRed)});
    CTextureList builder(*this, false);
    EXPECT_EQ(builder.CreateAtlasesForEmitters({64, 64, 1}, std::vector{1}), 0.0f);
    EXPECT_EQ(builder.GetNextChange(), nullptr);
    {
        const ActiveAtlasWork work(builder);
        EXPECT_GT(builder.CreateAtlasesForEmitters({64, 64, 1}, std::vector{1}), 0.0f);
        ASSERT_NE(builder.GetAtlasInfo(0), nullptr);
        EXPECT_EQ(builder.GetAtlasInfo(0)->frames.size(), 1u);
    }
    EXPECT_FALSE(builder.IsActive());
    EXPECT_EQ(builder.GetNextChange(), nullptr) << "the queue ends with the work";
}

TEST_F(Atlas, AnInactiveBuilderWithoutDescriptionsReleasesItsPages)
{
    const auto& frames = AddEmitter(1, {Frame(4, 4, kRed)});
    Pack({1});
    atlases.SetActive(false);
    EXPECT_FALSE(atlases.GetAtlasInfo(0));
    EXPECT_TRUE(atlases.Pages().empty());
    EXPECT_EQ(frames[0].page, MATERIAL_FRAME::kNoPage);
    EXPECT_EQ(Drain(), ChangeList{});
}

TEST_F(Atlas, AnInactiveBuilderRenewsDescriptionsThatFramesHaveLeft)
{
    auto& frames = AddEmitter(1, {Frame(4, 4, kRed), Frame(4, 4, kRed)});
    AddEmitter(2, {Frame(6, 6, kGreen)});
    Pack({1, 2});
    ASSERT_EQ(atlases.GetAtlasInfo(0)->frames.size(), 2u);
    atlases.SetActive(false);
    Unload(2);

    const ATLAS_INFO* info = atlases.GetAtlasInfo(0);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->frames, std::vector{&frames[0]});
    EXPECT_TRUE(frames[0].data);
    EXPECT_FALSE(frames[1].data) << "inactive, it leaves a shared picture to the frame that it shares";
}

TEST_F(Atlas, WithoutPagesEqualSequencesAreCountedOnceAndCarryTheirPicturesOnce)
{
    const auto& first = AddEmitter(1, {Frame(4, 4, kRed), Frame(6, 6, kGreen)});
    const auto& repeat = AddEmitter(2, {Frame(4, 4, kRed), Frame(6, 6, kGreen)});
    const auto& reversed = AddEmitter(3, {Frame(6, 6, kGreen), Frame(4, 4, kRed)});
    const auto& shorter = AddEmitter(4, {Frame(4, 4, kRed)});
    table[5].frames = table[1].frames;  // a second emitter of the same definition

    EXPECT_EQ(atlases.CountTextureSets(), 3);
    for (const auto* kept : {&first, &reversed, &shorter})
        for (const MATERIAL_FRAME& frame : *kept)
            EXPECT_TRUE(frame.data);
    for (const MATERIAL_FRAME& frame : repeat)
        EXPECT_EQ(std::tie(frame.data, frame.fileName, frame.path), std::tuple(nullptr, "", ""));

    for (int set = 0; set < 3; ++set) {
        const ATLAS_INFO* info = atlases.GetAtlasInfo(set);
        ASSERT_TRUE(info);
        EXPECT_EQ(std::tie(info->width, info->height, info->frames), std::tuple(0, 0, std::vector<MATERIAL_FRAME*>{}));
    }
    EXPECT_FALSE(atlases.GetAtlasInfo(3));
}

TEST_F(Atlas, FullSizeFramesKeepTheirOwnBorders)
{
    const auto& frames =
        AddEmitter(1, {Frame(8, 8, kRed, Whole, 2), Frame(6, 6, kRed, Whole, 1), Frame(8, 8, kRed, Trimmed, 2)});
    Pack({1}, {64, 1, 1, 0.1f, true});
    ComposePages(atlases, pages);
    EXPECT_EQ(pages[0].Bounds(), (PixelRect{0, 0, 16, 16}));
    EXPECT_EQ(pages[0].Cropped(PlaceOf(frames[0])), MakePictureFile(8, 8, kRed, 2).LoadPicture());
    EXPECT_EQ(pages[0].Cropped(PlaceOf(frames[1])), MakePictureFile(6, 6, kRed, 1).LoadPicture());
    EXPECT_EQ(PlaceOf(frames[2]), (PixelRect{2, 2, 4, 4}));
    EXPECT_EQ(frames[0].drawnWidth, 8);
}

TEST_F(Atlas, ShrinksWhatDoesNotFit)
{
    const auto& frames = AddEmitter(1, {Frame(100, 20, kRed, Whole), Frame(200, 40, kGreen, OwnPage)});
    Pack({1}, {64, 64, 1, 0.25f});
    EXPECT_EQ(std::tie(frames[0].scale, frames[0].width, frames[0].page), std::tuple(0.5f, 50, 0));
    EXPECT_EQ(std::tie(frames[1].scale, frames[1].width, frames[1].page), std::tuple(0.25f, 50, 1));
    ExpectPagesShowAllFrames();

    EXPECT_EQ(StartScale(OwnPage, 0.5f), 0.5f);
    EXPECT_EQ(StartScale(OwnPage, 0.3f), 0.25f);
    EXPECT_EQ(StartScale(Whole, 0.3f), 0.3f);
}

// Once a full-size image has come, only full-size ones compete, also against an image that needs its own page; that
// one still gets a page of its own, and joins no other image of its emitter.
TEST_F(Atlas, AfterAFullSizeImageOnlyFullSizeOnesCompete)
{
    const auto& first = AddEmitter(1, {Frame(8, 8, kRed, Whole)});
    const auto& second =
        AddEmitter(2, {Frame(6, 6, kRed, Whole), Frame(30, 30, kBlue, OwnPage), Frame(4, 4, kGreen, Trimmed)});
    const auto& third = AddEmitter(3, {Frame(20, 20, kGreen, OwnPage)});
    Pack({1, 2, 3});

    EXPECT_EQ(first[0].page, 0);
    EXPECT_EQ(second[0].page, 0);
    EXPECT_EQ(second[2].page, 0);
    EXPECT_EQ(second[1].page, 1);
    EXPECT_EQ(third[0].page, 2);
    for (const int page : {1, 2})
        EXPECT_EQ(atlases.Pages()[page].Images().size(), 1u) << page;
    ExpectPagesShowAllFrames();
}

TEST_F(Atlas, GivesUpWhenNoScaleHelps)
{
    const auto& frames = AddEmitter(1, {Frame(9, 9, kRed), Frame(9, 9, kGreen)});
    for (const float step : {0.1f, 0.0f, -1.0f, 1e-6f, NAN}) {
        EXPECT_EQ(atlases.CreateAtlases({1, 1, 1, step}), 0.0f) << step;
        EXPECT_EQ(frames[0].page, MATERIAL_FRAME::kNoPage);
        EXPECT_EQ(Drain(), ChangeList{});
    }
}

TEST_F(Atlas, WorkThatTheHostNeverSawCancelsOut)
{
    for (const int slot : {1, 2, 3})
        AddEmitter(slot, {Frame(60, 60, kRed + slot)});
    Pack({1});
    Drain();
    Pack({2, 3});
    Unload(2);
    Unload(1);
    EXPECT_EQ(Drain(), (ChangeList{{Delete, 0}, {Create, 0}, {Load, 0}}));
    EXPECT_EQ(table[3].frames->front().page, 0);

    Pack({}, {0, 0});
    EXPECT_EQ(Drain(), (ChangeList{{Delete, 0}}));
    atlases.SetActive(false);
    EXPECT_EQ(Pack({3}), 0.0f);
    EXPECT_EQ(Drain(), ChangeList{});
}

TEST_F(Atlas, PicturesStayWhileAnotherEmitterShowsThem)
{
    AddEmitter(1, {Frame(8, 8, kRed), Frame(6, 6, kGreen)});
    table[2] = table[1];
    AddEmitter(3, {Frame(8, 8, kRed)});
    Pack({1, 2, 3});
    Drain();

    Unload(1);
    EXPECT_EQ(Drain(), ChangeList{});
    EXPECT_EQ(table[2].frames->back().page, 0);
    Unload(2);
    EXPECT_EQ(Drain(), (ChangeList{{Clean, 0}}));
    EXPECT_TRUE(atlases.RemoveEmittersTextures(std::vector{9, 3}));
    EXPECT_EQ(Drain(), (ChangeList{{Delete, 0}}));
}

TEST_F(Atlas, StoredPagesTakeNoPicturesAndGoWithTheirLastEmitter)
{
    AddEmitter(1, {Frame(8, 8, kRed)});
    Pack({1});
    MATERIAL_FRAME& exported = AddEmitter(2, {Frame(8, 8, kGreen)}).front();
    table[2].hasStoredAtlases = true;
    table[3] = table[2];
    const StoredAtlas stored{7, "page.png", 64, 64, 2};
    exported.page = atlases.FindOrAddStoredPage(stored, 2);
    EXPECT_EQ(atlases.FindOrAddStoredPage(stored, 3), 1);
    EXPECT_EQ(Drain(), (ChangeList{{Create, 0}, {Load, 0}, {Create, 1}}));

    atlases.CreateAtlases({64, 64, 1});
    EXPECT_EQ(Drain(), (ChangeList{{Delete, 0}, {Create, 1}, {Load, 1}}));
    EXPECT_EQ(exported.page, 0);

    Unload(2);
    EXPECT_EQ(Drain(), ChangeList{});
    Unload(3);
    EXPECT_EQ(atlases.GetNextChange()->storedAtlas, 2);
    EXPECT_EQ(table[1].frames->front().page, 0);
}

TEST_F(Atlas, MirroredCopiesOfAMaterialShareItsPlaces)
{
    const CPictureListLib pictures = MakePictureList({kRed, kGreen});
    PICTURE_DATA& layout = link.emplace().ResetToOwnCopy(&pictures).GetLayerPictureData(0);
    layout.flipX = layout.flipY = layout.randomFlip = true;
    link->Prepare();
    AddEmitter(1, {});
    Pack({1});

    const std::vector<MATERIAL_FRAME>& frames = link->frameTables.at(0).frames;
    ASSERT_EQ(frames.size(), 8u);
    EXPECT_EQ(PlaceOf(frames[1]), (PixelRect{5, 0, 4, 4}));
    EXPECT_EQ(PlaceOf(frames[3]), (PixelRect{9, 0, -4, 4}));
    EXPECT_EQ(PlaceOf(frames[5]), (PixelRect{5, 4, 4, -4}));
    EXPECT_EQ(PlaceOf(frames[7]), (PixelRect{9, 4, -4, -4}));
}

TEST(AtlasPage, FindsCornersInRowOrderAndRemovesImagesByPlace)
{
    CTexture page(64, 64, 0, PackingMode::Trimmed);
    const MATERIAL_FRAME frame;
    ATLAS_IMAGE first(frame, 1.0f);
    ATLAS_IMAGE second(frame, 1.0f);
    first.width = first.height = second.width = second.height = 10;
    ASSERT_TRUE(page.PlaceImage(first, 0));

    // The corners are now (10, 0), (0, 10) and (10, 10), ordered by row and then by column.
    const struct {
        int x, y, from, expected;
    } corners[] = {{10, 0, 0, 0}, {0, 10, 0, 1}, {10, 10, -5, 2}, {0, 10, 2, -1}, {0, 0, 0, -1}, {10, 10, 3, -1}};
    for (const auto& c : corners)
        EXPECT_EQ(page.FindCorner(c.x, c.y, c.from), c.expected) << c.x << "," << c.y << " from " << c.from;

    ASSERT_TRUE(page.PlaceImage(second, 0));
    page.RemoveImage(5);
    page.RemoveImage(-1);
    ASSERT_EQ(page.Images().size(), 2u);
    page.RemoveImage(0);
    ASSERT_EQ(page.Images().size(), 1u);
    EXPECT_EQ(page.Images()[0], &second);
    page.RemoveImage(0);
    EXPECT_TRUE(page.Images().empty());
    EXPECT_EQ(page.Images().capacity(), 0u);

    // The freed place is offered again once the corners are rebuilt.
    page.RebuildCorners();
    EXPECT_EQ(page.FindCorner(0, 0, 0), 0);
}

TEST(AtlasPage, PositionsRunFromZeroToOne)
{
    const struct {
        int index, count;
        float expected;
    } cases[] = {{0, 4, 0.0f}, {1, 4, 1.0f / 3}, {3, 4, 1.0f}, {7, 4, 1.0f}, {0, 1, 1.0f}, {-1, 1, 1.0f}, {0, 0, 1.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(AtlasPosition(c.index, c.count), c.expected) << c.index << " of " << c.count;
}

TEST(AtlasChanges, WaitingChangesCanBeReadAndDroppedByPlace)
{
    AtlasChangeQueue queue;
    for (int page = 0; page < 3; ++page)
        queue.QueueChange({.kind = AtlasChangeKind::Create, .page = page});
    ASSERT_EQ(queue.CountChanges(), 3);
    EXPECT_EQ(queue.GetChange(-1), nullptr);
    EXPECT_EQ(queue.GetChange(3), nullptr);
    EXPECT_EQ(queue.GetChange(2)->page, 2);

    queue.RemoveChange(1);
    queue.RemoveChange(7);
    ASSERT_EQ(queue.CountChanges(), 2);
    EXPECT_EQ(queue.GetChange(1)->page, 2);

    // What is taken no longer waits.
    EXPECT_EQ(queue.GetNextChange()->page, 0);
    ASSERT_EQ(queue.CountChanges(), 1);
    EXPECT_EQ(queue.GetChange(0)->page, 2);
}

}  // namespace
}  // namespace Zuverida
