#include "engine/runtime/render/strip_quads.h"
#include "tests/support/running_effect.h"

#include <gtest/gtest.h>

namespace Zuverida {
namespace {

/// A chain along x with these lengths, from its head to its tail.
PARTICLE_PATH MakePath(std::vector<float> lengths, PathPointPool& points)
{
    PARTICLE_PATH path;
    for (; !lengths.empty(); lengths.pop_back())
        path.PushFront({lengths.back(), 0, 0}, points);
    return path;
}

std::vector<float> LengthsFrom(int head, const PathPointPool& points)
{
    std::vector<float> lengths;
    for (int point = head; point != kNoPoint; point = points.GetItem(point).next)
        lengths.push_back(points.GetItem(point).offset.Length());
    return lengths;
}

TEST(ParticlePath, IsUsedUpFromItsTailAndKeepsWholeOffsets)
{
    PathPointPool points;
    PARTICLE_PATH path = MakePath({2, 4, 4}, points);
    float distance = 5;
    EXPECT_TRUE(path.Advance(distance, true, points));
    EXPECT_EQ(distance, 1);
    EXPECT_FALSE(path.Advance(distance, true, points));
    EXPECT_EQ(distance, 0);
    EXPECT_EQ(LengthsFrom(path.first, points), (std::vector<float>{2, 3}));
    EXPECT_EQ(path.length, 5);

    points.Free(path.PopTail(true, points));
    points.Free(path.PopTail(true, points));
    EXPECT_EQ(path.PopTail(true, points), kNoPoint);
    EXPECT_EQ(LengthsFrom(path.firstKept, points), (std::vector<float>{2, 4, 4}));
    path.ReleasePoints(points);
    EXPECT_EQ(points.GetUsedCount(), 0);
}

TEST(ParticlePath, PopFrontLeavesLaterPointsInPlaceAndPushTailMergesSteps)
{
    PathPointPool points;
    PARTICLE_PATH path = MakePath({2, 3, 4}, points);
    points.Free(path.PopFront(points));
    EXPECT_EQ(LengthsFrom(path.first, points), (std::vector<float>{5, 4}));
    EXPECT_TRUE(path.CheckLength(points));
    path.length += 0.2f;
    EXPECT_FALSE(path.CheckLength(points));

    path.PushTail({3, 0, 0}, 2, points);
    path.PushTail({1, 0.1f, 0}, 3, points);
    path.PushTail({0, 1, 0}, 7, points);
    EXPECT_EQ(LengthsFrom(path.firstKept, points), (std::vector<float>{7, 5}));
}

TEST(ParticlePath, PopFrontOfTheLastPointOnlyEmptiesTheChain)
{
    PathPointPool points;
    PARTICLE_PATH path = MakePath({2, 3}, points);
    points.Free(path.PopTail(false, points));
    float distance = 0.5f;
    EXPECT_FALSE(path.Advance(distance, false, points));
    path.tailMark = 5;
    const int only = path.first;

    EXPECT_EQ(path.PopFront(points), only);
    EXPECT_EQ(path.first, kNoPoint);
    EXPECT_EQ(path.last, kNoPoint);
    EXPECT_EQ(path.count, 0);
    EXPECT_NEAR(path.length, 0, 1e-6f);
    EXPECT_EQ(path.removedOffset.Length(), 3) << "still the point that left the tail";
    EXPECT_EQ(path.tailMark, 5);
    EXPECT_EQ(path.tailOffset.Length(), 2) << "the last point before it was shortened";
    points.Free(only);
    EXPECT_EQ(path.PopFront(points), kNoPoint);
    EXPECT_EQ(points.GetUsedCount(), 0);
}

TEST(ParticlePath, RemembersWhatLeftItsTailAndClearsTheMark)
{
    PathPointPool points;
    PARTICLE_PATH path = MakePath({2, 3, 4}, points);
    for (const float removed : {4.0f, 3.0f, 2.0f}) {
        path.tailMark = 5;
        points.Free(path.PopTail(false, points));
        EXPECT_EQ(path.removedOffset.Length(), removed);
        EXPECT_EQ(path.tailMark, 0);
    }
    path.tailMark = 5;
    EXPECT_EQ(path.PopTail(false, points), kNoPoint);
    EXPECT_EQ(path.tailMark, 0) << "even when nothing is left";
    EXPECT_EQ(path.removedOffset.Length(), 2);
}

struct PathWithPool {
    PathPointPool points;
    PARTICLE_PATH path;

    void Serialize(Archive& archive) { path.Serialize(archive, points); }
};

TEST(ParticlePath, SurvivesItsRecordAndRefusesADamagedOne)
{
    PathWithPool source, copy;
    source.path = MakePath({2, 3, 4}, source.points);
    source.points.Free(source.path.PopTail(true, source.points));
    source.path.pullingIn = true;
    source.path.previousLength = 1.5f;
    source.path.tailMark = 3;
    const Bytes record = SaveToBytes(source);
    EXPECT_EQ(record.size(), 77u + 3 * 12);

    copy.path = MakePath({9}, copy.points);
    LoadFromBytes(copy, record);
    EXPECT_EQ(SaveToBytes(copy), record);
    EXPECT_EQ(copy.path.removedOffset, source.path.removedOffset);
    EXPECT_EQ(copy.path.removedOffset.Length(), 4);
    EXPECT_EQ(copy.path.previousLength, 1.5f);
    EXPECT_EQ(copy.path.tailMark, 3);
    EXPECT_EQ(copy.points.GetUsedCount(), 3);

    const struct {
        const char* what;
        std::size_t word;
    } cases[] = {{"count", 0}, {"length", 4}, {"kept count", 56}, {"offset", 77}};
    for (const auto& c : cases) {
        Bytes damaged = record;
        std::fill_n(damaged.begin() + c.word, 4, 0xFF);
        EXPECT_THROW(LoadFromBytes(copy, damaged), ArchiveError) << c.what;
        EXPECT_EQ(copy.points.GetUsedCount(), 0) << c.what;
    }
}

CParticlesLib& MakeTrail(CParticlesLib& type, TRAIL_LENGTH length = {})
{
    type.kind = ParticleKind::Trail;
    type.trailLength = length;
    return type;
}

/// One particle that flies to the right at 100 units a second.
std::shared_ptr<CParticleSystemLib> MakeComet(TRAIL_LENGTH length, float life = 8)
{
    auto emitter = MakeSteadyEmitter();
    MakeTrail(TypeBuilder(*emitter).Life(life).Velocity(100), length).oneEmission = true;
    return emitter;
}

std::vector<StripQuad> QuadsOf(CDimension& dimension)
{
    std::vector<StripQuad> quads;
    AppendStripQuads(dimension, quads);
    return quads;
}

TEST(Trails, GrowToTheirLimitAndEndAtTheParticle)
{
    RunningEffect effect(MakeComet({.segmentLength = 25, .maxLength = 110, .reductionSpeed = 0}));
    effect.Step(40);
    const VECTOR3 head = effect.Only().position;
    const std::vector<StripQuad> quads = QuadsOf(effect.Type());
    ASSERT_GE(quads.size(), 5u);
    EXPECT_LT(quads.back().corners[0].Distance(head + VECTOR3{0, -5, 0}), 0.5f);
    EXPECT_LT(quads.front().corners[2].Distance(head + VECTOR3{-110, 5, 0}), 0.5f);

    float distance = 0;
    for (const StripQuad& quad : quads) {
        EXPECT_NEAR(quad.start, distance, 0.01f);
        EXPECT_LE(quad.length, 25.01f);
        EXPECT_NEAR(quad.stripLength, 110, 0.01f);
        EXPECT_EQ(quad.topColour >> 24, 255u);
        distance += quad.length;
    }
    EXPECT_LE(effect.Type().pathPoints.GetUsedCount(), 6 + PARTICLE_PATH::kMostKeptPoints);
}

TEST(Trails, FadeFromTailToHeadByTheirOpacityCurve)
{
    const auto emitter = MakeComet({.reductionSpeed = 0});
    SetPoints(emitter->GetParticlesType(0)->Curve(ParticleParam::Alpha), {{0, 0}, {100, 1}});
    RunningEffect effect(emitter);
    effect.Step(20);
    const std::vector<StripQuad> quads = QuadsOf(effect.Type());
    ASSERT_FALSE(quads.empty());
    for (const StripQuad& quad : quads) {
        EXPECT_NEAR(quad.bottomColour >> 24, 255 * quad.start / 120, 2);
        EXPECT_NEAR(quad.topColour >> 24, 255 * (quad.start + quad.length) / 120, 2);
    }
}

TEST(Trails, FadeFaintParticlesWithTheRoundingOfTheirOwnFormula)
{
    // A particle of alpha 25 on a trail at 32% of its opacity keeps 7, whether the opacity is constant or a curve.
    for (const CurvePoints& opacity : {CurvePoints{{0, 0.32f}}, CurvePoints{{0, 0.32f}, {100, 0.32f}, {100, 1}}}) {
        const auto emitter = MakeComet({.reductionSpeed = 0});
        CParticlesLib& type = *emitter->GetParticlesType(0);
        SetConstant(type.Curve(ParticleParam::Visibility), 100 * 25 / 255.0f);
        SetPoints(type.Curve(ParticleParam::Alpha), opacity);
        RunningEffect effect(emitter);
        effect.Step(20);
        ASSERT_EQ(effect.Only().colour >> 24, 25u);
        const std::vector<StripQuad> quads = QuadsOf(effect.Type());
        ASSERT_FALSE(quads.empty());
        EXPECT_EQ(quads.front().bottomColour >> 24, 7u) << opacity.size();
    }
}

TEST(Trails, ArePulledInOnceCompleteAndKeepTheirParticleAliveUntilThen)
{
    RunningEffect effect(MakeComet({.maxLength = 1000, .reductionSpeed = 50, .reduceAfter = 95}, 2));
    const auto length = [&effect] { return effect.Type().pool.paths[0].length; };
    effect.Step(2);
    const float early = length();
    effect.Step();
    EXPECT_NEAR(length() - early, 10, 0.1f);

    effect.Step(10);
    const float late = length();
    effect.Step();
    EXPECT_NEAR(length() - late, 5, 0.1f);

    effect.Step(10);
    ASSERT_EQ(effect.Type().livingCount, 1);
    const float dying = length();
    effect.Step();
    EXPECT_NEAR(length() - dying, -5, 0.1f);

    effect.Step(30);
    EXPECT_EQ(effect.Type().livingCount, 0);
    EXPECT_EQ(effect.Type().pathPoints.GetUsedCount(), 0);
}

TEST(Trails, SlideSmoothlyBetweenTwoSteps)
{
    const auto emitter = MakeComet({.segmentLength = 25, .maxLength = 60, .reductionSpeed = 0});
    emitter->interpolation = true;
    RunningEffect effect(emitter);
    effect.Step(20);
    for (int frame = 0; frame < 12; ++frame) {
        effect.Step(1, 30);
        const std::vector<StripQuad> quads = QuadsOf(effect.Type());
        ASSERT_FALSE(quads.empty());
        EXPECT_NEAR(quads.back().corners[0].x, effect.Only().position.x, 0.1f);
        EXPECT_NEAR(quads.front().corners[3].x, effect.Only().position.x - 60, 0.1f);
    }
}

TEST(Trails, AreDrawnByTheParentsThatCarryThem)
{
    const auto emitter = MakeSteadyEmitter();
    CParticlesLib& rocket = TypeBuilder(*emitter).Life(8).Number(3).Velocity(50, 200);
    CParticlesLib& nozzle = TypeBuilder(rocket).Life(8);
    CParticlesLib& smoke = MakeTrail(TypeBuilder(nozzle).Life(8), {.maxLength = 1000, .reductionSpeed = 0});
    for (CParticlesLib* type : {&rocket, &nozzle, &smoke}) {
        type->oneEmission = true;
        type->attachedToEmitter = type != &rocket;
    }
    RunningEffect effect(emitter);
    effect.Step(10);

    CDimension& trails = effect.Type(2);
    ASSERT_EQ(trails.livingCount, 3);
    for (const int trail : trails.pool.living) {
        const int carrier = effect.Type(1).pool.Record(trails.pool.Record(trail).parent).parent;
        EXPECT_NEAR(trails.pool.paths[trail].length, effect.Type().pool.Record(carrier).velocity, 0.5f);
    }
}

TEST(Trails, StayBehindWhenTheirEmitterMoves)
{
    const auto emitter = MakeSteadyEmitter();
    MakeTrail(TypeBuilder(*emitter).Life(8)).oneEmission = true;
    RunningEffect effect(emitter);
    effect.Step(2);
    effect.ParticlesAttached() = false;
    effect.SetPosition({0, 70, 0});

    const std::vector<StripQuad> quads = QuadsOf(effect.Type());
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_NEAR(quads.front().corners[3].y, 0, 0.01f);
    EXPECT_NEAR(quads.back().corners[0].y, 70, 0.01f);

    effect.Restart();
    EXPECT_EQ(effect.Type().pathPoints.GetUsedCount(), 0);
}

TEST(Trails, StayBoundedUnderWildSettings)
{
    const float wild[] = {0, -5, 1e30f, std::numeric_limits<float>::infinity(), std::nanf("")};
    for (const float segment : wild) {
        for (const float limit : wild) {
            const auto emitter = MakeComet({segment, limit, segment, limit});
            SetConstant(emitter->GetParticlesType(0)->Curve(ParticleParam::Velocity), 1e9f);
            RunningEffect effect(emitter);
            effect.Step(45);
            EXPECT_LE(effect.Type().pool.paths[0].count, PARTICLE_PATH::kMostPoints);
            EXPECT_TRUE(std::ranges::all_of(QuadsOf(effect.Type()), &VECTOR3::IsFinite, &StripQuad::centre));
        }
    }
}

}  // namespace
}  // namespace Zuverida
