#include "engine/graphics/meshes/mesh_builder.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/emitter/particle_type.h"
#include "samples/builder/effect_builder.h"
#include "tests/library/contexts/library_fixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

namespace Zuverida {
namespace {

using ModelPivots = LibraryTest;
using Position = std::array<float, 3>;

/// The places at which a host is told to draw the vertices of one frame.
std::vector<Position> TakePositions(int emitter)
{
    constexpr int kArrayForEachAttribute = 32;
    DORUV_RENDERING rendering{};
    void* frame = Doruv_PrepareRenderArrays(emitter, &rendering, kArrayForEachAttribute, DORUV_ARGB, true);
    std::vector<Position> positions;
    for (int array = 0; array < rendering.arrays; ++array) {
        DORUV_ARRAY_INFO info{};
        Doruv_GetRenderArrayData(frame, array, &info);
        if (info.kind == DORUV_ARRAY_POSITION) {
            positions.resize(info.end);
            Doruv_SetRenderArrayData(frame, array, positions.data(), 0, sizeof(Position));
        }
    }
    Doruv_FillRenderArrays(frame);
    return positions;
}

/// An effect with one particle of a right triangle with legs of 10 units, that stands at the origin, turned at random.
Bytes MakeTurningTriangle(const PIVOT3D& pivot)
{
    CDoruvFileEditor source;
    const auto emitter = MakeEmitter("Turning");
    SetShape(*emitter, ShapeKind::Point, 0, 0, true);
    SetRange(emitter->Curve(EmitterParam::EmissionRange), 0, 360);
    CParticlesLib& type = TypeBuilder(*emitter).Life(5).Size(10).Velocity(0).Picture(MakeSolidImage(8, 8, 0xFFFFFFFF));
    type.singleParticle = true;
    const MeshSource triangle{
        .name = "Triangle", .positions = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}, .indices = {0, 1, 2}};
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

}  // namespace
}  // namespace Zuverida
