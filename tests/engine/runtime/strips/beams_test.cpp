#include "engine/base/random.h"
#include "engine/runtime/render/strip_quads.h"
#include "engine/runtime/state/strip_line.h"
#include "tests/support/keys.h"
#include "tests/support/running_effect.h"

namespace Zuverida {
namespace {

/// Ten frames from each key to the next.
CKeyArrayPosition MakeKeys(std::initializer_list<KeyVector> places, bool curved = false)
{
    CKeyArrayPosition keys;
    keys.curved = curved;
    for (const KeyVector& place : places) {
        CKeyPosition& key = PutKey(keys, 10 * keys.GetKeyCount(), place);
        key.inHandle = {-25, 0, 0};
        key.outHandle = {25, 0, 0};
    }
    return keys;
}

BEAM_GEOMETRY MakeStraightBeam(const BEAM_CONFIG& config, bool is3d = false)
{
    BEAM_GEOMETRY beam;
    beam.Build(MakeKeys({{10, 0, 0}, {110, 0, 0}}), {.config = config, .is3d = is3d, .framesPerSecond = 11});
    return beam;
}

StripLine LineOf(const BEAM_GEOMETRY& beam, std::uint32_t age = 0)
{
    StripLine line;
    beam.BuildPoints(age, line);
    return line;
}

TEST(BeamGeometry, DividesAPathIntoEqualChords)
{
    const CKeyArrayPosition paths[] = {
        MakeKeys({{0, 0, 0}, {100, 0, 0}}),
        MakeKeys({{0, 0, 0}, {100, 0, 0}, {100, 80, 0}}),
        MakeKeys({{0, 0, 0}, {200, 150, 0}, {400, -50, 0}, {500, 100, 0}}, true),
        MakeKeys({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}),
    };
    for (const CKeyArrayPosition& keys : paths) {
        for (const int count : {1, 5, 40}) {
            BEAM_GEOMETRY beam;
            beam.Build(keys, {.config = {.pointCount = count}});
            const std::span<const VECTOR3> points = beam.GetPoints();
            ASSERT_EQ(std::ssize(points), count);
            EXPECT_EQ(points.back(), -keys.GetKey(keys.GetKeyCount() - 1).value.ToVector3());
            for (int index = 2; index < count; ++index)
                EXPECT_NEAR(points[index].Distance(points[index - 1]), points[1].Distance(points[0]), 0.01f);
        }
    }
    EXPECT_NEAR(MakeStraightBeam({}).GetPoints()[0].x, -20, 0.001f);
}

TEST(BeamGeometry, IsEmptyWithoutAUsablePathAndKnowsWhenItIsStale)
{
    BEAM_GEOMETRY beam;
    for (const CKeyArrayPosition& keys :
         {MakeKeys({}), MakeKeys({{1, 2, 0}}), MakeKeys({{}, {}}), MakeKeys({{}, {std::nan(""), 0, 0}})}) {
        beam.Build(keys, {.config = {.grow = true, .noise = true}});
        beam.Update(5, 0);
        EXPECT_TRUE(LineOf(beam).IsEmpty());
    }

    const CKeyArrayPosition keys = MakeKeys({{}, {50, 0, 0}});
    beam.Build(keys, {});
    EXPECT_TRUE(beam.LoadKeys(keys, {}));
    EXPECT_FALSE(beam.LoadKeys(MakeKeys({{}, {51, 0, 0}}), {}));
    EXPECT_FALSE(beam.LoadKeys(keys, {.config = {.pointCount = 6}}));
}

TEST(BeamGeometry, GrowsAtThePaceOfItsKeysFromEitherEnd)
{
    // Frames 0 to 10 are eleven frames, and so one second.
    const BEAM_GEOMETRY beam = MakeStraightBeam({.grow = true});
    EXPECT_NEAR(LineOf(beam, 0).shownFrom, 99.9f, 0.01f);
    EXPECT_NEAR(LineOf(beam, 300).shownFrom, 70, 0.2f);
    EXPECT_EQ(LineOf(beam, 1001).shownFrom, 0);
    EXPECT_NEAR(LineOf(MakeStraightBeam({.grow = true, .pathOption = true}), 300).shownTo, 30, 0.2f);

    // At the time a point is reached, the beam ends there.
    EXPECT_NEAR(LineOf(beam, beam.GetTimes()[0]).shownFrom, 80, 0.01f);
}

TEST(BeamGeometry, NoiseMovesInnerPointsSidewaysAndSparesTheGenerator)
{
    const struct {
        bool is3d;
        NoiseDirection direction;
        int stillAxis;
    } cases[] = {{false, NoiseDirection::Random, 2},
                 {true, NoiseDirection::Random, 0},
                 {true, NoiseDirection::Vertical, 2},
                 {true, NoiseDirection::Horizontal, 1}};
    for (const auto& c : cases) {
        SetRandomSeed(77);
        BEAM_GEOMETRY beam = MakeStraightBeam(
            {.pointCount = 2, .noise = true, .displacementFrom = 8, .rangeOn = false, .noiseDirection = c.direction},
            c.is3d);
        beam.Update(3, 0);
        EXPECT_EQ(GetRandomSeed(), 77u);

        const StripLine line = LineOf(beam);
        EXPECT_EQ(line.points[0], (VECTOR3{100, 0, 0}));
        EXPECT_EQ(line.points[2], VECTOR3{});
        const VECTOR3 push = line.points[1] - VECTOR3{50, 0, 0};
        EXPECT_NEAR(push.Length(), 8, 0.01f);
        EXPECT_NEAR(push[c.stillAxis], 0, 0.01f);
    }
}

TEST(BeamGeometry, MorphsFromTheSeedBeforeAndSurvivesItsRecord)
{
    BEAM_GEOMETRY plain = MakeStraightBeam({.noise = true});
    BEAM_GEOMETRY morphing = MakeStraightBeam({.grow = true, .noise = true, .morphing = true});
    plain.Update(6, 0);
    const VECTOR3 before = LineOf(plain).points[2];
    plain.Update(7, 0);
    const VECTOR3 after = LineOf(plain).points[2];
    ASSERT_NE(before, after);
    morphing.Update(6, 0);
    morphing.Update(7, 0.25f);
    EXPECT_LT(LineOf(morphing).points[2].Distance(before + (after - before) * 0.25f), 0.001f);

    Bytes record = SaveToBytes(morphing);
    LoadFromBytes(plain, record);
    EXPECT_EQ(SaveToBytes(plain), record);
    --record[4];
    EXPECT_THROW(LoadFromBytes(plain, record), ArchiveError);
}

TEST(BeamGeometry, MorphingSetsOutFromSeedZeroAndThenFromTheNoiseReached)
{
    BEAM_GEOMETRY plain = MakeStraightBeam({.noise = true});
    const VECTOR3 seed0 = LineOf(plain).points[2];
    plain.Update(1, 0);
    const VECTOR3 seed1 = LineOf(plain).points[2];
    ASSERT_NE(seed0, seed1);

    BEAM_GEOMETRY morphing = MakeStraightBeam({.noise = true, .morphing = true});
    EXPECT_EQ(LineOf(morphing).points[2], seed0);
    morphing.Update(1, 1);
    EXPECT_LT(LineOf(morphing).points[2].Distance(seed1), 0.001f);
    morphing.Update(5, 0);
    EXPECT_EQ(LineOf(morphing).points[2], seed1) << "a seed that jumps leads on from where the beam was";
}

TEST(Beams, RunFromEachParticleAlongThePathOfTheirType)
{
    const struct {
        const char* what;
        bool considerDirection, forced3d;
        float scale;
        VECTOR3 reach;
    } cases[] = {{"as drawn", false, false, 1, {80, 60, 0}},
                 {"scaled", false, false, 2, {160, 120, 0}},
                 {"turned with a falling particle", true, false, 1, {-60, 80, 0}},
                 {"flat in a 3D scene", false, true, 1, {80, -60, 0}}};
    for (const auto& c : cases) {
        const auto emitter = MakeSteadyEmitter();
        emitter->forced3d = c.forced3d;
        CParticlesLib& type = TypeBuilder(*emitter).Life(8).Weight(50);
        type.kind = ParticleKind::Beam;
        type.oneEmission = true;
        type.orientation = ParticleOrientation::FacingZ;
        type.beamConfig.considerDirection = c.considerDirection;
        type.pathKeys = std::make_unique<CKeyArrayPosition>(MakeKeys({{5, 5, 0}, {85, 65, 0}}));
        RunningEffect effect(emitter);
        effect.Step(3);
        effect.SetOwnScale(c.scale);

        std::vector<StripQuad> quads;
        EXPECT_EQ(AppendStripQuads(effect.Type(), quads), 1);
        ASSERT_EQ(quads.size(), 5u) << c.what;
        const VECTOR3 start = (quads.front().corners[2] + quads.front().corners[3]) / 2;
        const VECTOR3 end = (quads.back().corners[0] + quads.back().corners[1]) / 2;
        EXPECT_LT(start.Distance(effect.Only().position), 0.01f) << c.what;
        EXPECT_LT((end - start).Distance(c.reach), 0.5f) << c.what;
        EXPECT_NEAR(quads[2].corners[0].Distance(quads[2].corners[1]), 10 * c.scale, 0.01f) << c.what;
    }
}

}  // namespace
}  // namespace Zuverida
