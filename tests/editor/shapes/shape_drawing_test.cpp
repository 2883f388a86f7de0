#include "editor/sceneview/preview/shown_scene.h"
#include "editor/sceneview/shape_overlay.h"
#include "editor/shapes/drawing/shape_drawing.h"
#include "engine/model/items/folder.h"
#include "engine/runtime/state/dimension.h"
#include "samples/builder/effect_builder.h"

#include <gtest/gtest.h>

#include <numbers>

namespace Zuverida {
namespace {

using enum ShapeKind;

constexpr Gpu::Argb kOutline = 0xC0FFFFFF, kFirst = 0xFF008F00, kSecond = 0xFF0000FF, kRed = 0xFFFF0000;
constexpr Gpu::Argb kHeights = 0xC0EFC3E9, kOrange = 0xFFFFA000;

struct Segment {
    VECTOR3 from, to;

    float DistanceTo(const VECTOR3& point) const
    {
        const VECTOR3 way = to - from;
        return point.Distance(from + way * ClampFinite(Dot(point - from, way) / way.LengthSquared(), 0.0f, 1.0f));
    }
};

/// Those with the colour at either end, which comes first.
std::vector<Segment> LinesOf(const ShapeSketch& sketch, Gpu::Argb colour)
{
    std::vector<Segment> segments;
    for (std::size_t index = 0; index < sketch.lines.size(); index += 2) {
        const Gpu::Vertex &from = sketch.lines[index], &to = sketch.lines[index + 1];
        if (from.colour == colour)
            segments.push_back({from.position, to.position});
        else if (to.colour == colour)
            segments.push_back({to.position, from.position});
    }
    return segments;
}

float DistanceTo(const std::vector<Segment>& segments, const VECTOR3& point)
{
    float least = std::numeric_limits<float>::infinity();
    for (const Segment& segment : segments)
        least = std::min(least, segment.DistanceTo(point));
    return least;
}

class ShapeDrawing : public testing::Test {
protected:
    ShapeDrawing() { root.InsertChild(emitter); }

    ShapeSketch Draw(const SHAPE_DRAW_CONTEXT& context = {}) const { return DrawShape(*emitter, context); }

    CFolder root;
    std::shared_ptr<CParticleSystemLib> emitter = MakeEmitter();
    CEmiterLib& shapes = emitter->shapes;
};

TEST_F(ShapeDrawing, OutlinesLieWhereParticlesAreBorn)
{
    TypeBuilder(*emitter).Number(300).Get().orientation = ParticleOrientation::FacingZ;
    emitter->heightFactorTo = 0;
    shapes.ellipse.perimeter = shapes.rectangle.perimeter = true;
    shapes.line.pivotPercent = 20;
    shapes.line.depth = 0;

    enum class Space { Plane, FlatInScene, Solid };
    const struct {
        ShapeKind kind;
        float a, b;
        Gpu::Argb colour;
    } cases[] = {{Point, 70, -40, kRed},  {Line, 200, 30, kRed},      {Circle, 80, 80, kOutline},
                 {Ellipse, 90, 40, kRed}, {Square, 60, 60, kOutline}, {Rectangle, 90, 40, kRed}};
    for (const auto& c : cases) {
        for (const Space space : {Space::Plane, Space::FlatInScene, Space::Solid}) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << " in " << static_cast<int>(space));
            SetShape(*emitter, c.kind, c.a, c.b, space == Space::Solid);
            // An ellipsoid stretches the angles of a sphere, which leaves only the axes where they are.
            const bool onAxes = c.kind == Ellipse && space == Space::Solid;
            SetRange(emitter->emissionRange, onAxes ? 0 : 20, onAxes ? 270 : 250);
            emitter->forced3d = space == Space::FlatInScene;
            ShownScene scene({emitter.get()}, root);
            CDoruvEmitter& running = scene.GetActiveEmitter();
            running.SetPosition({30, -20, 0});
            running.SetOwnScale(1.5f);
            if (space == Space::Plane)
                running.SetDirection2d(25);
            else if (space == Space::Solid)
                running.SetOrientation(RotateAroundAxis(RotateAroundAxis({}, 40, Axis::X), 70, Axis::Z));
            running.ResetToStart();
            for (int step = 0; step < 4; ++step)
                running.Update(40);

            const ShownShape shown = ListShownShapes(scene, 2).at(0);
            const ShapeSketch sketch = DrawShape(*shown.source, shown.context);
            const std::vector<Segment> outline =
                sketch.triangles.empty()
                    ? LinesOf(sketch, c.colour)
                    : std::vector<Segment>{{sketch.triangles[0].position, sketch.triangles[1].position}};
            const CDimension& type = (*running.GetDimensionSystem())[0];
            ASSERT_GT(type.pool.living.size(), 10u);
            for (const int particle : type.pool.living)
                ASSERT_LT(DistanceTo(outline, type.GetParticlePosition(particle)), 0.7f);
        }
    }
}

TEST_F(ShapeDrawing, EachEdgeOfASectorHasTheColourOfItsLine)
{
    SetShape(*emitter, Circle, 50, 50);
    for (const bool crossed : {false, true}) {
        SetRange(emitter->emissionRange, crossed ? 90 : 0, crossed ? 0 : 90);
        const ShapeSketch sketch = Draw();
        const Segment right = LinesOf(sketch, crossed ? kSecond : kFirst).at(0);
        const Segment top = LinesOf(sketch, crossed ? kFirst : kSecond).at(0);
        EXPECT_LT(right.from.Distance({44, 0, 0}) + right.to.Distance({50, 0, 0}), 0.01f);
        EXPECT_LT(top.from.Distance({0, -50, 0}) + top.to.Distance({0, -44, 0}), 0.01f);
        EXPECT_EQ(LinesOf(sketch, kOutline).size(), 2 * 30u);
    }
}

TEST_F(ShapeDrawing, AWholeShapeHasADashedFanWhoseMarkersPointTheWay)
{
    CEmiterTypeLib& circle = SetShape(*emitter, Circle, 170, 200);
    emitter->shapeChange = false;
    emitter->discreteDirections = 2;
    EXPECT_EQ(LinesOf(Draw(), kOutline).size(), 2 * 120 + 60u);
    EXPECT_TRUE(LinesOf(Draw(), kRed).empty());

    circle.SetInward(true);
    circle.SetOutward(true);
    const std::vector<Segment> markers = LinesOf(Draw(), kRed);
    const Segment expected[] = {
        {{}, {75, 0, 0}}, {{0, -100, 0}, {0, -25, 0}}, {{}, {-75, 0, 0}}, {{0, 100, 0}, {0, 25, 0}}};
    ASSERT_EQ(markers.size(), 4u);
    for (int index = 0; index < 4; ++index)
        EXPECT_LT(markers[index].from.Distance(expected[index].from) + markers[index].to.Distance(expected[index].to),
                  0.01f);
}

// The fan of a picture is drawn whole, where the other shapes leave out every other chord of its arc.
TEST_F(ShapeDrawing, APictureHasAWholeFan)
{
    SetShape(*emitter, Image, 200, 90);
    emitter->shapeChange = false;
    EXPECT_EQ(LinesOf(Draw(), kOutline).size(), 4 + 120u) << "the four sides and every chord of the arc";
    SetShape(*emitter, Point, 0, 0);
    EXPECT_EQ(LinesOf(Draw(), kOutline).size(), 60u) << "every other chord";
}

TEST_F(ShapeDrawing, AGridHasAFanInEveryCell)
{
    SetShape(*emitter, Rectangle, 60, 30);
    shapes.rectangle.cellsX = 3;
    std::vector<Segment> edges = LinesOf(Draw(), kFirst);
    ASSERT_EQ(edges.size(), 9u);
    EXPECT_EQ(edges.front().from, (VECTOR3{-60, -30, 0}));
    EXPECT_EQ(edges.back().from, (VECTOR3{60, 30, 0}));

    // In a 3D scene the Z count fills in X and Y, as it does for the births, also when the rectangle is flat; that
    // one shows a single layer.
    shapes.rectangle.cellsX = 0;
    shapes.rectangle.cellsZ = 3;
    EXPECT_TRUE(LinesOf(Draw(), kFirst).size() < 9u) << "no grid in 2D";
    edges = LinesOf(Draw({.scene3d = true}), kFirst);
    ASSERT_EQ(edges.size(), 9u);
    for (const Segment& edge : edges)
        EXPECT_NEAR(edge.from.z, edges.front().from.z, 1e-4f);
    shapes.rectangle.cellsX = 3;

    shapes.rectangle.cellsY = 1;
    shapes.rectangle.cellsZ = 2;
    EXPECT_EQ(LinesOf(Draw({.scene3d = true}), kFirst).size(), 3u);
    shapes.rectangle.Set3d(true);
    edges = LinesOf(Draw({.scene3d = true}), kFirst);
    ASSERT_EQ(edges.size(), 6u);
    EXPECT_EQ(edges.back().from, (VECTOR3{60, 100, 0}));

    // Every cell that the emitter window can set in space is shown; beyond that, evenly chosen ones.
    const auto countCells = [&](int cells) {
        shapes.rectangle.cellsX = shapes.rectangle.cellsY = shapes.rectangle.cellsZ = cells;
        return LinesOf(Draw({.scene3d = true}), kFirst).size();
    };
    EXPECT_EQ(countCells(10), 10u * 10 * 10);
    EXPECT_EQ(countCells(36), 12u * 12 * 12);
    EXPECT_EQ(countCells(CEmiterTypeRectangleLib::kMaxCells), 12u * 12 * 12);
}

// Past one turn a cell's arc stops, but its closing edge stands where the range ends, as the main sector's does.
TEST_F(ShapeDrawing, ACellFanPastOneTurnEndsWhereTheRangeEnds)
{
    SetShape(*emitter, Rectangle, 60, 30);
    shapes.rectangle.cellsX = 2;
    shapes.rectangle.cellsY = 1;
    SetRange(emitter->emissionRange, 0, 400);
    const ShapeSketch sketch = Draw();
    const std::vector<Segment> starts = LinesOf(sketch, kFirst), ends = LinesOf(sketch, kSecond);
    ASSERT_EQ(starts.size(), 2u);
    ASSERT_EQ(ends.size(), 2u);
    const auto direction = [](const Segment& edge) {
        const VECTOR3 way = edge.to - edge.from;
        return way * (1 / way.Length());
    };
    for (int cell = 0; cell < 2; ++cell)
        EXPECT_NEAR(std::abs(Dot(direction(starts[cell]), direction(ends[cell]))),
                    std::cos(40 * std::numbers::pi_v<float> / 180), 1e-3f);
    EXPECT_EQ(LinesOf(sketch, kOutline).size(), 4 + 2 * 60u) << "the sides and a turn of dashed chords in each cell";
}

TEST_F(ShapeDrawing, ASolidShapeShowsItsHeightsOnBothSides)
{
    SetShape(*emitter, Point, 0, 0, true);
    emitter->discreteHeights = 2;
    const ShapeSketch sketch = Draw({.scene3d = true});
    for (const VECTOR3& tip : {VECTOR3{60, 0, 0}, VECTOR3{-60, 0, 0}, VECTOR3{0, 60, 0}}) {
        EXPECT_LT(DistanceTo(LinesOf(sketch, kHeights), tip), 0.01f);
        EXPECT_LT(DistanceTo(LinesOf(sketch, kOrange), tip), 0.01f);
    }
    EXPECT_GT(DistanceTo(LinesOf(sketch, kHeights), {0, -60, 0}), 59);
}

TEST_F(ShapeDrawing, PicturesAndModelsAreScaledAndTurnedAsTheirParticlesAre)
{
    SetShape(*emitter, Image, 200, 90);
    EXPECT_TRUE(Draw().pictureQuad.empty());
    EXPECT_LT(DistanceTo(LinesOf(Draw(), kOutline), {40, 40, 0}), 0.01f);
    shapes.image.SetPicture(MakeSolidImage(30, 10));
    EXPECT_LT(Draw().pictureQuad.at(0).position.Distance({-10, 30, 0}), 0.01f);
    for (const Gpu::Vertex& corner : Draw().pictureQuad)
        EXPECT_EQ(corner.colour, 0x40FFFFFFu) << "the picture lets the effect show through";

    SetShape(*emitter, Model, 200, 90);
    EXPECT_TRUE(Draw().lines.empty());
    const MATRIX4 transform = Draw({.scene3d = true}).modelTransform.value();
    EXPECT_LT(MultiplyVectorMatrix3(transform, {1, 2, 3}).Distance({6, 4, -2}), 0.01f);
}

TEST_F(ShapeDrawing, APictureIsShownTheWayItsParticlesAreBorn)
{
    TypeBuilder(*emitter).Number(300).Get().orientation = ParticleOrientation::FacingZ;
    // Only the left third emits.
    DORUV_IMAGE picture = MakeSolidImage(30, 10, 0xFF000000);
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y)
            picture.SetPixel(x, y, 0xFFFFFFFF);
    SetShape(*emitter, Image, 100, 0);
    ASSERT_TRUE(shapes.image.SetPicture(picture));
    for (const bool inScene : {false, true}) {
        SCOPED_TRACE(inScene ? "flat in a 3D scene" : "2D");
        emitter->forced3d = inScene;
        ShownScene scene({emitter.get()}, root);
        CDoruvEmitter& running = scene.GetActiveEmitter();
        running.ResetToStart();
        for (int step = 0; step < 4; ++step)
            running.Update(40);

        const ShownShape shown = ListShownShapes(scene, 1).at(0);
        const std::vector<Gpu::Vertex> quad = DrawShape(*shown.source, shown.context).pictureQuad;
        ASSERT_EQ(quad.size(), 4u);
        // The corners where the picture's left edge lies.
        float leftX = 0;
        for (const Gpu::Vertex& corner : quad)
            leftX += corner.uv.x == 0 ? corner.position.x / 2 : 0;
        const CDimension& type = (*running.GetDimensionSystem())[0];
        ASSERT_GT(type.pool.living.size(), 10u);
        for (const int particle : type.pool.living)
            ASSERT_LT(std::abs(type.GetParticlePosition(particle).x - leftX), 10.5f);
    }
}

TEST_F(ShapeDrawing, WildSettingsGiveABoundedSketch)
{
    emitter->discreteDirections = emitter->discreteHeights = EmissionSettings::kMaxDiscreteSteps;
    shapes.rectangle.cellsX = CEmiterTypeRectangleLib::kMaxCells;
    for (const float wild : {1e30f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        emitter->heightFactorTo = wild;
        for (int kind = 0; kind < kShapeKindCount; ++kind) {
            SetShape(*emitter, static_cast<ShapeKind>(kind), 0, 0, true).depth = wild;
            EXPECT_LT(Draw({.scene3d = true}).lines.size(), 1'500'000u);
        }
    }
}

TEST_F(ShapeDrawing, ASelectedTypeShowsTheShapeThatItGivesOrComesFrom)
{
    CParticlesLib& parent = TypeBuilder(*emitter);
    CParticlesLib& child = TypeBuilder(parent);
    CParticlesLib& single = TypeBuilder(*emitter);
    const auto shownFor = [&](CParticlesLib* type) {
        return ListShownShapes(ShownScene({emitter.get(), type}, root), 1).at(0).source;
    };
    EXPECT_EQ(shownFor(nullptr), emitter.get());
    EXPECT_EQ(shownFor(&single), emitter.get());
    EXPECT_EQ(shownFor(&parent), &parent);
    EXPECT_EQ(shownFor(&child), &parent);
}

}  // namespace
}  // namespace Zuverida
