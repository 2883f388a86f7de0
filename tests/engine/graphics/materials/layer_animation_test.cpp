#include "engine/base/random.h"
#include "engine/graphics/materials/material_link.h"
#include "tests/support/records.h"
#include "tests/support/test_pictures.h"

#include <functional>

namespace Zuverida {
namespace {

CPictureListLib Pictures(int count)
{
    CPictureListLib list;
    for (int i = 0; i < count; ++i)
        list.InsertFiler(std::make_unique<Filer>(MakePictureFile(8, 4, 0xFF000000 + i)));
    return list;
}

CTrackMaterial& StartLayer(CMaterialLink& link, int pictureCount)
{
    const CPictureListLib pictures = Pictures(pictureCount);
    return link.ResetToOwnCopy(&pictures).GetLayer(0);
}

template <typename Keys>
void AddKey(Keys& keys, int frame, KeyVector value)
{
    static_cast<CKeyVector&>(keys.AddKeyAt(frame, {})).value = value;
}

void ExpectNear(VECTOR2 actual, VECTOR2 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 0.002);
    EXPECT_NEAR(actual.y, expected.y, 0.002);
}

TEST(LayerAnimation, RandomFlipsUnderAScrollingLayer)
{
    CMaterialLink link;
    StartLayer(link, 1).pictureData = {.flipX = true, .flipY = true, .randomFlip = true};
    CTrackMaterial& scrolling = link.Resolve()->AddLayer(Pictures(1), BlendMode::Add);
    scrolling.GetTransform().position.mode = KeyMode::Speed;
    scrolling.GetTransform().position.value = {25, 0};

    link.Prepare({.pivot = {3, 0}});

    ASSERT_EQ(link.frameTables.size(), 2u);
    const TextureRect bySeed[] = {{0, 0, 1, 1}, {1, 0, 0, 1}, {0, 1, 1, 0}, {1, 1, 0, 0}, {0, 0, 1, 1}};
    for (int seed = 0; seed < 5; ++seed)
        EXPECT_EQ(link.frameTables[0].Select(0, 1000, seed).rect, bySeed[seed]) << seed;
    EXPECT_FALSE(link.frameTables[0].layer->HasTransform());
    EXPECT_EQ(link.frameTables[0].frames[0].packing, PackingMode::Trimmed);

    const MATERIAL_FRAME& frame = link.frameTables[1].Select(0, 1000, 0);
    EXPECT_EQ(frame.packing, PackingMode::OwnPage);
    EXPECT_EQ(frame.pivot.x, 3);
    MATERIAL_STEP_CONTEXT context;
    EXPECT_EQ(scrolling.ApplyToQuad(context, 0, frame), (QuadCoordinates{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}));
    ExpectNear(scrolling.ApplyToQuad(context, 2000, frame)[2], {0.5f, 1});
}

TEST(LayerAnimation, KeysMoveTheCoordinatesOfQuadsAndMeshesAlike)
{
    using Keys = CPropertyTransform;
    const auto ramp = [](Keys& k, double period) {
        AddKey(k.anchor, 0, {0, 0});
        AddKey(k.anchor, 60, {60, 0});
        k.anchor.loopPeriod = period;
    };
    const struct {
        const char* what;
        std::function<void(Keys&)> edit;
        int timeMs;
        VECTOR2 topLeft;
        bool flipX = false, inPercent = true;
    } cases[] = {
        {"one position key",
         [](Keys& k) {
             AddKey(k.position, 9, {10, 20});
         },
         0,
         {-0.1f, -0.2f}},
        {"position in pixels",
         [](Keys& k) {
             k.position.value = {2, 2};
         },
         0,
         {-0.25f, -0.5f},
         false,
         false},
        {"mirrored position",
         [](Keys& k) {
             k.position.value = {10, 0};
         },
         0,
         {1.1f, 0},
         true},
        {"anchor",
         [](Keys& k) {
             k.anchor.value = {10, 0};
         },
         0,
         {0.1f, 0}},
        {"rotation", [](Keys& k) { k.rotation.value = {90}; }, 0, {0, 1}},
        {"mirrored rotation", [](Keys& k) { k.rotation.value = {90}; }, 0, {1, 1}, true},
        {"spin", [](Keys& k) { k.rotation.mode = KeyMode::Speed, k.rotation.value = {90}; }, 2000, {1, 1}},
        {"scale",
         [](Keys& k) {
             k.scale.value = {200, 50};
         },
         0,
         {0.25f, -0.5f}},
        {"scale without position",
         [](Keys& k) {
             k.scale.value = {200, 200}, k.position.mode = KeyMode::Neutral;
         },
         0,
         {0.25f, 0.25f}},
        {"a table, looped", [&](Keys& k) { ramp(k, 2); }, 2100, {0.03f, 0}},
        {"a table of no length", [&](Keys& k) { ramp(k, 0); }, 500, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CMaterialLink link;
        CTrackMaterial& layer = StartLayer(link, 1);
        layer.pictureData.flipX = c.flipX;
        link.Resolve()->uvInPercent = c.inPercent;
        c.edit(layer.GetTransform());
        const Bytes record = SaveToBytes(link);
        link.Prepare();
        EXPECT_EQ(SaveToBytes(link), record);
        ASSERT_TRUE(layer.HasTransform());

        MATERIAL_STEP_CONTEXT context;
        const MATERIAL_FRAME& frame = link.frameTables[0].frames[0];
        ExpectNear(layer.ApplyToQuad(context, c.timeMs, frame)[0], c.topLeft);
        const VECTOR2 source[] = {{9, 9}, {0, 0}};
        VECTOR2 out[2];
        layer.ApplyToMesh(context, c.timeMs, std::array{1}, source, out, frame);
        ExpectNear(out[1], c.topLeft);
        EXPECT_EQ(out[0], VECTOR2());
    }
}

TEST(LayerAnimation, DegenerateScalesAndPeriodsStayFinite)
{
    for (const KeyMode mode : {KeyMode::Keys, KeyMode::Speed}) {
        for (const double period : {-1.0, 1e300, std::nan("")}) {
            CMaterialLink link;
            CTrackMaterial& layer = StartLayer(link, 1);
            CPropertyTransform& keys = layer.GetTransform();
            keys.scale.mode = mode;
            keys.scale.value = {0, 50};
            AddKey(keys.anchor, 0, {});
            AddKey(keys.anchor, 5, {1, 1});
            keys.anchor.loopPeriod = period;
            link.Prepare();

            MATERIAL_STEP_CONTEXT context;
            for (const int timeMs : {0, -5, std::numeric_limits<int>::max()})
                EXPECT_TRUE(
                    std::isfinite(layer.ApplyToQuad(context, timeMs, link.frameTables[0].frames[0])[0].Length()));
        }
    }
}

TEST(LayerAnimation, PicksTheFrameOfAParticle)
{
    const PICTURE_DATA flips{.flipX = true, .randomFlip = true, .rateMin = 10};
    const struct {
        const char* what;
        int pictures;
        PICTURE_DATA layout;
        int ageMs, seed, frame;
    } cases[] = {
        {"by rate, looped", 8, {.rateMin = 10}, 1050, 5, 2},
        {"backwards", 8, {.rateMin = -10}, 150, 0, 7},
        {"own start", 8, {.randomStart = true, .rateMin = 10}, 150, 13, 6},
        {"unflipped seed", 8, flips, 250, 7, 2},
        {"flipped seed", 8, flips, 250, 8, 10},
        {"too many pictures to flip", 70, flips, 6050, 70, 60},
        {"middle of life", 8, {.overLife = true}, 500, 0, 3},
        {"end of life", 8, {.overLife = true}, 1000, 0, 7},
        {"end of life, flipped", 8, {.flipY = true, .randomFlip = true, .overLife = true}, 1000, 8, 15},
        {"past the end of life", 8, {.overLife = true}, 9000, 0, 7},
    };
    for (const auto& c : cases) {
        CMaterialLink link;
        CTrackMaterial& layer = StartLayer(link, c.pictures);
        layer.pictureData = c.layout;
        link.Prepare();
        EXPECT_EQ(layer.GetPictureFrameIndex(c.ageMs, 1000, c.seed), c.frame) << c.what;
    }
}

TEST(LayerAnimation, ARandomRateDependsOnlyOnTheSeed)
{
    CMaterialLink link;
    CTrackMaterial& layer = StartLayer(link, 50);
    layer.pictureData = {.rateMin = 10, .rateMax = 40, .randomRate = true};
    link.Prepare();
    SetRandomSeed(3);
    const int expected = TruncateToInt(RandomFloat(10, 40));

    SetRandomSeed(99);
    EXPECT_EQ(layer.GetPictureFrameIndex(1000, 5000, 3), expected);
    EXPECT_EQ(GetRandomSeed(), 99u);
}

TEST(LayerAnimation, FramesFollowThePlayOrderAndAnExportsPlaces)
{
    CMaterialLink link;
    CPictureListLib& pictures = StartLayer(link, 2).pictures;
    const FRAME_COUNTS first = pictures.GetFiler(0)->signature, second = pictures.GetFiler(1)->signature;
    pictures.sequence = CSequence{{second, first, second}};
    pictures.atlasRecords = {{0, 0, 0.5f, 0.5f, 8, 4}, {0.5f, 0, 0.75f, 0.25f, -1, -1}};
    pictures.atlasWidth = 16;
    pictures.atlasHeight = 8;

    link.Prepare();

    const std::vector<MATERIAL_FRAME>& frames = link.frameTables[0].frames;
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1].pictureId, first.GetRemaining());
    EXPECT_EQ(frames[2].rect, (TextureRect{0.5f, 0, 0.75f, 0.25f}));
    EXPECT_EQ(frames[2].width, 4);
    EXPECT_EQ(frames[2].scale, 0.5f);
}

TEST(LayerAnimation, EachTimeModeKeepsItsOwnKeys)
{
    CMaterialLink link;
    CTrackMaterial& layer = StartLayer(link, 1);
    AddKey(layer.GetTransform().position, 0, {10, 0});
    CKeyArray& opacity = layer.GetTransform().opacity;
    opacity.loopPeriod = 2;
    opacity.modeEnabled = false;

    layer.SetLifeBased(true);
    link.Prepare();
    EXPECT_FALSE(layer.HasTransform());
    EXPECT_EQ(layer.GetTransform().position.loopPeriod, 5);
    EXPECT_TRUE(layer.GetTransform().position.modeEnabled);
    EXPECT_EQ(opacity.loopPeriod, 2) << "the opacity keys are not exchanged";
    EXPECT_FALSE(opacity.modeEnabled);

    layer.SetLifeBased(false);
    link.Prepare();
    EXPECT_TRUE(layer.HasTransform());
}

TEST(LayerAnimation, APictureThatRepeatsOrLeavesItsFrameHasAPageOfItsOwn)
{
    CMaterialLink link;
    StartLayer(link, 1);
    link.Resolve()->optimiseTextures = true;
    const struct {
        const char* what;
        MaterialUse use;
        PackingMode packing;
    } cases[] = {
        {"a quad", {}, PackingMode::Whole},
        {"a quad's frame scale", {.frameScale = 2}, PackingMode::Whole},
        {"a strip shown once", {.drawsStrips = true, .frameScale = 1}, PackingMode::Whole},
        {"a strip that repeats it", {.drawsStrips = true, .frameScale = 1.5f}, PackingMode::OwnPage},
        {"the type's own flag", {.noAtlas = true}, PackingMode::OwnPage},
    };
    for (const auto& [what, use, packing] : cases) {
        link.Prepare(use);
        EXPECT_EQ(link.frameTables.at(0).frames.at(0).packing, packing) << what;
    }
}

}  // namespace
}  // namespace Zuverida
