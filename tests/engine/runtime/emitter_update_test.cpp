#include "engine/model/items/folder.h"
#include "engine/model/items/graphics.h"
#include "engine/runtime/preview_playback.h"
#include "engine/runtime/simulation/particle_iterator.h"
#include "engine/runtime/state/emitter_timing.h"
#include "tests/engine/runtime/particle_checks.h"

#include <limits>

namespace Zuverida {
namespace {

using testing::SizeIs;

std::shared_ptr<CParticleSystemLib> MakeFireworks(int seed)
{
    auto emitter = MakeEmitter();
    emitter->randomSeed = seed;
    SetShape(*emitter, ShapeKind::Circle, 5, 40);
    CParticlesLib& rocket =
        TypeBuilder(*emitter).Velocity(20, 90).Set(ParticleParam::Life, 0.3f, 1).Set(ParticleParam::MotionRand, 40);
    TypeBuilder(rocket).Number(0.4f).Life(0.4f).Velocity(5, 30);
    return emitter;
}

std::vector<VECTOR3> PositionsOf(CDoruvEmitter& emitter)
{
    std::vector<VECTOR3> positions;
    for (const auto& type : emitter.GetDimensionSystem()->Types()) {
        for (const int index : type->pool.living)
            positions.push_back(type->GetParticlePosition(index));
    }
    return positions;
}

TEST(EmitterUpdate, ReplaysTheSameParticlesAloneBetweenOthersRestartedAndDuplicated)
{
    RunningEffect alone(MakeFireworks(7));
    alone.Step(50, 30);
    const std::vector<VECTOR3> expected = PositionsOf(alone);
    ASSERT_GT(alone.Type(1).livingCount, 20);

    RunningEffect before(MakeFireworks(1)), between(MakeFireworks(7)), after(MakeFireworks(2));
    CDoruvEmitter copy;
    copy.Duplicate(alone);
    copy.Update(0);
    alone.ResetToStart();
    alone.Update(0);
    for (int step = 0; step < 50; ++step) {
        for (CDoruvEmitter* emitter : std::initializer_list<CDoruvEmitter*>{&before, &between, &after, &copy, &alone})
            emitter->Update(30);
    }
    EXPECT_EQ(PositionsOf(between), expected);
    EXPECT_EQ(PositionsOf(copy), expected);
    EXPECT_EQ(PositionsOf(alone), expected);
    EXPECT_NE(PositionsOf(before), expected);
}

TEST(EmitterUpdate, RandomModeNeverRepeatsARun)
{
    const auto definition = MakeFireworks(7);
    definition->randomness = true;
    RunningEffect effect(definition);
    const std::vector<VECTOR3> first = PositionsOf(effect);
    effect.ResetToStart();
    effect.Update(0);
    EXPECT_NE(PositionsOf(effect), first);
}

TEST(EmitterUpdate, FixedStepsDoNotDependOnFrameTimes)
{
    const auto definition = MakeFireworks(7);
    definition->interpolation = true;
    RunningEffect smooth(definition), jerky(definition);
    smooth.Step(120, 1000.0 / 120);
    jerky.Step(2, 495);
    jerky.Step(1, 10);
    EXPECT_EQ(smooth.fixedSteps.stepsDone, 31);
    EXPECT_EQ(PositionsOf(jerky), PositionsOf(smooth));
    EXPECT_EQ(jerky.Views(1).size(), smooth.Views(1).size());
}

TEST(EmitterUpdate, ShowsParticlesBetweenTwoFixedSteps)
{
    const auto definition = MakeSteadyEmitter();
    definition->interpolation = true;
    CParticlesLib& carrier = AddBurst(*definition).Velocity(100).Set(ParticleParam::Spin, 200);
    SetConstant(definition->turningAngle, 350);
    CParticlesLib& rider = TypeBuilder(carrier).Life(8);
    rider.oneEmission = rider.attachedToEmitter = true;

    RunningEffect effect(definition);
    effect.Step(1, 50);
    EXPECT_THAT(effect.Only().position, IsAt(5, 0));
    EXPECT_THAT(effect.Only(1).position, IsAt(5, 0));
    EXPECT_NEAR(std::remainder(effect.Only().angle, 360), 0, 0.01) << "from 350 to 10 the short way";
    effect.Step(1, 175);
    EXPECT_THAT(effect.Only().position, IsAt(22.5f, 0));
}

TEST(EmitterUpdate, CarriesFractionsOfParticlesAndKeepsToTheLimits)
{
    const struct {
        const char* what;
        float number;
        int emitterLimit, typeLimit, expected;
    } cases[] = {
        {"whole", 3, 5000, 0, 60},
        {"a quarter", 0.25f, 5000, 0, 5},
        {"emitter's limit", 3, 25, 0, 25},
        {"type's limit", 3, 25, 7, 7},
    };
    for (const auto& c : cases) {
        const auto definition = MakeSteadyEmitter();
        definition->maxParticles = c.emitterLimit;
        TypeBuilder(*definition).Life(8).Number(c.number).Get().maxParticles = c.typeLimit;
        RunningEffect effect(definition);
        effect.Step(19);
        EXPECT_THAT(effect.Views(), SizeIs(c.expected)) << c.what;
    }
}

TEST(EmitterUpdate, AFullTypeDoesNotMakeOthersEmitTwice)
{
    const auto definition = MakeSteadyEmitter();
    TypeBuilder(*definition).Life(8);
    TypeBuilder(*definition).Life(8).Get().maxParticles = 1;
    RunningEffect effect(definition);
    effect.Step(3, 300);
    EXPECT_EQ(effect.Type().livingCount, 10);
}

TEST(EmitterUpdate, SpreadsBirthsOverTheStepWithoutPortions)
{
    const auto definition = MakeSteadyEmitter();
    definition->createInPortions = false;
    TypeBuilder(*definition).Number(3);
    RunningEffect effect(definition);
    std::vector<int> lives;
    for (const int index : effect.Type().pool.living)
        lives.push_back(static_cast<int>(effect.Type().pool.Record(index).remainingLife));
    EXPECT_THAT(lives, testing::ElementsAre(900, 925, 950));
}

TEST(EmitterUpdate, EndsWithItsLastParticleAndThenStartsAgain)
{
    const auto definition = MakeSteadyEmitter();
    definition->duration = 1000;
    TypeBuilder(*definition).Life(0.5f);
    RunningEffect effect(definition);
    EXPECT_TRUE(effect.Step(14));
    EXPECT_FALSE(effect.Step());
    EXPECT_TRUE(effect.IsRestartPending());
    EXPECT_TRUE(effect.Step());
    EXPECT_EQ(effect.GetTime(), 0);
    EXPECT_THAT(effect.Views(), SizeIs(1));
}

TEST(EmitterUpdate, LoopsOrHoldsAtInterval2)
{
    for (const auto& [mode, time] : {std::pair{LoopMode::BackToInterval1, 300.0}, {LoopMode::HoldAtInterval2, 800.0}}) {
        const auto definition = MakeSteadyEmitter();
        definition->duration = 1000;
        definition->interval1 = 20;
        definition->interval2 = 80;
        definition->loopMode = mode;
        TypeBuilder(*definition).Life(0.3f);
        RunningEffect effect(definition);
        EXPECT_TRUE(effect.Step(9));
        EXPECT_DOUBLE_EQ(effect.GetTime(), time);
        EXPECT_TRUE(effect.Step(100));
        EXPECT_THAT(effect.Views(), SizeIs(3));
    }
}

TEST(EmitterUpdate, AnInterruptedEmitterLetsItsParticlesRunOut)
{
    const auto definition = MakeSteadyEmitter();
    definition->loopMode = LoopMode::BackToInterval1;
    TypeBuilder(*definition).Life(0.5f);
    RunningEffect effect(definition);
    effect.Step(10);
    effect.SetInterrupt(true);
    EXPECT_TRUE(effect.Step(4));
    EXPECT_THAT(effect.Views(), SizeIs(1));
    EXPECT_FALSE(effect.Step());
    EXPECT_FALSE(effect.clock.interrupted);
}

TEST(EmitterUpdate, ABurstThatFitsIntoOneStepStandsStill)
{
    const auto definition = MakeSteadyEmitter();
    definition->interval2 = 0.5f;
    TypeBuilder(*definition).Velocity(100);
    RunningEffect effect(definition);
    EXPECT_TRUE(effect.Step(30));
    EXPECT_TRUE(IsAnyChildFinished(effect));
    EXPECT_THAT(effect.Only().position, IsAt(0, 0));
}

TEST(EmitterUpdate, WildSettingsEndOrRunWithinBounds)
{
    using Change = void (*)(CParticleSystemLib&);
    constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        Change change;
        bool ends;
    } cases[] = {
        {"no duration", [](CParticleSystemLib& d) { d.duration = 0; }, true},
        {"no updates", [](CParticleSystemLib& d) { d.updateRate = 0; }, true},
        {"no births", [](CParticleSystemLib& d) { d.creationRate = 0; }, true},
        {"countless births", [](CParticleSystemLib& d) { d.creationRate = d.duration = 2'000'000'000; }, false},
        {"countless steps", [](CParticleSystemLib& d) { d.updateRate = 2'000'000'000; }, false},
        {"countless sub-steps", [](CParticleSystemLib& d) { d.particleSubSteps = 1e30f; }, false},
        {"no time factor", [](CParticleSystemLib& d) { d.particleScale = kNan; }, false},
    };
    for (const bool interpolation : {false, true}) {
        for (const auto& c : cases) {
            const auto definition = MakeSteadyEmitter();
            definition->interpolation = interpolation;
            definition->maxParticles = 20;
            TypeBuilder(*definition).Velocity(10);
            c.change(*definition);
            RunningEffect effect(definition);
            EXPECT_EQ(effect.Step(2, 50), !c.ends) << c.what;
        }
    }
}

TEST(EmitterUpdate, StopGivesTheMemoryBack)
{
    const auto definition = MakeSteadyEmitter();
    AddBurst(*definition, 500);
    RunningEffect effect(definition);
    effect.Stop();
    EXPECT_EQ(effect.Type().pool.GetCapacity(), ParticlePool::kInitialCapacity);
    EXPECT_THAT(effect.Views(), SizeIs(0));
    effect.Step();
    EXPECT_THAT(effect.Views(), SizeIs(500));
}

TEST(EmitterGroup, HoldsTheFoldersEmittersDepthFirstAndEndsWithTheLast)
{
    CFolder folder;
    const auto inner = std::make_shared<CFolder>();
    const auto brief = MakeSteadyEmitter(), lasting = MakeSteadyEmitter();
    brief->duration = 300;
    lasting->duration = 1000;
    lasting->interval1 = 20;
    inner->InsertChild(brief);
    folder.InsertChild(inner);
    folder.InsertChild(lasting);

    RunningEffect group(folder);
    ASSERT_EQ(group.GetEmitterCount(), 2);
    EXPECT_EQ(group.GetEmitter(0).GetDefinition(), brief);
    EXPECT_EQ(&group.GetEmitter(2), &group);
    EXPECT_DOUBLE_EQ(GetGroupDuration(group), 1000);
    EXPECT_TRUE(IsAtInterval1(group));
    group.startAtInterval1 = true;
    EXPECT_DOUBLE_EQ(GetGroupDuration(group), 800);
    EXPECT_FALSE(IsAtInterval1(group));

    EXPECT_TRUE(group.Step(10));
    EXPECT_TRUE(group.GetEmitter(0).IsRestartPending()) << "it waits for the other";
    EXPECT_FALSE(group.Step());
}

TEST(EmitterGroup, ShowsTheFirstMemberThatRunsADefinitionOfItsOwnAndIsNotHidden)
{
    const auto first = MakeSteadyEmitter(), second = MakeSteadyEmitter(), third = MakeSteadyEmitter();
    CDoruvEmitter group;
    group.AddChildEmitter(first);
    group.AddChildEmitter(second);
    group.AddChildEmitter(third);
    EXPECT_EQ(group.GetShownParticleSystem(), first.get());
    group.GetEmitter(0).active = false;
    EXPECT_EQ(group.GetShownParticleSystem(), second.get()) << "the level of detail hides the first";
    EXPECT_EQ(group.GetParticleSystem(), first.get());

    CGraphicsImage picture;
    CDoruvEmitter shown;
    shown.AddChildEmitter(nullptr).LoadCopy(picture, std::make_shared<CParticleSystemLib>());
    shown.AddChildEmitter(third);
    EXPECT_EQ(shown.GetShownParticleSystem(), third.get()) << "a picture runs no definition of its own";

    for (CDoruvEmitter* part : group.Parts())
        part->active = false;
    EXPECT_EQ(group.GetShownParticleSystem(), first.get()) << "none qualifies";
    CDoruvEmitter single;
    single.LoadDefinition(second);
    EXPECT_EQ(single.GetShownParticleSystem(), second.get());
}

TEST(EmitterEvents, ReportBirthStepsAndDeathWhereTheyHappen)
{
    const auto definition = MakeSteadyEmitter();
    SetShape(*definition, ShapeKind::Point, 30, 0);
    AddBurst(*definition).Life(0.2f).Velocity(100);
    CDoruvEmitter emitter;
    emitter.LoadDefinition(definition);
    emitter.origin.handleSlot = 4;
    (*emitter.GetDimensionSystem())[0].reports = {true, true, true};

    const struct {
        ParticleEventKind kind;
        float from, to;
    } expected[] = {{ParticleEventKind::Creation, 30, 30},
                    {ParticleEventKind::Existence, 30, 40},
                    {ParticleEventKind::Destruction, 40, 40}};
    for (const auto& [kind, from, to] : expected) {
        emitter.Update(100);
        const std::optional<ParticleEvent> event = emitter.events.TakeNext();
        ASSERT_TRUE(event);
        EXPECT_EQ(event->kind, kind);
        EXPECT_EQ(event->emitterSlot, 4);
        EXPECT_THAT(event->position, IsAt(from, 0));
        EXPECT_THAT(event->destination, IsAt(to, 0));
        EXPECT_FALSE(emitter.events.TakeNext());
    }
}

TEST(ParticleAccess, HandsOutVisibleParticlesInTheTypesOrder)
{
    const struct {
        bool keepOrder, oldestInBack;
        std::vector<int> slots;
    } cases[] = {{true, true, {2, 0, 1}}, {true, false, {1, 0, 2}}, {false, true, {0, 1, 2}}};
    for (const auto& c : cases) {
        const auto definition = MakeSteadyEmitter();
        CParticlesLib& type = TypeBuilder(*definition).Life(0.3f);
        type.keepOrder = c.keepOrder;
        type.oldestInBack = c.oldestInBack;
        RunningEffect effect(definition);
        effect.Step(4);

        EXPECT_FALSE(LockParticlesType(effect, 1));
        std::vector<int> slots;
        for (auto iterator = LockParticlesType(effect, 0); iterator->GetNextParticle();)
            slots.push_back(iterator->GetCurrent());
        EXPECT_EQ(slots, c.slots);
    }
}

TEST(ParticleAccess, MixedTypesAreNumberedInTurn)
{
    const auto definition = MakeSteadyEmitter();
    definition->sortingMode = SortingMode::Mixed;
    AddBurst(*definition, 2);
    EXPECT_EQ(RunningEffect(definition).GetSortingMode(), SortingMode::None) << "nothing to mix with";
    AddBurst(*definition, 2);
    RunningEffect effect(definition);
    EXPECT_THAT(effect.Type(0).pool.serials.Values().first(2), testing::ElementsAre(0, 2));
    EXPECT_THAT(effect.Type(1).pool.serials.Values().first(2), testing::ElementsAre(1, 3));
}

TEST(ParticleAccess, AStoredSortingModeHoldsWhereTheEmitterCanUseIt)
{
    using enum SortingMode;
    const struct {
        SortingMode stored;
        bool is3d;
        SortingMode used;
    } cases[] = {{CameraNear, true, CameraNear}, {CameraNear, false, None}, {CameraFar, false, CameraFar},
                 {CameraFar, true, CameraFar},   {Mixed, true, None},       {MixedInverse, false, MixedInverse}};
    for (const auto& c : cases) {
        const auto definition = MakeSteadyEmitter();
        SetShape(*definition, ShapeKind::Point, 0, 0, c.is3d);
        AddBurst(*definition, 2);
        AddBurst(*definition, 2);
        definition->sortingMode = c.stored;
        EXPECT_EQ(RunningEffect(definition).GetSortingMode(), c.used)
            << static_cast<int>(c.stored) << (c.is3d ? " in 3D" : " in 2D");
    }
}

TEST(PreviewPlayback, RunsUpToInterval1AndThenFrameByFrame)
{
    struct TenFrames : PreviewTimeline {
        double GetTime() const override { return time; }
        double GetFrameDuration() const override { return 0.1; }
        int GetFrameCount() const override { return 10; }
        int TimeToFrame(double seconds) const override { return Zuverida::TimeToFrame(seconds, 10); }
        void Advance(double seconds) override { time += seconds; }
        double time = 0;
    } timeline;

    CFolder folder;
    folder.simultaneous = true;
    const auto definition = MakeSteadyEmitter();
    definition->interval1 = 20;
    folder.InsertChild(definition);
    CDoruvEmitter group;
    group.LoadFolder(&folder);

    for (int calls = 0; calls < 100 && UpdateToTimelineFrame(group, timeline, false);)
        ++calls;
    EXPECT_NEAR(timeline.time, 1, 1e-9);
    EXPECT_NEAR(group.GetEmitter(0).clock.frameTime, 3000, 1e-6);
}

}  // namespace
}  // namespace Zuverida
