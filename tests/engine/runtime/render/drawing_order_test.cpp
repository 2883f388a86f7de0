#include "tests/engine/runtime/render/render_scene.h"

#include <algorithm>

namespace Zuverida {
namespace {

std::vector<int> Sorted(std::vector<float> keys, bool quicksort)
{
    std::vector<SortEntry> entries, scratch;
    for (const float key : keys)
        entries.push_back({key, static_cast<int>(entries.size())});
    quicksort ? SortParticlesByKey(entries) : RadixSort(entries, scratch);
    std::vector<int> items;
    std::ranges::transform(entries, std::back_inserter(items), &SortEntry::item);
    return items;
}

TEST(DepthSort, OrdersTiesAndWildKeysByItsOwnRule)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        bool quicksort;
        std::vector<float> keys;
        std::vector<int> order;
    } cases[] = {
        {false, {1, 9, 4, 9}, {1, 3, 2, 0}}, {false, {-1, 0, -9, -4}, {2, 3, 0, 1}},
        {false, {4, nan, 9}, {2, 0, 1}},     {false, {}, {}},
        {true, {3, -1, 2, 0}, {1, 3, 2, 0}}, {true, {5, 5}, {1, 0}},
        {true, {1, nan, -1}, {2, 1, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Sorted(c.keys, c.quicksort), c.order);

    std::vector<int> items = Sorted(std::vector<float>(200'000, 1), true);
    std::ranges::sort(items);
    EXPECT_EQ(std::ranges::adjacent_find(items), items.end()) << "a sort that gives up loses nothing";
}

TEST(DrawingOrder, CameraModesSortAllPartsOfAGroupByDistance)
{
    const auto definition = Make3dEmitter();
    AddStream(*definition);
    TypeBuilder(*definition).Number(30).Velocity(50, 300).Additive();
    const VECTOR3 eye{100, 200, -500};

    for (const bool quicksort : {false, true}) {
        for (const SortingMode mode : {SortingMode{3}, SortingMode{4}}) {
            CDoruvEmitter group;
            group.GetEnvironment().revision.quicksort = quicksort;
            SetGlobalView(group.GetEnvironment().view, eye, {0, 0, 1}, ViewMode::Free);
            group.AddChildEmitter(definition);
            group.AddChildEmitter(definition).SetPosition({40, 0, 70});
            group.SetSortingMode(mode);
            for (int step = 0; step < 10; ++step)
                group.Update(100);

            const DrawnFrame frame(group);
            ASSERT_GT(frame.summary.particles, 40);
            for (int i = 1; i < frame.summary.particles; ++i) {
                const float growth = frame.QuadCentre(i).Distance(eye) - frame.QuadCentre(i - 1).Distance(eye);
                EXPECT_GT(mode == SortingMode{4} ? growth : -growth, -0.05f) << i;
            }
        }
    }
}

TEST(DrawingOrder, OpaqueParticlesGoFirstAndAreLeftToTheDepthBuffer)
{
    const auto definition = Make3dEmitter();
    MaterialOf(AddStream(*definition)).GetLayerPictureData(0).blending = BlendMode::Opacity;
    AddStream(*definition);
    RunningEffect effect(definition);
    effect.SetSortingMode(kFarthestFirst);
    effect.Step(20);

    const DrawnFrame frame(effect);
    ASSERT_EQ(frame.draws.size(), 2u);
    EXPECT_EQ(ValuesOf(frame.draws[0], StateChangeKind::DepthTest), std::vector{1});
    EXPECT_EQ(ValuesOf(frame.draws[0], StateChangeKind::DepthWrite), std::vector{1});
    EXPECT_EQ(ValuesOf(frame.draws[1], StateChangeKind::DepthWrite), std::vector{0});

    const DrawnFrame blended(effect, {.shows = [](const CDoruvEmitter&, int type) { return type == 1; }});
    ASSERT_EQ(blended.draws.size(), 1u);
    EXPECT_EQ(ValuesOf(blended.draws[0], StateChangeKind::DepthTest), std::vector{0});

    effect.GetEnvironment().renderSettings->filter.depth = false;
    EXPECT_GT(DrawnFrame(effect).draws.size(), 2u) << "without a depth buffer all are sorted together";
}

TEST(DrawingOrder, TheLastOpaqueParticlesTakeThePlacesOfTheSortedOnesAtTheFront)
{
    // The blended type's batch comes first: for each of its places at the front an opaque particle comes from the back.
    for (const int blendedCount : {20, 4}) {
        const auto definition = Make3dEmitter();
        MaterialOf(AddStream(*definition)).GetLayerPictureData(0).blending = BlendMode::Opacity;
        TypeBuilder(*definition).Life(5).Number(blendedCount).Velocity(100);
        RunningEffect effect(definition);
        effect.SetSortingMode(kFarthestFirst);
        effect.Step(3);

        const std::vector<PARTICLE_VIEW> opaque = effect.Views(0);
        const int taken = std::min<int>(std::ssize(opaque), std::ssize(effect.Views(1)));
        ASSERT_GT(taken, 2);
        const DrawnFrame frame(effect);
        for (int place = 0; place < std::ssize(opaque); ++place) {
            const int expected = place < taken ? std::ssize(opaque) - 1 - place : place - taken;
            EXPECT_TRUE(IsNear(frame.QuadCentre(place), opaque[expected].position)) << blendedCount << " " << place;
        }
    }
}

// A host that draws by materials: a single emitter's passes have one material each, with the list's depth; a frame
// without opaque particles turns the depth test off through its changes alone.
TEST(DrawingOrder, AFrameWithoutOpaqueParticlesKeepsItsMaterialsAndTurnsTheDepthTestOff)
{
    const auto definition = Make3dEmitter();
    MaterialOf(AddStream(*definition)).GetLayerPictureData(0).blending = BlendMode::Opacity;
    AddStream(*definition);
    RunningEffect effect(definition);
    effect.SetSortingMode(kFarthestFirst);
    effect.GetEnvironment().revision.registersEveryPass = true;
    effect.Step(20);
    const API_MATERIALS& materials = effect.GetEnvironment().materials;
    const auto depthOf = [&](const DrawnFrame::Draw& draw) {
        return materials.Get(draw.material)->flags & (API_MATERIAL::kDepthTest | API_MATERIAL::kDepthWrite);
    };

    const DrawnFrame frame(effect);
    ASSERT_EQ(frame.draws.size(), 2u);
    EXPECT_EQ(depthOf(frame.draws[0]), API_MATERIAL::kDepthTest | API_MATERIAL::kDepthWrite);
    EXPECT_EQ(depthOf(frame.draws[1]), API_MATERIAL::kDepthTest);

    const DrawnFrame blended(effect, {.shows = [](const CDoruvEmitter&, int type) { return type == 1; }});
    ASSERT_EQ(blended.draws.size(), 1u);
    EXPECT_EQ(ValuesOf(blended.draws[0], StateChangeKind::DepthTest), std::vector{0});
    EXPECT_EQ(depthOf(blended.draws[0]), API_MATERIAL::kDepthTest);
    EXPECT_EQ(blended.draws[0].material, frame.draws[1].material);
    EXPECT_EQ(materials.GetCount(), 2);
}

TEST(DrawingOrder, MixedTypesTakeTurns)
{
    const auto definition = MakeSteadyEmitter();
    AddStream(*definition);
    AddStream(*definition);
    const auto firstVertices = [&](SortingMode mode) {
        RunningEffect effect(definition);
        effect.SetSortingMode(mode);
        effect.Restart();
        effect.Step(6);
        const DrawnFrame frame(effect);
        std::vector<int> vertices;
        for (int place = 0; place < frame.summary.indices; place += 6)
            vertices.push_back(frame.Index(place));
        return vertices;
    };

    std::vector<int> mixed = firstVertices(SortingMode::Mixed);
    ASSERT_GE(mixed.size(), 8u);
    const auto typeOf = [&](int vertex) { return vertex / (2 * std::ssize(mixed)); };
    for (std::size_t i = 1; i < mixed.size(); ++i)
        EXPECT_NE(typeOf(mixed[i]), typeOf(mixed[i - 1]));
    std::ranges::reverse(mixed);
    EXPECT_EQ(firstVertices(SortingMode::MixedInverse), mixed);
}

TEST(DrawingOrder, PassesFollowEachOtherByParticleOrByLayer)
{
    const auto definition = MakeSteadyEmitter();
    AddLayer(AddStream(*definition), BlendMode::Add);
    RunningEffect effect(definition);
    effect.Step(4);

    effect.drawByLayers = false;
    const DrawnFrame byParticle(effect);
    const int count = byParticle.summary.particles;
    EXPECT_EQ(byParticle.summary.vertices, 8 * count);
    EXPECT_EQ(std::ssize(byParticle.draws), 2 * count);
    EXPECT_EQ(byParticle.Index(6), 4 * count);

    effect.drawByLayers = true;
    const DrawnFrame byLayer(effect);
    EXPECT_EQ(byLayer.draws.size(), 2u);
    EXPECT_EQ(byLayer.Index(6), 4);
}

// Drawing by layer is given up only where no list has anything to tell a host between two passes.
TEST(DrawingOrder, PassesGoByLayerWhereAHostThatDrawsByMaterialsNeedsIt)
{
    struct Case {
        const char* what;
        BlendMode second;  ///< of the two layers of an opaque material
        bool registers;
        bool filters;
        SortingMode mode;
        bool byLayer;
    };
    for (const Case& test : {
             Case{"the passes differ in a change that the host has filtered out", BlendMode::Add, false, true,
                  SortingMode::None, true},
             Case{"one material a pass, with the depth buffer in use", BlendMode::Opacity, true, false, kFarthestFirst,
                  false},
             Case{"no materials", BlendMode::Opacity, false, false, kFarthestFirst, false},
             Case{"one material a pass, with no depth buffer in use", BlendMode::Opacity, true, false,
                  SortingMode::None, false},
         }) {
        const auto definition = Make3dEmitter();
        CParticlesLib& type = AddStream(*definition);
        MaterialOf(type).GetLayerPictureData(0).blending = BlendMode::Opacity;
        AddLayer(type, test.second);
        RunningEffect effect(definition);
        effect.SetSortingMode(test.mode);
        effect.GetEnvironment().revision.registersEveryPass = test.registers;
        if (test.filters)
            effect.GetEnvironment().renderSettings->filter.suppressed.set();
        effect.Step(4);
        effect.drawByLayers = true;

        const DrawnFrame frame(effect);
        const int count = frame.summary.particles;
        ASSERT_GT(count, 1) << test.what;
        EXPECT_EQ(frame.Index(6), test.byLayer ? 4 : 4 * count) << test.what;
    }
}

}  // namespace
}  // namespace Zuverida
