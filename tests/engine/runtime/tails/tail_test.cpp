#include "engine/runtime/tails/tail_move.h"
#include "tests/support/running_effect.h"

#include <gmock/gmock.h>

namespace Zuverida {
namespace {

using testing::ElementsAre;
using testing::FloatNear;
using testing::Pointwise;

/// An emitter at the origin that gives birth to one resting particle in each step.
class Tails : public testing::Test {
protected:
    std::vector<float> SortedX(RunningEffect& effect)
    {
        std::vector<float> places;
        for (const PARTICLE_VIEW& view : effect.Views())
            places.push_back(view.position.x);
        std::ranges::sort(places);
        return places;
    }

    const std::shared_ptr<CParticleSystemLib> definition = MakeSteadyEmitter();
    CParticlesLib& type = TypeBuilder(*definition).Life(5);
};

TEST_F(Tails, FillTheWayAsTheSettingsSay)
{
    constexpr auto kGone = ExistingParticles::Destroy;
    const struct {
        const char* what;
        DORUV_TAIL tail;
        std::vector<float> places;
    } cases[] = {
        {"fixed count", {.existing_particles = kGone, .count = 4, .distance = 0}, {0, 25, 50, 75}},
        {"count by distance", {.existing_particles = kGone, .count = 1, .distance = 40}, {0, 50}},
        {"count from the curve", {.existing_particles = kGone, .factor = 2.5f, .distance = 50}, {0, 20, 40, 60, 80}},
        {"spacing, repeated", {.existing_particles = kGone, .count = 3, .step = 40, .rand = false}, {20, 60, 60}},
        {"no row: all where the emitter was", {.existing_particles = kGone, .count = 3, .rand = false}, {0, 0, 0}},
        {"nothing due", {.existing_particles = kGone}, {}},
    };
    for (const auto& c : cases) {
        type.tail = c.tail;
        RunningEffect effect(definition);
        effect.TakeOwnTrack(*definition);
        SetPositionWithTail(effect, {100, 0, 55});
        EXPECT_THAT(SortedX(effect), Pointwise(FloatNear(0.01f), c.places)) << c.what;
        effect.Step();
        EXPECT_EQ(effect.placement.position, (VECTOR3{100, 0, 0})) << c.what;
    }
}

TEST_F(Tails, TreatExistingParticlesByTheirModeAtAnyScale)
{
    const struct {
        ExistingParticles mode;
        bool attached;
        std::vector<float> places;
    } cases[] = {
        {ExistingParticles::Destroy, true, {}},
        {ExistingParticles::Move, false, {100, 100, 100}},
        {ExistingParticles::NoMove, true, {0, 0, 0}},
        {ExistingParticles::MoveDefault, true, {100, 100, 100}},
        {ExistingParticles::MoveDefault, false, {0, 0, 0}},
        {ExistingParticles::Tail, true, {0, 50, 100}},
    };
    definition->GetTrack(false).ScaleBy(2);
    for (const auto& c : cases) {
        type.tail.existing_particles = c.mode;
        RunningEffect effect(definition);
        effect.TakeOwnTrack(*definition);
        effect.ParticlesAttached() = c.attached;
        effect.Step(2);
        SetPositionWithTail(effect, {100, 0, 0});
        EXPECT_THAT(SortedX(effect), Pointwise(FloatNear(0.01f), c.places)) << static_cast<int>(c.mode);
        EXPECT_EQ(effect.ParticlesAttached(), c.attached);
        for (const PARTICLE_VIEW& view : effect.Views())
            EXPECT_FLOAT_EQ(view.size, 20);
    }
}

TEST_F(Tails, ParticlesAreSizedAgedAndAimedAndIgnoreTheTypesLimit)
{
    SetConstant(type.Curve(ParticleParam::Velocity), 10);
    type.maxParticles = 1;
    type.tail = {.existing_particles = ExistingParticles::Destroy,
                 .count = 2,
                 .over_life1 = 90,
                 .over_life2 = 90,
                 .size1 = 40,
                 .size2 = 20};
    RunningEffect effect(definition);
    SetPositionWithTail(effect, {0, 100, 0});
    effect.SetInterrupt(true);
    effect.Step(4);

    const std::vector<PARTICLE_VIEW> views = effect.Views();
    ASSERT_EQ(views.size(), 2u);
    for (const PARTICLE_VIEW& view : views) {
        const bool halfway = view.position.y > 25;
        EXPECT_NEAR(view.position.x, 0, 0.1);
        EXPECT_NEAR(view.position.y, halfway ? 54 : 4, 0.1);
        EXPECT_FLOAT_EQ(view.size, halfway ? 30 : 20);
    }
    effect.Step();
    EXPECT_TRUE(effect.Views().empty());
}

TEST_F(Tails, AfterTheBirthsHaveEndedOnlyTypesThatAskTakePart)
{
    for (const bool asks : {false, true}) {
        type.tail = {.existing_particles = ExistingParticles::Move, .count = 1, .emitter_end = asks};
        RunningEffect effect(definition);
        effect.TakeOwnTrack(*definition);
        effect.SetInterrupt(true);
        SetPositionWithTail(effect, {100, 0, 0});
        EXPECT_EQ(effect.Views().size(), asks ? 2u : 1u);
        PrepareTailMove(effect);
        EXPECT_THAT(SortedX(effect), ElementsAre(100));
    }
}

TEST_F(Tails, ParticlesKeepTheirCourseWhenTheyLeaveATurnedEmitter)
{
    SetConstant(type.Curve(ParticleParam::Velocity), 100);
    for (const bool is3d : {false, true}) {
        SetShape(*definition, ShapeKind::Point, 0, 0, is3d);
        definition->GetTrack(is3d).TurnBy(RotateAroundAxis({}, 60, Axis::Z));
        RunningEffect effect(definition);
        effect.TakeOwnTrack(*definition);
        effect.Step(2);
        const auto step = [&effect] {
            const VECTOR3 before = effect.Type().GetParticlePosition(0);
            effect.Step();
            return effect.Type().GetParticlePosition(0) - before;
        };
        const VECTOR3 loose = step();
        SetPositionWithTail(effect, {-500, 0, 0});
        EXPECT_LT((step() - loose).Length(), 0.2f) << is3d;
    }
}

}  // namespace
}  // namespace Zuverida
