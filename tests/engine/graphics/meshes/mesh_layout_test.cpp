#include "engine/base/axes.h"
#include "engine/graphics/materials/material_link.h"
#include "tests/engine/graphics/meshes/mesh_fixtures.h"
#include "tests/support/test_pictures.h"

namespace Zuverida::MeshFixtures {
namespace {

enum Writes { kNormal = 1, kTangent = 2, kUv = 4, kColor = 8, kColorSet = 16 };

/// Checks a corner of the cube, drawn twice as large at (10, 0, 0) by a particle that halves green.
void ExpectCubeCorner(const Vertex& vertex, const VECTOR3& faceNormal, int writes)
{
    const VECTOR3 p = (vertex.position - VECTOR3{10, 0, 0}) / 2;
    const int axis = faceNormal.x != 0 ? 0 : faceNormal.y != 0 ? 1 : 2;
    Vertex expected;
    expected.position = vertex.position;
    EXPECT_EQ(p.Abs(), (VECTOR3{1, 1, 1}));
    EXPECT_EQ(Dot(p, faceNormal), 1) << "triangles face outwards";
    if (writes & kNormal)
        expected.normal = faceNormal;
    if (writes & kTangent)
        expected.tangent = {GetAxisDirection((axis + 1) % 3), faceNormal[axis]};
    if (writes & kUv)
        expected.uv = {(p[(axis + 1) % 3] + 1) / 2, (p[(axis + 2) % 3] + 1) / 2};
    if (writes & kColor)
        expected.color = 0xFFFF7FFF;
    if (writes & kColorSet)
        expected.color = CubeColor(p) - (p.y > 0 ? 0x4000 : 0);
    EXPECT_EQ(vertex, expected);
}

TEST(MeshLayout, DrawsACubeThroughEveryLayoutAfterSaving)
{
    constexpr int kLit = kNormal | kTangent;
    const int writesByCode[] = {0,
                                kColor,
                                kNormal,
                                kNormal | kColor,
                                kLit,
                                kLit | kColor,
                                kLit | kUv,
                                kLit | kUv | kColor,
                                kUv,
                                kUv | kColor,
                                kNormal | kUv,
                                kNormal | kUv | kColor,
                                kColorSet,
                                kLit | kUv | kColorSet,
                                kLit | kColorSet,
                                kNormal | kUv | kColorSet,
                                kNormal | kColorSet,
                                kUv | kColorSet};
    CMeshListLib built = ListOf(Cube());
    for (const int w : writesByCode)
        built.FindOrBuildLayout(Select(w & kNormal, w & kTangent, w & kUv, w & (kColor | kColorSet)),
                                w & kColorSet ? OwnColors() : COLOR_SET_ITEM{});
    CMeshListLib list;
    LoadFromBytes(list, SaveToBytes(built));
    const MESH_PART& part = list.GetFrameModel()->parts.at(0);
    EXPECT_EQ(part.vertexSets[0].GetCount(), 8);
    EXPECT_EQ(part.normalSets[0].GetCount(), 6);
    EXPECT_EQ(part.layoutLists[1].colorCaches.size(), 1u);
    EXPECT_EQ(part.FindLayout(1, 0)->GetVertexCount(), 8);
    EXPECT_EQ(part.FindLayout(1, 2)->GetVertexCount(), 16);

    Canvas canvas;
    canvas.context.position = {10, 0, 0};
    canvas.context.positionMatrix = {{{2, 0, 0}, {0, 2, 0}, {0, 0, 2}}};
    canvas.context.color = 0xFFFF7FFF;
    canvas.context.firstVertex = 1;
    for (int code = 0; code < 18; ++code) {
        for (const int slot : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "code " << code << ", slot " << slot);
            const MESH_COMPI& layout = *part.FindLayout(part.FindSubMesh(slot), code);
            EXPECT_EQ(static_cast<int>(layout.GetLayoutCode()), code);
            ASSERT_EQ(layout.GetTriangles().size(), slot == 0 ? 4u : 8u);

            const std::vector<Vertex>& drawn = canvas.Draw(part, layout);
            EXPECT_EQ(drawn.front(), Vertex());
            EXPECT_EQ(drawn.back(), Vertex());
            for (const auto& [a, b, c] : layout.GetTriangles()) {
                const VECTOR3 origin = drawn[1 + a].position;
                const VECTOR3 normal = Cross(drawn[1 + b].position - origin, drawn[1 + c].position - origin) / 16;
                for (const int vertex : {a, b, c})
                    ExpectCubeCorner(drawn[1 + vertex], normal, writesByCode[code]);
            }
        }
    }
}

TEST(MeshLayout, ReplacesMissingSetsButRemembersTheRequest)
{
    CMeshListLib list = ListOf(Cube());
    MESH_ATTRIBUTE_SELECTION wild = Select(true, false, true, false);
    wild.sets[MeshAttribute::Normal] = 5;
    wild.uvSets = {1};
    EXPECT_EQ(list.FindOrBuildLayout(wild, {}), 0);
    EXPECT_EQ(Canvas().Draw(list, wild), Canvas().Draw(list, Select(true, false, true, false)));

    CopyThroughMemory(list, list);
    EXPECT_EQ(list.FindOrBuildLayout(wild, {}), 0);
    EXPECT_EQ(ChooseMeshLayout(Select(false, true, false, false), {}), MeshLayoutCode::MESH_COMPI_VERTEX);
}

TEST(MeshLayout, GivesDirectionsInTheHostsAxes)
{
    CMeshListLib list = ListOf(Cube());
    Canvas canvas;
    canvas.context.positionMatrix = canvas.context.normalMatrix = {{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}};
    const auto binormal = [](const Vertex& v) { return Cross(v.normal, v.tangent.direction) * v.tangent.handedness; };
    const Vertex own = canvas.Draw(list, Select(true, true, false, false))[0];
    ExpectNear(own.normal, {0, 1, 0});

    for (int convention = kAxisConventionCount - 1; convention >= 0; --convention) {
        SetAxisConvention(convention);
        const Vertex hosts = canvas.Draw(list, Select(true, true, false, false))[0];
        ExpectNear(hosts.position, ConvertAxesBack(own.position));
        ExpectNear(hosts.normal, ConvertAxesBack(own.normal));
        ExpectNear(hosts.tangent.direction, ConvertAxesBack(own.tangent.direction));
        ExpectNear(binormal(hosts), ConvertAxesBack(binormal(own)));
    }
}

TEST(MeshLayout, GivesColoursInTheHostsFormat)
{
    MeshSource mesh = Triangle();
    mesh.colorSets = {{.values = {0x11443322}, .indices = {0, 0, 0}}};
    CMeshListLib list = ListOf(mesh);
    COLOR_SET_ITEM untinted = OwnColors();
    untinted.particleColor = false;
    const std::pair<ColourFormat, std::uint32_t> cases[] = {{ColourFormat::ARGB, 0x11223344},
                                                            {ColourFormat::ABGR, 0x11443322},
                                                            {ColourFormat::RGBA, 0x22334411},
                                                            {ColourFormat::BGRA, 0x44332211}};
    for (const auto& [format, expected] : cases) {
        Canvas canvas;
        canvas.context.colourFormat = format;
        canvas.context.color = 0x11223344;
        EXPECT_EQ(canvas.Draw(list, Select(false, false, false, true))[0].color, expected);
        EXPECT_EQ(canvas.Draw(list, Select(false, false, false, true), untinted)[0].color, expected);
    }
}

TEST(MeshLayout, MeasuresDistancesAndAreas)
{
    CMeshListLib list = ListOf(Triangle());
    Canvas canvas;
    canvas.context.pivot = {1, 0, 0};
    canvas.context.eye = {0, 0, 5};
    canvas.context.measureTextureArea = true;
    for (const auto& [order, expected] : {std::pair{MeshDepthOrder::NearFirst, 29}, {MeshDepthOrder::FarFirst, -29}}) {
        canvas.context.depthOrder = order;
        canvas.Draw(list, Select(false, false, true, false));
        const MESH_COMPI& layout = *list.GetFrameModel()->parts[0].FindLayout(0, 0);
        EXPECT_EQ(canvas.context.scratch.distances[layout.GetPositionIndex(1)], expected);
        EXPECT_NEAR(layout.GetDrawnArea(canvas.context), 6, 1e-6);
        EXPECT_NEAR(canvas.textureArea, 0.5, 1e-6);
    }

    // A particle twice the size draws four times the area; the model's own area stays.
    canvas.context.positionMatrix = Matrix3{{{2, 0, 0}, {0, 2, 0}, {0, 0, 2}}};
    canvas.Draw(list, Select(false, false, true, false));
    const MESH_PART& part = list.GetFrameModel()->parts[0];
    const MESH_COMPI& layout = *part.FindLayout(0, 0);
    EXPECT_NEAR(layout.GetDrawnArea(canvas.context), 24, 1e-5);
    EXPECT_NEAR(layout.GetSurfaceArea(part), 6, 1e-6);
}

TEST(MeshLayout, LayersFlipAndScrollTheTexture)
{
    MeshSource mesh = Triangle();
    mesh.uvSets = {{.values = {{0.25f, 0.125f}, {1, 0}, {0, 1}}}};
    CMeshListLib list = ListOf(mesh);
    CPictureListLib pictures;
    pictures.InsertFiler(std::make_unique<Filer>(MakePictureFile(8, 4, 0xFFFFFFFF)));
    CMaterialLink link;
    link.ResetToOwnCopy(&pictures).GetLayer(0).pictureData = {.flipX = true, .flipY = true, .randomFlip = true};
    for (const bool lifeBased : {false, true}) {
        CTrackMaterial& scrolling = link.Resolve()->AddLayer(pictures, BlendMode::Add);
        scrolling.SetLifeBased(lifeBased);
        scrolling.GetTransform().position.mode = KeyMode::Speed;
        scrolling.GetTransform().position.value = {-25, 0};
    }
    link.Prepare({});

    const struct {
        int layer, particle;
        VECTOR2 expected;
    } cases[] = {{0, 0, {0.25f, 0.125f}},
                 {0, 1, {0.75f, 0.125f}},
                 {0, 2, {0.25f, 0.875f}},
                 {1, 0, {0.75f, 0.125f}},
                 {2, 0, {0.5f, 0.125f}}};
    Canvas canvas;
    canvas.context.age = 100;
    canvas.context.lifetime = 400;
    canvas.context.textureTime = 2000;
    canvas.context.textureTimeOverLife = 4000;
    for (const auto& c : cases) {
        canvas.channel.frameTable = &link.frameTables[c.layer];
        canvas.context.particleNumber = c.particle;
        const VECTOR2 uv = canvas.Draw(list, Select(false, false, true, false))[0].uv;
        EXPECT_LT((uv - c.expected).Length(), 1e-5f) << &c - cases << ": " << uv.x << ' ' << uv.y;
    }

    // A channel without pictures is still moved by its layer, and never mirrored.
    const LAYER_FRAMES noPictures{.layer = link.frameTables[1].layer};
    const struct {
        const LAYER_FRAMES* table;
        const CTrackMaterial* source;
        VECTOR2 expected;
    } framelessCases[] = {{nullptr, link.frameTables[1].layer, {0.75f, 0.125f}},
                          {&noPictures, nullptr, {0.75f, 0.125f}},
                          {nullptr, link.frameTables[0].layer, {0.25f, 0.125f}},
                          {nullptr, nullptr, {0.25f, 0.125f}}};
    for (const auto& c : framelessCases) {
        canvas.channel.frameTable = c.table;
        canvas.channel.coordinateSource = c.source;
        const VECTOR2 uv = canvas.Draw(list, Select(false, false, true, false))[0].uv;
        EXPECT_LT((uv - c.expected).Length(), 1e-5f) << &c - framelessCases << ": " << uv.x << ' ' << uv.y;
    }
}

TEST(MeshLayout, TurnsBinormalsLikeNormals)
{
    MESH_PART part = BuildMeshModel(Triangle())->parts[0];
    MESH_BINORMAL_SET& binormals = part.binormalSets.emplace_back();
    binormals.SetValues({{1, 0, 0}});
    binormals.triangles = MeshTriangleList(std::vector<MESH_TRIANGLE>{{0, 0, 0}});
    part.SplitBySubMeshes();
    MESH_ATTRIBUTE_SELECTION selection;
    selection.sets[MeshAttribute::Binormal] = 0;
    MESH_PARTICLE_CONTEXT context;
    context.normalMatrix = {{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}};

    part.FindLayout(0, part.AddLayout(0, selection, {}))->TransformBinormals(part, context);
    EXPECT_EQ(context.scratch.binormals, (std::vector<VECTOR3>{{0, 1, 0}}));
}

TEST(ColorSet, MixesStepsAndAppliesSwitches)
{
    using enum ColorSetOperation;
    using Param = ColorSetParam;
    // Set 0 is 0x33FF3399 and set 1 is 0xFF006699, as 0xAARRGGBB.
    MeshSource mesh = Triangle();
    mesh.colorSets = {{.values = {0x339933FF}, .indices = {0, 0, 0}}, {.values = {0xFF996600}, .indices = {0, 0, 0}}};
    CMeshListLib list = ListOf(mesh);
    const auto step = [](int set, ColorSetRule rgb, ColorSetRule alpha) {
        return COLOR_SET_STEP{true, set, rgb, alpha};
    };
    const COLOR_SET_STEP own;
    const struct {
        const char* what;
        COLOR_SET_ITEM item;
        std::uint32_t expected;
    } cases[] = {
        {"the first step sets", {{step(0, {Mul, Param::Data}, {Sub, Param::Data})}}, 0x33FF3399},
        {"an unknown set is the first", {{step(7, {}, {})}}, 0x33FF3399},
        {"disabled steps are skipped", {{{false, 0, {}, {}}, step(1, {Add, Param::Data}, {})}}, 0xFF006699},
        {"no enabled step", {{{false, 0, {}, {}}}}, 0xFFFFFFFF},
        {"sums stop at 1", {{own, step(1, {Add, Param::Data}, {Mul, Param::Zero})}}, 0x00FF99FF},
        {"differences stop at 0", {{own, step(1, {Sub, Param::Data}, {Equal, Param::One})}}, 0xFFFF0000},
        {"products truncate", {{own, step(1, {Mul, Param::Data}, {Equal, Param::OneMinusData})}}, 0x0000145B},
        {"grey follows the masks", {.steps = {own}, .redOn = false, .grey = true}, 0x33999999},
        {"alpha off is opaque", {.steps = {own}, .greenOn = false, .blueOn = false, .alphaOn = false}, 0xFFFF0000},
    };
    for (const auto& c : cases) {
        COLOR_SET_ITEM item;
        item.CopyEnabledFrom(c.item);
        EXPECT_EQ(Canvas().Draw(list, Select(false, false, false, true), item)[0].color, c.expected) << c.what;
    }
}

TEST(ColorSet, StoresAllButTheAlphaSwitch)
{
    COLOR_SET_LIST list;
    COLOR_SET_ITEM& item = list.GetEntry(0);
    item.steps = {
        {},
        {},
        {false, 2, {ColorSetOperation::Sub, ColorSetParam::Zero}, {ColorSetOperation::Mul, ColorSetParam::One}}};
    item.SwapSteps(0, 2);
    for (const int index : {3, 2, -1, 1})
        item.RemoveStep(index);
    item.greenOn = item.alphaOn = false;
    const auto record = [](int operation) {
        return MakeBytes(1, 0, 1, 0, false, 2, operation, 2, 1, 3, true, false, true, false, true);
    };
    EXPECT_EQ(SaveToBytes(list), record(3));

    COLOR_SET_LIST read;
    LoadFromBytes(read, record(3));
    item.alphaOn = true;
    EXPECT_EQ(read, list);
    EXPECT_THROW(LoadFromBytes(read, record(4)), ArchiveError);
}

}  // namespace
}  // namespace Zuverida::MeshFixtures
