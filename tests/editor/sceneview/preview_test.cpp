#include "editor/base/options.h"
#include "editor/document/document.h"
#include "editor/sceneview/drawing/overlay.h"
#include "editor/sceneview/preview/scene_preview.h"
#include "editor/sceneview/scene_view.h"
#include "engine/model/items/camera_item.h"
#include "engine/model/items/graphics.h"
#include "engine/model/items/physics_items.h"
#include "engine/runtime/contexts/running_camera.h"
#include "engine/runtime/state/dimension.h"
#include "engine/runtime/state/emitter.h"
#include "engine/runtime/state/particle_actions.h"
#include "engine/runtime/state/view_basis.h"
#include "tests/editor/sceneview/scene_fixture.h"

namespace Zuverida {
namespace {

class PreviewTest : public testing::Test {
protected:
    PreviewTest()
    {
        GetEditorOptions() = {};
        document.Select({&emitter});
    }

    void Play(int milliseconds)
    {
        for (int played = 0; played < milliseconds; played += 20)
            preview.Advance(20);
    }

    double GetTime() const { return preview.GetScene().GetActiveEmitter().GetTime(); }

    CParticlesDoc document;
    CFolder& root = document.GetRootFolder();
    CParticleSystemLib& emitter = AddSquare(root, 0xFFFF0000);
    ScenePreview preview{document};
};

TEST_F(PreviewTest, BindsWhatIsSelected)
{
    auto& group = static_cast<CFolder&>(root.InsertChild(std::make_shared<CFolder>()));
    CParticleSystemLib& member = AddSquare(group, 0xFF00FF00);
    AddSquare(group, 0xFF0000FF, true);
    CItem2& wind = root.InsertChild(std::make_shared<CWind>());

    const struct {
        const char* what;
        TreeNode node;
        bool animated;
        CItem2* owner;
        int parts;
        bool is3d;
    } cases[] = {
        {"plain folder", {&group}, false, nullptr, 0, false},
        {"member alone", {&member}, true, &member, 1, false},
        {"animated folder", {&group}, true, &group, 2, true},
        {"particle type", {&emitter, emitter.GetParticlesType(0)}, true, &emitter, 1, false},
        {"wind", {&wind}, true, &wind, 0, false},
        {"nothing", {}, true, nullptr, 0, false},
    };
    for (const auto& c : cases) {
        group.animated = c.animated;
        document.Select(c.node);
        EXPECT_EQ(preview.GetScene().GetOwner(), c.owner) << c.what;
        EXPECT_EQ(preview.GetScene().GetActiveEmitter().GetEmitterCount(), c.parts) << c.what;
        EXPECT_EQ(preview.GetScene().Is3d(), c.is3d) << c.what;
        Play(100);
    }
    EXPECT_FALSE(preview.NeedsTicks());
}

TEST_F(PreviewTest, TellsTheRuntimeWhichCameraWindOrObstacleIsEdited)
{
    auto& camera = static_cast<CCamera&>(root.InsertChild(std::make_shared<CCamera>()));
    auto& wind = static_cast<CWind&>(root.InsertChild(std::make_shared<CWind>()));
    auto& obstacle = static_cast<CObstacle&>(root.InsertChild(std::make_shared<CObstacle>()));
    camera.SetId(7);
    emitter.cameraId = 7;

    const struct {
        CItem2* shown;
        CCamera* camera;
        CWind* wind;
        CObstacle* obstacle;
    } cases[] = {
        {&camera, &camera, nullptr, nullptr},
        {&wind, nullptr, &wind, nullptr},
        {&obstacle, nullptr, nullptr, &obstacle},
        {&emitter, nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        document.Select({c.shown});
        const RuntimeHost& host = *preview.GetScene().GetEnvironment().host;
        EXPECT_EQ(host.GetSelectedCamera(), c.camera) << &c - cases;
        EXPECT_EQ(host.GetSelectedWind(), c.wind) << &c - cases;
        EXPECT_EQ(host.GetSelectedObstacle(), c.obstacle) << &c - cases;
    }
    EXPECT_NE(preview.GetScene().GetActiveViewCamera(), nullptr) << "the emitter is seen through the camera";
}

// The camera that belongs to what is shown is the preview camera whether or not the view looks through it; the orbit's
// eye keeps its distance at any window height while it exists.
TEST_F(PreviewTest, KeepsThePreviewCameraWhateverTheViewLooksThrough)
{
    auto& camera = static_cast<CCamera&>(root.InsertChild(std::make_shared<CCamera>()));
    camera.SetId(7);
    emitter.forced3d = true;
    const float orbit = std::abs(Camera::kDefaultDistance);

    const struct {
        const char* what;
        CItem2* shown;
        int cameraId;
        bool useCamera;
        bool hasPreview;
        bool seenThrough;
    } cases[] = {
        {"camera seen through", &camera, kNoCamera, true, true, true},
        {"camera seen from outside", &camera, kNoCamera, false, true, false},
        {"emitter through its camera", &emitter, 7, true, true, true},
        {"emitter beside its camera", &emitter, 7, false, true, false},
        {"emitter with a missing camera", &emitter, 8, true, false, false},
        {"emitter without a camera", &emitter, kNoCamera, true, false, false},
    };
    for (const auto& c : cases) {
        emitter.cameraId = c.cameraId;
        c.shown->useCamera = c.useCamera;
        document.Select({});
        document.Select({c.shown});
        const ShownScene& scene = preview.GetScene();
        const CDoruvCamera* previewCamera = scene.GetEnvironment().host->GetPreviewCamera();
        ASSERT_EQ(previewCamera != nullptr, c.hasPreview) << c.what;
        if (previewCamera) {
            EXPECT_EQ(&previewCamera->GetItem(), &camera) << c.what;
        }
        EXPECT_EQ(scene.GetActiveViewCamera(), c.seenThrough ? previewCamera : nullptr) << c.what;
        if (c.seenThrough)
            continue;
        for (const int height : {403, 806}) {
            const float expected = c.hasPreview ? orbit : orbit * static_cast<float>(height) / 403;
            EXPECT_NEAR(SceneView(scene, {600, height}).eye.Length(), expected, 0.01) << c.what << " " << height;
        }
    }
}

TEST_F(PreviewTest, TheOptionToIgnoreActionsPlaysWithoutThem)
{
    auto& wind = static_cast<CWind&>(root.InsertChild(std::make_shared<CWind>()));
    wind.SetId(9);
    const CParticlesLib& spark = TypeBuilder(emitter, "Spark").Number(0);
    ACTION_DATA& death = emitter.GetParticlesType(0)->events.InsertEntry();
    death.eventKind = EventKind::Destruction;
    death.actionKind = ActionKind::Particle;
    death.createdPath.SetIdentifier(spark.key);
    ACTION_DATA& blown = emitter.GetParticlesType(0)->events.InsertEntry();
    blown.eventKind = EventKind::Wind;
    blown.actionKind = ActionKind::Factor;
    blown.SetPhysicsTarget(wind.GetId());

    const auto bound = [&] {
        const CDimension& square = (*preview.GetScene().GetActiveEmitter().GetEmitter(0).GetDimensionSystem())[0];
        const ActionSet& actions = square.actions.Get();
        return std::pair(actions.death.IsSet(), actions.winds.size());
    };
    for (const bool ignore : {false, true, false}) {
        GetEditorOptions().ignoreActions = ignore;
        document.ApplyOptions();
        EXPECT_EQ(bound(), std::pair(!ignore, std::size_t{ignore ? 0u : 1u})) << ignore;
    }
}

TEST_F(PreviewTest, RepeatsOrHoldsAtTheEnd)
{
    Play(2000);
    EXPECT_FALSE(preview.GetEndOfPlayHold());
    EXPECT_LT(GetTime(), 1000);

    GetEditorOptions().repeat = false;
    Play(2000);
    EXPECT_FALSE(preview.NeedsTicks());
    EXPECT_EQ(DescribePlayState(preview), "Emitter was completed");
    preview.SetPlaying(false);
    EXPECT_EQ(DescribePlayState(preview), "Pause");

    preview.SetPlaying(true);
    Play(200);
    EXPECT_NEAR(GetTime(), 200, 1);
}

// A shown camera's time starts again at its timeline's end even with the repeat option off; an obstacle's holds.
TEST_F(PreviewTest, AShownCameraRunsRoundItsTimeline)
{
    GetEditorOptions().repeat = false;
    auto& camera = static_cast<CCamera&>(root.InsertChild(std::make_shared<CCamera>()));
    auto& obstacle = static_cast<CObstacle&>(root.InsertChild(std::make_shared<CObstacle>()));

    document.Select({&camera});
    ASSERT_EQ(camera.playLength, 0);
    const int length = static_cast<int>(std::lround(1000 * camera.timeline.GetDuration()));
    ASSERT_GT(length, 100);
    Play(length - 100);
    EXPECT_NEAR(preview.GetScene().GetSceneTime() * 1000, length - 100, 1e-6);
    Play(200);
    EXPECT_TRUE(preview.NeedsTicks());
    EXPECT_FALSE(preview.GetEndOfPlayHold());
    EXPECT_NEAR(preview.GetScene().GetSceneTime() * 1000, 100, 1e-6) << "0 at the end, then the five steps after it";

    document.Select({&obstacle});
    Play(static_cast<int>(std::lround(1000 * obstacle.timeline.GetDuration())) + 100);
    EXPECT_FALSE(preview.NeedsTicks()) << "an obstacle holds at its end";
}

TEST_F(PreviewTest, StartsAtTheFirstIntervalAndFollowsItsEdits)
{
    const auto setInterval = [this](float percent) {
        {
            const UndoScope step(document);
            emitter.interval1 = percent;
        }
        while (preview.GetScene().IsIdleSteppingActive())
            preview.Advance(0);
    };
    setInterval(50);
    EXPECT_NEAR(GetTime(), 500, 1);

    Play(100);
    setInterval(20);
    EXPECT_NEAR(GetTime(), 600, 1) << "an earlier start needs no restart";
}

// A group's timeline covers its visible part: its own clock starts there, while its members stand where the earliest
// of them begins to show, each at its own time.
TEST_F(PreviewTest, AGroupStartsItsOwnClockWhereItsFirstMemberShows)
{
    auto& group = static_cast<CFolder&>(root.InsertChild(std::make_shared<CFolder>()));
    group.animated = true;
    CParticleSystemLib& early = AddSquare(group, 0xFF00FF00);
    CParticleSystemLib& late = AddSquare(group, 0xFF0000FF);
    early.interval1 = 30;
    late.interval1 = 60;
    late.duration = 2000;

    for (const bool fromTheirOwnStarts : {false, true}) {
        group.simultaneous = fromTheirOwnStarts;
        document.Select({&group});
        while (preview.GetScene().IsIdleSteppingActive())
            preview.Advance(0);
        CDoruvEmitter& shown = preview.GetScene().GetActiveEmitter();
        EXPECT_NEAR(shown.GetTime(), 0, 1e-6) << fromTheirOwnStarts;
        EXPECT_NEAR(shown.GetEmitter(0).clock.time, 300, 1) << fromTheirOwnStarts;
        EXPECT_NEAR(shown.GetEmitter(1).clock.time, fromTheirOwnStarts ? 1200 : 300, 1) << fromTheirOwnStarts;

        Play(100);
        EXPECT_NEAR(shown.GetTime(), 100, 1) << fromTheirOwnStarts;
        EXPECT_NEAR(shown.GetEmitter(0).clock.time, 400, 1) << fromTheirOwnStarts;
        document.Select({});
    }
}

TEST_F(PreviewTest, PlayingLeavesTheDocumentAsItWas)
{
    emitter.GetTrack(false).MoveBy({30, 0, 0});
    document.Select({});
    document.File().TakeSnapshot();  // the first write of a new curve settles its value limit
    const EffectSnapshot before = document.File().TakeSnapshot();
    document.Select({&emitter});
    Play(1700);
    EXPECT_TRUE(document.File().TakeSnapshot() == before);
}

TEST_F(PreviewTest, UndoKeepsTheViewAndPlaysTheRestoredEffect)
{
    {
        const UndoScope step(document);
        emitter.duration = 5000;
    }
    emitter.view.zoom = 3;
    document.Undo();
    Play(100);
    EXPECT_EQ(preview.GetScene().GetActiveEmitter().GetParticleSystem()->duration, 1000);
    EXPECT_EQ(preview.GetScene().GetOwner()->view.zoom, 3);
}

TEST(Statistics, AveragesOnlyWhilePlaying)
{
    SceneStatistics statistics;
    EXPECT_TRUE(FormatStatistics(statistics)[3].startsWith("Texture efficiency: 0.00"));
    statistics.Add({.particles = 9, .area = 100, .textureArea = 100}, true);
    statistics.Add({.particles = 5, .area = 300, .textureArea = 100}, true);
    statistics.Add({.particles = 2, .area = 900.7, .textureArea = 100}, false);

    const QStringList lines = FormatStatistics(statistics);
    EXPECT_EQ(lines[0], "Current number of particles: 2    Maximum: 9");
    EXPECT_EQ(lines[2], "Current square of particles: 900    Maximum: 900");
    EXPECT_EQ(lines[3], "Texture efficiency: 9.01    Middle: 2.00  ( 1.00 ,  3.00 )");
}

// A 3D emitter with a second level that another emitter of the project stands in for: the scene loads the stand-in
// hidden, and shows it instead once the eye is farther than the level's distance. The eye's distance is the orbit's at
// the zoom of the view, wherever the runtime's own view has it.
TEST_F(PreviewTest, AStandInShowsWhenTheEyeMovesAway)
{
    emitter.forced3d = true;
    CParticleSystemLib& far = AddSquare(root, 0xFF00FF00, true);
    far.SetId(41);
    emitter.lods.AddEntry();
    emitter.lods.levels[0].distance = 500;
    emitter.lods.levels[0].AddVariant();
    CLODVariant& variant = emitter.lods.levels[0].variants[0];
    variant.useOtherEmitter = true;
    variant.otherEmitter = 41;
    variant.changeTime = 0;
    document.Select({&far});
    document.Select({&emitter});

    CDoruvEmitter& shown = preview.GetScene().GetActiveEmitter();
    ASSERT_EQ(shown.GetEmitterCount(), 2);
    EXPECT_EQ(shown.GetEmitter(0).GetDefinition().get(), &emitter);
    EXPECT_EQ(shown.GetEmitter(1).GetDefinition().get(), &far);
    const struct {
        float eye;
        bool standIn;
    } steps[] = {{100, false}, {900, true}, {200, false}};
    for (const auto& step : steps) {
        emitter.view.zoom = std::abs(Camera::kDefaultDistance) / step.eye;
        SetGlobalView(shown.GetEnvironment().view, {0, 0, -1000 + step.eye}, {0, 0, 1}, ViewMode::Perspective);
        Play(200);
        EXPECT_EQ(shown.GetEmitter(0).active, !step.standIn) << step.eye;
        EXPECT_EQ(shown.GetEmitter(1).active, step.standIn) << step.eye;
    }
}

TEST_F(PreviewTest, AStandInTakesOverAtTheTimeThatTheEffectHasReached)
{
    emitter.forced3d = true;
    CParticleSystemLib& far = AddSquare(root, 0xFF00FF00, true);
    far.SetId(41);
    emitter.interval1 = far.interval1 = 40;
    emitter.lods.AddEntry();
    emitter.lods.levels[0].distance = 500;
    emitter.lods.levels[0].AddVariant();
    CLODVariant& variant = emitter.lods.levels[0].variants[0];
    variant.useOtherEmitter = true;
    variant.otherEmitter = 41;
    variant.changeTime = 0;
    document.Select({&far});
    document.Select({&emitter});
    while (preview.GetScene().IsIdleSteppingActive())
        preview.Advance(0);

    CDoruvEmitter& shown = preview.GetScene().GetActiveEmitter();
    // The scene camera's distance chooses the level: near first, then far away.
    emitter.view.zoom = std::abs(Camera::kDefaultDistance) / 100;
    Play(200);
    EXPECT_NEAR(shown.GetEmitter(0).GetTime(), 600, 40);
    emitter.view.zoom = std::abs(Camera::kDefaultDistance) / 900;
    Play(200);
    ASSERT_TRUE(shown.GetEmitter(1).active);
    EXPECT_NEAR(shown.GetEmitter(1).GetTime(), 800, 40) << "its own first interval and the time played since";
}

}  // namespace
}  // namespace Zuverida
