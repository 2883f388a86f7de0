#include "editor/base/language.h"
#include "editor/dialogs/physics/physic_size_dialog.h"
#include "editor/dialogs/physics/physic_size_view.h"
#include "editor/dialogs/pivots/pivot3d_dialog.h"
#include "editor/dialogs/pivots/pivot3d_view.h"
#include "editor/sceneview/scene_toolbar.h"
#include "editor/sceneview/scene_view.h"
#include "editor/shapes/forms/emitter_form.h"
#include "editor/widgets/small_controls.h"
#include "engine/graphics/meshes/mesh_builder.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/model/items/scene_item.h"
#include "engine/runtime/physics/obstacle_shape.h"
#include "engine/runtime/state/dimension.h"
#include "engine/runtime/state/environment.h"
#include "samples/builder/item_builder.h"
#include "tests/editor/dialogs/dialog_fixture.h"
#include "tests/support/running_effect.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>

namespace Zuverida {
namespace {

/// A triangle of that many units on each side.
MESH_MODEL MakeTriangle(float side)
{
    const MeshSource source{
        .name = "Triangle", .positions = {{0, 0, 0}, {side, 0, 0}, {0, side, side}}, .indices = {0, 1, 2}};
    return BuildMeshModel(std::span(&source, 1)).value();
}

/// A particle type with a picture 64 pixels wide and one event, and a user who types into the dialogs' valuers.
class PhysicsDialogs : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        const auto emitter = MakeEmitter();
        CParticlesLib& type = TypeBuilder(*emitter, "Drop").Size(40).Picture(MakeSolidImage(64, 32, 0xFF2040A0));
        type.events.InsertEntry().eventKind = EventKind::Destruction;
        document.GetRootFolder().InsertChild(emitter);
        document.UpdateViews();
        Select({{1}, 0});
    }

    void InPhysicSize(const std::function<void(QDialog&)>& work)
    {
        Answering(work, [&] { frame.GetCommands().Run(Command::PhysicSize); });
    }
};

TEST_F(PhysicsDialogs, ARadiusIsAShareOfThePictureAndOneStepThatKeepsTheEvents)
{
    const int steps = CountSteps();
    const CEventList events = Type().events;
    InPhysicSize([&](QDialog& dialog) {
        EXPECT_TRUE(Type().events.items.empty()) << "no event fires while collisions are tried";
        Enter(dialog, 1550, "16");
        EXPECT_FLOAT_EQ(Type().physicSize.radius, 0.25f) << "16 of 64 pixels";

        // Only the controls of the chosen obstacle can be changed.
        auto* circle = dialog.findChild<QRadioButton*>("1556");
        EXPECT_TRUE(dialog.findChild<CValuer*>("3")->isEnabled());
        QTest::mouseClick(circle, Qt::LeftButton, {}, {6, circle->height() / 2});
        QCoreApplication::processEvents();
        EXPECT_FALSE(Type().physicSize.rectangle);
        EXPECT_FALSE(dialog.findChild<CValuer*>("3")->isEnabled());
        Enter(dialog, 1, "3");
        EXPECT_EQ(Type().physicSize.obstacleRadius, 10) << "the smallest test circle";
        Capture(dialog, "physic_size");
        ClickButton(dialog, 1);
    });
    EXPECT_FLOAT_EQ(Type().physicSize.radius, 0.25f);
    EXPECT_EQ(Type().events, events);
    EXPECT_EQ(CountSteps(), steps + 1);
    EXPECT_TRUE(document.IsModified());

    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Type().physicSize, PARTICLE_PHYSIC_SIZE{});
    EXPECT_EQ(Type().events, events) << "undoing keeps the events";
    Press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(Type().physicSize.radius, 0.25f);
    EXPECT_EQ(Type().events, events) << "redoing keeps them too";
}

TEST_F(PhysicsDialogs, CancelLeavesTheSavedBytes)
{
    const QByteArray before = SavedBytes();
    const int steps = CountSteps();
    InPhysicSize([&](QDialog& dialog) {
        Enter(dialog, 1550, "40");
        Enter(dialog, 1382, "-300");
        ClickButton(dialog, 2);
    });
    EXPECT_EQ(SavedBytes(), before);
    EXPECT_EQ(CountSteps(), steps);
}

TEST_F(PhysicsDialogs, HomeAndSpacePlayTheTestSceneWhateverHasTheFocus)
{
    InPhysicSize([&](QDialog& dialog) {
        // A failed check leaves the dialog, which would otherwise wait for ever.
        const auto closer = qScopeGuard([&] {
            if (dialog.isVisible())
                dialog.reject();
        });
        ASSERT_TRUE(ActivateAndWait(dialog));
        auto* view = dialog.findChild<CTVPhysicSize*>("5");
        ASSERT_TRUE(view);
        ScenePreview& scene = view->GetPreview();
        ASSERT_TRUE(scene.IsPlaying());
        for (int step = 0; step < 5; ++step)
            view->Advance(CTV::kOwnRate);
        ASSERT_GT(scene.GetScene().GetPlayTime(), 0);

        auto* circle = dialog.findChild<QRadioButton*>("1556");
        circle->setFocus();
        QTest::keyClick(circle, Qt::Key_Space);
        EXPECT_FALSE(scene.IsPlaying());
        QTest::keyClick(circle, Qt::Key_Home);
        EXPECT_EQ(scene.GetScene().GetPlayTime(), 0) << "from the beginning";
        // A value being typed keeps its keys.
        auto* radius = dialog.findChild<CValuer*>("1550");
        QTest::mouseClick(radius, Qt::LeftButton, {}, {2, radius->height() / 2});
        QLineEdit* field = nullptr;
        // The typing field takes the focus once the window system has passed it on.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            field = dialog.findChild<QLineEdit*>("99");
            return field && field->hasFocus();
        }));
        QTest::keyClick(field, Qt::Key_Space);
        EXPECT_FALSE(scene.IsPlaying());
        QTest::keyClick(field, Qt::Key_Escape);
        circle->setFocus();
        QTest::keyClick(circle, Qt::Key_Space);
        EXPECT_TRUE(scene.IsPlaying());
        ClickButton(dialog, 2);
    });
}

// An emitter that stands in for the shown one at a level of detail plays in the test scene as well. Its events are off
// there too, so that the obstacle that they name takes no part, and they come back after OK, undo and redo.
TEST_F(PhysicsDialogs, TheEventsOfAStandInAreOffInTheTestSceneAndComeBack)
{
    CParticleSystemLib& near = *document.GetSelectedEmitter();
    CFolder& root = document.GetRootFolder();
    const CObstacle& wall = AddObstacle(root, "Wall", ObstacleForm::Segment, {0, 0}, {400, 400});
    const auto far = MakeEmitter("Far");
    CParticlesLib& spark = TypeBuilder(*far, "Spark").Size(10);
    ACTION_DATA& hit = spark.events.InsertEntry();
    hit.eventKind = EventKind::Collision;
    hit.obstaclePath.SetIdentifier(wall.GetId());
    far->SetId(41);
    root.InsertChild(far);
    near.lods.AddEntry();
    near.lods.levels[0].distance = 500;
    near.lods.levels[0].AddVariant();
    CLODVariant& variant = near.lods.levels[0].variants[0];
    variant.useOtherEmitter = true;
    variant.otherEmitter = 41;
    document.UpdateViews();
    Select({{1}, 0});
    ASSERT_EQ(document.GetSelectedEmitter(), &near);
    const CEventList sparks = spark.events, drops = Type().events;

    InPhysicSize([&](QDialog& dialog) {
        const auto closer = qScopeGuard([&] {
            if (dialog.isVisible())
                dialog.reject();
        });
        EXPECT_TRUE(spark.events.items.empty());
        EXPECT_TRUE(Type().events.items.empty());
        auto* view = dialog.findChild<CTVPhysicSize*>("5");
        ASSERT_TRUE(view);
        ASSERT_EQ(view->GetEmitter().GetEmitterCount(), 2) << "the stand-in plays";
        EXPECT_EQ(view->GetEmitter().GetEmitter(1).GetDefinition().get(), far.get());
        for (int step = 0; step < 5; ++step)
            view->Advance(CTV::kOwnRate);
        const std::optional<int> test = view->GetAttachedObstacle();
        ASSERT_TRUE(test);
        EXPECT_EQ(view->GetPreview().GetScene().GetEnvironment().obstacles.UsedSlots(), std::vector<int>{*test})
            << "the test obstacle is the only one";
        Enter(dialog, 1550, "16");
        ClickButton(dialog, 1);
    });
    EXPECT_FLOAT_EQ(Type().physicSize.radius, 0.25f);
    EXPECT_EQ(spark.events, sparks);
    EXPECT_EQ(Type().events, drops);
    for (const Qt::Key key : {Qt::Key_Z, Qt::Key_Y}) {
        Press(key, Qt::ControlModifier);
        const auto standIn = std::ranges::find_if(document.GetRootFolder().Children(),
                                                  [](const auto& item) { return item->GetId() == 41; });
        ASSERT_NE(standIn, document.GetRootFolder().Children().end());
        const auto* type = static_cast<const CParticleSystemLib&>(**standIn).GetParticlesType(0);
        ASSERT_TRUE(type);
        EXPECT_EQ(type->events, sparks) << "undoing and redoing keep the stand-in's events";
        EXPECT_EQ(Type().events, drops);
    }
}

// The test scene stands in a frame of scroll bars with a zoom list. Zooming it is only looking: the emitter's view is
// as before when the dialog closes, and Cancel leaves the saved bytes.
TEST_F(PhysicsDialogs, TheZoomListZoomsTheTestSceneAndLeavesTheEmittersView)
{
    const QByteArray before = SavedBytes();
    const ViewFactors view = document.GetSelectedEmitter()->view;
    InPhysicSize([&](QDialog& dialog) {
        const auto closer = qScopeGuard([&] {
            if (dialog.isVisible())
                dialog.reject();
        });
        auto* frame = dialog.findChild<CSceneToolbar*>("6");
        auto* scene = dialog.findChild<CTVPhysicSize*>("5");
        ASSERT_TRUE(frame && scene && frame->isVisible());
        EXPECT_TRUE(frame->isAncestorOf(scene));
        EXPECT_TRUE(frame->GetHorizontalBar().isVisible() && frame->GetVerticalBar().isVisible());
        QComboBox& zoom = frame->GetZoomList();
        ASSERT_TRUE(zoom.isEnabled());
        EXPECT_EQ(zoom.toolTip(), Text("ToolTip Zoom Scene"));
        EXPECT_FLOAT_EQ(scene->GetView().zoom, 1);
        // 200 % is the entry after 100 %.
        zoom.setFocus();
        QTest::keyClick(&zoom, Qt::Key_Down, Qt::AltModifier);
        QTest::qWait(50);
        auto* popup = static_cast<QWidget*>(zoom.view());
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_FLOAT_EQ(scene->GetView().zoom, 2);
        Capture(dialog, "physic_size_zoomed");
        ClickButton(dialog, 2);
    });
    EXPECT_EQ(document.GetSelectedEmitter()->view, view);
    EXPECT_EQ(SavedBytes(), before);
}

TEST_F(PhysicsDialogs, ParticlesHitTheTestObstacleWithTheirPhysicsSize)
{
    // One particle 40 units wide, of a picture 64 pixels wide, that flies to the right at 100 units a second.
    const auto emitter = MakeSteadyEmitter();
    CParticlesLib& bullet =
        TypeBuilder(*emitter, "Bullet").Size(40).Life(8).Velocity(100).Picture(MakeSolidImage(64, 32, 0xFF2040A0));
    bullet.singleParticle = true;
    document.GetRootFolder().InsertChild(emitter);
    document.UpdateViews();
    Select({{2}, 0});
    ASSERT_EQ(&Type(), &bullet);
    const std::shared_ptr<CTrack> ownTrack = emitter->ShareTrack(false);
    const int steps = CountSteps();

    InPhysicSize([&](QDialog& dialog) {
        const auto closer = qScopeGuard([&] {
            if (dialog.isVisible())
                dialog.reject();
        });
        auto* view = dialog.findChild<CTVPhysicSize*>("5");
        ASSERT_TRUE(view && view->isVisible());
        EXPECT_NE(emitter->ShareTrack(false), ownTrack) << "the emitter plays on a bare track";
        auto* circle = dialog.findChild<QRadioButton*>("1556");
        QTest::mouseClick(circle, Qt::LeftButton, {}, {6, circle->height() / 2});
        Enter(dialog, 1, "50");
        Enter(dialog, 1382, "-300");
        Enter(dialog, 1383, "0");
        EXPECT_NEAR(view->GetEmitter().placement.position.x, -300, 0.01f);

        // The particle turns back where its radius meets the circle: 40 / 64 of the radius in the picture's pixels.
        for (const auto& [typed, reach] : {std::pair{"16", -60.0f}, std::pair{"48", -80.0f}}) {
            Enter(dialog, 1550, typed);
            view->Restart();
            float farthest = -1e9f, last = 0;
            for (int step = 0; step < 60; ++step) {
                view->Advance(CTV::kOwnRate);
                ASSERT_TRUE(view->GetAttachedObstacle()) << step;
                CDimension* running = view->FindRunningType();
                ASSERT_TRUE(running);
                for (const PARTICLE_VIEW& particle : CollectViews(*running)) {
                    farthest = std::max(farthest, particle.position.x);
                    last = particle.position.x;
                }
            }
            EXPECT_NEAR(farthest, reach, 1.0f) << typed;
            EXPECT_LT(last, farthest - 100) << "it bounced back";
        }
        Capture(dialog, "physic_size_scene");

        // Dragging the emitter's point moves the emitter, and its valuers follow.
        const SceneView shown = view->GetView();
        const QPoint from = shown.ProjectPoint(view->GetEmitter().placement.position)->toPoint();
        const QPoint to = from + QPoint(0, -40);
        QTest::mousePress(view, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, to, view->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(view, &move);
        QTest::mouseRelease(view, Qt::LeftButton, {}, to);
        EXPECT_NEAR(Type().physicSize.position.x, -300, 0.5f);
        EXPECT_NE(Type().physicSize.position.y, 0);
        EXPECT_EQ(dialog.findChild<CValuer*>("1383")->GetValue(), Type().physicSize.position.y);
        ClickButton(dialog, 1);
    });
    EXPECT_EQ(emitter->ShareTrack(false), ownTrack) << "its own track is back";
    EXPECT_EQ(CountSteps(), steps + 1);
    EXPECT_FLOAT_EQ(Type().physicSize.radius, 0.75f);
    EXPECT_EQ(Type().physicSize.obstacleRadius, 50);
    EXPECT_FALSE(Type().physicSize.rectangle);
}

// The emitter's square is the only thing that the mouse moves in the flat test scene, and its move is stored, so that
// placing the emitter again keeps it. The obstacle's sizes are made again in the scene without starting it over.
TEST_F(PhysicsDialogs, DraggingTheEmittersSquareStoresThePositionAndSizesDoNotRestart)
{
    InPhysicSize([&](QDialog& dialog) {
        const auto closer = qScopeGuard([&] {
            if (dialog.isVisible())
                dialog.reject();
        });
        auto* view = dialog.findChild<CTVPhysicSize*>("5");
        ASSERT_TRUE(view && view->isVisible());
        view->grabFramebuffer();
        ASSERT_EQ(view->GetForms().GetEditor().GetFormCount(), 1);
        EXPECT_FALSE(view->GetForms().GetEditor().GetForm(0).Resizable());
        const VECTOR3 before = Type().physicSize.position;
        const QPoint from = view->GetView().ownerPoint->toPoint() + QPoint(20, 20);
        const QPoint to = from + QPoint(30, 40);
        QTest::mousePress(view, Qt::LeftButton, {}, from);
        for (const QPoint at : {from + QPoint(10, 10), to}) {
            QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
            QCoreApplication::sendEvent(view, &move);
        }
        QTest::mouseRelease(view, Qt::LeftButton, {}, to);
        const VECTOR3 moved = Type().physicSize.position;
        EXPECT_GT(std::abs(moved.x - before.x) + std::abs(moved.y - before.y), 20) << "the record took the move";
        EXPECT_EQ(dialog.findChild<CValuer*>("1382")->GetValue(), moved.x);
        EXPECT_EQ(dialog.findChild<CValuer*>("1383")->GetValue(), moved.y);
        // Typing the other coordinate places the emitter from the record, where the drag left it.
        Enter(dialog, 1383, QString::number(moved.y + 5).toUtf8().constData());
        view->GetPreview().GetScene().Refresh();
        EXPECT_NEAR(view->GetEmitter().placement.position.x, moved.x, 0.01f);

        QSignalSpy restarts(&document, &CParticlesDoc::RestartRequested);
        auto* rectangle = dialog.findChild<QRadioButton*>("1351");
        ASSERT_TRUE(rectangle);
        QTest::mouseClick(rectangle, Qt::LeftButton, {}, {6, rectangle->height() / 2});
        ASSERT_TRUE(Type().physicSize.rectangle);
        for (const int valuer : {3, 4, 2})
            Enter(dialog, valuer, "30");
        EXPECT_EQ(restarts.count(), 0) << "the shape and its sizes rebuild the obstacle only";
        EXPECT_TRUE(view->GetAttachedObstacle());
        Enter(dialog, 1550, "20");
        EXPECT_GT(restarts.count(), 0) << "the physics radius starts the test again";
    });
}

TEST_F(PhysicsDialogs, InSpaceTheModelIsPreviewedAndTheParticlesMeetABox)
{
    const auto emitter = MakeSteadyEmitter();
    SetShape(*emitter, ShapeKind::Point, 0, 0, true);
    CParticlesLib& gem = TypeBuilder(*emitter, "Gem").Size(40).Life(8).Picture(MakeSolidImage(64, 32, 0xFF2040A0));
    gem.models.AddModel("large", MakeTriangle(80));
    document.GetRootFolder().InsertChild(emitter);
    document.UpdateViews();
    Select({{2}, 0});
    ASSERT_EQ(&Type(), &gem);
    ASSERT_TRUE(emitter->IsItem3d());

    InPhysicSize([&](QDialog& dialog) {
        const auto closer = qScopeGuard([&] {
            if (dialog.isVisible())
                dialog.reject();
        });
        auto* preview = dialog.findChild<BitmapView*>("9");
        ASSERT_TRUE(preview && preview->isVisible()) << "the model, and not its picture";
        // The model, pink, a fifth as wide as the preview; about the pivot a green sphere of the radius and a red
        // cross.
        const auto count = [&](QRgb colour) {
            const QImage shown = preview->GetBitmap().convertToFormat(QImage::Format_RGB32);
            int found = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    found += (shown.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
            return found;
        };
        Enter(dialog, 1550, "20");
        EXPECT_FLOAT_EQ(Type().physicSize.radius, 0.25f) << "20 of the model's 80 units";
        ASSERT_FALSE(preview->GetBitmap().isNull());
        EXPECT_GT(count(0xFF70B0), 0);
        EXPECT_GT(count(0xFF0000), 10);
        const int small = count(0x00FF00);
        EXPECT_GT(small, 0);
        Enter(dialog, 1550, "80");
        EXPECT_GT(count(0x00FF00), 2 * small) << "a larger sphere";
        Enter(dialog, 1384, "-150");
        EXPECT_FLOAT_EQ(Type().physicSize.position.z, -150);

        auto* view = dialog.findChild<CTVPhysicSize*>("5");
        ASSERT_TRUE(view);
        view->Advance(CTV::kOwnRate);
        const std::optional<int> slot = view->GetAttachedObstacle();
        ASSERT_TRUE(slot);
        const CDoruvObstacle* obstacle = view->GetPreview().GetScene().GetEnvironment().obstacles.GetAt(*slot);
        ASSERT_TRUE(obstacle);
        EXPECT_EQ(obstacle->GetShape().GetKind(), ObstacleShapeKind::Triangles) << "a box of the record's half sizes";
        EXPECT_EQ(obstacle->GetShape().GetElementCount(), 12);
        EXPECT_NEAR(view->GetEmitter().placement.position.z, -150, 0.01f);
        Capture(dialog, "physic_size_3d");
        ClickButton(dialog, 2);
    });
    EXPECT_EQ(Type().physicSize, PARTICLE_PHYSIC_SIZE{}) << "Cancel keeps nothing";
}

TEST(PhysicTestObstacle, ATurnOf180LessTheAngleAndBoxesOfTwelveTriangles)
{
    PARTICLE_PHYSIC_SIZE record;
    record.obstacleHalfWidth = 100;
    record.obstacleHalfHeight = 40;
    const OBSTACLE_SHAPE_DATA plain = BuildTestObstacle(record, false, true);
    ASSERT_EQ(plain.type, ObstacleShapeKind::Segments);
    ASSERT_EQ(plain.points.size(), 8u);
    EXPECT_EQ(plain.points[0], (VECTOR3{-100, -40, 0}));
    record.obstacleAngle = 180;
    const OBSTACLE_SHAPE_DATA half = BuildTestObstacle(record, false, true);
    for (std::size_t i = 0; i < plain.points.size(); ++i)
        EXPECT_LT((half.points[i] - plain.points[i]).Length(), 1e-3f) << "180 turns by 0, as 0 does not turn";
    record.obstacleAngle = 90;
    EXPECT_LT((BuildTestObstacle(record, false, true).points[0] - VECTOR3{40, -100, 0}).Length(), 1e-3f);

    record.obstacleAngle = 0;
    const OBSTACLE_SHAPE_DATA box = BuildTestObstacle(record, true, true);
    EXPECT_EQ(box.type, ObstacleShapeKind::Triangles);
    ASSERT_EQ(box.points.size(), 36u);
    for (const VECTOR3& corner : box.points)
        EXPECT_TRUE(std::abs(corner.x) == 100 && std::abs(corner.y) == 40 && std::abs(corner.z) == 100);
    EXPECT_EQ(GetTestObstacleOutline(record, true, true).size(), 3u * 7 * 4) << "seven slices along each axis";

    record.rectangle = false;
    EXPECT_EQ(BuildTestObstacle(record, true, true).type, ObstacleShapeKind::Sphere);
    EXPECT_EQ(BuildTestObstacle(record, true, false).type, ObstacleShapeKind::Circle) << "for a flat emitter";
    EXPECT_EQ(BuildTestObstacle(record, false, true).radius, 100);
}

TEST_F(PhysicsDialogs, ATinyModelOrNoPictureCountsAsOneHundredUnits)
{
    EXPECT_EQ(GetPhysicReferenceSize(Type(), false), 64);
    Type().models.AddModel("small", MakeTriangle(0.5f));
    EXPECT_EQ(GetPhysicReferenceSize(Type(), true), 100) << "not 0, which would make the factor infinite";
    Type().models.Clear();
    Type().models.AddModel("large", MakeTriangle(80.6f));
    EXPECT_EQ(GetPhysicReferenceSize(Type(), true), 80);
}

TEST_F(PhysicsDialogs, APivotOfAModelIsOneStepAndCancelPutsItBack)
{
    Type().models.AddModel("large", MakeTriangle(80));
    const auto inPivot = [&](const std::function<void(QDialog&)>& work) {
        Answering(work, [&] { RunPivot3dDialog(document, &frame); });
    };
    const int steps = CountSteps();
    const QByteArray before = SavedBytes();
    inPivot([&](QDialog& dialog) {
        Enter(dialog, 0, "12");
        Enter(dialog, 3, "3");
        EXPECT_EQ(Type().pivot3d.x, 12) << "the scene shows it at once";
        ClickButton(dialog, 2);
    });
    EXPECT_EQ(Type().pivot3d, PIVOT3D{});
    EXPECT_EQ(SavedBytes(), before);
    EXPECT_EQ(CountSteps(), steps);

    inPivot([&](QDialog& dialog) {
        Enter(dialog, 0, "12");
        Enter(dialog, 2, "-7");
        Enter(dialog, 3, "3");
        Enter(dialog, 4, "30");
        Capture(dialog, "pivot3d");
        ClickButton(dialog, 1);
    });
    EXPECT_EQ(Type().pivot3d, (PIVOT3D{.x = 12, .z = -7, .radius = 5, .step = 24}));
    EXPECT_EQ(CountSteps(), steps + 1);
    EXPECT_TRUE(document.IsModified());
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Type().pivot3d, PIVOT3D{});
}

// The emitter of the type stands in the dialog's own scene window, on a bare track at the pivot, beside the model.
// Dragging an axis of its form moves the pivot along that axis, as typing into the valuers does; OK keeps it as one
// step, and the emitter's own track comes back.
TEST_F(PhysicsDialogs, DraggingTheEmittersFormInThePivotSceneMovesThePivot)
{
    const auto emitter = MakeSteadyEmitter();
    SetShape(*emitter, ShapeKind::Point, 0, 0, true);
    CParticlesLib& gem = TypeBuilder(*emitter, "Gem").Size(40).Life(8).Picture(MakeSolidImage(64, 32, 0xFF2040A0));
    gem.models.AddModel("large", MakeTriangle(80));
    document.GetRootFolder().InsertChild(emitter);
    document.UpdateViews();
    Select({{2}, 0});
    ASSERT_EQ(&Type(), &gem);
    const std::shared_ptr<CTrack> ownTrack = emitter->ShareTrack(true);
    const int steps = CountSteps();
    Answering(
        [&](QDialog& dialog) {
            const auto closer = qScopeGuard([&] {
                if (dialog.isVisible())
                    dialog.reject();
            });
            auto* view = dialog.findChild<CTVPivot3D*>("5");
            auto* frame = dialog.findChild<CSceneToolbar*>("6");
            ASSERT_TRUE(view && frame && view->isVisible());
            EXPECT_TRUE(frame->isAncestorOf(view));
            EXPECT_EQ(view->GetTriangleCount(), 1);
            EXPECT_NE(emitter->ShareTrack(true), ownTrack) << "the emitter stands on a bare track";
            EXPECT_EQ(view->GetEmitter().GetDefinition().get(), emitter.get());
            // It stands still at the timeline's time, with the particles that it has given off until then.
            EXPECT_FALSE(view->GetPreview().IsPlaying());
            emitter->timeline.SetTime(2);
            const int now = emitter->timeline.GetFrame();
            ASSERT_GT(now, 0);
            ASSERT_TRUE(QTest::qWaitFor([&] { return view->GetPlaybackCache().GetShownFrame() == now; }));
            std::size_t particles = 0;
            for (CDoruvEmitter* part : view->GetEmitter().Parts())
                if (CDimensionSystem* system = part->GetDimensionSystem())
                    for (const auto& running : system->Types())
                        particles += CollectViews(*running).size();
            EXPECT_GT(particles, 5u);

            Enter(dialog, 2, "-30");
            view->GetPreview().GetScene().Refresh();
            EXPECT_NEAR(view->GetEmitter().placement.position.z, -30, 0.01f) << "the emitter stands at the pivot";
            Enter(dialog, 3, "20");
            Enter(dialog, 4, "6");
            view->grabFramebuffer();
            EXPECT_EQ(view->GetMarker().GetContours().size(), 6u + 4) << "six meridians and four parallels";

            // The emitter's form is the only one, with its axes at the pivot and no rings.
            CVectorEditor& editor = view->GetForms().GetEditor();
            ASSERT_EQ(editor.GetFormCount(), 1);
            const auto& form = dynamic_cast<const CFormEmitter&>(editor.GetForm(0));
            const std::vector<LINE_ITEM>& items = form.GetManipulator().GetItems();
            EXPECT_TRUE(std::ranges::none_of(items, [](const LINE_ITEM& item) { return item.id >= kRingX; }));
            const auto axis = std::ranges::find(items, kAxisY, &LINE_ITEM::id);
            ASSERT_NE(axis, items.end());
            const QPointF centre = view->GetView().centre;
            const QPointF start(axis->p0.x, axis->p0.y), end(axis->p1.x, axis->p1.y);
            const QPoint from = (centre + start + (end - start) * 0.75).toPoint();
            const QPointF along = (end - start) / std::hypot(end.x() - start.x(), end.y() - start.y());
            const QPoint to = from + (along * 50).toPoint();
            QTest::mousePress(view, Qt::LeftButton, {}, from);
            QMouseEvent move(QEvent::MouseMove, to, view->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
            QCoreApplication::sendEvent(view, &move);
            QTest::mouseRelease(view, Qt::LeftButton, {}, to);
            EXPECT_GT(Type().pivot3d.y, 10) << "up the y axis";
            EXPECT_EQ(Type().pivot3d.x, 0);
            EXPECT_EQ(Type().pivot3d.z, -30);
            EXPECT_EQ(dialog.findChild<CValuer*>("1")->GetValue(), Type().pivot3d.y) << "the valuer shows it";
            view->GetPreview().GetScene().Refresh();
            EXPECT_NEAR(view->GetEmitter().placement.position.y, Type().pivot3d.y, 0.01f);
            Capture(dialog, "pivot3d_drag");
            ClickButton(dialog, 1);
        },
        [&] { RunPivot3dDialog(document, &frame); });
    EXPECT_GT(Type().pivot3d.y, 10);
    EXPECT_EQ(Type().pivot3d.z, -30);
    EXPECT_EQ(emitter->ShareTrack(true), ownTrack) << "its own track is back";
    EXPECT_EQ(CountSteps(), steps + 1);
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Type().pivot3d, PIVOT3D{});
}

// In a flat scene the emitter's form is a square that moves as a whole and neither resizes nor turns; z stays.
TEST_F(PhysicsDialogs, InAFlatSceneThePivotsSquareMovesXAndY)
{
    Type().models.AddModel("large", MakeTriangle(80));
    Type().pivot3d.z = 9;
    Answering(
        [&](QDialog& dialog) {
            const auto closer = qScopeGuard([&] {
                if (dialog.isVisible())
                    dialog.reject();
            });
            auto* view = dialog.findChild<CTVPivot3D*>("5");
            ASSERT_TRUE(view && view->isVisible());
            view->grabFramebuffer();
            ASSERT_EQ(view->GetForms().GetEditor().GetFormCount(), 1);
            EXPECT_FALSE(view->GetForms().GetEditor().GetForm(0).Resizable());
            EXPECT_FALSE(view->GetForms().GetEditor().GetForm(0).Rotatable());
            const QPoint from = view->GetView().ownerPoint->toPoint() + QPoint(20, 20);
            const QPoint to = from + QPoint(30, 40);
            QTest::mousePress(view, Qt::LeftButton, {}, from);
            for (const QPoint at : {from + QPoint(10, 10), to}) {
                QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
                QCoreApplication::sendEvent(view, &move);
            }
            QTest::mouseRelease(view, Qt::LeftButton, {}, to);
            EXPECT_EQ(Type().pivot3d.x, 30);
            EXPECT_EQ(Type().pivot3d.y, 40);
            EXPECT_EQ(Type().pivot3d.z, 9);
            ClickButton(dialog, 1);
        },
        [&] { RunPivot3dDialog(document, &frame); });
    EXPECT_EQ(Type().pivot3d.x, 30);
}

}  // namespace
}  // namespace Zuverida
