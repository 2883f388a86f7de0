#include "tests/library/contexts/playing_fixture.h"
#include <tuple>

namespace Zuverida {
namespace {

using Placing = PlayingTest;
using Properties = PlayingTest;
using Keys = PlayingTest;

constexpr DORUV_QUATERNION kEighthTurnAboutZ{0, 0, 0.38268343f, 0.92387953f};

TEST_F(Placing, ThePlacementOutlastsUpdatesAndTheModeSaysWhetherParticlesFollow)
{
    Doruv_SetAxis(kTurnedAxes);
    Add("Spray", true);
    for (const bool follow : {false, true}) {
        const int emitter = Load("Spray");
        Doruv_SetEmitterPositionMode(emitter, follow);
        Play(emitter, 200);
        EXPECT_EQ(Doruv_SetEmitterPosition(emitter, Given<DORUV_VECTOR3>({1, 2, 3})), DORUV_SUCCESS);
        EXPECT_THAT(ParticlesOf(emitter).at(0).position, IsAt(follow * 1, follow * 2, follow * 3));

        EXPECT_EQ(Doruv_SetEmitterPosition(emitter, Given<DORUV_VECTOR3>({kNaN, 0, 0})), DORUV_ERROR);
        for (const float scale : {0.0f, -1.0f, kNaN})
            EXPECT_EQ(Doruv_SetScale(emitter, scale), DORUV_ERROR);
        Doruv_SetScale(emitter, 2);
        Doruv_SetEmitterDirection(emitter, Given<DORUV_QUATERNION>({0.6f, 0, 0, 0.8f}));
        Doruv_SetEmitterDirection(emitter, &kEighthTurnAboutZ);
        Play(emitter, 200);

        DORUV_QUATERNION direction;
        Doruv_GetEmitterDirection(emitter, &direction);
        EXPECT_THAT(direction, IsAt(0, 0, kEighthTurnAboutZ.z));
        EXPECT_THAT(PositionOf(emitter), IsAt(1, 2, 3));
        EXPECT_FLOAT_EQ(Doruv_GetScale(emitter), 2);
    }
}

// The modes are the effect's: a duplicate shares them with its original, and an emitter loaded again has its own.
TEST_F(Placing, ThePositionAndDirectionModesAreSharedWithDuplicates)
{
    Add("Spray");
    const int original = Load("Spray");
    const int duplicate = Doruv_DuplicateEmitter(original);
    const int reloaded = Load("Spray");
    ASSERT_FALSE(Doruv_GetEmitterPositionMode(original));
    ASSERT_FALSE(Doruv_GetEmitterDirectionMode(original));

    Doruv_SetEmitterPositionMode(duplicate, true);
    Doruv_SetEmitterDirectionMode(original, true);
    for (const int emitter : {original, duplicate, Doruv_DuplicateEmitter(duplicate)}) {
        EXPECT_TRUE(Doruv_GetEmitterPositionMode(emitter)) << emitter;
        EXPECT_TRUE(Doruv_GetEmitterDirectionMode(emitter)) << emitter;
    }
    EXPECT_FALSE(Doruv_GetEmitterPositionMode(reloaded));
    EXPECT_FALSE(Doruv_GetEmitterDirectionMode(reloaded));

    // The original's particles follow by the mode that its duplicate set.
    Play(original, 200);
    Doruv_SetEmitterPosition(original, Given<DORUV_VECTOR3>({30, 0, 0}));
    EXPECT_THAT(ParticlesOf(original).at(0).position, IsAt(30, 0, 0));
}

TEST_F(Placing, TheLargestBoxHoldsAllCornersOfATurnedEmitter)
{
    for (const bool is3d : {false, true}) {
        BBOX_SETTINGS& stored = Add(is3d ? "3D" : "2D", is3d).boundingBox;
        stored.x1 = stored.y1 = -10;
        stored.x2 = stored.y2 = 10;
    }
    for (const int emitter : {Load("2D"), Load("3D")}) {
        Doruv_SetEmitterDirection(emitter, &kEighthTurnAboutZ);
        Doruv_SetScale(emitter, 2);
        Doruv_SetEmitterPosition(emitter, Given<DORUV_VECTOR3>({100, 0, 0}));
        Play(emitter, 100);
        DORUV_BOX box;
        ASSERT_EQ(Doruv_GetBBoxMax(emitter, &box), DORUV_SUCCESS);
        const float reach = 20 * std::sqrt(2.0f);
        EXPECT_THAT((VECTOR3{box.x1, box.y1, 0}), IsAt(100 - reach, -reach, 0));
        EXPECT_THAT((VECTOR3{box.x2, box.y2, 0}), IsAt(100 + reach, reach, 0));
    }
}

TEST_F(Placing, TheMeasuredBoxFollowsItsPeriodAndIsOrderedInTheHostsAxes)
{
    Doruv_SetAxis(DORUV_AXIS_pXnYpZ);
    Add("Spray");
    const int emitter = Load("Spray");
    Doruv_SetEmitterPosition(emitter, Given<DORUV_VECTOR3>({100, 50, 0}));
    Play(emitter, 200);
    DORUV_BOX box;
    EXPECT_EQ(Doruv_GetBBox(emitter, &box), DORUV_ERROR);

    Doruv_SetBBoxPeriod(emitter, 2);
    Play(emitter, 100);
    EXPECT_EQ(Doruv_GetBBoxPeriod(emitter), 2);
    ASSERT_EQ(Doruv_GetBBox(emitter, &box), DORUV_SUCCESS);
    EXPECT_TRUE(box.x1 < 100 && box.x2 > 100 && box.y1 < 50 && box.y2 > 50 && box.y1 > 40);

    Doruv_SetBBoxPeriod(emitter, -5);
    EXPECT_EQ(Doruv_GetBBoxPeriod(emitter), 0);
    EXPECT_EQ(Doruv_GetBBox(emitter, &box), DORUV_ERROR);
    Doruv_RecalcBBox(emitter);
    EXPECT_EQ(Doruv_GetBBox(emitter, &box), DORUV_SUCCESS);
}

TEST_F(Properties, ModesMustSuitTheEmitter)
{
    Add("2D");
    Add("3D", true);
    const int flat = Load("2D");
    const int spatial = Load("3D");
    for (int mode = -1; mode <= 5; ++mode) {
        const DORUV_LIMITER limiter{mode, {1, 2, 3}, {4, 5, 6}, 7};
        EXPECT_EQ(Doruv_SetLimiter(flat, &limiter) == DORUV_SUCCESS, mode >= 0 && mode <= 2) << mode;
        EXPECT_EQ(Doruv_SetLimiter(spatial, &limiter) == DORUV_SUCCESS, mode >= 0 && mode <= 4) << mode;
        EXPECT_EQ(Doruv_SetSortingMode(flat, mode) == DORUV_SUCCESS, mode >= 0 && mode <= 2) << mode;
        EXPECT_EQ(Doruv_SetSortingMode(spatial, mode) == DORUV_SUCCESS, mode == 0 || mode == 3 || mode == 4) << mode;
    }
    DORUV_LIMITER sphere;
    Doruv_GetLimiter(spatial, &sphere);
    EXPECT_THAT(sphere.a, IsAt(1, 2, 3));
    EXPECT_THAT(sphere.b, IsAt(0, 0, 0));
    EXPECT_EQ(sphere.value, 7);
}

TEST_F(Properties, ALimiterDropsBirthsOutsideItWhicheverWayTheAxesRun)
{
    Doruv_SetAxis(kTurnedAxes);
    Add("Spray", true);
    for (const float corner : {-5.0f, 5.0f}) {
        const int emitter = Load("Spray");
        Doruv_SetLimiter(emitter, Given<DORUV_LIMITER>({DORUV_LIMITER_BOX, {corner, -5, -5}, {10, 10, 10}}));
        Play(emitter, 300);
        EXPECT_EQ(ParticlesOf(emitter).empty(), corner > 0);
        DORUV_LIMITER given{};
        ASSERT_EQ(Doruv_GetLimiter(emitter, &given), DORUV_SUCCESS);
        EXPECT_EQ(std::tuple(given.a.x, given.a.y, given.a.z, given.b.x, given.b.y, given.b.z),
                  std::tuple(corner, -5.0f, -5.0f, 10.0f, 10.0f, 10.0f));
    }
}

TEST_F(Properties, AGroupPassesSettingsToItsMembersAndAnswersWithItsFirst)
{
    auto& folder = AddItem<CFolder>(effect.Root(), "Group");
    folder.meta.entries = {{.name = "sound", .type = MetaType::String, .stringValue = "boom"}};
    folder.backgroundScale = 3;
    CParticleSystemLib& first = Add("First", false, &folder);
    first.backgroundScale = 2;
    first.meta.entries = {{.name = "light", .type = MetaType::Float, .floatValue = 0.5f},
                          {.name = "flash", .type = MetaType::Bool, .boolValue = true}};
    first.backgroundRect = {.width = 40, .height = 20, .centreX = 5, .centreY = -5};
    Add("Second", false, &folder);
    const int group = Load("Group");
    const int second = Doruv_GetEmitter(group, 1);
    EXPECT_STREQ(Doruv_GetEmitterName(group), "Group");
    EXPECT_STREQ(Doruv_GetEmitterName(second), "Second");
    EXPECT_EQ(Doruv_GetEmitter(group, 2), 0);
    EXPECT_EQ(Doruv_GetEmitter(second, 0), second);
    EXPECT_TRUE(Doruv_IsFolder(group));
    EXPECT_EQ(Doruv_GetEmitterMode(group), DORUV_MODE_PARTICLES) << "the first member's";
    DORUV_RECT background;
    EXPECT_EQ(Doruv_GetBackgroundRect(group, &background), 2) << "the first member's";
    EXPECT_EQ(std::tuple(background.left, background.top, background.right, background.bottom),
              std::tuple(-35, -25, 45, 15));
    EXPECT_EQ(Doruv_GetEmitterType(group, DORUV_EMITTER_SHAPE), DORUV_SHAPE_CIRCLE);
    EXPECT_EQ(Doruv_GetEmitterType(group, 1), DORUV_ERROR);

    Doruv_SetData(group, 77);
    Doruv_SetTint(group, 0x0000FF);
    Doruv_SetColorMode(group, DORUV_COLOR_TINT);
    Play(group, 300);
    EXPECT_EQ(Doruv_GetData(second), 77);
    EXPECT_EQ(ParticlesOf(second).at(0).color & 0xFFFFFF, 0xFF0000u);

    // The variables are the first member's too; the folder's are not among them.
    DORUV_VARIABLE variable;
    EXPECT_EQ(Doruv_GetEmitterVariableCount(group), 2);
    ASSERT_EQ(Doruv_GetEmitterVariable(group, 0, &variable), DORUV_SUCCESS);
    EXPECT_STREQ(variable.name, "light");
    EXPECT_EQ(variable.type, DORUV_VARIABLE_FLOAT);
    EXPECT_EQ(variable.value.real, 0.5f);
    ASSERT_EQ(Doruv_GetEmitterVariable(group, 1, &variable), DORUV_SUCCESS);
    EXPECT_STREQ(variable.name, "flash");
    EXPECT_EQ(Doruv_GetEmitterVariable(group, 2, &variable), DORUV_ERROR);
    EXPECT_EQ(Doruv_GetEmitterVariableCount(second), 0);
    EXPECT_EQ(Doruv_GetEmitterVariable(second, 0, &variable), DORUV_ERROR);
}

// A group whose folder holds no emitter has no definition to keep the modes in.
TEST_F(Properties, AnEmptyGroupHasTheModesOfAMissingDefinitionAndTheVariablesOfItsFolder)
{
    auto& folder = AddItem<CFolder>(effect.Root(), "Empty");
    folder.meta.entries = {{.name = "sound", .type = MetaType::String, .stringValue = "boom"}};
    const int group = Load("Empty");
    ASSERT_NE(group, 0);
    ASSERT_EQ(Doruv_GetEmitterCount(group), 0);
    for (const bool follow : {false, true}) {
        EXPECT_EQ(Doruv_SetEmitterPositionMode(group, follow), DORUV_SUCCESS);
        EXPECT_EQ(Doruv_SetEmitterDirectionMode(group, follow), DORUV_SUCCESS);
        EXPECT_TRUE(Doruv_GetEmitterPositionMode(group));
        EXPECT_TRUE(Doruv_GetEmitterDirectionMode(group));
    }
    DORUV_VARIABLE variable;
    ASSERT_EQ(Doruv_GetEmitterVariableCount(group), 1);
    ASSERT_EQ(Doruv_GetEmitterVariable(group, 0, &variable), DORUV_SUCCESS);
    EXPECT_STREQ(variable.value.text, "boom");
}

TEST_F(Properties, DiagramsBendWhatParticlesAreBornWith)
{
    Add("Spray").GetParticlesType(0)->Curve(ParticleParam::Spin).SetEnabled(false);
    const int emitter = Load("Spray");
    EXPECT_EQ(Doruv_SetDiagramFactor(emitter, 0, DORUV_DIAGRAM_SIZE, 3), DORUV_SUCCESS);
    EXPECT_EQ(Doruv_SetDiagramAddition(emitter, 0, DORUV_DIAGRAM_SIZE, 5), DORUV_SUCCESS);
    EXPECT_EQ(Doruv_SetDiagramEmitterAddition(emitter, DORUV_WHOLE_EMITTER, false, 40), DORUV_SUCCESS);
    Play(emitter, 300);
    const DORUV_PARTICLE particle = ParticlesOf(emitter).at(0);
    EXPECT_NEAR(particle.size, 10 * 3 + 5, 0.01);
    EXPECT_GT(Length2D(particle.position.x, particle.position.y), 0);
    EXPECT_EQ(Doruv_GetDiagramFactor(Doruv_DuplicateEmitter(emitter), 0, DORUV_DIAGRAM_SIZE), 3);

    EXPECT_TRUE(Doruv_IsDiagramEnabled(emitter, DORUV_WHOLE_EMITTER, DORUV_DIAGRAM_DIRECTION));
    const std::pair<int, int> missing[] = {{0, DORUV_DIAGRAM_SPIN}, {0, 10}, {0, -1}, {1, 0}, {-1, 0}, {-2, 9}};
    for (const auto& [type, diagram] : missing) {
        EXPECT_EQ(Doruv_SetDiagramFactor(emitter, type, diagram, 2), DORUV_UNKNOWN) << type << " " << diagram;
        EXPECT_EQ(Doruv_GetDiagramFactor(emitter, type, diagram), 1);
    }
}

TEST_F(Keys, TheyStayInOrderAndMoveTheEmitter)
{
    Doruv_SetAxis(kTurnedAxes);
    Add("Spray", true);
    const int emitter = Load("Spray");
    Doruv_CreateKey(emitter, DORUV_KEY_POSITION, Given<DORUV_KEY>({.time = 1000}));
    Doruv_CreateKey(emitter, DORUV_KEY_POSITION, Given<DORUV_KEY>({.time = 0}));
    Doruv_SetKey(emitter, DORUV_KEY_POSITION, Given<DORUV_KEY>({.time = 5, .position = {1, 2, 3}}), 1);
    EXPECT_EQ(Doruv_CreateKey(emitter, DORUV_KEY_POSITION, Given<DORUV_KEY>({.time = kNaN})), DORUV_ERROR);
    EXPECT_EQ(Doruv_GetKeyCount(emitter, DORUV_KEY_POSITION), 2);
    EXPECT_EQ(Doruv_GetKeyCount(emitter, 4), DORUV_ERROR);

    DORUV_KEY key;
    ASSERT_EQ(Doruv_GetKey(emitter, DORUV_KEY_POSITION, &key, 1), DORUV_SUCCESS);
    EXPECT_EQ(key.time, 1000);
    Play(emitter, 1200);
    EXPECT_THAT(PositionOf(emitter), IsAt(1, 2, 3));
    EXPECT_EQ(Doruv_DeleteKey(emitter, DORUV_KEY_POSITION, 1), DORUV_SUCCESS);
    EXPECT_EQ(Doruv_DeleteKey(emitter, DORUV_KEY_POSITION, 1), DORUV_ERROR);
    Play(emitter, 20);
    EXPECT_THAT(PositionOf(emitter), IsAt(0, 0, 0));
}

TEST_F(Keys, AKeyThatIsReadAndAddedAgainIsTheSame)
{
    Add("Spray");
    const int emitter = Load("Spray");
    for (int frame = 0; frame < 100; ++frame) {
        const float time = static_cast<float>(frame * 1000.0 / 30);
        Doruv_CreateKey(emitter, DORUV_KEY_ROTATION,
                        Given<DORUV_KEY>({.time = time, .turns = 2, .orientation = kEighthTurnAboutZ}));
        DORUV_KEY key;
        ASSERT_EQ(Doruv_GetKey(emitter, DORUV_KEY_ROTATION, &key, frame), DORUV_SUCCESS);
        ASSERT_FLOAT_EQ(key.time, time);
        ASSERT_EQ(key.turns, 2);
        ASSERT_THAT(key.orientation, IsAt(0, 0, kEighthTurnAboutZ.z));
    }
}

}  // namespace
}  // namespace Zuverida
