#include "editor/base/language.h"
#include "editor/base/options.h"
#include "editor/dialogs/boxes/bbox_dialog.h"
#include "editor/dialogs/boxes/bbox_view.h"
#include "editor/sceneview/preview/scene_preview.h"
#include "editor/sceneview/preview/shown_scene.h"
#include "editor/sceneview/scene_view.h"
#include "engine/model/items/camera_item.h"
#include "engine/model/items/folder.h"
#include "engine/model/items/scene_item.h"
#include "engine/runtime/rehearsal.h"
#include "engine/runtime/render/largest_box.h"
#include "engine/runtime/state/emitter_timing.h"
#include "engine/tracks/track_kinds.h"
#include "tests/editor/dialogs/dialog_fixture.h"
#include "tests/support/running_effect.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QWheelEvent>
#include <doruv/doruv.h>

namespace Zuverida {
namespace {

/// An emitter whose box is found in passes of one second, each in one tick.
class BBoxDialog : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        SelectEmitter();
        Box().loop = BBOX_SETTINGS::Loop::ToStart;
        Box().duration = 1;
        Box().renderStep = 1000;
    }

    BBOX_SETTINGS& Box() const { return document.GetSelectedObject()->boundingBox; }

    void InBox(const std::function<void(CDialogBBox&)>& work)
    {
        Answering([&](QDialog& dialog) { work(static_cast<CDialogBBox&>(dialog)); },
                  [&] { frame.GetCommands().Run(Command::MaximalBox); });
    }

    static void Calculate(CDialogBBox& dialog)
    {
        ClickButton(dialog, 1362);
        QElapsedTimer waited;
        waited.start();
        while (dialog.IsCalculating() && waited.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_FALSE(dialog.IsCalculating());
    }
};

TEST_F(BBoxDialog, ACalculatedSymmetricBoxIsOneStepAndReachesTheLibrary)
{
    document.GetSelectedEmitter()->name = "Emitter";
    const int steps = CountSteps();
    BBOX_SETTINGS found;
    InBox([&](CDialogBBox& dialog) {
        auto* symmetry = dialog.findChild<QCheckBox*>("1230");
        EXPECT_FALSE(symmetry->isEnabled());
        QTest::mouseClick(dialog.findChild<QCheckBox*>("1043"), Qt::LeftButton, {}, {6, 8});
        ASSERT_TRUE(symmetry->isEnabled());
        QTest::mouseClick(symmetry, Qt::LeftButton, {}, {6, 8});
        Calculate(dialog);
        found = dialog.GetSettings();
        // The end of the run gives back the controls, but a flat emitter still has no depth.
        EXPECT_TRUE(dialog.findChild<CValuer*>("1585")->isEnabled());
        for (const char* depth : {"1587", "1588"})
            EXPECT_FALSE(dialog.findChild<CValuer*>(depth)->isEnabled()) << depth;
        Capture(dialog, "bbox");
        ClickButton(dialog, 1);
    });
    ASSERT_GT(found.x2, 0);
    ASSERT_GT(found.y2, 0);
    EXPECT_EQ(found.x1, -found.x2);
    EXPECT_EQ(found.y1, -found.y2);
    EXPECT_EQ(Box(), found);
    EXPECT_EQ(CountSteps(), steps + 1);
    EXPECT_TRUE(document.IsModified());

    ASSERT_TRUE(document.File().Save(folder.Path("game.ptc"), SaveOptions::Release(true)));
    const int emitter = Doruv_LoadEmitter(Doruv_OpenFile(folder.Path("game.ptc").c_str()), "Emitter");
    ASSERT_GT(emitter, 0);
    DORUV_BOX box;
    ASSERT_EQ(Doruv_GetBBoxMax(emitter, &box), DORUV_SUCCESS);
    EXPECT_FLOAT_EQ(box.x2 - box.x1, 2 * found.x2);
    EXPECT_FLOAT_EQ(box.y2 - box.y1, 2 * found.y2);
    Doruv_DestroyAll();

    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Box().x2, 0);
}

TEST_F(BBoxDialog, TheDurationAndCountLabelsGreyWithTheirValuers)
{
    Box().loop = BBOX_SETTINGS::Loop::None;
    InBox([&](CDialogBBox& dialog) {
        const auto label = [&](const char* key) {
            for (auto* found : dialog.findChildren<QLabel*>())
                if (found->text() == Text(key))
                    return found;
            return static_cast<QLabel*>(nullptr);
        };
        QLabel* duration = label("BBox Duration");
        QLabel* count = label("BBox Count");
        ASSERT_TRUE(duration && count);
        EXPECT_FALSE(duration->isEnabled()) << "no loop, no duration";
        EXPECT_FALSE(count->isEnabled()) << "no randomness, one pass";
        QTest::mouseClick(dialog.findChild<QCheckBox*>("1043"), Qt::LeftButton, {}, {6, 8});
        EXPECT_TRUE(count->isEnabled());
        auto* loop = dialog.findChild<QComboBox*>("1581");
        loop->setCurrentIndex(1);
        Q_EMIT loop->activated(1);
        EXPECT_TRUE(duration->isEnabled());
        ClickButton(dialog, 1362);
        EXPECT_FALSE(duration->isEnabled()) << "greyed while the box is measured";
        EXPECT_FALSE(count->isEnabled());
        ClickButton(dialog, 1362);
        EXPECT_TRUE(duration->isEnabled());
        ClickButton(dialog, 2);
    });
}

TEST_F(BBoxDialog, TheCalculationStepsTheDialogsOwnSceneWhileTheBoxGrows)
{
    Box().duration = 30;
    Box().renderStep = 5;
    InBox([&](CDialogBBox& dialog) {
        ScenePreview& preview = dialog.GetSceneWindow().GetPreview();
        ClickButton(dialog, 1362);
        ASSERT_TRUE(dialog.IsCalculating());
        EXPECT_FALSE(preview.IsPlaying()) << "the run alone moves the scene";
        EXPECT_FALSE(dialog.findChild<CValuer*>("1012")->isEnabled()) << "the duration, too, while it runs";
        const double start = preview.GetScene().GetActiveEmitter().GetTime();
        QTest::qWait(300);
        EXPECT_GT(preview.GetScene().GetActiveEmitter().GetTime(), start);
        EXPECT_FALSE(dialog.findChild<CValuer*>("1012")->isEnabled()) << "after the box has grown";
        EXPECT_GT(dialog.GetSettings().x2, 0);
        Capture(dialog, "bbox_running");
        ClickButton(dialog, 1362);
        EXPECT_FALSE(dialog.IsCalculating());
        EXPECT_TRUE(preview.IsPlaying());
        ClickButton(dialog, 2);
    });
}

// The calculation waits while a window that the main frame does not own is in front, and goes on when it is back.
TEST_F(BBoxDialog, TheCalculationWaitsWhileAnotherWindowIsInFront)
{
    Box().duration = 30;
    Box().renderStep = 5;
    InBox([&](CDialogBBox& dialog) {
        ClickButton(dialog, 1362);
        ASSERT_TRUE(dialog.IsCalculating());
        // A modal window of nobody's, which takes the front as another program's window would.
        QWidget other;
        other.setWindowModality(Qt::ApplicationModal);
        other.resize(200, 100);
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        // How far the run has come: passes, and milliseconds into the pass.
        const auto progress = [&] { return std::pair{dialog.GetRun()->GetPass(), dialog.GetRun()->GetElapsed()}; };
        const auto start = progress();
        QTest::qWait(200);
        ASSERT_TRUE(dialog.IsCalculating());
        EXPECT_EQ(progress(), start);
        other.hide();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QTest::qWait(200);
        ASSERT_TRUE(dialog.IsCalculating());
        EXPECT_NE(progress(), start);
        ClickButton(dialog, 1362);
        ClickButton(dialog, 2);
    });
}

TEST_F(BBoxDialog, ItsSceneShowsNoGridAndNoSquareThatWouldChangeTheMeasuredItem)
{
    Rehearsal(*document.GetSelectedObject()).Update(0);
    const QByteArray before = SavedBytes();
    const int steps = CountSteps();
    InBox([&](CDialogBBox& dialog) {
        CTVBBox& scene = dialog.GetSceneWindow();
        scene.GetPreview().SetPlaying(false);
        bool& grid = GetEditorOptions().showGrid;
        const bool shown = grid;
        grid = false;
        const QImage without = scene.grabFramebuffer();
        grid = true;
        const QImage with = scene.grabFramebuffer();
        grid = shown;
        ASSERT_FALSE(without.isNull());
        EXPECT_EQ(with, without) << "neither the scene's grid nor the forms' grid";

        // Drags where the item's square would lie, on its corner and inside it, change nothing.
        const QPoint centre = scene.rect().center();
        for (const QPoint from : {centre + QPoint(50, 50), centre + QPoint(30, 30)}) {
            QTest::mousePress(&scene, Qt::LeftButton, {}, from);
            QTest::qWait(300);
            QTest::mouseMove(&scene, from + QPoint(15, 15));
            QTest::mouseMove(&scene, from + QPoint(30, 30));
            QTest::mouseRelease(&scene, Qt::LeftButton, {}, from + QPoint(30, 30));
        }
        EXPECT_EQ(scene.GetForms().GetEditor().GetFormCount(), 0);
        ClickButton(dialog, 2);
    });
    EXPECT_EQ(SavedBytes(), before);
    EXPECT_EQ(CountSteps(), steps);
}

TEST_F(BBoxDialog, TheMarksInItsSceneMoveNeitherTheMeasuredItemNorItsFrame)
{
    CEditorOptions& options = GetEditorOptions();
    const CEditorOptions saved = options;
    options.showPosition = options.showClipArea = options.showEmitterLines = true;
    CItem2& item = *document.GetSelectedObject();
    Rehearsal(item).Update(0);
    const QByteArray before = SavedBytes();
    const int steps = CountSteps();
    InBox([&](CDialogBBox& dialog) {
        CTVBBox& scene = dialog.GetSceneWindow();
        scene.GetPreview().SetPlaying(false);
        scene.grabFramebuffer();
        const ItemPoint position = item.position2d;
        const ItemRectangle rectangle = item.rectangle;
        const float angle = scene.GetPreview().GetScene().GetAngle();
        const auto mark = [&] { return GetEmitterMarkRect(scene.GetView()).center(); };
        const auto frame = [&] { return GetEmitterFormRect(scene.GetView(), item); };
        ASSERT_TRUE(scene.rect().contains(frame().toRect())) << "the whole frame shows";
        // The position mark, two edges of the frame and the manipulator's ring.
        const std::vector<std::pair<const char*, std::function<QPoint()>>> drags{
            {"mark", mark},
            {"corner", [&] { return frame().topLeft().toPoint(); }},
            {"edge", [&] { return QPoint(qRound(frame().right()), mark().y()); }},
            {"ring", [&] { return mark() + QPoint(qRound(CLiner::kRingRadius), 0); }},
        };
        for (const auto& [name, at] : drags) {
            const QPoint from = at();
            QTest::mousePress(&scene, Qt::LeftButton, {}, from);
            QTest::mouseMove(&scene, from + QPoint(20, 15));
            QTest::mouseMove(&scene, from + QPoint(40, 30));
            QTest::mouseRelease(&scene, Qt::LeftButton, {}, from + QPoint(40, 30));
            scene.grabFramebuffer();
            EXPECT_EQ(item.position2d, position) << name;
            EXPECT_EQ(item.rectangle, rectangle) << name;
            EXPECT_EQ(scene.GetPreview().GetScene().GetAngle(), angle) << name;
            EXPECT_EQ(CountSteps(), steps) << name;
            // Each drag starts from the item as it was.
            item.position2d = position;
            item.rectangle = rectangle;
        }
        EXPECT_TRUE(scene.GetManipulator().GetLiner().GetItems().empty()) << "no handle is drawn";
        // Nor does the mark offer itself to the pointer.
        QMouseEvent hover(QEvent::MouseMove, QPointF(mark()), scene.mapToGlobal(QPointF(mark())), Qt::NoButton,
                          Qt::NoButton, {});
        QCoreApplication::sendEvent(&scene, &hover);
        EXPECT_EQ(scene.cursor().shape(), Qt::ArrowCursor);
        ClickButton(dialog, 2);
    });
    options = saved;
    EXPECT_EQ(SavedBytes(), before);
    EXPECT_EQ(CountSteps(), steps);
}

TEST_F(BBoxDialog, CancelAfterACalculationKeepsTheBytes)
{
    // Even an emitter that has never played: what playing fills in stays out of the item.
    const QByteArray before = SavedBytes();
    const int steps = CountSteps();
    InBox([&](CDialogBBox& dialog) {
        Calculate(dialog);
        EXPECT_GT(dialog.GetSettings().x2, 0);
        ClickButton(dialog, 2);
    });
    EXPECT_EQ(SavedBytes(), before);
    EXPECT_EQ(CountSteps(), steps);
    EXPECT_FALSE(document.IsModified());
}

TEST_F(BBoxDialog, TheItemPlaysOnABareTrackInTheDialogsWindowUntilItCloses)
{
    CItem2& item = *document.GetSelectedObject();
    CTrack* own = &item.GetTrack(item.IsItem3d());
    InBox([&](CDialogBBox& dialog) {
        CTrack& shown = item.GetTrack(item.IsItem3d());
        EXPECT_NE(&shown, own);
        EXPECT_EQ(shown.GetType(), TrackType::Empty);
        EXPECT_TRUE(dialog.GetSceneWindow().isVisible());
        QTest::qWait(400);
        Capture(dialog, "bbox_outline");
        ClickButton(dialog, 2);
    });
    EXPECT_EQ(&item.GetTrack(item.IsItem3d()), own);
}

TEST_F(BBoxDialog, TheSceneStartsAgainWhereTheItemIsWhenTheDialogCloses)
{
    constexpr float kHeight = 300;
    CItem2& item = *document.GetSelectedObject();
    item.GetTrack(item.IsItem3d()).MoveBy({0, kHeight, 0});
    document.RestartAnimation();
    InBox([&](CDialogBBox& dialog) {
        QTest::qWait(300);
        ClickButton(dialog, 2);
    });
    Preview().SetPlaying(false);
    for (int step = 0; step < 5; ++step)
        Preview().GetScene().Step(34);
    const auto views = CollectViews((*Preview().GetScene().GetActiveEmitter().GetDimensionSystem())[0]);
    ASSERT_FALSE(views.empty());
    // None of them was given off at the origin, where the dialog played the item.
    for (const PARTICLE_VIEW& view : views)
        EXPECT_LT(std::abs(view.position.y - kHeight), kHeight / 2) << view.position.y;
}

// A folder has no depth of its own: the dialog measures it as deep as the emitters that it plays.
TEST_F(BBoxDialog, AFolderOfASpatialEmitterIsMeasuredInDepth)
{
    auto group = std::make_shared<CFolder>();
    group->name = "Group";
    group->animated = true;  // the scene plays the group
    const auto deep = MakeEmitter("Deep");
    SetShape(*deep, ShapeKind::Circle, 10, 10, true);
    TypeBuilder(*deep, "Dot").Life(1);
    group->InsertChild(deep);
    document.GetRootFolder().InsertChild(group);
    document.UpdateViews();
    Select({{1}});
    ASSERT_EQ(document.GetSelectedObject(), group.get());
    group->boundingBox = Box();
    const CTrack* flat = &group->GetTrack(false);
    const CTrack* spatial = &group->GetTrack(true);
    InBox([&](CDialogBBox& dialog) {
        EXPECT_TRUE(dialog.GetSceneWindow().UsesDepthBuffer());
        for (const char* depth : {"1587", "1588"})
            EXPECT_TRUE(dialog.findChild<CValuer*>(depth)->isEnabled()) << depth;
        EXPECT_EQ(group->GetTrack(true).GetType(), TrackType::Empty) << "the track that places it in space";
        EXPECT_EQ(&group->GetTrack(false), flat);
        ClickButton(dialog, 2);
    });
    EXPECT_EQ(&group->GetTrack(true), spatial);
}

// An effect that begins to show later is measured from there, each pass and after Stop as the scene shows it: the run
// waits while the scene takes it to its first interval.
TEST_F(BBoxDialog, EachPassStartsWhereTheEffectBeginsToShow)
{
    document.GetSelectedEmitter()->interval1 = 50;
    Box().loop = BBOX_SETTINGS::Loop::None;
    Box().renderStep = 1;
    // Where a scene shows the effect from.
    ShownScene shown(document.GetSelection(), document.GetRootFolder());
    while (shown.IsIdleSteppingActive())
        shown.ContinueIdleStepping();
    const double start = shown.GetActiveEmitter().GetTime();
    ASSERT_GT(start, GetInterval1Time(shown.GetActiveEmitter()) / 2);
    InBox([&](CDialogBBox& dialog) {
        ScenePreview& preview = dialog.GetSceneWindow().GetPreview();
        const auto emitter = [&]() -> const CDoruvEmitter& { return preview.GetScene().GetActiveEmitter(); };
        const double step = GetUpdateTime(emitter());
        ClickButton(dialog, 1362);
        QTest::qWait(300);
        ASSERT_TRUE(dialog.IsCalculating());
        ASSERT_GT(dialog.GetRun()->GetElapsed(), 0);
        EXPECT_NEAR(emitter().GetTime() - dialog.GetRun()->GetElapsed(), start, 2 * step);
        ClickButton(dialog, 1362);
        for (int wait = 0; wait < 100 && preview.GetScene().IsIdleSteppingActive(); ++wait)
            QTest::qWait(20);
        EXPECT_GE(emitter().GetTime(), start - step) << "the scene plays on from the effect's start";
        ClickButton(dialog, 2);
    });
}

// The command needs emitters that play: a plain folder shows nothing, and a camera has no particles.
TEST_F(BBoxDialog, TheCommandWaitsForEmittersThatPlay)
{
    const auto enabled = [&] {
        frame.GetCommands().Refresh();
        return frame.GetCommands().GetAction(Command::MaximalBox)->isEnabled();
    };
    EXPECT_TRUE(enabled()) << "an emitter";
    auto plain = std::make_shared<CFolder>();
    plain->InsertChild(MakeEmitter("Inside"));
    auto cameras = std::make_shared<CFolder>();
    cameras->animated = true;
    cameras->InsertChild(std::make_shared<CCamera>());
    document.GetRootFolder().InsertChild(plain);
    document.GetRootFolder().InsertChild(cameras);
    document.UpdateViews();
    for (const auto& [place, name] : {std::pair{1, "a plain folder"}, std::pair{2, "a folder of a camera"}}) {
        Select({{place}});
        EXPECT_FALSE(enabled()) << name;
    }
    plain->animated = true;
    Select({{1}});
    EXPECT_TRUE(enabled()) << "an animated folder plays its emitter";
}

// Zooming and scrolling the dialog's scene is only looking: Cancel leaves the stored bytes as they were.
TEST_F(BBoxDialog, ZoomingItsSceneChangesNothingOnCancel)
{
    Rehearsal(*document.GetSelectedObject()).Update(0);
    const QByteArray before = SavedBytes();
    CItem2& item = *document.GetSelectedObject();
    const float zoom = item.view.zoom;
    InBox([&](CDialogBBox& dialog) {
        CTVBBox& scene = dialog.GetSceneWindow();
        QWheelEvent wheel(QPointF(scene.rect().center()), scene.mapToGlobal(QPointF(scene.rect().center())), {},
                          {0, 240}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&scene, &wheel);
        EXPECT_NE(item.view.zoom, zoom) << "the scene shows the item as the item's view says";
        ClickButton(dialog, 2);
    });
    EXPECT_EQ(item.view.zoom, zoom);
    EXPECT_EQ(SavedBytes(), before);
}

// A tick that reaches the end of a pass leaves the next pass for the next tick, which shows it from its start.
TEST_F(BBoxDialog, APassEndsTheTickInWhichItEnds)
{
    BBOX_SETTINGS settings = Box();
    settings.randomness = true;
    settings.repeats = 3;
    LargestBoxRun run(Preview().GetScene().GetActiveEmitter(), settings);
    EXPECT_FALSE(run.Advance(1000)) << "a second in a thousand steps of the emitter's";
    EXPECT_EQ(run.GetPass(), 1);
    EXPECT_EQ(run.GetElapsed(), 0);
    EXPECT_FALSE(run.Advance(1000));
    EXPECT_TRUE(run.Advance(1000));
    EXPECT_EQ(run.GetPass(), 3);
}

TEST(BBoxOutline, SidesAreOrderedAndWidenedByTheMargin)
{
    BBOX_SETTINGS box;
    box.x1 = 5;
    box.x2 = -3;
    box.y1 = -1;
    box.y2 = 2;
    box.z1 = -4;
    box.z2 = 4;
    box.growth = 1;
    const auto flat = GetBoxOutline(box, false);
    ASSERT_EQ(flat.size(), 4u);
    EXPECT_EQ(flat[0].first.x, -4);
    EXPECT_EQ(flat[0].second.x, 6);
    EXPECT_EQ(flat[0].first.y, -2);
    EXPECT_EQ(flat[2].first.y, 3);
    EXPECT_EQ(flat[3].second.x, flat[0].first.x);
    const auto solid = GetBoxOutline(box, true);
    ASSERT_EQ(solid.size(), 12u);
    for (const auto& [from, to] : solid) {
        const int differing = int(from.x != to.x) + int(from.y != to.y) + int(from.z != to.z);
        EXPECT_EQ(differing, 1);
        EXPECT_TRUE(from.z == -5 || from.z == 5);
    }
}

}  // namespace
}  // namespace Zuverida
