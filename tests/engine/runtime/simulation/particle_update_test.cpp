#include "engine/base/archive.h"
#include "engine/graphics/shaders/particle_inputs.h"
#include "engine/model/items/folder.h"
#include "engine/model/items/graphics.h"
#include "engine/runtime/simulation/free_motion.h"
#include "engine/runtime/simulation/particle_iterator.h"
#include "engine/runtime/simulation/particle_properties.h"
#include "engine/runtime/snapshots/snapshot.h"
#include "engine/runtime/state/indexed_ram.h"
#include "tests/engine/runtime/particle_checks.h"

#include <bit>
#include <cstdint>
#include <iterator>
#include <limits>

namespace Zuverida {
namespace {

using testing::SizeIs;

TEST(ParticleMotion, FollowsDirectionWeightAndTheEmittersTurn)
{
    const struct {
        const char* what;
        bool is3d, rotateGravity;
        float emitterAngle;
        VECTOR3 expected;
    } cases[] = {
        {"2D falls down the screen", false, true, 0, {100, 30, 0}},
        {"weight turns along", false, true, 90, {30, -100, 0}},
        {"weight stays", false, false, 90, {0, -70, 0}},
        {"3D falls towards -y", true, true, 0, {100, -30, 0}},
    };
    for (const auto& c : cases) {
        const auto definition = MakeSteadyEmitter();
        SetShape(*definition, ShapeKind::Point, 0, 0, c.is3d);
        definition->heightFactorTo = 0;
        definition->GetTrack(false).GetTransform().rotation.value.x = c.emitterAngle;
        AddBurst(*definition).Velocity(100).Weight(30).Get().rotateGravity = c.rotateGravity;
        RunningEffect effect(definition);
        effect.Step(10);
        EXPECT_THAT(effect.Only().position, IsNear(c.expected, 0.25f)) << c.what;
    }
}

TEST(ParticleMotion, AStuckParticleGoesOnInTheScaleOfItsEmitterAndGroup)
{
    // Ten steps a second at 100 units a second; a free particle is drawn at its emitter's scale, a stuck one where it
    // is, and it moves in the scale of the group whether or not its emitter follows the group.
    const struct {
        bool follows;
        float free, stuck;
    } cases[] = {{true, 20, 20}, {false, 10, 20}};
    for (const auto& c : cases) {
        CFolder folder;
        folder.GetTrack(false).ScaleBy(2);
        const auto member = MakeSteadyEmitter();
        AddBurst(*member).Velocity(100);
        folder.InsertChild(member);
        RunningEffect group(folder);
        group.GetEmitter(0).followsGroupPlacement = c.follows;
        group.Step();

        const auto stepLength = [&] {
            const float before = group.Only().position.x;
            group.Step();
            return group.Only().position.x - before;
        };
        EXPECT_NEAR(stepLength(), c.free, 1e-3f) << c.follows;
        group.Type().pool.Record(0).stuck = 1;
        EXPECT_NEAR(stepLength(), c.stuck, 1e-3f) << c.follows;
    }
}

TEST(ParticleMotion, OrbitsTheEmitterByAngleOrDistance)
{
    for (const bool byDistance : {false, true}) {
        const auto definition = MakeSteadyEmitter();
        SetShape(*definition, ShapeKind::Point, 50, 0);
        CParticlesLib& type = AddBurst(*definition).Set(ParticleParam::AngularVelocity, byDistance ? 25 * PI_F : 90);
        type.aroundEmitter = true;
        type.distanceAngle = byDistance;
        RunningEffect effect(definition);
        effect.Step(10);
        EXPECT_THAT(effect.Only().position, IsAt(0, -50));
    }
}

TEST(ParticleMotion, AnOrbitThatStopsLeavesTheWayBentAsFarAsItCame)
{
    const auto definition = MakeSteadyEmitter();
    AddBurst(*definition).Velocity(100).Set(ParticleParam::AngularVelocity, 1);
    RunningEffect effect(definition);
    const auto step = [&] {
        const VECTOR3 before = effect.Only().position;
        effect.Step();
        return effect.Only().position - before;
    };
    effect.Step(5);
    const VECTOR3 last = step();
    SetParticleProperty(effect.Type(), 0, ParticleProperty::AngularVelocity, 0);
    EXPECT_THAT(step(), IsNear(last, 1e-3f));
    EXPECT_THAT(step(), IsNear(last, 1e-3f));
}

TEST(ParticleMotion, WobblesToBothSidesWithinItsAmplitude)
{
    for (const MotionDelay delay : {MotionDelay::Random, MotionDelay::ByTime, MotionDelay::ByDistance}) {
        const auto definition = MakeSteadyEmitter();
        CParticlesLib& type = AddBurst(*definition).Velocity(100).Set(ParticleParam::MotionRand, 40);
        type.motionDelayMode = delay;
        type.motionRandWave = true;
        type.motionSmoothness = 0.3f;
        RunningEffect effect(definition);

        float least = 0, most = 0;
        for (int step = 0; step < 70; ++step) {
            effect.Step();
            const VECTOR3 motion = effect.Type().pool.Direction(0);
            const auto degrees = static_cast<float>(std::atan2(motion.y, motion.x) * RAD_TO_DEG);
            least = std::min(least, degrees);
            most = std::max(most, degrees);
        }
        EXPECT_TRUE(least < -0.5f && least > -40.2f) << least;
        EXPECT_TRUE(most > 0.5f && most < 40.2f) << most;
    }
}

TEST(ParticleMotion, AZeroByItsBitsIsOneOfEitherSignAndNothingElse)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kTiny = std::numeric_limits<float>::denorm_min();
    for (const float value : {0.0f, -0.0f, kTiny, -kTiny, 1.0f, -1.0f, std::numeric_limits<float>::infinity(), kNaN,
                              -kNaN, std::bit_cast<float>(0x80000001u)})
        EXPECT_EQ(IsEitherZero(value), value == 0) << std::bit_cast<std::uint32_t>(value);
}

TEST(ParticleUpdate, AnAlignedParticleTurnsFifteenDegreesAStep)
{
    const auto definition = MakeSteadyEmitter();
    CParticlesLib& type = AddBurst(*definition).Velocity(100);
    type.alignToMotion = type.keepAlignedToMotion = true;
    RunningEffect effect(definition);
    EXPECT_NEAR(GetShortestTurn(270, effect.Only().angle), 0, 0.1);

    effect.Type().pool.Record(0).direction += 20 * DEG_TO_RAD;
    effect.Step();
    EXPECT_NEAR(effect.Only().angle, 285, 0.1);
    effect.Step();
    EXPECT_NEAR(effect.Only().angle, 290, 0.1);
}

TEST(ParticleUpdate, LifeGoesInWholeMilliseconds)
{
    const auto definition = MakeSteadyEmitter();
    AddBurst(*definition).Life(0.1f);
    RunningEffect effect(definition);
    effect.Step(9, 10.9);
    EXPECT_EQ(effect.Type().pool.Record(0).remainingLife, 10u);
    effect.Step(1, 10.9);
    EXPECT_EQ(effect.Type().livingCount, 0);
}

TEST(ParticleUpdate, ANewbornIsHeldUntilTheNextPortion)
{
    const auto definition = MakeSteadyEmitter();
    definition->holdPortion = true;
    definition->creationRate = 2;
    TypeBuilder(*definition).Life(8).Velocity(100).Get().maxParticles = 1;
    RunningEffect effect(definition);
    effect.Step(5);
    EXPECT_THAT(effect.Only().position, IsAt(0, 0));
    effect.Step();
    EXPECT_THAT(effect.Only().position, IsAt(10, 0));
}

TEST(ParticleUpdate, AnUnheldNewbornIsDrawnOnceAsItWasBorn)
{
    const auto definition = MakeSteadyEmitter();
    definition->creationRate = 1;
    TypeBuilder(*definition).Velocity(100);
    RunningEffect effect(definition);
    for (const float x : {0, 20}) {
        effect.Step();
        EXPECT_THAT(LockParticlesType(effect, 0)->GetNextParticle().value().position, IsAt(x, 0));
    }
}

TEST(ParticleUpdate, ACarriedParticleStaysWhereItsParentDiedOrDiesWithIt)
{
    for (const bool diesWithParent : {false, true}) {
        for (const bool held : {false, true}) {
            const auto definition = MakeSteadyEmitter();
            definition->holdPortion = held;
            CParticlesLib& parent = TypeBuilder(*definition).Life(0.4f).Velocity(100);
            parent.maxParticles = 1;
            CParticlesLib& child = TypeBuilder(parent).Life(8);
            child.attachedToEmitter = true;
            child.destroyWithEmitter = diesWithParent;

            RunningEffect effect(definition);
            effect.Step(4);
            // The parent's slot has gone to a new particle, which has one child of its own.
            const std::vector<PARTICLE_VIEW> children = effect.Views(1);
            ASSERT_THAT(children, SizeIs(diesWithParent ? 1 : 5));
            for (std::size_t index = 0; index + 1 < children.size(); ++index)
                EXPECT_THAT(children[index].position, IsAt(held ? 20 : 30, 0));
        }
    }
}

/// Whether the next step of a type may go over its slots, as far as its pool tells.
bool MayGoOverSlots(const ParticlePool& pool)
{
    return pool.plainSteps.mostlyPlain && pool.plainSteps.pause == 0 && pool.living.size() >= 64 &&
           pool.living.size() * 8 >= pool.highWater * 7u;
}

// Plain particles may be advanced in the order of their slots rather than that of the list; the
// others, scattered over the list by their lives, held at its end or drawn once as they were born, then go in the
// list's order. Both ways must leave every particle as the other does.
TEST(ParticleUpdate, GoingOverTheSlotsLeavesTheParticlesAsTheListWould)
{
    const auto particlesOf = [](CDoruvEmitter& emitter) {
        CDoruvStreamMemory stream;
        Archive writer(stream);
        SaveParticleState(emitter, writer, true);
        return stream.TakeBytes();
    };
    for (const bool held : {true, false}) {
        const auto definition = MakeSteadyEmitter();
        definition->updateRate = definition->creationRate = 60;
        definition->holdPortion = held;
        definition->maxParticles = 5000;
        SetRange(definition->emissionRange, 60, 120);
        TypeBuilder(*definition)
            .Life(0.5f, 1.5f)
            .Number(20)
            .Velocity(50, 150)
            .Weight(20, 40)
            .Spin(90)
            .SizeOverLife({{0, 60}, {100, 140}})
            .VisibilityOverLife({{0, 100}, {100, 0}});
        RunningEffect bySlots(definition), byList(definition);
        int wentOverSlots = 0;
        for (int step = 0; step < 240; ++step) {
            const ParticlePool& pool = bySlots.Type().pool;
            wentOverSlots += MayGoOverSlots(pool);
            // A pause keeps a type in the order of its list.
            byList.Type().pool.plainSteps.pause = 2;
            bySlots.Step(1, 1000.0 / 60);
            byList.Step(1, 1000.0 / 60);
            if (step % 40 == 39) {
                ASSERT_EQ(particlesOf(bySlots), particlesOf(byList)) << "held " << held << ", step " << step;
            }
        }
        EXPECT_GT(wentOverSlots, 50) << "held " << held;
    }
}

/// Every field of the slots below the high-water mark, bit for bit, those that are derived and never saved included:
/// both of their blocks whole, whatever the order of their columns, then the cached elevations of motion in 3D.
std::vector<std::byte> ColumnsOf(const ParticlePool& pool)
{
    // A block is its columns and nothing else, so its bytes are theirs.
    static_assert(sizeof(ColdBlock) == 5 * sizeof(ColdBlock::Column<float>));
    std::vector<std::byte> bytes;
    const auto add = [&bytes](const auto& block) {
        const std::span whole = std::as_bytes(std::span(&block, 1));
        bytes.insert(bytes.end(), whole.begin(), whole.end());
    };
    for (int first = 0; first < pool.highWater; first += ParticleBlock::kLanes) {
        add(pool.BlockOf(first));
        // A pool without cold blocks holds zero bits in all their fields.
        const ColdBlock* cold = pool.cold.Find(first / ParticleBlock::kLanes);
        add(cold ? *cold : ColdBlock{});
    }
    const std::span elevations = std::as_bytes(pool.elevations.Values().first(pool.elevations ? pool.highWater : 0));
    bytes.insert(bytes.end(), elevations.begin(), elevations.end());
    return bytes;
}

// Eight neighbouring plain particles go through the step side by side, and must come out of it exactly as each would
// by itself: at rest or not, with an angle that leaves the full turn, falling in a 3D scene, where y points up, leaving
// a 3D shape with an elevation, or turned with their emitter, in the plane or in space, which sends them one by one.
TEST(ParticleUpdate, EightSideBySideLeaveEveryBitAsTheListWould)
{
    enum class Space { Plane, Scene3d, Shape3d };
    const struct {
        const char* what;
        Space space;
        float slowest, fastest, spin, weight, emitterAngle, turnInSpace;
        bool notANumber;  ///< halfway, every third particle's speed becomes a NaN, as a loaded state may have it
    } cases[] = {
        {"some too slow to move", Space::Plane, 0, 2, 90, 0, 0, 0, false},
        {"spinning past a full turn", Space::Plane, 50, 150, 4000, 0, 0, 0, false},
        {"turned with the emitter", Space::Plane, 50, 150, 90, 0, 30, 0, false},
        {"falling in a 3D scene", Space::Scene3d, 50, 150, 90, 30, 0, 0, false},
        {"some too slow to move in a 3D scene", Space::Scene3d, 0, 2, 0, 0, 0, 0, false},
        {"leaving a 3D shape", Space::Shape3d, 50, 150, 90, 30, 0, 0, false},
        {"some too slow to move from a 3D shape", Space::Shape3d, 0, 2, 0, 0, 0, 0, false},
        {"turned in space with the emitter", Space::Shape3d, 50, 150, 90, 30, 0, 40, false},
        {"leaving a 3D shape at speeds that are not numbers", Space::Shape3d, 50, 150, 90, 30, 0, 0, true},
    };
    for (const auto& c : cases) {
        const auto definition = MakeSteadyEmitter();
        definition->updateRate = definition->creationRate = 60;
        definition->maxParticles = 5000;
        definition->forced3d = c.space == Space::Scene3d;
        definition->GetTrack(false).GetTransform().rotation.value.x = c.emitterAngle;
        definition->GetTrack(true).TurnBy(RotateAroundAxis({}, c.turnInSpace, Axis::Y));
        if (c.space == Space::Shape3d)
            SetShape(*definition, ShapeKind::Circle, 20, 20, true);
        SetRange(definition->emissionRange, 60, 120);
        TypeBuilder(*definition)
            .Life(0.5f, 1.5f)
            .Number(20)
            .Velocity(c.slowest, c.fastest)
            .Weight(c.weight)
            .Spin(c.spin)
            .SizeOverLife({{0, 60}, {100, 140}});
        RunningEffect bySlots(definition), byList(definition);
        const TypeTraits& traits = bySlots.Type().traits;
        ASSERT_EQ(traits.scene3d, c.space != Space::Plane) << c.what;
        ASSERT_EQ(traits.motion3d, c.space == Space::Shape3d) << c.what;
        ASSERT_EQ(traits.spatial, c.space == Space::Shape3d) << c.what;
        int wentOverSlots = 0;
        for (int step = 0; step < 120; ++step) {
            wentOverSlots += MayGoOverSlots(bySlots.Type().pool);
            byList.Type().pool.plainSteps.pause = 2;
            if (c.notANumber && step == 60) {
                for (RunningEffect* effect : {&bySlots, &byList}) {
                    ParticlePool& pool = effect->Type().pool;
                    for (std::size_t place = 0; place < pool.living.size(); place += 3)
                        pool.Record(pool.living[place]).velocity = std::numeric_limits<float>::quiet_NaN();
                }
            }
            bySlots.Step(1, 1000.0 / 60);
            byList.Step(1, 1000.0 / 60);
            if (step % 30 == 29) {
                ASSERT_EQ(ColumnsOf(bySlots.Type().pool), ColumnsOf(byList.Type().pool)) << c.what << ", step " << step;
            }
        }
        // Those that must go one by one soon make the type pause in the order of its list.
        EXPECT_GT(wentOverSlots, 0) << c.what;
    }
}

TEST(ParticleUpdate, TheBackgroundKeepsParticlesInside)
{
    const auto definition = MakeSteadyEmitter();
    definition->placeMode = true;
    definition->rectangle.right = 15;
    AddBurst(*definition).Velocity(100);
    RunningEffect effect(definition);
    effect.Step(2);
    EXPECT_EQ(effect.Type().livingCount, 1);
    effect.Step();
    EXPECT_EQ(effect.Type().livingCount, 0);
}

TEST(ParticleView, TakesSizeColourAndOpacityFromItsAge)
{
    const auto definition = MakeSteadyEmitter();
    AddBurst(*definition)
        .Life(1)
        .Colours({0xFF0000, 0x0000FF})
        .Points(ParticleParam::LifeSize, {{0, 100}, {100, 300}})
        .Points(ParticleParam::LifeVisibility, {{0, 100}, {100, 0}});
    RunningEffect effect(definition);
    EXPECT_EQ(effect.Only().colour, 0xFFFF0000);

    effect.Step(5);
    const PARTICLE_VIEW view = effect.Only();
    EXPECT_NEAR(view.size, 20, 0.1);
    for (const int shift : {0, 16, 24})
        EXPECT_NEAR(view.colour >> shift & 0xFF, 127, 1) << shift;

    effect.tint = {.mode = ColourMode::Tint, .tint = 0x00FF00};
    effect.lodFade = 0.5f;
    EXPECT_EQ(effect.Only().colour, 0x3F00FF00u);
    effect.lodFade = -1;
    EXPECT_EQ(effect.Only().colour >> 24, 255u);
    effect.lodFade = 0;
    EXPECT_THAT(effect.Views(), SizeIs(0));
}

TEST(ParticleView, FollowsLivesThatChangeBetweenSteps)
{
    // A frame takes the age that the step worked out unless either life has changed since, as when a slot is
    // reused or a state is loaded.
    const auto definition = MakeSteadyEmitter();
    AddBurst(*definition).Life(1).Points(ParticleParam::LifeVisibility, {{0, 100}, {100, 0}});
    RunningEffect effect(definition);
    effect.Step(5);
    EXPECT_NEAR(effect.Only().colour >> 24, 127, 1);

    // A total of 0 leaves the total as it is.
    const struct {
        const char* what;
        std::uint32_t remaining, total, alpha;
    } cases[] = {
        {"older", 250, 0, 63},
        {"longer life", 500, 2000, 63},
        {"born again", 2000, 2000, 255},
        {"nearly gone", 100, 2000, 12},
    };
    for (const auto& c : cases) {
        const RecordRef record = effect.Type().pool.Record(0);
        record.remainingLife = c.remaining;
        if (c.total != 0)
            record.totalLife = c.total;
        EXPECT_NEAR(effect.Only().colour >> 24, c.alpha, 1) << c.what;
    }
}

TEST(ParticleView, FollowsTheSamplingOfTheTablesOverLife)
{
    // The place in the tables that a step worked out for a particle no longer holds once they are sampled afresh.
    const auto definition = MakeSteadyEmitter();
    CParticlesLib& type = AddBurst(*definition).Life(1).Points(ParticleParam::LifeVisibility, {{0, 100}, {100, 0}});
    RunningEffect effect(definition);
    effect.Step(5);
    const std::uint32_t before = effect.Only().colour >> 24;

    type.curveSampleCount = 4;
    effect.Type().Refresh();
    const std::uint32_t after = effect.Only().colour >> 24;
    effect.Type().pool.Look(0).life = {};
    EXPECT_EQ(after, effect.Only().colour >> 24);
    EXPECT_NE(after, before);
}

TEST(ParticleProperties, CountInTheCurveOverLife)
{
    const auto definition = MakeSteadyEmitter();
    SetShape(*definition, ShapeKind::Point, 0, 9);
    AddBurst(*definition).Velocity(100).Points(ParticleParam::LifeVelocity, {{0, 50}});
    RunningEffect effect(definition);
    CDimension& type = effect.Type();
    EXPECT_NEAR(GetParticleProperty(type, 0, ParticleProperty::Velocity), 50, 0.01);
    SetParticleProperty(type, 0, ParticleProperty::Velocity, 30);
    effect.Step(20);
    EXPECT_THAT(effect.Only().position, IsAt(60, 9));
    EXPECT_FLOAT_EQ(GetParticleInput(type, 0, ParticleInput::Life), 0.25f);
    EXPECT_NEAR(GetParticleInput(type, 0, ParticleInput::Z), 9, 0.25);
    EXPECT_EQ(GetParticleInput(type, 0, ParticleInput::Y), 0);
}

TEST(ParticleProperties, EachParticleDrawsItsOwnVariables)
{
    const auto definition = MakeSteadyEmitter();
    CMetaList& variables = AddBurst(*definition, 30).Get().metaList;
    variables.AddEntry();
    for (const float low : {10, 100}) {
        CMeta& variable = variables.AddEntry();
        variable.type = MetaType::Diagram;
        SetRange(variable.particleCurve.emplace(), low, low * 2);
    }
    RunningEffect effect(definition);
    const auto value = [&](int particle, int variable) {
        return GetParticleInput(effect.Type(), particle, ParticleInput::User, variable);
    };
    for (int particle = 1; particle < 30; ++particle) {
        EXPECT_NEAR(value(particle, 0), 15, 5);
        EXPECT_NEAR(value(particle, 1), 150, 50);
        EXPECT_NE(value(particle, 0), value(particle - 1, 0));
    }
    EXPECT_EQ(value(0, 2), 0);
}

TEST(OrientationFrame, FollowsTheSceneAndTheTypesMode)
{
    const struct {
        bool shape3d, forced, aligned;
        ParticleOrientation mode;
        QuadPlane plane;
        QuadRotation rotation;
    } cases[] = {
        {false, false, false, ParticleOrientation::FacingX, QuadPlane::Screen, QuadRotation::None},
        {true, false, false, ParticleOrientation::AroundY, QuadPlane::AroundY, QuadRotation::None},
        {true, false, true, ParticleOrientation::FacingY, QuadPlane::MotionNormalY, QuadRotation::None},
        {true, false, true, ParticleOrientation::FacingCamera, QuadPlane::MotionFacingEye, QuadRotation::None},
        {false, true, false, ParticleOrientation::FacingZ, QuadPlane::NormalZ, QuadRotation::Birth},
        {false, true, false, ParticleOrientation::FacingCamera, QuadPlane::FacingView, QuadRotation::Viewer},
    };
    for (const auto& c : cases) {
        const auto definition = MakeSteadyEmitter();
        definition->shapes.GetCurrent().Set3d(c.shape3d);
        definition->forced3d = c.forced;
        CParticlesLib& type = TypeBuilder(*definition);
        type.orientation = c.mode;
        type.alignToMotion = type.keepAlignedToMotion = c.aligned;
        RunningEffect effect(definition);
        EXPECT_EQ(effect.Type().orientation.plane, c.plane) << &c - cases;
        EXPECT_EQ(effect.Type().orientation.rotation, c.rotation) << &c - cases;
    }
}

TEST(OrientationFrame, ATurnedEmitterTurnsTheViewDirectionWithTheTypesAxes)
{
    // Three types whose axes turn into the emitter's frame: the view direction must keep its place in that frame.
    const auto definition = MakeSteadyEmitter();
    definition->shapes.GetCurrent().Set3d(true);
    for (const ParticleOrientation mode :
         {ParticleOrientation::FacingX, ParticleOrientation::FacingY, ParticleOrientation::FacingZ}) {
        CParticlesLib& type = TypeBuilder(*definition);
        type.orientation = mode;
        type.orientationOnQuaternion = true;
    }
    RunningEffect still(definition);
    still.Step();  // the frames of a step are made before the emitter follows its track
    const VECTOR3 direction = still.Type().orientation.toViewer;

    definition->GetTrack(true).TurnBy(QuaternionFromAxisAngle(VECTOR3{1, 2, 3}.Normalized(), 50));
    RunningEffect turned(definition);
    turned.Step();
    const VECTOR3 turnedDirection = turned.Type().orientation.toViewer;
    EXPECT_GT(turnedDirection.Distance(direction), 0.1f);
    for (int axis = 0; axis < 3; ++axis) {
        const OrientationFrame& frame = turned.Type(axis).orientation;
        EXPECT_EQ(frame.plane, QuadPlane::NormalAxis);
        EXPECT_NEAR(Dot(turnedDirection, frame.spinAxis), direction[axis], 1e-5) << axis;
    }
}

TEST(GraphicsEmitter, ShowsItsPictureInItsOwnSizeWhileItsTimeLasts)
{
    CBackgroundManager backgrounds;
    CGraphicsImage item;

    CPictureListLib pictures;
    pictures.InsertFiler(std::make_unique<Filer>(MakePictureFile(MakeSolidImage(24, 6))));
    ASSERT_TRUE(item.SetPictures(backgrounds, pictures));
    item.startTime = 0.25;
    item.duration = 0.5;
    item.GetTrack(false).MoveBy({7, 8, 0});
    CDoruvEmitter emitter;
    emitter.LoadCopy(item, std::make_shared<CParticleSystemLib>());
    emitter.SetInterpolationMode(false);

    std::vector<std::size_t> counts;
    for (int step = 0; step < 5; ++step) {
        emitter.Update(200);
        const std::vector<PARTICLE_VIEW> views = CollectViews((*emitter.GetDimensionSystem())[0]);
        counts.push_back(views.size());
        for (const PARTICLE_VIEW& view : views) {
            EXPECT_THAT(view.position, IsAt(7, 8));
            EXPECT_EQ(view.size, 24);
            EXPECT_EQ(view.colour, 0xFFFFFFFF);
        }
    }
    EXPECT_THAT(counts, testing::ElementsAre(0, 0, 1, 1, 0));
}

TEST(IndexedPool, HandsOutIndicesFromTheTopAndReusesTheLastFreed)
{
    CIndexedRAM<VECTOR2> pool;
    std::vector<int> indices;
    for (int count = 0; count < 12; ++count)
        indices.push_back(pool.Allocate());
    pool.Free(5);
    indices.push_back(pool.Allocate());
    EXPECT_THAT(indices, testing::ElementsAre(9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 11, 10, 5));
}

}  // namespace
}  // namespace Zuverida
