#include "engine/base/archive.h"
#include "engine/model/items/folder.h"
#include "engine/model/items/physics_items.h"
#include "engine/runtime/physics/obstacle_shape.h"
#include "engine/runtime/simulation/actions/action_editing.h"
#include "engine/runtime/simulation/actions/event_binding.h"
#include "engine/runtime/snapshots/snapshot.h"
#include "tests/support/running_effect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Zuverida {
namespace {

constexpr int kFloorId = 501, kWindId = 502;

template <class Item>
std::shared_ptr<Item> MakeItem(int id, bool is3d, KeyVector position, KeyVector size)
{
    auto item = std::make_shared<Item>();
    item->SetId(id);
    item->is3d = is3d;
    item->GetTrack(is3d).GetTransform().position.value = position;
    item->GetTrack(is3d).GetTransform().scale.value = size;
    return item;
}

/// A floor 100 units below the origin, and a 2D wind of 50 units a second to the right.
PhysicsItemSource MakeWeather(bool is3d = false)
{
    return {.findObstacle =
                [is3d](const CTreePath&) {
                    auto floor = MakeItem<CObstacle>(kFloorId, is3d, {0, is3d ? -100.0 : 100.0, 0}, {5000, 5000, 5000});
                    floor->shape = ObstacleForm::Segment;
                    if (is3d)
                        floor->GetTrack(true).TurnBy(QuaternionFromAxisAngle({1, 0, 0}, 90));
                    return floor;
                },
            .findWind =
                [](const CTreePath&) {
                    auto wind = MakeItem<CWind>(kWindId, false, {}, {50, 50, 50});
                    wind->GetTrack(false).GetTransform().rotation.value.x = -90;
                    return wind;
                }};
}

/// One particle of 8 s that flies to the right at 100 units a second.
CParticlesLib& AddBullet(CParticleSystemLib& emitter)
{
    CParticlesLib& type = TypeBuilder(emitter).Life(8).Velocity(100);
    type.singleParticle = true;
    return type;
}

int AddWall(CDoruvEmitter& effect, float x)
{
    return effect.GetEnvironment().obstacles.Create(
        VECTOR3{x, 0, 0}, CreateObstacleShape({ObstacleShapeKind::Segments, 0, {{0, -500, 0}, {0, 500, 0}}}));
}

int AddFloor(CDoruvEmitter& effect, float y)
{
    return effect.GetEnvironment().obstacles.Create(
        VECTOR3{0, y, 0}, CreateObstacleShape({ObstacleShapeKind::Segments, 0, {{-500, 0, 0}, {500, 0, 0}}}));
}

void Add(CDimension& type, const DORUV_ACTION& action)
{
    ASSERT_EQ(AddAction(type, action), AddActionResult::Added);
}

std::vector<ParticleEvent> StepAndListen(RunningEffect& effect, int steps)
{
    std::vector<ParticleEvent> events;
    for (int step = 0; step < steps; ++step) {
        effect.Step();
        while (const auto event = effect.events.TakeNext())
            events.push_back(*event);
    }
    return events;
}

TEST(SlotTable, ReusesTheLowestSlotAndGrowsByAQuarter)
{
    SlotTable<int> table;
    for (int slot = 1; slot <= 12; ++slot)
        EXPECT_EQ(table.Add(std::make_unique<int>()), slot);
    EXPECT_EQ(table.GetSlotCount(), 15);
    EXPECT_TRUE(table.Remove(7) && table.Remove(3));
    EXPECT_FALSE(table.Remove(3) || table.GetAt(0) || table.GetAt(-1) || table.GetAt(15));
    for (const int slot : {3, 7, 13})
        EXPECT_EQ(table.Add(std::make_unique<int>()), slot);
    table.Reset();
    EXPECT_EQ(table.Add(std::make_unique<int>()), 1);
}

TEST(Physics, RainUnderWindSplashesOnTheFloor)
{
    const auto emitter = MakeSteadyEmitter();
    SetShape(*emitter, ShapeKind::Line, 200, 0);
    const CParticlesLib& splash = TypeBuilder(*emitter, "Splash").Number(0).Life(100);
    TypeBuilder(*emitter, "Drop")
        .Number(30)
        .Life(5)
        .Set(ParticleParam::Weight, 100, 900)
        .Event(EventKind::Wind, ActionKind::Factor, kWindId)
        .Event(EventKind::Collision, ActionKind::Event, kFloorId)
        .Event(EventKind::Collision, ActionKind::Destruction, kFloorId)
        .Event(EventKind::Collision, ActionKind::Particle, kFloorId, splash.key)
        .Event(EventKind::Destruction, ActionKind::Event);
    RunningEffect effect(emitter);
    BindEvents(effect, MakeWeather());

    int hits = 0;
    for (int step = 0; step < 60; ++step) {
        for (const ParticleEvent& event : StepAndListen(effect, 1)) {
            ++hits;
            ASSERT_EQ(event.kind, ParticleEventKind::Collision);
            EXPECT_NEAR(event.destination.y, 99.5f, 0.5f);
            EXPECT_TRUE(event.reflection.x > 0 && event.reflection.y < 0);
        }
        for (const PARTICLE_VIEW& drop : effect.Views(1))
            ASSERT_LT(drop.position.y, 100);
    }
    EXPECT_GT(hits, 100);
    EXPECT_EQ(effect.Type(0).livingCount, hits);
    for (const PARTICLE_VIEW& view : effect.Views(0))
        EXPECT_NEAR(view.position.y, 99.5f, 0.5f);
}

TEST(Physics, NothingBouncesThroughAFloorInEitherKindOfScene)
{
    for (const bool is3d : {false, true}) {
        const auto emitter = MakeSteadyEmitter();
        SetShape(*emitter, ShapeKind::Point, 0, 0, is3d);
        SetRange(emitter->Curve(EmitterParam::EmissionRange), 0, 360);
        TypeBuilder(*emitter)
            .Number(3)
            .Life(8)
            .Velocity(10, 200)
            .Weight(150)
            .Event(EventKind::Collision, ActionKind::Factor, kFloorId)
            .Get()
            .events.items[0]
            .collisionFactor = 0.5f;
        RunningEffect effect(emitter);
        BindEvents(effect, MakeWeather(is3d));

        float lowest = 0;
        for (int step = 0; step < 80; ++step) {
            effect.Step();
            for (const PARTICLE_VIEW& view : effect.Views())
                lowest = std::max(lowest, is3d ? -view.position.y : view.position.y);
        }
        EXPECT_GT(lowest, 99) << is3d;
        EXPECT_LT(lowest, 100) << is3d;
    }
}

TEST(Physics, AWallActsOnceOnAParticle)
{
    // The emitter is twice its size, so the particle meets the wall at 200 units a second, with a radius of 1.
    const struct {
        const char* what;
        ActionKind action;
        float factor, x;
    } cases[] = {
        {"passes", ActionKind::Event, 0, 400},
        {"sticks", ActionKind::Detaching, 0, 189},
        {"bounces at half the speed", ActionKind::Factor, 0.5f, 89},
    };
    for (const auto& c : cases) {
        const auto emitter = MakeSteadyEmitter();
        AddBullet(*emitter);
        emitter->GetTrack(false).GetTransform().scale.value = {200, 200, 200};
        RunningEffect effect(emitter);
        const int wall = AddWall(effect, 190);
        Add(effect.Type(), {EventKind::Collision, wall, ActionKind::Event});
        Add(effect.Type(), {EventKind::Collision, wall, c.action, c.factor});

        EXPECT_EQ(StepAndListen(effect, 20).size(), 1u) << c.what;
        EXPECT_NEAR(effect.Only().position.x, c.x, 0.5f) << c.what;
        EXPECT_NEAR(effect.Only().size, 20, 0.01f) << c.what;
    }
}

TEST(Physics, AParticleStuckOnAWallKeepsTheWayItCameToBeDrawnAlong)
{
    const auto emitter = MakeSteadyEmitter();
    AddBullet(*emitter);
    RunningEffect effect(emitter);
    Add(effect.Type(), {EventKind::Collision, AddWall(effect, 35), ActionKind::Detaching});
    effect.Step(10);
    ASSERT_TRUE(effect.Type().pool.Record(0).stuck);
    const VECTOR3 way = effect.Type().pool.Direction(0);
    EXPECT_GT(way.x, 0);
    EXPECT_NEAR(way.y, 0, 1e-4f);
}

TEST(Physics, AParticleThatFallsOntoAFloorAndSticksKeepsItsOwnHeading)
{
    // It falls at 300 units a second, and its step points almost or quite straight down.
    const struct {
        const char* what;
        float degrees;
        CurvePoints velocityOverLife;
    } cases[] = {
        {"drifting slowly", 0, {{0, 100}, {100, 100}}},
        {"at no speed for now", 40, {{0, 0}, {100, 0}}},
    };
    for (const auto& c : cases) {
        const auto emitter = MakeSteadyEmitter();
        TypeBuilder(*emitter)
            .Life(8)
            .Velocity(5)
            .Weight(300)
            .VelocityOverLife(c.velocityOverLife)
            .Get()
            .singleParticle = true;
        SetRange(emitter->Curve(EmitterParam::EmissionRange), c.degrees, c.degrees);
        RunningEffect effect(emitter);
        Add(effect.Type(), {EventKind::Collision, AddFloor(effect, 50), ActionKind::Detaching});
        effect.Step();
        const float heading = effect.Type().pool.Record(0).direction;
        effect.Step(60);
        const RecordRef stuck = effect.Type().pool.Record(0);
        ASSERT_TRUE(stuck.stuck) << c.what;
        EXPECT_NEAR(stuck.position.y, 49.5f, 0.6f) << c.what;
        EXPECT_NEAR(std::sin(stuck.direction), std::sin(heading), 1e-4f) << c.what;
        EXPECT_NEAR(std::cos(stuck.direction), std::cos(heading), 1e-4f) << c.what;
        EXPECT_EQ(stuck.velocity, 0) << c.what;
    }
}

TEST(Physics, AWallThatOnlyLetsAParticlePassDoesNotSilenceTheNext)
{
    // The particle goes 20 units a step and passes the two walls in two steps one after the other.
    const auto emitter = MakeSteadyEmitter();
    AddBullet(*emitter);
    emitter->GetTrack(false).GetTransform().scale.value = {200, 200, 200};
    RunningEffect effect(emitter);
    Add(effect.Type(), {EventKind::Collision, AddWall(effect, 190), ActionKind::Factor, 0});
    Add(effect.Type(), {EventKind::Collision, AddWall(effect, 210), ActionKind::Event});
    EXPECT_EQ(StepAndListen(effect, 20).size(), 1u);
}

TEST(Physics, TheNearerOfTwoObstaclesActs)
{
    const auto emitter = MakeSteadyEmitter();
    AddBullet(*emitter);
    RunningEffect effect(emitter);
    Add(effect.Type(), {EventKind::Collision, AddWall(effect, 3), ActionKind::Detaching});
    Add(effect.Type(), {EventKind::Collision, AddWall(effect, 8), ActionKind::Destruction});
    effect.Step();
    EXPECT_NEAR(effect.Only().position.x, 2.5f, 0.4f);
}

TEST(Physics, ACarriedParticleHitsWhatItsParentPasses)
{
    const auto emitter = MakeSteadyEmitter();
    emitter->interpolation = true;
    CParticlesLib& rider = TypeBuilder(AddBullet(*emitter)).Life(8);
    rider.attachedToEmitter = rider.singleParticle = true;
    RunningEffect effect(emitter);
    Add(effect.Type(1), {EventKind::Collision, AddWall(effect, 55), ActionKind::Detaching});
    effect.Step(20);
    EXPECT_NEAR(effect.Only(0).position.x, 200, 0.5f);
    EXPECT_NEAR(effect.Only(1).position.x, 54.5f, 0.5f);
}

// What an obstacle creates from a carried particle starts where the particle is with its carrier, not at the contact.
TEST(Physics, ACarriedParticleCreatesWhereItIsWithItsCarrier)
{
    const auto emitter = MakeSteadyEmitter();
    emitter->interpolation = true;
    CParticlesLib& rider = TypeBuilder(AddBullet(*emitter)).Life(8);
    rider.attachedToEmitter = rider.singleParticle = true;
    CParticlesLib& spark = TypeBuilder(*emitter, "Spark").Number(0).Life(8);
    SetConstant(spark.Curve(ParticleParam::Velocity), 0);
    RunningEffect effect(emitter);
    DORUV_ACTION creation{EventKind::Collision, AddWall(effect, 55), ActionKind::Particle};
    creation.createdTypeIndex = 2;
    creation.createdCount = 1;
    Add(effect.Type(1), creation);
    for (int step = 0; step < 40 && effect.Views(2).empty(); ++step)
        effect.Step();
    ASSERT_EQ(effect.Views(2).size(), 1u);
    // The rider goes 20 units a step with its carrier, and stood at 50 when the step that meets the wall began.
    EXPECT_NEAR(effect.Only(2).position.x, 50, 0.5f);
}

// A bounce lets go of the carrier first, so what it creates starts from where the particle stood, moved by the share
// of its own move that took it to the wall, and not at the wall, which the carrier's move helped to reach.
TEST(Physics, ABouncedCarriedParticleCreatesAlongItsOwnMove)
{
    const auto emitter = MakeSteadyEmitter();
    emitter->interpolation = true;
    CParticlesLib& rider = TypeBuilder(AddBullet(*emitter)).Life(8);
    rider.attachedToEmitter = rider.singleParticle = true;
    CParticlesLib& spark = TypeBuilder(*emitter, "Spark").Number(0).Life(8);
    SetConstant(spark.Curve(ParticleParam::Velocity), 0);
    RunningEffect effect(emitter);
    const int wall = AddWall(effect, 55);
    Add(effect.Type(1), {EventKind::Collision, wall, ActionKind::Factor, 1});
    DORUV_ACTION creation{EventKind::Collision, wall, ActionKind::Particle};
    creation.createdTypeIndex = 2;
    creation.createdCount = 1;
    Add(effect.Type(1), creation);
    for (int step = 0; step < 40 && effect.Views(2).empty(); ++step)
        effect.Step();
    ASSERT_EQ(effect.Views(2).size(), 1u);
    EXPECT_GE(effect.Only(2).position.x, 49.5f) << "where the step began, or on from there";
    EXPECT_LT(effect.Only(2).position.x, 53) << "not at the wall";
}

TEST(Physics, AParticleBouncesBackFromTheEndOfASegment)
{
    const auto emitter = MakeSteadyEmitter();
    AddBullet(*emitter).physicSize.radius = 0.5f;
    RunningEffect effect(emitter);
    const int spike = effect.GetEnvironment().obstacles.Create(
        VECTOR3{52, 1, 0}, CreateObstacleShape({ObstacleShapeKind::Segments, 0, {{0, 0, 0}, {100, 10, 0}}}));
    Add(effect.Type(), {EventKind::Collision, spike, ActionKind::Factor, 1});
    effect.Step(15);
    EXPECT_LT(effect.Only().position.x, -40);
}

TEST(Physics, WindBlowsUpwardsUnlessItIsTurned)
{
    EXPECT_LT((BuildWindData(false, 1, 0, {}).direction - VECTOR3{0, -1, 0}).Length(), 1e-5f);
    EXPECT_EQ(BuildWindData(true, 1, 0, {}).direction, (VECTOR3{0, 1, 0}));

    const auto emitter = MakeSteadyEmitter();
    SetShape(*emitter, ShapeKind::Point, 0, 0, true);
    SetConstant(AddBullet(*emitter).Curve(ParticleParam::Velocity), 0);
    RunningEffect effect(emitter);
    const int wind = effect.GetEnvironment().winds.Create(WIND_DATA{{0, 0, 1}, 40});
    Add(effect.Type(), {EventKind::Wind, wind, ActionKind::Factor, 0.5f});
    effect.Step(10);
    EXPECT_NEAR(effect.Only().position.z, 20, 0.01f);
}

// An angle that no float holds would turn the shape and the wind into no numbers at all.
TEST(PhysicsObjects, TakeATrackAngleThatNoFloatHoldsWithinOneTurn)
{
    const double huge = -1.6e265;
    const auto fold = static_cast<float>(std::fmod(huge, 360.0));
    for (const auto& [angle, direction] : {std::pair{huge, fold},
                                           {std::numeric_limits<double>::quiet_NaN(), 0.0f},
                                           {std::numeric_limits<double>::infinity(), 0.0f}}) {
        const auto turned = [](double degrees) {
            auto item = MakeItem<CObstacle>(kFloorId, false, {}, {40, 40, 40});
            item->shape = ObstacleForm::Segment;
            item->GetTrack(false).GetTransform().rotation.value.x = degrees;
            return item;
        };
        const CDoruvObstacle obstacle(turned(angle), PhysicsItemUse::Shared);
        const CDoruvObstacle expected(turned(direction), PhysicsItemUse::Shared);
        const CollisionBox& bounds = obstacle.GetShape().GetBounds();
        EXPECT_TRUE(std::isfinite(bounds.min.x) && std::isfinite(bounds.max.y)) << angle;
        EXPECT_EQ(bounds.min, expected.GetShape().GetBounds().min) << angle;
        EXPECT_EQ(bounds.max, expected.GetShape().GetBounds().max) << angle;

        auto item = MakeItem<CWind>(kWindId, false, {}, {50, 50, 50});
        item->GetTrack(false).GetTransform().rotation.value.x = angle;
        const CDoruvWind wind(item, PhysicsItemUse::Shared);
        EXPECT_EQ(wind.GetData().direction, BuildWindData(false, 50, direction, {}).direction) << angle;
    }
}

TEST(Physics, ADyingParticleLeavesAnHeir)
{
    const auto emitter = MakeSteadyEmitter();
    AddBullet(*emitter);
    SetConstant(emitter->GetParticlesType(0)->Curve(ParticleParam::Life), 1);
    TypeBuilder(*emitter).Number(0).Life(5);
    RunningEffect effect(emitter);
    DORUV_ACTION action{.event = EventKind::Destruction,
                        .action = ActionKind::Particle,
                        .createdTypeIndex = 1,
                        .createdCount = static_cast<int>(CreatedDirection::OfReflection)};
    action.inheritedFactors[static_cast<int>(Heritable::Velocity)] = 0.5f;
    Add(effect.Type(), action);

    effect.Step(10);
    EXPECT_NEAR(effect.Only(1).position.x, 90, 0.5f);
    effect.Step(4);
    EXPECT_NEAR(effect.Only(1).position.x, 70, 0.5f);
}

TEST(Physics, AParticleThatDiesAtRestIsSpedUpForItsHeir)
{
    const auto emitter = MakeSteadyEmitter();
    AddBullet(*emitter);
    SetConstant(emitter->GetParticlesType(0)->Curve(ParticleParam::Life), 1);
    SetConstant(emitter->GetParticlesType(0)->Curve(ParticleParam::Velocity), 0);
    TypeBuilder(*emitter).Number(0).Life(5);
    RunningEffect effect(emitter);
    DORUV_ACTION action{.event = EventKind::Destruction,
                        .action = ActionKind::Particle,
                        .createdTypeIndex = 1,
                        .createdCount = static_cast<int>(CreatedDirection::OfReflection)};
    action.inheritedFactors[static_cast<int>(Heritable::Velocity)] = 10;
    Add(effect.Type(), action);

    effect.Step(10);
    const VECTOR3 born = effect.Only(1).position;
    effect.Step(4);
    // Sped up until it moved, the source passes ten times that speed on.
    EXPECT_GT(effect.Only(1).position.Distance(born), 1);
}

/// Drops at the origin, and a second emitter at (200, 0) whose circle of radius 40 is their magnet.
struct MagnetScene {
    explicit MagnetScene(std::initializer_list<ActionKind> actions, MagnetPoint point = MagnetPoint::Any)
    {
        const auto source = MakeSteadyEmitter(), target = MakeSteadyEmitter();
        target->GetTrack(false).GetTransform().position.value = {200, 0, 0};
        SetShape(*target, ShapeKind::Circle, 40, 40);
        SetRange(target->Curve(EmitterParam::EmissionRange), 0, 360);
        CParticlesLib& magnet = TypeBuilder(*target).Number(0).Life(100);
        magnet.key = 777;
        TypeBuilder drop(*source);
        drop.Number(10).Life(100).Event(EventKind::Magnet, ActionKind::Factor, magnet.key);
        drop.Get().events.items[0].magnetProperties.point = point;
        for (const ActionKind action : actions)
            drop.Event(EventKind::Magnet, action, magnet.key);
        folder->InsertChild(source);
        folder->InsertChild(target);
        effect.emplace(*folder);
        BindEvents(*effect, {});
        effect->ResetToStart();
    }

    std::shared_ptr<CFolder> folder = std::make_shared<CFolder>();
    std::optional<RunningEffect> effect;
};

TEST(Physics, AMagnetCatchesAndRemovesDrops)
{
    MagnetScene scene({ActionKind::Event, ActionKind::Destruction, ActionKind::MagnetParticle});
    const std::vector<ParticleEvent> events = StepAndListen(*scene.effect, 80);

    EXPECT_GT(events.size(), 540u);
    for (const ParticleEvent& event : events) {
        EXPECT_EQ(event.kind, ParticleEventKind::Magnet);
        EXPECT_LT((event.position - VECTOR3{200, 0, 0}).Length(), 40.1f);
    }
    EXPECT_LT(scene.effect->Type().livingCount, 260);  // of 800: those of the last 2.5 s are on their way
    EXPECT_EQ(scene.effect->Views(0, 1).size(), events.size());
    for (const PARTICLE_VIEW& view : scene.effect->Views(0, 1))
        EXPECT_LT((view.position - VECTOR3{200, 0, 0}).Length(), 40.1f);
}

TEST(Physics, ADropMovedIntoTheMagnetsTypeTakesNoneOfThatEmittersTurn)
{
    MagnetScene scene({ActionKind::MagnetParticle});
    scene.folder->Children()[1]->GetTrack(false).GetTransform().rotation.value.x = 90;
    scene.effect.emplace(*scene.folder);
    BindEvents(*scene.effect, {});
    scene.effect->ResetToStart();
    scene.effect->Step(40);

    const CDimension& magnet = (*scene.effect->GetEmitter(1).GetDimensionSystem())[0];
    ASSERT_GT(magnet.livingCount, 0);
    for (int particle = 0; particle < magnet.pool.GetCapacity(); ++particle) {
        if (magnet.pool.Record(particle).remainingLife != 0) {
            EXPECT_EQ(magnet.pool.Record(particle).emitterAngle, 0) << particle;
        }
    }
}

TEST(Physics, AMagnetPicksItsSideByTheParticlesDirection)
{
    for (const auto& [point, x] : {std::pair{MagnetPoint::ByDirection, 240}, {MagnetPoint::ByOppositeDirection, 160}}) {
        MagnetScene scene({ActionKind::Event}, point);
        const std::vector<ParticleEvent> events = StepAndListen(*scene.effect, 30);
        ASSERT_FALSE(events.empty());
        EXPECT_NEAR(events.back().position.x, x, 0.5f);
    }
}

TEST(Actions, FollowADuplicateAndGoWithTheirTarget)
{
    MagnetScene scene({ActionKind::Event, ActionKind::MagnetParticle});
    CDoruvEmitter copy;
    copy.Duplicate(*scene.effect);
    CopyActions(copy, *scene.effect);
    const CDimension& type = (*copy.GetDimensionSystem())[0];
    EXPECT_EQ(ListActions(type).size(), 3u);
    DetachMagnetsTo(copy, 0);
    EXPECT_EQ(ListActions(type).size(), 3u);
    DetachMagnetsTo(copy, 1);
    EXPECT_TRUE(ListActions(type).empty());
}

TEST(Actions, CountTheMagnetsThatAimAtAnEmitterUntilTheyLetGo)
{
    MagnetScene scene({ActionKind::Event});
    CDoruvEmitter& target = scene.effect->GetEmitter(1);
    EXPECT_EQ(target.magnetUseCount, 1);
    EXPECT_EQ(scene.effect->GetEmitter(0).magnetUseCount, 0);

    CDoruvEmitter copy;
    copy.Duplicate(*scene.effect);
    CopyActions(copy, *scene.effect);
    EXPECT_EQ(copy.GetEmitter(1).magnetUseCount, 1) << "the copy aims at its own";
    EXPECT_EQ(target.magnetUseCount, 1);
    DetachMagnetsTo(copy, 1);
    EXPECT_EQ(copy.GetEmitter(1).magnetUseCount, 0);

    CDimension& drops = (*scene.effect->GetDimensionSystem())[0];
    const std::vector<DORUV_ACTION> actions = ListActions(drops);
    ASSERT_FALSE(actions.empty());
    for (const DORUV_ACTION& action : actions)
        RemoveAction(drops, action);
    EXPECT_EQ(target.magnetUseCount, 0) << "a restart of the group no longer rewinds it";
}

TEST(Actions, AMagnetTargetThatStepsLaterStartsEveryRunAtItsBeginning)
{
    // The drops step first, and bind to the target's circle before it restarts; the circle grows over its life.
    MagnetScene scene({ActionKind::Event});
    CParticleSystemLib& target = *scene.effect->GetEmitter(1).GetDefinition();
    SetPoints(target.shapes.GetCurrent().sizeCurve, {{0, 40}, {100, 400}});
    const auto pointsOfARun = [&] {
        scene.effect->ResetToStart();
        scene.effect->Step(1);
        const CDimension& drops = scene.effect->Type();
        std::vector<VECTOR3> points;
        for (int slot = 0; slot < drops.pool.GetStoredSlots(); ++slot) {
            if (drops.pool.IsLiving(slot))
                points.push_back(drops.pool.magnetStates[slot].point);
        }
        scene.effect->Step(9);  // on to the end of the target's life
        return points;
    };
    const std::vector<VECTOR3> first = pointsOfARun();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(pointsOfARun(), first);
}

TEST(Actions, AreRefusedWhenTheyMakeNoSense)
{
    const auto emitter = MakeSteadyEmitter();
    TypeBuilder child(AddBullet(*emitter));
    RunningEffect effect(emitter);
    const int wall = AddWall(effect, 100);
    const int ball =
        effect.GetEnvironment().obstacles.Create(VECTOR3{}, CreateObstacleShape({ObstacleShapeKind::Sphere, 5}));
    using enum EventKind;
    const struct {
        const char* what;
        DORUV_ACTION action;
    } cases[] = {
        {"not allowed for the event", {Creation, 0, ActionKind::Destruction}},
        {"unknown event", {static_cast<EventKind>(9)}},
        {"object without a use", {Existence, wall}},
        {"no such obstacle", {Collision, 9}},
        {"3D obstacle", {Collision, ball}},
        {"no such wind", {Wind, 1, ActionKind::Factor}},
        {"factor without a use", {Collision, wall, ActionKind::Event, 1}},
        {"no such magnet emitter", {.event = Magnet, .physicsIndex = 1, .magnetTypeIndex = 0}},
        {"no such magnet type", {.event = Magnet, .magnetTypeIndex = 2}},
        {"child type", {.event = Destruction, .action = ActionKind::Particle, .createdTypeIndex = 1}},
        {"no such emitter",
         {.event = Destruction, .action = ActionKind::Particle, .createdEmitterIndex = 3, .createdTypeIndex = 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AddAction(effect.Type(), c.action), AddActionResult::Rejected) << c.what;
    EXPECT_EQ(AddAction(effect.Type(), {Collision, wall, ActionKind::Factor, 1, -1, MAGNET_PROPERTIES{}}),
              AddActionResult::StrayMagnetData);
    EXPECT_TRUE(ListActions(effect.Type()).empty());
}

TEST(Actions, AreListedSavedAndRemovedOneByOne)
{
    const auto emitter = MakeSteadyEmitter();
    AddBullet(*emitter);
    RunningEffect effect(emitter);
    CDimension& type = effect.Type();
    const int wall = AddWall(effect, 100);
    Add(type, {EventKind::Collision, wall, ActionKind::Factor, 1});
    Add(type, {EventKind::Collision, wall, ActionKind::Factor, 0.25f});
    Add(type, {.event = EventKind::Collision,
               .physicsIndex = wall,
               .action = ActionKind::Particle,
               .createdTypeIndex = 0,
               .inheritedFactors = {-1, 2, -1, -1, -1, -1, -1, -1}});
    Add(type, {EventKind::Existence});

    ActionSet loaded = type.actions.Get();
    LoadFromBytes(loaded.obstacles.emplace_back(), SaveToBytes(loaded.obstacles.front()));
    loaded.obstacles.front().physicsIndex = 99;
    type.actions.Assign(loaded);

    const std::vector<DORUV_ACTION> list = ListActions(type);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].event, EventKind::Existence);
    EXPECT_EQ(list[1].factor, 0.25f);
    EXPECT_EQ(list[2].inheritedFactors[1], 2);
    RemoveAction(type, list[1]);
    EXPECT_EQ(type.actions.Get().obstacles.size(), 1u);
    RemoveAction(type, list[2]);
    EXPECT_TRUE(effect.GetEnvironment().obstacles.GetAt(wall)->GetUsers().empty());
}

TEST(PhysicsObjects, AreSharedAndGoWithTheirLastUserOrLeaveEveryUser)
{
    const auto emitter = MakeSteadyEmitter();
    TypeBuilder(*emitter)
        .Event(EventKind::Collision, ActionKind::Detaching, kFloorId)
        .Event(EventKind::Wind, ActionKind::Factor, kWindId);
    const auto environment = std::make_shared<RuntimeEnvironment>();
    CDoruvEmitter first(environment), second(environment);
    for (CDoruvEmitter* effect : {&first, &second}) {
        effect->LoadDefinition(emitter);
        BindEvents(*effect, MakeWeather());
    }
    EXPECT_EQ(environment->obstacles.UsedSlots(), std::vector{1});
    const int copy = environment->obstacles.Duplicate(1);

    EXPECT_TRUE(environment->winds.Destroy(1));
    EXPECT_EQ(ListActions((*first.GetDimensionSystem())[0]).size(), 1u);
    EXPECT_EQ(ListActions((*second.GetDimensionSystem())[0]).size(), 1u);
    first.Clear();
    EXPECT_TRUE(environment->obstacles.GetAt(1));
    second.Clear();
    EXPECT_EQ(environment->obstacles.UsedSlots(), std::vector{copy});
}

TEST(PhysicsObjects, FollowOneClockWhateverTheTimesOfTheirEmitters)
{
    const auto item = MakeItem<CObstacle>(kFloorId, false, {}, {10, 10, 10});
    item->playLength = 2;
    CDoruvObstacle obstacle(item, PhysicsItemUse::Shared);
    CDoruvEmitter early, late;
    const auto visit = [&](CDoruvEmitter& emitter, double milliseconds) {
        emitter.SetTime(milliseconds);
        obstacle.Synchronize(emitter);
        return item->timeline.GetTime();
    };
    for (const double time : {0, 250, 500}) {
        EXPECT_NEAR(visit(early, time), time / 1000, 1e-6);
        EXPECT_NEAR(visit(late, time + 7000), time / 1000, 1e-6);
    }

    // The second takes over when the first stays away. Only a change of size makes a new shape.
    const CObstacleObject* shape = &obstacle.GetShape();
    obstacle.SetPosition({5, 0, 0});
    EXPECT_NEAR(visit(late, 8000), 1, 1e-6);
    EXPECT_EQ(obstacle.GetPosition().x, 5);
    EXPECT_EQ(&obstacle.GetShape(), shape);
    const float width = shape->GetBounds().max.x;
    item->GetTrack(false).ScaleBy(2);
    EXPECT_EQ(visit(late, 9500), 0);
    EXPECT_FLOAT_EQ(obstacle.GetShape().GetBounds().max.x, 2 * width);
}

// A saved state gives the types their actions anew. The gusts must blow on as if nothing had happened.
TEST(PhysicsObjects, KeepTheirClockWhenAStateIsReloaded)
{
    const auto play = [](bool reload) {
        auto wind = MakeItem<CWind>(kWindId, false, {}, {50, 50, 50});
        wind->playLength = 10;
        CFolder group;
        for (int member = 0; member < 2; ++member) {
            const auto emitter = MakeSteadyEmitter();
            TypeBuilder(*emitter).Life(8).Velocity(0).Event(EventKind::Wind, ActionKind::Factor, kWindId);
            group.InsertChild(emitter);
        }
        RunningEffect effect(group);
        BindEvents(effect, {.findWind = [&wind](const CTreePath&) { return wind; }});
        effect.Step(5);
        if (reload) {
            CDoruvStreamMemory saved;
            EXPECT_TRUE(SaveParticleArray(effect, saved, 1));
            const Bytes bytes = saved.TakeBytes();
            CDoruvStreamMemory stream(bytes);
            EXPECT_TRUE(LoadParticleArray(effect, stream, 1));
        }
        effect.Step(5);
        return wind->timeline.GetTime();
    };
    EXPECT_EQ(play(true), play(false));
}

}  // namespace
}  // namespace Zuverida
