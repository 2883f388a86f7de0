#include "engine/base/colour.h"
#include "engine/base/random.h"
#include "engine/model/shapes/shape_table.h"
#include "engine/model/shapes/source_provider.h"
#include "samples/builder/effect_builder.h"
#include "tests/support/records.h"

namespace Zuverida {
namespace {

constexpr int kShapeMarker = 0x00961453;
const TriangleCorners kUnitTriangle{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}};
/// How far the fast sine strays from the true one; points on a model are turned with it, so they may stray from their
/// triangle by this much of its base and height.
constexpr float kFastSineError = 0.0011f;

Bytes ShapeStart(int form)
{
    return MakeBytes(kShapeMarker, form, 0, false, 100.0f, false, CEmiterTypePointLib().sizeCurve);
}

/// Black, with a red pixel at (3, 1) and a dim blue one at (5, 2).
DORUV_IMAGE TwoDots()
{
    DORUV_IMAGE image = MakeSolidImage(8, 4, 0xFF000000);
    image.SetPixel(3, 1, 0xFFFF0000);
    image.SetPixel(5, 2, 0xFF000040);
    return image;
}

struct FixedSources : ShapeSourceProvider {
    DORUV_IMAGE RenderText(const CEmiterTypeFontLib&) const override { return TwoDots(); }
    std::vector<TriangleCorners> ImportTriangles(const Filer&) const override { return {kUnitTriangle}; }
};

CEmiterLib FilledTable()
{
    CEmiterLib table;
    table.SetCurrent(ShapeKind::Image);
    table.line.pivotPercent = 20;
    table.square.SetInward(true);
    table.rectangle.cellsY = 3;
    table.image.SetTint(true);
    table.image.SetPicture(TwoDots());
    table.text.text = "Hi";
    table.model.modelFile.SetData({1, 2, 3});
    const FixedSources sources;
    table.text.PrepareSource(&sources);
    table.model.PrepareSource(&sources);
    return table;
}

CEmiterLib Reloaded(CEmiterLib table, const ArchiveContext& context = {})
{
    CEmiterLib result;
    LoadFromBytes(result, SaveToBytes(table, context), context);
    return result;
}

TEST(LevelMap, DrawsPixelsByTheirWeight)
{
    const EmiterImageSupportLib map(2, 2, {0, 255, 255, 254});
    EXPECT_EQ(map.GetTotalWeight(), 256u);

    SetRandomSeed(1);
    int faint = 0;
    for (int i = 0; i < 25600; ++i) {
        const PixelPosition pixel = map.PickPixel().value();
        ASSERT_EQ(pixel.x, pixel.y);
        faint += pixel.x;
    }
    EXPECT_NEAR(faint, 100, 35);
    EXPECT_FALSE(EmiterImageSupportLib(1, 2, {255, 255}).PickPixel());
}

TEST(TriangleSet, DrawsPointsOnTheTrianglesByArea)
{
    // The second is a low, diagonal wall, which is edge-on from the axis of its smallest extent.
    const std::vector<TriangleCorners> triangles{{{{0, -1, 0}, {0, -1, 3 * std::sqrt(2.0f)}, {10, -1, 0}}},
                                                 {{{0, 0, 0}, {10, 0, 10}, {0, 1, 0}}}};
    const auto set = EmiterModelSupportLib::Build(triangles);

    SetRandomSeed(2);
    int onWall = 0;
    VECTOR3 sum;
    for (int i = 0; i < 4000; ++i) {
        const VECTOR3 point = set.PickPoint();
        if (point.y == -1)
            continue;
        ASSERT_NEAR(point.x, point.z, 1e-4);
        constexpr float kSlack = kFastSineError * (10 + 1) * 2;
        ASSERT_TRUE(point.x > -kSlack && point.y > -kSlack && point.x / 10 + point.y < 1 + kSlack);
        ++onWall;
        sum += point;
    }
    EXPECT_NEAR(onWall, 1000, 100);
    EXPECT_NEAR(sum.x / onWall, 10.0 / 3, 0.3);
    EXPECT_NEAR(sum.y / onWall, 1.0 / 3, 0.03);
}

TEST(TriangleSet, DrawsPointsOnTheTriangleWhateverPlaneItIsSeenFrom)
{
    // Each leans out of the plane that it is projected on, so its third coordinate must come from its edges.
    const struct {
        const char* what;
        TriangleCorners corners;
    } cases[] = {
        {"seen along z", {{{1, 2, 3}, {9, 3, 4}, {2, 8, 5}}}},
        {"seen along y", {{{-1, 5, 0}, {-7, 6, 2}, {-2, 3, -6}}}},
        {"seen along x", {{{4, 0, 1}, {6, -8, 0}, {5, -1, -7}}}},
    };
    for (const auto& c : cases) {
        const auto set = EmiterModelSupportLib::Build(std::span(&c.corners, 1));
        const auto& [a, b, e] = c.corners;
        const VECTOR3 normal = Cross(b - a, e - a).Normalized();
        float longest = 0;
        for (int i = 0; i < 3; ++i)
            longest = std::max(longest, (c.corners[(i + 1) % 3] - c.corners[i]).Length());
        const float slack = kFastSineError * longest * 4;

        SetRandomSeed(3);
        VECTOR3 sum;
        for (int i = 0; i < 2000; ++i) {
            const VECTOR3 point = set.PickPoint();
            ASSERT_NEAR(Dot(point - a, normal), 0, 1e-4) << c.what;
            for (int k = 0; k < 3; ++k) {
                const VECTOR3 from = c.corners[k], to = c.corners[(k + 1) % 3];
                const VECTOR3 inward = Cross(normal, to - from).Normalized();
                ASSERT_GT(Dot(point - from, inward), -slack) << c.what << " beyond edge " << k;
            }
            sum += point;
        }
        const VECTOR3 centre = (a + b + e) / 3;
        EXPECT_LT((sum / 2000 - centre).Length(), longest * 0.03f) << c.what;
    }
}

TEST(TriangleSet, IsEmptyWithoutASoundTriangle)
{
    const std::vector<TriangleCorners> triangles{{{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}},
                                                 {{{NAN, 0, 0}, {1, 1, 0}, {0, 1, 0}}}};
    const auto set = EmiterModelSupportLib::Build(triangles);
    EXPECT_TRUE(set.IsEmpty());
    EXPECT_EQ(set.PickPoint(), VECTOR3{});
}

TEST(PictureShape, EmitsFromWhereThePixelsWereBeforeCropping)
{
    CEmiterTypeImageLib shape;
    ASSERT_TRUE(shape.SetPicture(TwoDots()));
    EXPECT_EQ(shape.GetFullSize(), (VECTOR2{8, 4}));
    EXPECT_EQ(std::pair(shape.offsetX, shape.offsetY), std::pair(3, 1));
    EXPECT_EQ(shape.GetLevelMap()->GetTotalWeight(), 2u * 255);
    EXPECT_FALSE(shape.GetPixelColour({0, 0}));

    shape.SetProbability(true);
    shape.SetTint(true);
    EXPECT_EQ(shape.GetLevelMap()->GetTotalWeight(), 255u + 0x40);
    EXPECT_EQ(shape.GetPixelColour({2, 1}), MakeColor(0, 0, 0x40));

    Filer junk;
    junk.SetData({1, 2, 3});
    EXPECT_FALSE(shape.SetPicture(junk));
    EXPECT_TRUE(shape.GetLevelMap());
}

TEST(ShapeTable, KeepsEveryShapeThroughItsRecord)
{
    CEmiterLib table = FilledTable();
    SaveToBytes(table);  // The first save settles the limits of new curves.
    CEmiterLib read = Reloaded(table);
    EXPECT_EQ(read.GetCurrentKind(), ShapeKind::Image);
    EXPECT_EQ(read.line.pivotPercent, 20);
    EXPECT_TRUE(read.square.IsInward());
    EXPECT_EQ(read.rectangle.cellsY, 3);
    EXPECT_TRUE(read.image.picture.HasData());
    EXPECT_EQ(SaveToBytes(read), SaveToBytes(table));
    ExpectEveryCutRefused<CEmiterTypeImageLib>(SaveToBytes(table.image));
}

TEST(ShapeTable, EmitsAfterAnExportWithoutSources)
{
    CEmiterLib read = Reloaded(FilledTable(), {.writeSourceFiles = false});
    EXPECT_EQ(read.image.picture.name, "image.png");
    EXPECT_FALSE(read.image.picture.HasData() || read.model.modelFile.HasData());
    EXPECT_EQ(read.image.GetPixelColour({0, 0}), MakeColor(255, 0, 0));
    EXPECT_EQ(read.text.GetLevelMap()->GetWidth(), 8);
    EXPECT_NEAR(read.model.GetTriangles()->GetArea(), 0.5, 1e-6);

    const FixedSources editor;
    read.image.PrepareSource(&editor);
    EXPECT_EQ(read.image.picture.LoadPicture()->GetPixel(2, 1), 0xFF000040);
}

TEST(ShapeTable, RebuildsPixelsThatWereNotWritten)
{
    CEmiterLib read = Reloaded(FilledTable(), {.writeLevelData = false});
    EXPECT_FALSE(read.image.GetLevelMap() || read.text.GetLevelMap() || read.model.GetTriangles());
    read.image.PrepareSource();
    EXPECT_EQ(read.image.GetLevelMap()->GetWidth(), 3);
}

TEST(ShapeTable, ALightRecordLeavesTheSourcesAlone)
{
    CEmiterLib plain, table = FilledTable();
    LoadFromBytes(table, SaveToBytes(plain, {.light = true}), {.light = true});
    EXPECT_EQ(table.line.pivotPercent, 50);
    EXPECT_TRUE(table.image.picture.HasData() && table.image.GetLevelMap() && table.model.GetTriangles());
}

TEST(ShapeRecord, ReadsOldForms)
{
    CEmiterTypePointLib point;
    LoadFromBytes(point, MakeBytes(0, point.sizeCurve));
    EXPECT_EQ(point.sizeCurve.GetPoint(1, 0)->position.y, 1500 + 1250);

    CEmiterTypeCircleLib circle;
    LoadFromBytes(circle, MakeBytes(ShapeStart(1), true, false));
    EXPECT_EQ(SaveToBytes(circle)[4], 1) << "keeps its form";

    // Raw levels, and a word for each colour.
    CEmiterTypeImageLib image;
    LoadFromBytes(image, MakeBytes(ShapeStart(1), false, true, Filer(), true, 1, 2, Bytes{255, 7}, 0, 0x030201));
    EXPECT_EQ(image.GetLevelMap()->PickPixel(), (PixelPosition{0, 1}));
    EXPECT_EQ(image.GetPixelColour({0, 1}), MakeColor(1, 2, 3));
}

TEST(ShapeRecord, RefusesDamagedData)
{
    const auto one = [](int code, const Bytes& shape) { return MakeBytes(0, 0, 1, code, shape); };
    const auto levels = [&](const Bytes& map) {
        return one(6, MakeBytes(ShapeStart(2), false, false, Filer(), true, map));
    };
    const auto tree = [&](const Bytes& nodes) { return one(8, MakeBytes(ShapeStart(1), false, true, nodes)); };
    const Bytes node = MakeBytes(1, 1.0);
    const Bytes packedZero{0x78, 0x9C, 0x63, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01};

    CEmiterLib table;
    EXPECT_NO_THROW(LoadFromBytes(table, levels(MakeBytes(-1, 1, 1, 9, packedZero))));
    EXPECT_NO_THROW(LoadFromBytes(table, tree(MakeBytes(node, node, node, node, SurfaceTriangle{}))));
    const std::pair<const char*, Bytes> cases[] = {
        {"unknown current kind", MakeBytes(0, 9, 0)},
        {"unknown kind", one(-1, ShapeStart(1))},
        {"size that overflows", levels(MakeBytes(-1, 65536, 65536, 9, packedZero))},
        {"too few levels", levels(MakeBytes(-1, 2, 1, 9, packedZero))},
        {"no zlib stream", levels(MakeBytes(-1, 1, 1, 4, 0))},
        {"count beyond the data", tree(MakeBytes(1 << 30, 1.0))},
        {"triangle of NaN", tree(MakeBytes(node, node, node, node, SurfaceTriangle{.height = NAN}))},
    };
    for (const auto& [what, bytes] : cases)
        EXPECT_THROW(LoadFromBytes(table, bytes), ArchiveError) << what;
}

TEST(Shape, GivesPointsOfItsOutline)
{
    const struct {
        ShapeKind kind;
        float degrees;
        VECTOR2 point;
    } cases[] = {
        {ShapeKind::Circle, 90, {40, 0}},      {ShapeKind::Ellipse, 90, {0, -20}},
        {ShapeKind::Ellipse, 180, {-40, 0}},   {ShapeKind::Rectangle, 45, {20, -20}},
        {ShapeKind::Rectangle, 180, {-40, 0}}, {ShapeKind::Line, 45, {0, 0}},
    };
    const CEmiterLib table;
    for (const auto& c : cases)
        EXPECT_LT((table.GetShape(c.kind).GetOutlinePoint2d(c.degrees, 40, 20) - c.point).Length(), 1e-3) << c.degrees;
}

}  // namespace
}  // namespace Zuverida
