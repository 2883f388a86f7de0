#include "engine/runtime/simulation/emission.h"

#include "engine/runtime/simulation/particle_properties.h"
#include "engine/runtime/state/compiled_set.h"
#include "tests/engine/runtime/particle_checks.h"

#include <map>
#include <numeric>
#include <set>

namespace Zuverida {
namespace {

using testing::SizeIs;

std::shared_ptr<CParticleSystemLib> MakeCloud(ShapeKind kind, float a, float b, bool is3d = false)
{
    auto definition = MakeSteadyEmitter();
    SetRange(definition->emissionRange, 0, 360);
    definition->heightFactorFrom = -1;
    SetShape(*definition, kind, a, b, is3d).depth = 15;
    AddBurst(*definition, 400);
    return definition;
}

float Largest(const VECTOR3& v)
{
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

TEST(Emission, GeometricShapesAreFilledAndNotLeft)
{
    using Measure = float (*)(const VECTOR3&);
    const Measure radius = [](const VECTOR3& p) { return p.Length() / 50; };
    const Measure cube = [](const VECTOR3& p) { return Largest(p) / 50; };
    // Each measure is 1 on the outline.
    const struct {
        ShapeKind kind;
        bool is3d;
        float a, b;
        Measure measure;
        float least;
    } cases[] = {
        {ShapeKind::Line, false, 100, 0, [](const VECTOR3& p) { return std::abs(p.x) / 50 + std::abs(p.y) / 10; }, 0},
        {ShapeKind::Circle, false, 25, 50, radius, 0.5f},
        {ShapeKind::Ellipse, false, 80, 20, [](const VECTOR3& p) { return Length2D(p.x / 80, p.y / 20); }, 0},
        {ShapeKind::Square, false, 25, 50, cube, 0.5f},
        {ShapeKind::Rectangle, false, 80, 20,
         [](const VECTOR3& p) {
             return Largest({p.x / 80, p.y / 20, 0});
         },
         0},
        {ShapeKind::Line, true, 100, 0,
         [](const VECTOR3& p) {
             return Largest({p.x / 50, p.y * 100, p.z / 15});
         },
         0},
        {ShapeKind::Circle, true, 25, 50, radius, 0.5f},
        {ShapeKind::Ellipse, true, 80, 20, [](const VECTOR3& p) { return VectorLength(p.x / 80, p.y / 20, p.z / 20); },
         0},
        {ShapeKind::Square, true, 25, 50, cube, 0.5f},
        {ShapeKind::Rectangle, true, 80, 20,
         [](const VECTOR3& p) {
             return Largest({p.x / 80, p.y / 15, p.z / 20});
         },
         0},
    };
    for (const auto& c : cases) {
        for (const bool sector : {true, false}) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << " 3D " << c.is3d << " sector " << sector);
            const auto definition = MakeCloud(c.kind, c.a, c.b, c.is3d);
            definition->shapeChange = sector;
            std::multiset<float> measures;
            VECTOR3 sum;
            for (const PARTICLE_VIEW& view : RunningEffect(definition).Views()) {
                measures.insert(c.measure(view.position));
                sum += view.position;
            }
            ASSERT_THAT(measures, SizeIs(400));
            EXPECT_NEAR(*measures.rbegin(), 0.98, 0.04);
            EXPECT_NEAR(*measures.begin(), c.least + 0.12, 0.13);
            EXPECT_THAT(sum / 400, IsAt(0, 0, 0, 8));

            SetShape(*definition, c.kind, 0, 0, c.is3d).depth = 0;
            for (const PARTICLE_VIEW& view : RunningEffect(definition).Views())
                ASSERT_THAT(view.position, IsAt(0, 0)) << "without a size";
        }
    }
}

TEST(Emission, DiscreteDirectionsGoInwardAndOutwardInTurn)
{
    const auto definition = MakeSteadyEmitter();
    SetRange(definition->emissionRange, 0, 360);
    definition->discreteDirections = 4;
    CEmiterTypeLib& circle = SetShape(*definition, ShapeKind::Circle, 50, 50);
    circle.SetInward(true);
    circle.SetOutward(true);
    AddBurst(*definition).Velocity(100);

    RunningEffect effect(definition);
    effect.Step();
    const std::vector<PARTICLE_VIEW> views = effect.Views();
    ASSERT_THAT(views, SizeIs(8));
    for (int index = 0; index < 8; ++index) {
        const float angle = static_cast<float>(index + 1) * 45 * DEG_TO_RAD;
        const float distance = index % 2 == 0 ? 60 : 40;
        EXPECT_THAT(views[index].position, IsAt(std::cos(angle) * distance, -std::sin(angle) * distance)) << index;
    }
}

TEST(Emission, AGridGivesOneParticleForEachCell)
{
    const auto definition = MakeSteadyEmitter();
    SetShape(*definition, ShapeKind::Rectangle, 20, 5);
    definition->shapes.rectangle.cellsX = 3;
    definition->shapes.rectangle.cellsY = 2;
    AddBurst(*definition);
    std::vector<VECTOR3> positions;
    for (const PARTICLE_VIEW& view : RunningEffect(definition).Views())
        positions.push_back(view.position);
    EXPECT_THAT(positions,
                testing::ElementsAre(IsAt(-20, -5), IsAt(-20, 5), IsAt(0, -5), IsAt(0, 5), IsAt(20, -5), IsAt(20, 5)));
}

TEST(Emission, PictureParticlesLieOnEmittingPixelsInTheirColours)
{
    DORUV_IMAGE image = MakeSolidImage(8, 4, 0xFF000000);
    image.SetPixel(1, 0, 0xFFFF0000);
    image.SetPixel(6, 3, 0xFF00FF00);
    const auto definition = MakeCloud(ShapeKind::Image, 200, 0);
    SetConstant(definition->Curve(EmitterParam::Tint), 100);
    definition->shapes.image.SetTint(true);
    ASSERT_TRUE(definition->shapes.image.SetPicture(image));

    std::set<std::uint32_t> colours;
    for (const PARTICLE_VIEW& view : RunningEffect(definition).Views()) {
        colours.insert(view.colour);
        ASSERT_THAT(view.position, view.colour == 0xFFFF0000 ? IsAt(-6, -4) : IsAt(4, 2));
    }
    EXPECT_THAT(colours, testing::ElementsAre(0xFF00FF00, 0xFFFF0000));
}

TEST(Emission, APictureTriesEveryParticleItAsksForWhileThereIsRoom)
{
    // Two pixels of equal weight, and a birth zone around one of them only. A refused try gives its room back, so
    // with room for one particle and two asked for, a step makes one in three of four cases and not one in two.
    DORUV_IMAGE image = MakeSolidImage(8, 4, 0xFF000000);
    image.SetPixel(1, 0, 0xFFFF0000);
    image.SetPixel(6, 3, 0xFF00FF00);
    const auto definition = MakeSteadyEmitter();
    SetShape(*definition, ShapeKind::Image, 200, 0);
    ASSERT_TRUE(definition->shapes.image.SetPicture(image));
    CParticlesLib& type = TypeBuilder(*definition).Number(2).Life(0.05f).Velocity(0);
    type.maxParticles = 1;

    RunningEffect effect(definition);
    effect.birthZone = {.kind = BirthZoneKind::Circle, .offset = {4, 2, 0}, .radius = 1};
    int steps = 0, births = 0;
    for (; steps < 400; ++steps) {
        effect.Step();
        births += effect.Type().livingCount;
    }
    EXPECT_GT(births, steps * 5 / 8) << "of " << steps;
}

TEST(Emission, ModelParticlesLieOnItsTriangles)
{
    const auto definition = MakeCloud(ShapeKind::Model, 100, 0, true);
    EXPECT_THAT(RunningEffect(definition).Views(), SizeIs(0));

    const TriangleCorners triangle{{{0, 7, 0}, {30, 7, 0}, {0, 7, 30}}};
    definition->shapes.model.SetTriangles({&triangle, 1});
    const std::vector<PARTICLE_VIEW> views = RunningEffect(definition).Views();
    ASSERT_THAT(views, SizeIs(400));
    for (const PARTICLE_VIEW& view : views) {
        const VECTOR3& p = view.position;
        ASSERT_NEAR(p.y, 7, 0.01);
        ASSERT_TRUE(p.x > -0.1f && p.z > -0.1f && p.x + p.z < 30.1f);
    }
}

TEST(BirthZone, AcceptsWhatLiesInsideItsBounds)
{
    const struct {
        BirthZoneKind kind;
        VECTOR3 point;
        bool accepted;
    } cases[] = {
        {BirthZoneKind::Rectangle, {109, 0, 99}, true}, {BirthZoneKind::Rectangle, {109.5f, 0, 0}, false},
        {BirthZoneKind::Box, {100, 9, 9}, true},        {BirthZoneKind::Box, {100, 9, 10}, false},
        {BirthZoneKind::Circle, {103, 4, 99}, true},    {BirthZoneKind::Circle, {104, 4, 0}, false},
        {BirthZoneKind::Sphere, {103, 0, 4}, true},     {BirthZoneKind::Sphere, {103, 4, 1}, false},
        {BirthZoneKind::None, {-999, 0, 0}, true},
    };
    for (const auto& c : cases) {
        const BirthZone zone = PrepareBirthZone({c.kind, {40, 0, 0}, {10, 10, 10}, 5}, {60, 0, 0});
        EXPECT_EQ(std::visit([&c](const auto& kind) { return kind.Accepts(c.point); }, zone), c.accepted) << &c - cases;
    }
    // A negative size bounds nothing, on either side of the anchor.
    for (const BirthZoneKind kind : {BirthZoneKind::Rectangle, BirthZoneKind::Box}) {
        const BirthZone zone = PrepareBirthZone({kind, {}, {-10, -10, -10}, 0}, {});
        for (const VECTOR3& point : {VECTOR3{-5, -5, -5}, VECTOR3{}, VECTOR3{-11, -11, -11}})
            EXPECT_FALSE(std::visit([&point](const auto& zone) { return zone.Accepts(point); }, zone));
    }
}

TEST(BirthZone, TestsWhereThePictureIsDrawn)
{
    const auto admits = [](std::shared_ptr<CParticleSystemLib> definition, const VECTOR3& centre) {
        RunningEffect effect(std::move(definition));
        effect.birthZone = {.kind = BirthZoneKind::Sphere, .offset = centre, .radius = 1};
        const int before = effect.Type().livingCount;
        effect.Step(2);
        return effect.Type().livingCount > before;
    };

    // A pixel of the picture is 10 wide, so its middle lies 20 to the left of the pivot.
    const auto pivoted = MakeSteadyEmitter();
    TypeBuilder(*pivoted).Size(80).Get().textureSize = {2, 0};
    EXPECT_TRUE(admits(pivoted, {-20, 0, 0}));
    EXPECT_FALSE(admits(pivoted, {}));

    // What is up in a plane that lies flat is away from the viewer in the scene.
    const auto lying = MakeSteadyEmitter();
    lying->forced3d = true;
    SetShape(*lying, ShapeKind::Point, 0, -30);
    TypeBuilder(*lying).Facing(ParticleOrientation::FacingY);
    EXPECT_TRUE(admits(lying, {0, 0, 30}));
    EXPECT_FALSE(admits(lying, {0, 30, 0}));
}

TEST(BirthZone, RefusedParticlesLeaveNothingBehind)
{
    const auto definition = MakeSteadyEmitter();
    SetShape(*definition, ShapeKind::Point, 30, 0);
    TypeBuilder(*definition).Number(20);
    RunningEffect effect(definition);
    effect.birthZone = {.kind = BirthZoneKind::Circle, .radius = 10};
    effect.Type().reports = {.creation = true};
    effect.Step(50);
    EXPECT_THAT(ProbeBirthPosition(effect.Type()).value(), IsAt(30, 0));
    EXPECT_EQ(effect.GetDimensionSystem()->livingCount, 0);
    EXPECT_LE(effect.Type().pool.highWater, 21);
    EXPECT_FALSE(effect.events.TakeNext());
}

TEST(Emission, ChildrenComeFromEachLivingParentOrOnceAtItsBirth)
{
    const auto definition = MakeSteadyEmitter();
    CParticlesLib& parent = AddBurst(*definition, 2).Velocity(100);
    TypeBuilder(parent).Life(8);
    CParticlesLib& once = TypeBuilder(parent).Life(8);
    once.oneEmission = true;
    TypeBuilder{parent}.Get().enabled = false;
    SetConstant(once.Curve(ParticleParam::Number), 3);

    RunningEffect effect(definition);
    effect.Step(4);
    ASSERT_THAT(effect.Views(1), SizeIs(10));
    EXPECT_THAT(effect.Views(1).back().position, IsAt(40, 0));
    EXPECT_THAT(effect.Views(2), SizeIs(6));
    EXPECT_THAT(effect.Views(3), SizeIs(0));
}

TEST(Emission, ChildrenLeaveRelativeToTheirParentsMotion)
{
    for (const bool is3d : {false, true}) {
        const auto definition = MakeSteadyEmitter();
        SetShape(*definition, ShapeKind::Point, 0, 0, is3d);
        definition->heightFactorTo = 0;
        definition->GetTrack(false).GetTransform().rotation.value.x = 90;
        CParticlesLib& parent = AddBurst(*definition).Velocity(100);
        SetShape(parent, ShapeKind::Point, 0, 0, is3d);
        SetConstant(parent.emissionRange, 0);
        parent.heightFactorFrom = 1;
        CParticlesLib& child = TypeBuilder(parent).Velocity(200);
        child.oneEmission = child.useParentDirection = true;

        RunningEffect effect(definition);
        effect.Step();
        EXPECT_THAT(effect.Only(0).position, is3d ? IsAt(10, 0, 0) : IsAt(0, -10));
        EXPECT_THAT(effect.Only(1).position, IsNear(effect.Only(0).position * 2, 0.25f));
    }
}

TEST(Emission, ChildrenThatFollowTheirParentsMotionLeaveTheirShapeOutwardStill)
{
    for (const bool is3d : {false, true}) {
        SCOPED_TRACE(is3d ? "3D" : "2D");
        const auto definition = MakeSteadyEmitter();
        SetShape(*definition, ShapeKind::Point, 0, 0, is3d);
        definition->heightFactorTo = 0;
        definition->GetTrack(false).GetTransform().rotation.value.x = 90;
        CParticlesLib& parent = AddBurst(*definition).Velocity(100);
        SetShape(parent, ShapeKind::Circle, 30, 30, is3d).SetOutward(true);
        SetConstant(parent.emissionRange, 0);
        CParticlesLib& child = TypeBuilder(parent).Velocity(100);
        child.oneEmission = child.useParentDirection = true;

        RunningEffect effect(definition);
        effect.Step();
        const VECTOR3 parentAt = effect.Only(0).position;
        ASSERT_NEAR(parentAt.Length(), 10, 0.25f);
        // Born on the ring around the parent's birth point and leaving it outward: 30 and then 10 further on.
        const VECTOR3 childAt = effect.Only(1).position;
        EXPECT_NEAR(childAt.Length(), 40, 0.25f);
        // In a plane, the ring's first point lies the way the parent goes, whichever way the emitter is turned.
        if (!is3d) {
            EXPECT_THAT(childAt, IsNear(parentAt * 4, 0.5f));
        }
    }
}

TEST(Emission, NewbornsAreNumberedInOrderOfBirthAndKnowTheParticleThatTheyCameFrom)
{
    DORUV_IMAGE image = MakeSolidImage(4, 4, 0xFF000000);
    image.SetPixel(1, 2, 0xFFFFFFFF);
    const TriangleCorners triangle{{{0, 0, 0}, {30, 0, 0}, {0, 0, 30}}};
    const ShapeKind kinds[] = {ShapeKind::Circle, ShapeKind::Rectangle, ShapeKind::Image, ShapeKind::Model};
    for (const ShapeKind kind : kinds) {
        for (const bool carried : {false, true}) {
            SCOPED_TRACE(testing::Message() << "shape " << static_cast<int>(kind) << " carried " << carried);
            const bool is3d = kind == ShapeKind::Model;
            const auto definition = MakeSteadyEmitter();
            SetShape(*definition, ShapeKind::Point, 0, 0, is3d);
            CParticlesLib& parent = AddBurst(*definition, 2).Velocity(100).Life(0.25f);
            SetShape(parent, kind, 20, 5, is3d);
            parent.shapes.rectangle.cellsX = 2;
            ASSERT_TRUE(parent.shapes.image.SetPicture(image));
            parent.shapes.model.SetTriangles({&triangle, 1});
            CParticlesLib& child = TypeBuilder(parent).Life(8);
            child.oneEmission = true;
            child.attachedToEmitter = carried;
            SetConstant(child.Curve(ParticleParam::Number), 3);

            RunningEffect effect(definition);
            const int children = kind == ShapeKind::Rectangle ? 2 * 3 * 4 : 2 * 3;  // a grid of 2 x 2 cells
            ASSERT_EQ(effect.Type(1).livingCount, children);
            // Each parent is numbered before the children that its birth brings.
            std::vector<ParticleIdentity> identities;
            for (const int type : {0, 1}) {
                const ParticlePool& pool = effect.Type(type).pool;
                identities.insert(identities.end(), pool.identities.begin(), pool.identities.begin() + pool.highWater);
            }
            std::vector<std::int32_t> serials;
            for (const ParticleIdentity& identity : identities)
                serials.push_back(identity.serial);
            std::ranges::sort(serials);
            EXPECT_EQ(serials, [&] {
                std::vector<std::int32_t> order(2 + children);
                std::iota(order.begin(), order.end(), 0);
                return order;
            }());
            EXPECT_EQ(effect.GetDimensionSystem()->particleCounter, 2 + children);

            const ParticlePool& parents = effect.Type(0).pool;
            for (int slot = 0; slot < 2; ++slot) {
                EXPECT_EQ(parents.identities[slot].source, -1);
                EXPECT_EQ(parents.identities[slot].tie, ParticleIdentity::Tie::Loose);
            }
            const ParticlePool& born = effect.Type(1).pool;
            std::map<std::int32_t, int> perSource;
            for (int slot = 0; slot < born.highWater; ++slot) {
                const ParticleIdentity& identity = born.identities[slot];
                ++perSource[identity.source];
                EXPECT_GT(identity.serial, identity.source);
                EXPECT_EQ(identity.tie, carried ? ParticleIdentity::Tie::Bound : ParticleIdentity::Tie::Loose);
                if (carried) {
                    EXPECT_EQ(identity.source, parents.identities[born.Record(slot).parent].serial);
                }
            }
            EXPECT_THAT(perSource, testing::ElementsAre(testing::Pair(parents.identities[0].serial, children / 2),
                                                        testing::Pair(parents.identities[1].serial, children / 2)));

            // The parents die first; their children let go of them and live on.
            effect.Step(4);
            for (int slot = 0; slot < born.highWater; ++slot) {
                EXPECT_EQ(born.identities[slot].tie,
                          carried ? ParticleIdentity::Tie::Detached : ParticleIdentity::Tie::Loose);
            }

            // A new run numbers from the start again.
            effect.Stop();
            effect.Step();
            EXPECT_EQ(effect.Type(0).pool.identities[0].serial, 0);
        }
    }
}

TEST(Emission, AnActionsParticleInheritsAndRespectsOnlyARealLimit)
{
    const auto definition = MakeSteadyEmitter();
    AddBurst(*definition).Size(40).Velocity(100).Points(ParticleParam::LifeVelocity, {{0, 50}});
    CParticlesLib& splash = TypeBuilder(*definition).Number(0);
    RunningEffect effect(definition);

    const InheritedProperty inherited[] = {
        {ParticleProperty::Angle, 30}, {ParticleProperty::Size, 0.5f}, {ParticleProperty::Velocity, 2}};
    const ActionBirth birth{.position = {5, 5, 0}, .direction = VECTOR3{0, 1, 0}, .inherited = inherited};
    ASSERT_NE(EmitFromParticle(effect.Type(1), effect.Type(0), 0, birth), kNoParticle);
    splash.maxParticles = 1;
    EXPECT_EQ(EmitFromParticle(effect.Type(1), effect.Type(0), 0, birth), kNoParticle);

    effect.Step(2);
    EXPECT_THAT(effect.Only(1).position, IsAt(5, 15));
    EXPECT_FLOAT_EQ(effect.Only(1).size, 20);
    EXPECT_NEAR(std::remainder(effect.Only(1).angle, 360), 30, 0.01);
}

TEST(Emission, AnActionsParticleInheritsTheSwingAndItsReach)
{
    const auto definition = MakeSteadyEmitter();
    AddBurst(*definition);
    TypeBuilder(*definition).Number(0);
    RunningEffect effect(definition);
    effect.Type(0).pool.Details(0).wobble = WobbleState{.current = 1, .target = -4, .amplitude = 6, .timer = 2};

    const InheritedProperty inherited[] = {{ParticleProperty::MotionRand, 0.5f}};
    const int heir = EmitFromParticle(effect.Type(1), effect.Type(0), 0, {.inherited = inherited});
    ASSERT_NE(heir, kNoParticle);
    EXPECT_FALSE(effect.Type(1).pool.Record(heir).storedView.held);
    const WobbleState wobble = effect.Type(1).pool.Details(heir).wobble.Load();
    // The first swing may pick its side again.
    EXPECT_EQ(std::abs(wobble.target), 2);
    EXPECT_EQ(wobble.amplitude, 3);

    // Where newborns wait for their portion, so does an heir.
    definition->holdPortion = true;
    const int held = EmitFromParticle(effect.Type(1), effect.Type(0), 0, {.inherited = inherited});
    ASSERT_NE(held, kNoParticle);
    EXPECT_TRUE(effect.Type(1).pool.Record(held).storedView.held);
}

TEST(CompiledSet, FollowsEmitterFactorsHostAdjustmentsAndEdits)
{
    const auto definition = MakeSteadyEmitter();
    SetShape(*definition, ShapeKind::Point, 10, 0);
    SetPoints(definition->Curve(EmitterParam::Size), {{0, 100}, {2, 300}});
    TypeBuilder(*definition).Life(0.1f);
    RunningEffect effect(definition);
    effect.Step();
    EXPECT_NEAR(effect.Only().size, 20, 0.01);

    effect.Type().GetCompiled().adjustments[Diagram::Size] = {.addition = 5, .factor = 2};
    effect.GetCompiledSet()->emission.shapeAdjustments[0].factor = 3;
    effect.Step();
    EXPECT_NEAR(effect.Only().size, 65, 0.01);
    EXPECT_THAT(effect.Only().position, IsAt(30, 0));

    effect.GetCompiledSet()->emission.shapeAdjustments = {};
    SetShape(*definition, ShapeKind::Circle, 70, 70);
    effect.Step();
    EXPECT_THAT(effect.Only().position, IsAt(70, 0));
}

}  // namespace
}  // namespace Zuverida
