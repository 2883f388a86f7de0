#include "editor/base/language.h"
#include "editor/dialogs/physics/physic_size_dialog.h"
#include "editor/dialogs/pivots/pivot3d_dialog.h"
#include "editor/dialogs/pivots/pivot3d_view.h"
#include "engine/graphics/meshes/mesh_builder.h"
#include "engine/model/emitter/particle_type.h"
#include "tests/editor/dialogs/dialog_fixture.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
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

TEST_F(PhysicsDialogs, HomeAndSpacePlayTheSceneWhateverHasTheFocus)
{
    const auto action = [&](Command command) {
        return frame.findChild<QAction*>(QString::number(static_cast<int>(command)));
    };
    ASSERT_TRUE(action(Command::Play) && action(Command::FirstFrame));
    QSignalSpy plays(action(Command::Play), &QAction::triggered);
    QSignalSpy starts(action(Command::FirstFrame), &QAction::triggered);
    InPhysicSize([&](QDialog& dialog) {
        // A failed check leaves the dialog, which would otherwise wait for ever.
        const auto closer = qScopeGuard([&] {
            if (dialog.isVisible())
                dialog.reject();
        });
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        auto* circle = dialog.findChild<QRadioButton*>("1556");
        circle->setFocus();
        QTest::keyClick(circle, Qt::Key_Space);
        QTest::keyClick(circle, Qt::Key_Home);
        EXPECT_EQ(plays.count(), 1);
        EXPECT_EQ(starts.count(), 1);
        // A value being typed keeps its keys.
        auto* radius = dialog.findChild<CValuer*>("1550");
        QTest::mouseClick(radius, Qt::LeftButton, {}, {2, radius->height() / 2});
        QCoreApplication::processEvents();
        auto* field = dialog.findChild<QLineEdit*>("99");
        ASSERT_TRUE(field && field->hasFocus());
        QTest::keyClick(field, Qt::Key_Space);
        QTest::keyClick(field, Qt::Key_Home);
        EXPECT_EQ(plays.count(), 1);
        EXPECT_EQ(starts.count(), 1);
        QTest::keyClick(field, Qt::Key_Escape);
        ClickButton(dialog, 2);
    });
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

TEST_F(PhysicsDialogs, DraggingTheMarkerOverTheWireModelMovesThePivot)
{
    Type().models.AddModel("large", MakeTriangle(80));
    const int steps = CountSteps();
    Answering(
        [&](QDialog& dialog) {
            auto* view = dialog.findChild<CTVPivot3D*>("5");
            ASSERT_TRUE(view && view->isVisible());
            EXPECT_EQ(view->GetTriangleCount(), 1);
            const QPoint marker = view->Project({}).toPoint();
            const auto drag = [&](QPoint from, QPoint to) {
                QTest::mousePress(view, Qt::LeftButton, {}, from);
                QMouseEvent move(QEvent::MouseMove, to, view->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
                QCoreApplication::sendEvent(view, &move);
                QTest::mouseRelease(view, Qt::LeftButton, {}, to);
            };
            // Away from the marker nothing moves; on it, the pivot follows parallel to the screen.
            drag(marker + QPoint(150, 120), marker + QPoint(190, 120));
            EXPECT_EQ(Type().pivot3d, PIVOT3D{});
            drag(marker, marker + QPoint(0, -40));
            EXPECT_GT(Type().pivot3d.y, 0);
            const int y = Type().pivot3d.y;
            drag(view->Project({0, static_cast<float>(y), 0}).toPoint(),
                 view->Project({0, static_cast<float>(y), 0}).toPoint() + QPoint(40, 0));
            EXPECT_GT(Type().pivot3d.x, 0);
            EXPECT_NEAR(Type().pivot3d.y, y, 1);
            // The valuers show where it went.
            EXPECT_EQ(dialog.findChild<CValuer*>("0")->GetValue(), Type().pivot3d.x);
            Capture(dialog, "pivot3d_drag");
            ClickButton(dialog, 1);
        },
        [&] { RunPivot3dDialog(document, &frame); });
    EXPECT_GT(Type().pivot3d.x, 0);
    EXPECT_EQ(CountSteps(), steps + 1);
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Type().pivot3d, PIVOT3D{});
}

}  // namespace
}  // namespace Zuverida
