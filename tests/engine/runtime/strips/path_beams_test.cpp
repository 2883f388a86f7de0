#include "engine/base/random.h"
#include "engine/graphics/meshes/index_lists/mesh_particle.h"
#include "engine/runtime/strips/path_beams/beam_mesher.h"
#include "tests/support/running_effect.h"

#include <gtest/gtest.h>

namespace Zuverida {
namespace {

using Dashes = std::vector<BeamDash>;

const std::vector<VECTOR3> kStraight = {{}, {400, 0, 0}};
const std::vector<VECTOR3> kSquare = {{7, 7, 0}, {107, 7, 0}, {107, 107, 0}, {7, 107, 0}};

BeamObject MakeBeam(const PATH_BEAM_SETTINGS& settings, const std::vector<VECTOR3>& path = kStraight)
{
    BeamObject beam;
    beam.Rebuild(settings, MeasurePath(path));
    return beam;
}

Dashes DashesOf(const BeamObject& beam)
{
    return {beam.GetDashes().begin(), beam.GetDashes().end()};
}

TEST(PathBeam, ACursorOnACornerStaysOnThePieceItCameFrom)
{
    // Pieces of 100 along x, then 100 along y, then 50 along x.
    const std::vector<VECTOR3> line = {{}, {100, 0, 0}, {100, 100, 0}, {150, 100, 0}};
    const std::vector<BEAM_POINT> points = MeasurePath(line);
    const struct {
        float from, to;
        std::size_t piece;
        float offset;
    } cases[] = {
        {0, 100, 1, 0},     {250, 100, 0, 100}, {250, 200, 1, 100}, {150, 40, 0, 40},
        {250, -30, 0, -30}, {50, 999, 2, 50},   {200, 200, 2, 0},   {250, 0, 0, 0},
    };
    for (const auto& c : cases) {
        BEAM_CURSOR cursor{points};
        cursor.Walk(c.from);
        cursor.Walk(c.to - c.from);
        EXPECT_EQ(cursor.piece, c.piece) << c.from << " to " << c.to;
        EXPECT_FLOAT_EQ(cursor.offset, c.offset) << c.from << " to " << c.to;
    }
}

TEST(PathBeam, LaysOutItsDashes)
{
    const struct {
        const char* what;
        PATH_BEAM_SETTINGS settings;
        Dashes dashes;
    } cases[] = {
        {"solid", {.startPosition = 30}, {{0, 400}}},
        {"open", {.noSegments = false}, {{0, 100}, {150, 250}, {300, 400}}},
        {"cut at the end", {.noSegments = false, .startPosition = 180}, {{180, 280}, {330, 400}}},
        {"limited", {.noSegments = false, .maxSegments = 1}, {{0, 100}}},
        {"wrapping", {.noSegments = false, .pathEndMode = PathEnd::Stop}, {{0, 100}, {150, 250}}},
        {"closed",
         {.noSegments = false, .segmentLength = 350, .startPosition = 90, .pathEndMode = PathEnd::ToBeginning},
         {{90, 440}, {490, 840}}},
        {"no period", {.noSegments = false, .segmentStep = -100}, {{0, 400}}},
        {"offset past the end", {.noSegments = false, .startPosition = 450}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DashesOf(MakeBeam(c.settings)), c.dashes) << c.what;

    const BeamObject endless = MakeBeam({.noSegments = false, .segmentLength = 1}, {{}, {1e18f, 0, 0}});
    EXPECT_EQ(std::ssize(endless.GetDashes()), BeamObject::kMostDashes);
}

TEST(PathBeam, MovesItsDashesPastTheEndAsItsModeSays)
{
    const struct {
        PATH_BEAM_SETTINGS settings;
        float distance;
        Dashes dashes;
    } cases[] = {
        {{}, 200, {{0, 400}}},
        {{.noSegments = false}, 200, {{200, 300}, {350, 450}, {500, 600}}},
        {{.noSegments = false, .brokenEdges = true}, 200, {{200, 300}, {350, 400}}},
        {{.noSegments = false, .pathEndMode = PathEnd::Stop, .brokenEdges = true},
         1120,
         {{320, 400}, {70, 170}, {0, 20}}},
    };
    for (const auto& c : cases) {
        BeamObject beam = MakeBeam(c.settings);
        beam.AdvanceDashes(c.distance / 2);
        beam.AdvanceDashes(c.distance / 2);
        EXPECT_EQ(DashesOf(beam), c.dashes);
    }
}

TEST(PathBeam, MitersCornersAndWrapsADashAroundAClosedPath)
{
    const PATH_BEAM_SETTINGS settings{.noSegments = false, .startPosition = 350, .pathEndMode = PathEnd::ToBeginning};
    BeamObject beam = MakeBeam(settings, kSquare);
    BeamSegment& dash = beam.UpdateSegments(0).front();
    dash.SetSize(4, 10);
    dash.SetTextureLength(1, settings);

    const auto& [left, right] = dash.GetSurface();
    ASSERT_EQ(left.points.size(), 3u);
    EXPECT_LT(left.points[0].Distance({-5, 52, 0}), 0.001f);
    EXPECT_LT(left.points[1].Distance({-5, -5, 0}), 0.001f);
    EXPECT_LT(right.points[2].Distance({52, 5, 0}), 0.001f);
    EXPECT_NEAR(left.texCoords[1].x, 0.5f, 0.001f);
    EXPECT_EQ(right.texCoords[2], (VECTOR2{1, 1}));

    const std::vector<VECTOR3> hairpin = {{}, {100, 0, 0}, {100, 0, 0}, {0, 10, 0}};
    EXPECT_FLOAT_EQ(BeamPath(hairpin, {}).GetFrames()[1].miter, 1.5f);
    EXPECT_EQ(BeamPath(hairpin, {.invertPath = true}).GetPoints().back().position, VECTOR3{});
    EXPECT_FLOAT_EQ(BeamPath({}, {}).GetLength(), 0.001f);
}

TEST(PathBeam, JaggedPathsKeepTheirEndsAndBreakOncePerStep)
{
    for (const auto& [step, breaks] : {std::pair(100, 4), std::pair(1000, 1), std::pair(0, 1)}) {
        BeamObject beam = MakeBeam({.noise = true, .noiseDeviation = 30, .fixedNoiseStep = true, .noiseStep = step});
        ASSERT_EQ(beam.GetPathCount(), 32);
        SetRandomSeed(5);
        const BeamPath& path = beam.GetPath(31);
        ASSERT_EQ(std::ssize(path.GetPoints()), breaks + 2);
        EXPECT_EQ(path.GetPoints().back().position, kStraight.back());
        EXPECT_GT(path.GetScale(), 1);
        for (const BEAM_POINT& point : path.GetPoints())
            EXPECT_LE(std::abs(point.position.y), 30);
    }

    const BeamPath unpushed(kSquare, {.noise = true, .noiseDeviation = 0});
    EXPECT_NEAR(unpushed.GetLength(), 300, 0.01f) << "the corners between the breaks are carried over";
}

TEST(PathBeam, ShrinksFromItsEnd)
{
    BeamObject beam = MakeBeam({}, kSquare);
    beam.Shrink(100);
    EXPECT_EQ(beam.GetPath(0).GetPoints().size(), 3u);
    beam.Shrink(30);
    EXPECT_EQ(beam.GetPath(0).GetPoints().back().position, (VECTOR3{100, 70, 0}));
    EXPECT_EQ(DashesOf(beam), (Dashes{{0, 170}}));
    beam.Shrink(1000);
    EXPECT_FLOAT_EQ(beam.GetPath(0).GetLength(), 0.001f);
}

TEST(PathBeam, FollowsItsEmittersPathIntoAMesh)
{
    const auto emitter = MakeSteadyEmitter();
    CParticlesLib& type = TypeBuilder(*emitter);
    type.kind = ParticleKind::LegacyBeam;
    type.pathBeam = {.noSegments = false, .stretchTexture = false, .planeCount = 2};
    RunningEffect effect(emitter);
    ASSERT_TRUE(effect.SetPath(kStraight));

    CMeshParticle mesh;
    BeamMesher().Build(effect.Type().pathBeam, {.across = 10, .textureLength = 25}, mesh);
    ASSERT_EQ(mesh.positions.size(), 3u * 2 * 4) << "dashes, strips and corners";
    EXPECT_EQ(mesh.positions.back(), (VECTOR3{400, 5, 0}));
    EXPECT_EQ(mesh.texCoords.back(), (VECTOR2{4, 1}));
}

}  // namespace
}  // namespace Zuverida
