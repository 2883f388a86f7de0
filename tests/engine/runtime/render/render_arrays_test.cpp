// Eight lanes are passed differently where the build is not for AVX; these tests only compare the values.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

#include "engine/base/axes.h"
#include "engine/graphics/meshes/mesh_builder.h"
#include "engine/runtime/geometry/four_sines.h"
#include "engine/runtime/geometry/quad_placer.h"
#include "engine/runtime/render/array_layout.h"
#include "engine/runtime/render/filling/strip_texture.h"
#include "engine/runtime/render/render_frame.h"
#include "engine/runtime/render_states/render_state.h"
#include "engine/runtime/render_states/technique_setup.h"
#include "tests/engine/runtime/render/render_scene.h"

#include <memory>

namespace Zuverida {
namespace {

TEST(RenderArrays, AQuadHasItsPicturesShapeColourAndRectangle)
{
    const auto definition = MakeSteadyEmitter();
    CParticlesLib& type = TypeBuilder(*definition).Picture(MakeSolidImage(10, 20)).Colours({0x102030});
    type.singleParticle = true;
    type.ResolveMaterial();
    type.materialLink.frameTables[0].frames[0].rect = {0.25f, 0.5f, 0.75f, 1};
    RunningEffect effect(definition);
    effect.Step();
    effect.Type().pool.Record(0).position = {100, 200};

    const DrawnFrame frame(effect, {{.colourFormat = ColourFormat::BGRA, .indices32 = false}});
    ASSERT_EQ(frame.summary.vertices, 4);
    EXPECT_EQ(frame.arrays[0].kind, RenderArrayKind::Interleaved);
    EXPECT_EQ(frame.arrays[0].elementSize, 20);
    const VECTOR3 corners[] = {{95, 190}, {105, 190}, {105, 210}, {95, 210}};
    const VECTOR2 coordinates[] = {{0.25f, 0.5f}, {0.75f, 0.5f}, {0.75f, 1}, {0.25f, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(IsNear(frame.Position(i), corners[i]));
        EXPECT_EQ(frame.Read<std::uint32_t>(0, i, 8), 0x302010FFu);
        EXPECT_EQ(frame.Read<VECTOR2>(0, i, 12), coordinates[i]);
    }
    for (int place = 0; const int index : {0, 1, 3, 3, 1, 2})
        EXPECT_EQ(frame.Index(place++), index);

    const DrawnFrame zoomed(effect, {{.extraPositionComponents = 2}, {}, true}, {{7, 7}, {100, 200}, 2});
    EXPECT_TRUE(IsNear(zoomed.Position(0), {-3, -13}));
    EXPECT_EQ(zoomed.Read<VECTOR2>(0, 3, 8), (VECTOR2{0, 1}));
    EXPECT_NEAR(GetParticleSorter(effect).GetAreas().drawn, 200, 1);
    EXPECT_EQ(GetParticleSorter(effect).GetAreas().texture, 200);
}

TEST(RenderArrays, AQuadTurnsAboutItsPivot)
{
    const auto definition = MakeSteadyEmitter();
    CParticlesLib& type = TypeBuilder(*definition).Picture(MakeSolidImage(10, 10));
    type.singleParticle = true;
    type.textureSize = {-5, -5};
    RunningEffect effect(definition);
    effect.Step();
    effect.Type().pool.Record(0).angle = 90;

    const DrawnFrame frame(effect);
    EXPECT_TRUE(IsNear(frame.Position(0), {0, 0}));
    EXPECT_TRUE(IsNear(frame.Position(1), {0, -10}));
    EXPECT_TRUE(IsNear(frame.Position(3), {10, 0}));
}

TEST(RenderArrays, SeparateArraysHoldWhatTheInterleavedOneDoes)
{
    const auto definition = Make3dEmitter();
    AddStream(*definition);
    RunningEffect effect(definition);
    effect.Step(40);
    effect.Step(1, 50);

    const DrawnFrame together(effect, {{.maxArrays = 2, .componentMultiple = 4}});
    const DrawnFrame apart(effect, {{.maxArrays = 3}});
    ASSERT_EQ(together.summary.arrays, 2);
    ASSERT_EQ(apart.summary.arrays, 4);
    EXPECT_EQ(together.arrays[0].elementSize, 32);
    for (int vertex = 0; vertex < apart.summary.vertices; ++vertex) {
        EXPECT_EQ(apart.Position(vertex), together.Position(vertex));
        EXPECT_EQ(apart.Read<int>(1, vertex), together.Read<int>(0, vertex, 12));
        EXPECT_EQ(apart.Read<VECTOR2>(2, vertex), together.Read<VECTOR2>(0, vertex, 16));
    }
}

TEST(RenderArrays, EveryParticleOfALargeBatchGetsItsOwnQuad)
{
    const auto definition = MakeSteadyEmitter();
    TypeBuilder(*definition).Number(500).Velocity(10, 200);
    RunningEffect effect(definition);
    effect.Step(5);

    const std::vector<PARTICLE_VIEW> views = effect.Views();
    const DrawnFrame frame(effect);
    ASSERT_GT(views.size(), 200u);
    ASSERT_EQ(frame.summary.indices, 6 * std::ssize(views));
    for (int i = 0; i < std::ssize(views); ++i)
        EXPECT_TRUE(IsNear(frame.QuadCentre(i), views[i].position));
}

TEST(RenderArrays, LargerVerticesComeFirstAndKeepTheOtherArraysShort)
{
    const auto definition = MakeSteadyEmitter();
    CParticlesLib& doubled = AddSingle(*definition);
    AddLayer(doubled, BlendMode::Normal).SetGroup(LayerGrouping::Multitexture, 0);
    MaterialOf(doubled).GetLayer(0).SetGroup(LayerGrouping::Multitexture, 0);
    AddSingle(*definition);
    RunningEffect effect(definition);
    effect.Step();

    const DrawnFrame frame(effect, {{.maxArrays = 8}});
    ASSERT_EQ(frame.summary.arrays, 5);
    EXPECT_EQ(frame.summary.format.uvSets, 2);
    EXPECT_EQ(frame.arrays[2].end, 8);
    EXPECT_EQ(frame.arrays[3].end, 4);
    EXPECT_EQ(frame.Index(0), 4) << "the last type is drawn first all the same";
}

TEST(RenderArrays, PassesOfOneSizeComeInTheOrderThatTheLargerOnesLeaveThem)
{
    // A pass is named by a letter and has one set of coordinates; an upper-case letter also has colour.
    const struct {
        std::string passes;
        std::string expected;
    } cases[] = {
        {"abC", "Cba"},
        {"abcD", "Dbca"},
        {"aBcD", "BDca"},
        {"abc", "abc"},
    };
    for (const auto& c : cases) {
        std::vector<RENDER_PASS> passes(c.passes.size());
        RenderFrame frame;
        for (std::size_t i = 0; i < passes.size(); ++i) {
            passes[i].needs = {.coordinateCount = 1, .colour = std::isupper(c.passes[i]) != 0};
            frame.passRanges.push_back({&passes[i], 4});
        }
        ArrayLayout layout;
        layout.BuildArrayLayout(frame, {}, {}, true);
        std::string placed(c.passes.size(), ' ');
        for (std::size_t i = 0; i < passes.size(); ++i)
            placed.at(frame.passRanges[i].firstVertex / 4) = c.passes[i];
        EXPECT_EQ(placed, c.expected) << c.passes;
    }
}

TEST(RenderArrays, RefusesCallsThatDoNotFitTheFrame)
{
    const auto definition = MakeSteadyEmitter();
    TypeBuilder(*definition).Number(500);
    RunningEffect effect(definition);
    effect.Step(3);
    CParticleSorter& sorter = GetParticleSorter(effect);
    EXPECT_FALSE(sorter.GetRenderArrayData(0));
    EXPECT_FALSE(sorter.FillRenderArrays());

    sorter.PrepareRenderArrays({{.indices32 = false}});
    EXPECT_FALSE(sorter.GetRenderArrayData(2));
    EXPECT_FALSE(sorter.SetRenderArrayData(-1, nullptr));
    EXPECT_FALSE(sorter.SetRenderArrayData(1, nullptr, 0, 4));
    EXPECT_TRUE(sorter.FillRenderArrays()) << "arrays without memory are left out";

    effect.Stop();
    EXPECT_FALSE(sorter.FillRenderArrays());
    EXPECT_EQ(sorter.PrepareRenderArrays().arrays, 0);
    EXPECT_FALSE(sorter.IsPrepared());
    EXPECT_FALSE(sorter.NextRenderState());
}

TEST(RenderArrays, QuadsStandAsTheirOrientationSays)
{
    // Seen from (300, 400, 0), right is +z and up is (-0.8, 0.6, 0).
    const struct {
        ParticleOrientation orientation;
        VECTOR3 topLeft;
    } cases[] = {
        {ParticleOrientation::FacingX, {0, 5, -5}}, {ParticleOrientation::FacingY, {-5, 0, 5}},
        {ParticleOrientation::FacingZ, {-5, 5, 0}}, {ParticleOrientation::FacingCamera, {-4, 3, -5}},
        {ParticleOrientation::AroundY, {0, 5, -5}},
    };
    for (const auto& [orientation, topLeft] : cases) {
        const auto definition = Make3dEmitter();
        AddSingle(*definition).orientation = orientation;
        RunningEffect effect(definition);
        SetGlobalView(effect.GetEnvironment().view, {300, 400, 0}, {}, ViewMode::Perspective);
        effect.Step();
        effect.Type().pool.Record(0).angle = 0;
        EXPECT_TRUE(IsNear(DrawnFrame(effect).Position(0), topLeft)) << static_cast<int>(orientation);
    }
}

TEST(RenderArrays, AFlatEmitterTurnsItsWholePlaneToTheCamera)
{
    const auto definition = MakeSteadyEmitter();
    definition->forced3d = true;
    AddStream(*definition);
    RunningEffect effect(definition);
    SetGlobalView(effect.GetEnvironment().view, {}, {-1, 0, 0}, ViewMode::Parallel);
    effect.Step(5);

    const std::vector<PARTICLE_VIEW> views = effect.Views();
    const DrawnFrame frame(effect);
    ASSERT_GT(views[0].position.x, 10);
    EXPECT_NEAR(std::abs(frame.QuadCentre(0).z), views[0].position.x, 0.1);
    for (int vertex = 0; vertex < frame.summary.vertices; ++vertex)
        EXPECT_NEAR(frame.Position(vertex).x, 0, 0.1);
}

TEST(RenderArrays, DegenerateDirectionsStillGiveAQuad)
{
    for (const QuadPlacement& quad : {BuildQuadAroundAxis({}, {0, 1, 0}), BuildQuadAlongAxis({}, {0, -2, 0}),
                                      BuildQuadFacingPoint({1, 2, 3}, {0, 1, 0}, {1, 2, 3})})
        EXPECT_NEAR(Cross(quad.right, quad.up).Length(), 1, 0.001);
}

TEST(RenderArrays, VerticesAreInTheHostsAxesAndTheBoxInTheEngines)
{
    const auto definition = Make3dEmitter();
    AddStream(*definition).orientation = ParticleOrientation::FacingZ;
    RunningEffect effect(definition);
    effect.Step(5);
    const DrawnFrame own(effect);

    SetAxisConvention(17);
    const VECTOR3 expected = ConvertAxesBack(own.Position(2));
    const DrawnFrame converted(effect);
    RecalcBBox(effect);
    SetAxisConvention(0);

    EXPECT_EQ(converted.Position(2), expected);
    VECTOR3 highest = own.Position(0);
    for (int vertex = 0; vertex < own.summary.vertices; ++vertex)
        for (int axis = 0; axis < 3; ++axis)
            highest[axis] = std::max(highest[axis], own.Position(vertex)[axis]);
    EXPECT_EQ(effect.bounds.maximum, highest);
}

TEST(BoundingBox, IsMeasuredByItsPeriodAndEmptyWithoutParticles)
{
    const auto definition = MakeSteadyEmitter();
    AddSingle(*definition);
    RunningEffect effect(definition);
    effect.Step(3);
    EXPECT_FALSE(effect.bounds.valid);

    effect.bounds.period = 1;
    effect.Step(2);
    EXPECT_TRUE(effect.bounds.valid);
    EXPECT_TRUE(IsNear(effect.bounds.minimum, {-5, -5, 0}));

    effect.Stop();
    RecalcBBox(effect);
    EXPECT_FALSE(effect.bounds.valid);
    EXPECT_EQ(effect.bounds.minimum, VECTOR3{});
}

TEST(ModelParticles, AreScaledToTheirSizeAndSortedByTriangle)
{
    const MeshSource sheets = {.positions = {{0, 0, -9}, {0, 99, -9}, {9, 0, -9}, {0, 0, 9}, {0, 99, 9}, {9, 0, 9}},
                               .indices = {0, 1, 2, 3, 4, 5}};
    const auto definition = Make3dEmitter();
    definition->inclinationFactorFrom = definition->inclinationFactorTo = definition->modelTurnTo = 0;
    CParticlesLib& type = AddSingle(*definition);
    type.models.AddModel("sheets", *BuildMeshModel(sheets));
    AddLayer(type, BlendMode::Add);
    RunningEffect effect(definition);
    effect.Step();
    effect.Type().pool.Record(0).angle = 0;

    for (const auto& [mode, firstZ] : {std::pair{kFarthestFirst, 0.9f}, {kNearestFirst, -0.9f}}) {
        effect.SetSortingMode(mode);
        const DrawnFrame frame(effect);
        EXPECT_EQ(frame.summary.particles, 1);
        ASSERT_EQ(frame.summary.vertices, 12);
        ASSERT_EQ(frame.draws.size(), 4u) << "two triangles in two passes";
        EXPECT_TRUE(IsNear(frame.Position(frame.Index(1)), {0, 9.9f, firstZ}));
        EXPECT_EQ(frame.Index(4), frame.Index(1) + 6);
    }
    RecalcBBox(effect);
    EXPECT_TRUE(IsNear(effect.bounds.maximum, {0.9f, 9.9f, 0.9f}));
}

TEST(RenderArrays, ATrailIsAQuadForEachSegmentWithThePictureSpreadOverAll)
{
    const auto definition = MakeSteadyEmitter();
    CParticlesLib& type = TypeBuilder(*definition).Life(5).Velocity(100);
    type.SetKind(ParticleKind::Trail);
    type.singleParticle = true;
    RunningEffect effect(definition);
    effect.Step(8);

    const DrawnFrame frame(effect);
    EXPECT_EQ(frame.summary.particles, 1);
    ASSERT_GE(frame.summary.vertices, 12);
    EXPECT_NEAR(frame.Read<VECTOR2>(0, 2, 12).y, 1, 0.001) << "the tail";
    EXPECT_NEAR(frame.Read<VECTOR2>(0, frame.summary.vertices - 4, 12).y, 0, 0.001) << "the head";
    RecalcBBox(effect);
    EXPECT_NEAR(effect.bounds.maximum.x, effect.Only().position.x, 0.1);
}

TEST(RenderArrays, OnlyATrailDrawnInSeveralPlanesShowsHalfThePictureOnEachQuad)
{
    const struct {
        bool is3d;
        StripOrientation orientation;
        float width;
    } cases[] = {
        {false, StripOrientation::Vertical, 1},
        {true, StripOrientation::Camera, 1},
        {true, StripOrientation::Vertical, 0.5f},
    };
    for (const auto& c : cases) {
        const auto definition = c.is3d ? Make3dEmitter() : MakeSteadyEmitter();
        CParticlesLib& type = TypeBuilder(*definition).Life(5).Velocity(100);
        type.SetKind(ParticleKind::Trail);
        type.singleParticle = true;
        type.trailRender.planes = 2;
        type.trailRender.orientation = c.orientation;
        RunningEffect effect(definition);
        effect.Step(8);

        const DrawnFrame frame(effect);
        ASSERT_GE(frame.summary.vertices, 8);
        const int coordinates = frame.is3d ? 16 : 12;
        for (int quad = 0; quad < frame.summary.vertices / 4; ++quad) {
            const float width =
                frame.Read<VECTOR2>(0, 4 * quad + 1, coordinates).x - frame.Read<VECTOR2>(0, 4 * quad, coordinates).x;
            EXPECT_NEAR(width, c.width, 1e-5f) << c.is3d << " " << quad;
        }
    }
}

TEST(FastSinOfFour, IsTheFastSineToTheBit)
{
    for (float degrees = -5000; degrees < 5000; degrees += 7.5f) {
        const float radians = degrees * DEG_TO_RAD;
        const FourFloats sines = FastSinOfFour(FourFloats{radians, radians + HALF_PI});
        ASSERT_EQ(float{sines[0]}, FastSin(radians)) << degrees;
        ASSERT_EQ(float{sines[1]}, FastCos(radians)) << degrees;
    }
}

TEST(FastSinInLanes, IsTheFastSineToTheBitInEachOfEight)
{
    for (float degrees = -5000; degrees < 5000; degrees += 7.5f) {
        const float radians = degrees * DEG_TO_RAD;
        // One lane beyond a million radians sends all eight the long way round.
        const float far = degrees > 4000 ? 2e6f : radians * 3;
        const EightFloats mixed{radians, radians + HALF_PI, -radians, far, 0, radians / 7, TWO_PI, -far};
        // No lane below minus half a turn or beyond a million radians: the short way for all eight.
        const float up = std::abs(radians);
        const EightFloats common{up, up + HALF_PI, up * 3, -PI_F, 0, up / 7, TWO_PI, up + 5e5f};
        for (const EightFloats& angles : {mixed, common}) {
            const EightFloats sines = FastSinInLanes(angles);
            const auto [sinesAgain, cosines] = FastSinCosInLanes(angles);
            for (int lane = 0; lane < 8; ++lane) {
                ASSERT_EQ(float{sines[lane]}, FastSin(angles[lane])) << degrees << " in lane " << lane;
                ASSERT_EQ(float{sinesAgain[lane]}, FastSin(angles[lane])) << degrees << " in lane " << lane;
                ASSERT_EQ(float{cosines[lane]}, FastCos(angles[lane])) << degrees << " in lane " << lane;
            }
        }
    }
}

TEST(RenderArrays, SpriteVerticesWrittenAtOnceAreThoseOfTheCornersBitForBit)
{
    // Interleaved ARGB vertices with one picture are written straight from the lanes; BGRA goes through the corners.
    // Batches of more than a megabyte, as the second one makes, have their vertices and indices written past the
    // caches.
    for (const auto& [number, steps] : {std::pair{11, 5}, std::pair{30'000, 1}}) {
        SCOPED_TRACE(number);
        const auto definition = MakeSteadyEmitter();
        definition->maxParticles = std::max(definition->maxParticles, 2 * number);
        TypeBuilder(*definition).Life(5).Number(number).Velocity(50, 150).Size(4, 30).Spin(400);
        RunningEffect effect(definition);
        for (int step = 0; step < steps; ++step) {
            effect.Step();
            const DrawnFrame direct(effect, {{.colourFormat = ColourFormat::ARGB}});
            const DrawnFrame cornered(effect, {{.colourFormat = ColourFormat::BGRA}});
            ASSERT_EQ(direct.summary.vertices, cornered.summary.vertices);
            ASSERT_GT(direct.summary.vertices, 0);
            ASSERT_EQ(direct.arrays[0].elementSize, 20);
            for (int vertex = 0; vertex < direct.summary.vertices; ++vertex) {
                for (const int offset : {0, 4, 12, 16})
                    ASSERT_EQ(direct.Read<std::uint32_t>(0, vertex, offset),
                              cornered.Read<std::uint32_t>(0, vertex, offset))
                        << "vertex " << vertex << " at " << offset;
                const auto argb = direct.Read<std::uint32_t>(0, vertex, 8);
                const std::uint32_t bgra =
                    (argb & 0xFF) << 24 | (argb >> 8 & 0xFF) << 16 | (argb >> 16 & 0xFF) << 8 | argb >> 24;
                ASSERT_EQ(bgra, cornered.Read<std::uint32_t>(0, vertex, 8)) << "vertex " << vertex;
            }
            ASSERT_EQ(direct.summary.indices, direct.summary.vertices / 4 * 6);
            constexpr std::array kQuadIndices = {0, 1, 3, 3, 1, 2};
            for (int place = 0; place < direct.summary.indices; ++place)
                ASSERT_EQ(direct.Index(place), place / 6 * 4 + kQuadIndices[place % 6]) << "index " << place;
        }
    }
}

/// The arrays of a frame drawn as `DrawnFrame` draws it, into memory that starts `offset` bytes past a 64-byte
/// boundary.
std::vector<std::vector<std::byte>> DrawAt(CDoruvEmitter& emitter, const RenderRequest& request, std::size_t offset)
{
    CParticleSorter& sorter = GetParticleSorter(emitter);
    const RenderSummary summary = sorter.PrepareRenderArrays(request);
    std::vector<std::vector<std::byte>> memory, arrays;
    std::vector<std::byte*> starts;
    for (int i = 0; i < summary.arrays; ++i) {
        const RENDER_ARRAY_INFO info = sorter.GetRenderArrayData(i).value();
        arrays.emplace_back(static_cast<std::size_t>(info.end) * info.elementSize);
        memory.emplace_back(arrays.back().size() + 64 + offset);
        void* start = memory.back().data();
        std::size_t space = memory.back().size();
        starts.push_back(static_cast<std::byte*>(std::align(64, 1, start, space)) + offset);
        sorter.SetRenderArrayData(i, starts.back());
    }
    sorter.FillRenderArrays();
    while (sorter.NextRenderState()) {
        while (sorter.GetNextRenderStateChange()) {
        }
    }
    for (std::size_t i = 0; i < arrays.size(); ++i)
        std::memcpy(arrays[i].data(), starts[i], arrays[i].size());
    return arrays;
}

TEST(RenderArrays, SpriteVerticesAndIndicesDoNotDependOnWhereTheHostsMemoryStarts)
{
    // Both are written in whole registers from a 32-byte boundary on, after a few written alone, and past the caches
    // for more than a megabyte. The quads come in runs of 64 and groups of eight; neither count divides these.
    for (const int number : {150, 14'001}) {
        SCOPED_TRACE(number);
        const auto definition = MakeSteadyEmitter();
        definition->maxParticles = std::max(definition->maxParticles, 2 * number);
        TypeBuilder(*definition).Life(5).Number(number).Velocity(50, 150).Size(4, 30).Spin(400);
        RunningEffect effect(definition);
        effect.Step();
        const RenderRequest request = {{.colourFormat = ColourFormat::ARGB}};
        const std::vector<std::vector<std::byte>> aligned = DrawAt(effect, request, 0);
        ASSERT_EQ(aligned.size(), 2u);
        const std::size_t quads = aligned[0].size() / 80;
        ASSERT_TRUE(quads > 64 && quads % 8 != 0) << quads;
        for (const std::size_t offset : {4, 8, 16, 24})
            EXPECT_EQ(DrawAt(effect, request, offset), aligned) << "at " << offset;
    }
}

TEST(StripTexture, LaysThePictureAlongTheStrip)
{
    MATERIAL_FRAME picture;
    picture.fullHeight = picture.drawnHeight = 64;
    picture.rect = {0.2f, 0.5f, 0.4f, 1};
    using enum StripTextureMode;
    const struct {
        StripTexture texture;
        float start;
        TextureRect expected;
    } cases[] = {
        {{Stretch, 2}, 64, {0.2f, 1.125f, 0.4f, 1.25f}},
        {{EachSegment, 2}, 64, {0.2f, 0.5f, 0.4f, 1.5f}},
        {{OnLength, 1, false, 2}, 64, {0.2f, 1.125f, 0.4f, 1.25f}},
        {{OnLength, 1, false, 2, true}, 64, {0.2f, 2.5f, 0.4f, 3}},
        {{OnLength, 1, true, 1, true}, -64, {0.2f, 2.5f, 0.3f, 3}},
        {{EachSegment, 1, true}, 0, {0.3f, 0.5f, 0.4f, 1}},
    };
    for (const auto& c : cases) {
        const QuadCoordinates uv = c.texture.Map({{}, c.start, 32, 256}, picture);
        EXPECT_TRUE(IsNear({uv[0].x, uv[0].y}, {c.expected.left, c.expected.top}, 1e-5f));
        EXPECT_TRUE(IsNear({uv[2].x, uv[2].y}, {c.expected.right, c.expected.bottom}, 1e-5f));
    }
}

TEST(View, CountsChangesAndCopesWithLookingStraightDown)
{
    VIEW_BASIS view = GetDefaultView();
    const int count = view.changeCount;
    SetGlobalView(view, {0, 0, -1000}, {0, 0, 1}, ViewMode::Parallel);
    EXPECT_EQ(view.changeCount, count);
    SetGlobalView(view, {0, 9, 0}, {0, -3, 0}, ViewMode::Free);
    EXPECT_EQ(view.changeCount, count + 1);
    EXPECT_TRUE(IsNear(view.right, {-1, 0, 0}));
    EXPECT_TRUE(IsNear(view.up, {0, 0, -1}));
}

}  // namespace
}  // namespace Zuverida
