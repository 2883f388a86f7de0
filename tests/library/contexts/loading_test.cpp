#include "tests/library/contexts/library_fixture.h"

#include "engine/model/items/graphics.h"
#include "library/core/library.h"
#include "samples/builder/effect_builder.h"
#include "tests/support/test_pictures.h"

#include <gmock/gmock.h>

#include <cstring>

namespace Zuverida {
namespace {

using testing::Each;
using testing::FloatNear;

using Loading = LibraryTest;

const LoadedEmitter& Inside(int emitter)
{
    return *GetLibrary().contexts.GetBridgeContext(emitter)->GetLoaded(GetHandleSlot(emitter));
}

CParticleSystemLib& AddSpray(CFolder& folder, const char* name, bool is3d = false)
{
    const auto emitter = MakeEmitter(name);
    SetShape(*emitter, ShapeKind::Circle, 0, 0, is3d);
    TypeBuilder(*emitter).Number(100).Size(0.01f);
    folder.InsertChild(emitter);
    return *emitter;
}

/// One component of the position of every vertex.
std::vector<float> Coordinates(const HostFrame& frame, int component)
{
    std::vector<float> values(frame.rendering.vertices);
    for (std::size_t i = 0; i < values.size(); ++i)
        std::memcpy(&values[i], &frame.vertices[i * frame.vertices.size() / values.size() + component * 4], 4);
    EXPECT_FALSE(values.empty());
    return values;
}

TEST_F(Loading, HandlesComeDownwardsAndTheLastFreedFirst)
{
    const int file = OpenSample();
    for (const int slot : {9, 8, 7, 6, 5, 4, 3, 2, 1, 11, 10, 14})
        EXPECT_EQ(Doruv_LoadEmitter(file, "Logo"), DORUV_HANDLE(9, slot));
    EXPECT_EQ(Doruv_UnloadEmitter(DORUV_HANDLE(9, 4)), DORUV_SUCCESS);
    EXPECT_EQ(Doruv_DuplicateEmitter(DORUV_HANDLE(9, 9)), DORUV_HANDLE(9, 4));
    for (const char* nothing : {"", "Grid", "Wall", "Fire/None", static_cast<const char*>(nullptr)})
        EXPECT_EQ(Doruv_LoadEmitter(file, nothing), 0);
}

TEST_F(Loading, ItemsKeepTheirBackgroundPicturesAsRead)
{
    CDoruvFileEditor effect;
    CParticleSystemLib& emitter = AddSpray(effect.Root(), "Spray");
    emitter.backgroundPictures.LinkToShared(effect.Resources().backgrounds, MakePictureList({0xFF102030}));
    const int loaded = Doruv_LoadEmitter(Open(effect.SaveToMemory()), "Spray");
    ASSERT_NE(loaded, 0);
    EXPECT_EQ(Inside(loaded).source->item->backgroundPictures.GetFrameCount(), 1);
}

TEST_F(Loading, AGroupBringsItsMembersAndItsPhysicsAndTakesThemAlong)
{
    const int group = Doruv_LoadEmitter(OpenSample(), "Fire");
    const int member = group - 1;
    EXPECT_EQ(Inside(member).running.GetParent(), &Inside(group).running);
    EXPECT_TRUE(Inside(member).running.IsInterpolationMode());
    EXPECT_EQ(Doruv_ContextObstacles(nullptr, 0), 1);
    EXPECT_EQ(Doruv_UnloadEmitter(member), DORUV_ERROR);
    EXPECT_EQ(Doruv_DuplicateEmitter(member), 0);

    const int copy = Doruv_DuplicateEmitter(group);
    EXPECT_EQ(Doruv_UnloadEmitter(group), DORUV_SUCCESS);
    DORUV_RENDERING rendering;
    EXPECT_EQ(Doruv_PrepareRenderArrays(member, &rendering, 1, DORUV_ARGB, true), nullptr);
    EXPECT_EQ(Doruv_ContextObstacles(nullptr, 0), 1) << "the copy still collides";
    Play(copy, 100);
    Doruv_UnloadAllEmitters();
    EXPECT_EQ(Doruv_ContextObstacles(nullptr, 0), 0);
}

TEST_F(Loading, IdentityFollowsTheEntryHoweverItIsReached)
{
    CDoruvFileEditor source;
    auto& outer = AddItem<CFolder>(source.Root(), "Outer");
    AddSpray(outer, "Spray");
    AddSpray(AddItem<CFolder>(outer, "Inner"), "Spray");
    const int file = Open(source.SaveToMemory());

    const int group = Doruv_LoadEmitter(file, "Outer");
    const int byFullPath = Doruv_LoadEmitter(file, "//Outer/Inner/Spray");
    Doruv_SetCurrentFolder(file, "Outer/Inner");
    const int byName = Doruv_LoadEmitter(file, "Spray");

    const auto identity = [](int emitter) { return GetEmitterIdentity(Inside(emitter)); };
    ASSERT_EQ(Inside(group).running.GetEmitterCount(), 2);
    EXPECT_EQ(identity(byName), identity(byFullPath));
    EXPECT_EQ(identity(byName), identity(group - 2));
    EXPECT_EQ(identity(byName), identity(Doruv_DuplicateEmitter(byName)));
    EXPECT_NE(identity(group - 1), identity(group - 2));
}

TEST_F(Loading, AStandInIsShownOnlyAtItsDistance)
{
    CDoruvFileEditor source;
    CParticleSystemLib& main = AddSpray(source.Root(), "Main", true);
    CParticleSystemLib& standIn = AddSpray(source.Root(), "StandIn", true);
    standIn.SetId(5);
    standIn.GetTrack(true).MoveBy({70, 0, 0});
    CLOD& level = main.lods.levels[main.lods.AddEntry()];
    level.distance = 500;
    CLODVariant& variant = level.variants[level.AddVariant()];
    variant.useOtherEmitter = true;
    variant.otherEmitter = 5;
    const int file = Open(source.SaveToMemory());

    for (const auto& [distance, x] : {std::pair{100.0f, 0.0f}, {900.0f, 70.0f}}) {
        const DORUV_CAMERA camera{DORUV_CAMERA_FREE, {0, 0, -distance}, {0, 0, 1}};
        Doruv_SetCamera(&camera);
        const int emitter = Doruv_LoadEmitter(file, "Main");
        Play(emitter, 300);
        EXPECT_THAT(Coordinates(DrawFrame(emitter), 0), Each(FloatNear(x, 1))) << distance;
    }
}

// The way to interval 1 runs the hidden levels too, so that one that the distance shows later is in full swing.
TEST_F(Loading, AStandInRunsToInterval1WhileItIsHidden)
{
    CDoruvFileEditor source;
    CParticleSystemLib& main = AddSpray(source.Root(), "Main", true);
    CParticleSystemLib& standIn = AddSpray(source.Root(), "StandIn", true);
    main.interval1 = standIn.interval1 = 20;
    standIn.SetId(5);
    CLOD& level = main.lods.levels[main.lods.AddEntry()];
    level.distance = 500;
    CLODVariant& variant = level.variants[level.AddVariant()];
    variant.useOtherEmitter = true;
    variant.otherEmitter = 5;
    const DORUV_CAMERA near{DORUV_CAMERA_FREE, {0, 0, -100}, {0, 0, 1}};
    Doruv_SetCamera(&near);
    const int emitter = Doruv_LoadEmitter(Open(source.SaveToMemory()), "Main");
    const int hidden = Doruv_GetEmitter(emitter, 1);
    ASSERT_EQ(Doruv_EmitterToInterval1(emitter, 1, nullptr), DORUV_SUCCESS);
    EXPECT_NEAR(Doruv_GetPosition(hidden), 2000, 40);

    std::size_t count = 0;
    ASSERT_EQ(Doruv_LockParticlesType(hidden, 0), DORUV_SUCCESS);
    for (DORUV_PARTICLE particle; Doruv_GetNextParticle(&particle) == DORUV_SUCCESS;)
        ++count;
    Doruv_UnlockParticlesType();
    EXPECT_GT(count, 100u);
}

// A variant's emitter only holds the curves that its level changes: it keeps no levels of its own once read.
TEST_F(Loading, TheEmitterOfAVariantHasNoLevelsOfItsOwn)
{
    CDoruvFileEditor source;
    CParticleSystemLib& main = AddSpray(source.Root(), "Main", true);
    CLOD& level = main.lods.levels[main.lods.AddEntry()];
    CLODVariant& variant = level.variants[level.AddVariant()];
    variant.emitter = std::make_shared<CParticleSystemLib>();
    variant.emitter->CopyFrom(main);
    CLOD& nested = variant.emitter->lods.levels[variant.emitter->lods.AddEntry()];
    nested.AddVariant();

    const int emitter = Doruv_LoadEmitter(Open(source.SaveToMemory()), "Main");
    ASSERT_NE(emitter, 0);
    const CLODs& read = Inside(emitter).source->item->lods;
    ASSERT_EQ(read.levels.size(), 1u);
    ASSERT_EQ(read.levels[0].variants.size(), 1u);
    ASSERT_TRUE(read.levels[0].variants[0].emitter);
    EXPECT_TRUE(read.levels[0].variants[0].emitter->lods.levels.empty());
    EXPECT_EQ(read.levels[0].variants[0].emitter->lods.currentLevel, -1);
    EXPECT_EQ(read.levels[0].variants[0].emitter->GetParticlesTypeCount(), 1);
}

TEST_F(Loading, PicturesAndTextsPlayAsOneQuadOfTheirSize)
{
    CDoruvFileEditor source = MakeSampleEffect();
    auto& caption = AddItem<CGraphicsText>(source.Root(), "Caption");
    caption.useInApi = true;
    caption.text = "Hello";
    const int file =
        Open(source.SaveToMemory({.renderText = [](auto&) { return MakePictureFile(MakeSolidImage(16, 8)); }}));

    for (const auto& [path, halfWidth] : {std::pair{"Logo", 2.0f}, {"Caption", 8.0f}}) {
        const int emitter = Doruv_LoadEmitter(file, path);
        EXPECT_GT(Doruv_CreateAtlases(64, 64, 0, 0.1f), 0);
        Play(emitter, 20);
        const HostFrame frame = DrawFrame(emitter);
        ASSERT_EQ(frame.rendering.vertices, 4) << path;
        EXPECT_NEAR(std::ranges::max(Coordinates(frame, 0)), halfWidth, 0.05) << path;
        EXPECT_EQ(Inside(emitter).source->largestBox.maximum.x, halfWidth) << path;
    }
}

TEST_F(Loading, AVideoIsListedAsAnEntryThatCannotBeLoaded)
{
    CDoruvFileEditor source = MakeSampleEffect();
    auto& film = AddItem<CGraphicsVideo>(source.Root(), "Film");
    film.useInApi = true;
    film.backgroundVideo = {.name = "film.avi", .frameCount = 300};
    const int file = Open(source.SaveToMemory());

    std::vector<std::pair<std::string, int>> listed;
    DORUV_FIND_DATA data{};
    for (const char* name = Doruv_FindFirst(file, &data, DORUV_EMITTER); name; name = Doruv_FindNext(file, &data))
        listed.emplace_back(name, data.loadable);
    EXPECT_THAT(listed, testing::ElementsAre(std::pair{"Glow", 1}, std::pair{"Logo", 1}, std::pair{"Film", 0}));
    EXPECT_EQ(Doruv_LoadEmitter(file, "Film"), 0);
}

TEST_F(Loading, AHostsModelBecomesTheShapeOfDuplicatesToo)
{
    CDoruvFileEditor source;
    AddSpray(source.Root(), "Spray", true);
    const int emitter = Doruv_LoadEmitter(Open(source.SaveToMemory()), "Spray");
    const int copy = Doruv_DuplicateEmitter(emitter);

    Doruv_SetAxis(DORUV_AXIS_pZnXnY);
    const float triangle[] = {0, 40, 0, 30, 40, 0, 0, 40, 30};
    EXPECT_EQ(Doruv_ChangeModel(emitter, DORUV_EMITTER_SHAPE, 0, triangle), DORUV_ERROR);
    EXPECT_EQ(Doruv_ChangeModel(emitter, 1, 1, triangle), DORUV_ERROR);
    EXPECT_EQ(Doruv_ChangeModel(emitter, DORUV_EMITTER_SHAPE, 1, triangle), DORUV_SUCCESS);
    Play(copy, 300);
    const HostFrame frame = DrawFrame(copy);
    const std::vector<float> heights = Coordinates(frame, 1);
    EXPECT_THAT(heights, Each(FloatNear(heights.front(), 0.1f)));
    EXPECT_GT(std::ranges::max(Coordinates(frame, 0)) - std::ranges::min(Coordinates(frame, 0)), 5);
}

TEST_F(Loading, AHostsPictureEmitsFromItsBrightPixels)
{
    CDoruvFileEditor source;
    AddSpray(source.Root(), "Spray");
    const int emitter = Doruv_LoadEmitter(Open(source.SaveToMemory()), "Spray");

    for (const int format : {DORUV_PIXELS_GREY, DORUV_PIXELS_RGB}) {
        Bytes pixels(40 * 2 * format);
        pixels[36 * format - 1] = 255;
        EXPECT_EQ(Doruv_ChangeImage(emitter, DORUV_EMITTER_SHAPE, 40, 2, pixels.data(), format), DORUV_SUCCESS);
        EXPECT_EQ(Doruv_ChangeImage(emitter, DORUV_EMITTER_SHAPE, 40, 2, pixels.data(), 2), DORUV_ERROR);
        EXPECT_EQ(Doruv_ChangeImage(emitter, DORUV_EMITTER_SHAPE, -1, 0, pixels.data(), format), DORUV_ERROR);
        const int copy = Doruv_DuplicateEmitter(emitter);
        Play(copy, 300);
        EXPECT_THAT(Coordinates(DrawFrame(copy), 0), Each(FloatNear(35 - 20, 1.1f))) << format;
    }
}

}  // namespace
}  // namespace Zuverida
