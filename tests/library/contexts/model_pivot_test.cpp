#include "engine/graphics/meshes/mesh_builder.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/emitter/particle_type.h"
#include "samples/builder/effect_builder.h"
#include "tests/library/contexts/library_fixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <tuple>

namespace Zuverida {
namespace {

using ModelPivots = LibraryTest;
using ModelColours = LibraryTest;
using Position = std::array<float, 3>;

/// What a host is told to draw at the vertices of one frame.
struct DrawnVertices {
    std::vector<Position> positions;
    std::vector<std::uint32_t> colours;
};

DrawnVertices TakeVertices(int emitter)
{
    constexpr int kArrayForEachAttribute = 32;
    DORUV_RENDERING rendering{};
    void* frame = Doruv_PrepareRenderArrays(emitter, &rendering, kArrayForEachAttribute, DORUV_ARGB, true);
    DrawnVertices drawn;
    for (int array = 0; array < rendering.arrays; ++array) {
        DORUV_ARRAY_INFO info{};
        Doruv_GetRenderArrayData(frame, array, &info);
        if (info.kind == DORUV_ARRAY_POSITION) {
            drawn.positions.resize(info.end);
            Doruv_SetRenderArrayData(frame, array, drawn.positions.data(), 0, sizeof(Position));
        } else if (info.kind == DORUV_ARRAY_COLOR) {
            drawn.colours.resize(info.end);
            Doruv_SetRenderArrayData(frame, array, drawn.colours.data(), 0, sizeof(std::uint32_t));
        }
    }
    Doruv_FillRenderArrays(frame);
    return drawn;
}

std::vector<Position> TakePositions(int emitter)
{
    return TakeVertices(emitter).positions;
}

/// An effect with one particle of a right triangle with legs of 10 units, that stands at the origin, turned at random.
Bytes MakeTurningTriangle(const PIVOT3D& pivot, const std::function<void(CParticlesLib&, MeshSource&)>& change = {})
{
    CDoruvFileEditor source;
    const auto emitter = MakeEmitter("Turning");
    SetShape(*emitter, ShapeKind::Point, 0, 0, true);
    SetRange(emitter->Curve(EmitterParam::EmissionRange), 0, 360);
    CParticlesLib& type = TypeBuilder(*emitter)
                              .Life(5)
                              .Size(10)
                              .Velocity(0)
                              .Picture(MakeSolidImage(8, 8, 0xFFFFFFFF))
                              .Colours({0xFFFFFF});
    type.singleParticle = true;
    MeshSource triangle{.name = "Triangle", .positions = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}, .indices = {0, 1, 2}};
    if (change)
        change(type, triangle);
    type.models.AddModel("triangle", *BuildMeshModel(std::span(&triangle, 1)));
    type.pivot3d = pivot;
    source.Root().InsertChild(emitter);
    return source.SaveToMemory();
}

float Distance(const Position& point)
{
    return std::hypot(point[0], point[1], point[2]);
}

// The type's record is all that the library reads: the corner at the pivot stays where the particle stands, and the
// others keep their distances from it however the particle is turned.
TEST_F(ModelPivots, AModelParticleTurnsAboutItsTypesPivot)
{
    for (const auto& [pivot, far, near] :
         {std::tuple{PIVOT3D{}, 1.0f, 1.0f}, std::tuple{PIVOT3D{.x = 10}, std::sqrt(2.0f), 1.0f},
          std::tuple{PIVOT3D{.y = 10}, std::sqrt(2.0f), 1.0f}}) {
        const int emitter = Doruv_LoadEmitter(Open(MakeTurningTriangle(pivot)), "Turning");
        ASSERT_GT(emitter, 0);
        Play(emitter, 200);
        const std::vector<Position> corners = TakePositions(emitter);
        ASSERT_EQ(corners.size(), 3u);
        std::vector<float> distances;
        for (const Position& corner : corners)
            distances.push_back(Distance(corner));
        std::ranges::sort(distances);
        EXPECT_NEAR(distances[0], 0, 1e-3f) << "the corner at the pivot, " << pivot.x << ", " << pivot.y;
        ASSERT_GT(distances[1], 0.1f);
        EXPECT_NEAR(distances[2] / distances[1], far / near, 1e-3f) << pivot.x << ", " << pivot.y;
        Doruv_UnloadEmitter(emitter);
    }
}

// The colours stored in a model's vertices reach the host through the type's colour sets, as the artist mixed them.
TEST_F(ModelColours, AColourSetPutsTheModelsColoursIntoTheVertices)
{
    // 0xAABBGGRR in the model, 0xAARRGGBB for the host; the particle is white.
    const std::vector<std::uint32_t> stored = {0xFF0000FF, 0x8000FF00, 0xFFFF0000};
    const auto colouredBy = [&](const std::function<void(COLOR_SET_ITEM&)>& set) {
        return [&stored, set](CParticlesLib& type, MeshSource& mesh) {
            mesh.colorSets = {{.values = stored}};
            if (set)
                set(type.colourSets.GetEntry(0));
        };
    };
    const COLOR_SET_STEP data{true, 0, {ColorSetOperation::Equal, ColorSetParam::Data}, {}};
    const struct {
        const char* what;
        std::function<void(COLOR_SET_ITEM&)> set;
        std::vector<std::uint32_t> expected;
    } cases[] = {
        {"no set: the particle's colour", nullptr, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}},
        {"the model's colours",
         [&](COLOR_SET_ITEM& item) {
             item.steps = {data};
             item.particleColor = false;
         },
         {0xFFFF0000, 0x8000FF00, 0xFF0000FF}},
        {"grey",
         [&](COLOR_SET_ITEM& item) {
             item.steps = {data};
             item.grey = true;
         },
         {0xFFFFFFFF, 0x80FFFFFF, 0xFFFFFFFF}},
        {"blue off",
         [&](COLOR_SET_ITEM& item) {
             item.steps = {data};
             item.blueOn = false;
         },
         {0xFFFF0000, 0x8000FF00, 0xFF000000}},
    };
    for (const auto& c : cases) {
        const int emitter = Doruv_LoadEmitter(Open(MakeTurningTriangle({}, colouredBy(c.set))), "Turning");
        ASSERT_GT(emitter, 0);
        Play(emitter, 200);
        std::vector<std::uint32_t> colours = TakeVertices(emitter).colours;
        std::vector<std::uint32_t> expected = c.expected;
        std::ranges::sort(colours);
        std::ranges::sort(expected);
        EXPECT_EQ(colours, expected) << c.what;
        Doruv_UnloadEmitter(emitter);
    }
}

}  // namespace
}  // namespace Zuverida
