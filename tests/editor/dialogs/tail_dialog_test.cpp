#include "editor/dialogs/tails/tail_dialog.h"
#include "editor/dialogs/tails/tail_view.h"
#include "editor/sceneview/drawing/scene_renderer.h"
#include "editor/sceneview/preview/shown_scene.h"
#include "editor/sceneview/scene_view.h"
#include "editor/tree/icons/icon_pairs.h"
#include "editor/tree/icons/tree_images.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/model/items/folder.h"
#include "engine/runtime/state/dimension.h"
#include "engine/runtime/state/emitter.h"
#include "platform/render/offscreen_device.h"
#include "tests/editor/dialogs/dialog_fixture.h"
#include "tests/support/running_effect.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QSplitter>
#include <QStyleOptionGroupBox>
#include <QToolButton>
#include <QTreeWidget>
#include <doruv/doruv.h>

#include <set>

namespace Zuverida {
namespace {

/// An emitter "Sparks" with a type that emits another, the second selected, and a user who types into the dialog.
class TailDialog : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        const auto emitter = MakeEmitter("Sparks");
        CParticlesLib& spark = TypeBuilder(*emitter, "Spark").Life(1).Number(10);
        TypeBuilder(spark, "Ember").Life(1);
        document.GetRootFolder().InsertChild(emitter);
        document.UpdateViews();
        Select({{1}, 1});
    }

    CParticlesLib& TypeAt(int index) const { return *document.GetSelectedEmitter()->GetParticlesType(index); }

    void InTail(const std::function<void(QDialog&, QTreeWidget&)>& work)
    {
        Answering([&](QDialog& dialog) { work(dialog, *dialog.findChild<QTreeWidget*>("1395")); },
                  [&] { frame.GetCommands().Run(Command::TailSettings); });
    }

    static void ClickRow(QTreeWidget& tree, QTreeWidgetItem* row)
    {
        ASSERT_TRUE(row);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(row).center());
        QCoreApplication::processEvents();
    }

    static bool IsEnabled(const QDialog& dialog, int id)
    {
        return dialog.findChild<QWidget*>(QString::number(id))->isEnabled();
    }

    /// The darkest grey of a group box's caption as it is painted.
    static int CaptionInk(QGroupBox& group)
    {
        QStyleOptionGroupBox option;
        option.initFrom(&group);
        option.text = group.title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect caption =
            group.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &group);
        const QImage image = group.grab().toImage();
        int darkest = 255;
        for (int y = caption.top(); y <= caption.bottom(); ++y)
            for (int x = caption.left(); x <= caption.right(); ++x)
                darkest = std::min(darkest, qGray(image.pixel(x * image.width() / group.width(),
                                                              y * image.height() / group.height())));
        return darkest;
    }

    static void Wheel(QWidget& widget, int delta)
    {
        const QPointF at = widget.rect().center();
        QWheelEvent event(at, widget.mapToGlobal(at), {}, {0, delta}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&widget, &event);
    }
};

TEST_F(TailDialog, LabelsAndTheCaptionGreyWithTheTailWhileTheWheelZoomsThePreview)
{
    InTail([&](QDialog& dialog, QTreeWidget& tree) {
        // The bar between the tree and the preview moves, but leaves each some room.
        auto* panes = dialog.findChild<QSplitter*>("1437");
        ASSERT_TRUE(panes && panes->count() == 2);
        EXPECT_EQ(panes->widget(0), &tree);
        EXPECT_EQ(panes->widget(1), dialog.findChild<QWidget*>("501"));
        panes->setSizes({0, panes->width()});
        EXPECT_GE(tree.width(), 50);
        panes->setSizes({panes->width(), 0});
        EXPECT_GE(panes->widget(1)->width(), 50);

        auto* settings = dialog.findChild<QGroupBox*>("1449");
        auto* rows = static_cast<QFormLayout*>(settings->layout());
        const auto labelEnabled = [&](int id) {
            return rows->labelForField(dialog.findChild<QWidget*>(QString::number(id)))->isEnabled();
        };
        ClickRow(tree, tree.topLevelItem(0));
        const int greyInk = CaptionInk(*settings);
        for (const int id : {1440, 1424, 1443, 1444, 1445, 1446, 1447})
            EXPECT_FALSE(labelEnabled(id)) << id;
        for (const int id : {1438, 1439, 1456})
            EXPECT_TRUE(labelEnabled(id)) << id;
        EXPECT_TRUE(settings->isEnabled());
        Enter(dialog, 1439, "5");
        for (const int id : {1440, 1424, 1443, 1444, 1445, 1446, 1447})
            EXPECT_TRUE(labelEnabled(id)) << id;
        EXPECT_LT(CaptionInk(*settings), greyInk - 40);

        auto* view = dialog.findChild<CTVTail*>("500");
        const float zoom = view->GetView().zoom;
        Wheel(*tree.viewport(), 120);
        EXPECT_GT(view->GetView().zoom, zoom);
        Wheel(*dialog.findChild<QWidget*>("1438"), -240);
        EXPECT_LT(view->GetView().zoom, zoom);
        ClickButton(dialog, 2);
    });
}

// With all particles switched off only the shown type is drawn, and only its tail particles are counted.
TEST_F(TailDialog, ATypeRowShowsItsOpenPictureWhileItIsExpanded)
{
    const TreeNode ember = document.GetSelection();
    const std::optional<TreeNode> spark = ember.Parent();
    ASSERT_TRUE(spark && spark->type);
    TreeImages images;
    const auto picture = [](const QIcon& icon) { return icon.pixmap(kIconSize).toImage(); };
    const QImage open = picture(images.GetIcon(document.File().icons, *spark, true));
    const QImage closed = picture(images.GetIcon(document.File().icons, *spark, false));
    ASSERT_NE(open, closed);
    InTail([&](QDialog& dialog, QTreeWidget& tree) {
        QTreeWidgetItem* row = tree.topLevelItem(0);
        ASSERT_TRUE(row && row->isExpanded());
        EXPECT_EQ(picture(row->icon(0)), open);
        row->setExpanded(false);
        EXPECT_EQ(picture(row->icon(0)), closed);
        EXPECT_EQ(picture(row->child(0)->icon(0)), picture(images.GetIcon(document.File().icons, ember, false)));
        ClickButton(dialog, 2);
    });
}

TEST_F(TailDialog, TheTailCountCountsTheParticlesDrawn)
{
    TypeBuilder(*document.GetSelectedEmitter(), "Smoke").Life(1);
    document.UpdateViews();
    InTail([&](QDialog& dialog, QTreeWidget& tree) {
        auto* view = dialog.findChild<CTVTail*>("500");
        ClickRow(tree, tree.topLevelItem(0));
        Enter(dialog, 1439, "30");
        ClickRow(tree, tree.topLevelItem(1));
        auto* all = dialog.findChild<QWidget*>("501")->findChild<QToolButton*>("show all particles");
        QTest::mouseClick(all, Qt::LeftButton);
        QTest::mouseClick(view, Qt::LeftButton, {}, view->rect().center() + QPoint(60, -30));
        QCoreApplication::processEvents();
        EXPECT_EQ(view->GetTailCount(), 0) << "the smoke has no tail";
        QTest::mouseClick(all, Qt::LeftButton);
        QTest::qWait(100);
        EXPECT_GT(view->GetTailCount(), 0) << "the sparks' tail is drawn again";
        ClickButton(dialog, 2);
    });
}

TEST_F(TailDialog, ACountOfOneTypeIsOneStepAndReachesTheLibrary)
{
    const int steps = CountSteps();
    InTail([&](QDialog& dialog, QTreeWidget& tree) {
        // The emitter's types, nested as they emit one another, the selected one shown.
        ASSERT_EQ(tree.topLevelItemCount(), 1);
        QTreeWidgetItem* spark = tree.topLevelItem(0);
        ASSERT_EQ(spark->childCount(), 1);
        EXPECT_EQ(tree.currentItem(), spark->child(0));
        EXPECT_FALSE(IsEnabled(dialog, 1440)) << "no tail yet";
        Enter(dialog, 1439, "20");
        EXPECT_TRUE(IsEnabled(dialog, 1440));
        Enter(dialog, 1440, "50");

        ClickRow(tree, spark);
        EXPECT_FALSE(IsEnabled(dialog, 1440));
        EXPECT_EQ(TypeAt(0).tail.count, 0);
        Capture(dialog, "tail");
        ClickButton(dialog, 1);
    });
    EXPECT_EQ(TypeAt(1).tail.count, 20);
    EXPECT_EQ(TypeAt(1).tail.distance, 50);
    EXPECT_EQ(CountSteps(), steps + 1);
    EXPECT_TRUE(document.IsModified());

    ASSERT_TRUE(document.File().Save(folder.Path("game.ptc"), SaveOptions::Release(true)));
    const int emitter = Doruv_LoadEmitter(Doruv_OpenFile(folder.Path("game.ptc").c_str()), "Sparks");
    ASSERT_EQ(Doruv_LockParticlesType(emitter, 1), DORUV_SUCCESS);
    ::DORUV_TAIL tail;
    ASSERT_EQ(Doruv_GetTailProperties(&tail), DORUV_SUCCESS);
    EXPECT_EQ(tail.count, 20);
    EXPECT_EQ(tail.distance, 50);
    Doruv_UnlockParticlesType();
    Doruv_DestroyAll();

    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(TypeAt(1).tail, DORUV_TAIL{});
}

TEST_F(TailDialog, CancelOrAnUnchangedOkLeavesTheSavedBytes)
{
    const QByteArray before = SavedBytes();
    const int steps = CountSteps();
    InTail([&](QDialog& dialog, QTreeWidget&) {
        Enter(dialog, 1438, "2");
        Enter(dialog, 1446, "30");
        ClickButton(dialog, 2);
    });
    EXPECT_EQ(SavedBytes(), before);
    InTail([&](QDialog& dialog, QTreeWidget&) {
        Enter(dialog, 1439, "5");
        Enter(dialog, 1439, "0");
        ClickButton(dialog, 1);
    });
    EXPECT_EQ(SavedBytes(), before);
    EXPECT_EQ(CountSteps(), steps);
}

TEST_F(TailDialog, TheScenesFrameHasTheZoomAndTheSwitchesOfTheTailPreview)
{
    const QByteArray before = SavedBytes();
    const int steps = CountSteps();
    const auto number = [](Command command) { return QString::number(static_cast<int>(command)); };
    InTail([&](QDialog& dialog, QTreeWidget&) {
        auto* frame = dialog.findChild<QWidget*>("501");
        ASSERT_TRUE(frame && frame->isVisible());
        EXPECT_TRUE(frame->findChild<QWidget*>("zoom")->isVisible());
        for (const Command command : {Command::ShowEmitterForm, Command::ShowGrid, Command::ShowXYZ})
            EXPECT_TRUE(frame->findChild<QWidget*>(number(command))) << number(command).toStdString();
        EXPECT_FALSE(frame->findChild<QWidget*>(number(Command::ShowPosition))) << "the pane's alone";

        // Every emitter shows all its particles while the dialog is open; the switch shows them as their flags say.
        auto* all = frame->findChild<QToolButton*>("show all particles");
        ASSERT_TRUE(all);
        CParticleSystemLib& shown =
            *static_cast<CTVTail&>(*dialog.findChild<CTV*>("500")).GetEmitter().Parts().front()->GetDefinition();
        EXPECT_TRUE(all->isChecked());
        QTest::mouseClick(all, Qt::LeftButton);
        EXPECT_FALSE(shown.showAllTails);
        EXPECT_FALSE(all->isChecked());
        Capture(dialog, "tail_frame");
        ClickButton(dialog, 2);
    });
    EXPECT_EQ(SavedBytes(), before);
    EXPECT_EQ(CountSteps(), steps);
}

TEST_F(TailDialog, FlagsThatCannotMatterShowOnButStayFixed)
{
    // Forced into a 3D scene with flat shapes: the direction of the way does not turn these particles.
    document.GetSelectedEmitter()->forced3d = true;
    InTail([&](QDialog& dialog, QTreeWidget& tree) {
        const auto state = [&](int id) {
            auto* check = dialog.findChild<QCheckBox*>(QString::number(id));
            return std::pair{check->isChecked(), check->isEnabled()};
        };
        QTreeWidgetItem* spark = tree.topLevelItem(0);
        ClickRow(tree, spark);
        // No tail: every flag off and fixed.
        for (const int id : {1230, 1441, 1442, 1448})
            EXPECT_EQ(state(id), std::pair(false, false)) << id;
        Enter(dialog, 1439, "5");
        EXPECT_EQ(state(1230), std::pair(true, true));
        EXPECT_EQ(state(1441), std::pair(true, false)) << "one source only";
        EXPECT_EQ(state(1442), std::pair(true, false)) << "flat in 3D";
        EXPECT_EQ(state(1448), std::pair(true, true));

        // A type emitted by another has a source per parent.
        ClickRow(tree, spark->child(0));
        Enter(dialog, 1439, "5");
        EXPECT_EQ(state(1441), std::pair(true, true));
        QTest::mouseClick(dialog.findChild<QCheckBox*>("1441"), Qt::LeftButton);
        EXPECT_EQ(state(1441), std::pair(false, true));
        EXPECT_FALSE(TypeAt(1).tail.single_source);
        ClickButton(dialog, 2);
    });
    EXPECT_TRUE(TypeAt(1).tail.single_source);

    // The scene is 3D when what plays is: the emitter, or a group by another of its emitters.
    struct Case {
        bool forced3d, scene3d;
        int discreteDirections;
        bool singleSource, direction;
    };
    for (const Case& each : {Case{false, false, 0, false, true}, Case{true, true, 0, false, false},
                             Case{false, true, 0, false, false}, Case{false, false, 6, true, true}}) {
        CParticleSystemLib& emitter = *document.GetSelectedEmitter();
        emitter.forced3d = each.forced3d;
        emitter.discreteDirections = each.discreteDirections;
        EXPECT_EQ(IsFlagMeaningful(TypeAt(0), &DORUV_TAIL::single_source, each.scene3d), each.singleSource);
        EXPECT_EQ(IsFlagMeaningful(TypeAt(0), &DORUV_TAIL::direction, each.scene3d), each.direction);
        EXPECT_TRUE(IsFlagMeaningful(TypeAt(1), &DORUV_TAIL::single_source, each.scene3d));
    }
}

// In a group, the 3D scene is the group's: a flat emitter beside a 3D one has its direction fixed.
TEST_F(TailDialog, AFlatEmitterInAGroupWithA3dOneKeepsItsDirection)
{
    auto group = std::make_shared<CFolder>();
    group->name = "Pair";
    group->animated = true;
    for (const bool is3d : {false, true}) {
        const auto emitter = MakeEmitter(is3d ? "Deep" : "Flat");
        SetShape(*emitter, ShapeKind::Circle, 10, 10, is3d);
        TypeBuilder(*emitter, is3d ? "Dot" : "Ash").Life(1);
        group->InsertChild(emitter);
    }
    document.GetRootFolder().InsertChild(group);
    document.UpdateViews();
    Select({{2}});
    InTail([&](QDialog& dialog, QTreeWidget& tree) {
        auto* direction = dialog.findChild<QCheckBox*>("1442");
        for (const auto& [name, enabled] : {std::pair{"Ash", false}, {"Dot", true}}) {
            const auto rows = tree.findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
            ASSERT_EQ(rows.size(), 1) << name;
            ClickRow(tree, rows[0]);
            Enter(dialog, 1439, "5");
            EXPECT_TRUE(direction->isChecked()) << name;
            EXPECT_EQ(direction->isEnabled(), enabled) << name;
        }
        ClickButton(dialog, 2);
    });
}

// With all particles switched off, the preview draws the type that the dialog shows, whatever the project selects.
TEST_F(TailDialog, WithoutAllParticlesThePreviewDrawsTheDialogsType)
{
    InTail([&](QDialog& dialog, QTreeWidget& tree) {
        auto* view = dialog.findChild<CTVTail*>("500");
        QTest::mouseClick(dialog.findChild<QWidget*>("501")->findChild<QToolButton*>("show all particles"),
                          Qt::LeftButton);
        ClickRow(tree, tree.topLevelItem(0));
        ASSERT_EQ(dynamic_cast<CDialogTail&>(dialog).GetShown(), &TypeAt(0));
        QTest::qWait(300);
        const auto drawn = [&] {
            FrameCost cost;
            Gpu::OffscreenDevice offscreen;
            offscreen.Render(QSize(64, 64), [&](Gpu::RenderDevice& device) {
                cost = view->GetRenderer().Render(device, view->GetPreview().GetScene(), view->GetView());
            });
            return cost.particles;
        };
        std::size_t sparks = 0;
        for (CDoruvEmitter* part : view->GetEmitter().Parts())
            if (CDimensionSystem* system = part->GetDimensionSystem())
                for (const auto& running : system->Types())
                    if (&running->GetType() == &TypeAt(0))
                        sparks = CollectViews(*running).size();
        ASSERT_GT(sparks, 0u);
        EXPECT_EQ(drawn(), static_cast<int>(sparks));
        ClickButton(dialog, 2);
    });
}

// Switching the random movement starts the preview again with the emitter put back at its start, not moved there with
// a tail: no jump is drawn.
TEST_F(TailDialog, TheRandomMovementSwitchPutsTheEmitterBackWithoutATail)
{
    InTail([&](QDialog& dialog, QTreeWidget& tree) {
        auto* view = dialog.findChild<CTVTail*>("500");
        ClickRow(tree, tree.topLevelItem(0));
        Enter(dialog, 1439, "30");
        QTest::mouseClick(view, Qt::LeftButton, {}, view->rect().center() + QPoint(60, -30));
        QCoreApplication::processEvents();
        ASSERT_TRUE(view->ShowsJump());
        ASSERT_GT(view->GetTailCount(), 0);
        auto* random = dialog.findChild<QCheckBox*>("1043");
        ASSERT_TRUE(random);
        QTest::mouseClick(random, Qt::LeftButton, {}, {6, random->height() / 2});
        QCoreApplication::processEvents();
        EXPECT_FALSE(view->ShowsJump());
        // At the origin for a random movement, else at the first position.
        const auto first = [&](int axis) {
            return static_cast<float>(dialog.findChild<CValuer*>(QString::number(14500 + axis))->GetValue());
        };
        const VECTOR3 start = random->isChecked() ? VECTOR3{} : VECTOR3{first(0), first(1), 0};
        EXPECT_NEAR((view->GetEmitterPosition() - start).Length(), 0, 0.01f) << random->isChecked();
        ClickButton(dialog, 2);
    });
}

TEST_F(TailDialog, TheTailCountFallsAsTheTailsParticlesDie)
{
    InTail([&](QDialog& dialog, QTreeWidget& tree) {
        auto* view = dialog.findChild<CTVTail*>("500");
        ClickRow(tree, tree.topLevelItem(0));
        Enter(dialog, 1439, "30");
        QTest::mouseClick(view, Qt::LeftButton, {}, view->rect().center() + QPoint(60, -30));
        QCoreApplication::processEvents();
        const int born = view->GetTailCount();
        ASSERT_GT(born, 0);
        // They live a second; the count follows them down while the preview plays on.
        QElapsedTimer waited;
        waited.start();
        while (view->GetTailCount() > 0 && waited.elapsed() < 4000)
            QTest::qWait(20);
        EXPECT_EQ(view->GetTailCount(), 0) << "of " << born;
        ClickButton(dialog, 2);
    });
}

TEST_F(TailDialog, ThePreviewMovesTheEmitterWithItsTailAndOkKeepsTheMovement)
{
    const QByteArray before = SavedBytes();
    const auto run = [&](int button) {
        InTail([&](QDialog& dialog, QTreeWidget& tree) {
            auto* view = dialog.findChild<CTVTail*>("500");
            ASSERT_TRUE(view && view->isVisible());
            ClickRow(tree, tree.topLevelItem(0));
            Enter(dialog, 1439, "30");

            // Random movement is on by default, and the two positions wait until it is off.
            auto* random = dialog.findChild<QCheckBox*>("1043");
            EXPECT_TRUE(random->isChecked());
            EXPECT_FALSE(IsEnabled(dialog, 14500));
            QTest::mouseClick(random, Qt::LeftButton);
            EXPECT_TRUE(IsEnabled(dialog, 14500));
            EXPECT_EQ(view->GetEmitterPosition(), (VECTOR3{-200, 0, 0}));
            Enter(dialog, 14511, "40");

            // A click takes it to the point clicked, and fills the way with tail particles.
            const VECTOR3 from = view->GetEmitterPosition();
            QTest::mouseClick(view, Qt::LeftButton, {}, view->rect().center() + QPoint(60, -30));
            QCoreApplication::processEvents();
            EXPECT_NE(view->GetEmitterPosition(), from);
            EXPECT_GT(view->GetTailCount(), 0);
            Capture(dialog, button == 1 ? "tail_preview" : "tail_preview_cancel");

            // Without delay the emitter goes to and fro between the two positions, once the timer has waited out the
            // delay that it runs with.
            const VECTOR3 clicked = view->GetEmitterPosition();
            Enter(dialog, 1452, "0");
            QTest::qWait(100);
            EXPECT_EQ(view->GetEmitterPosition(), clicked);
            std::set<float> reached;
            for (int tick = 0; tick < 300 && reached.size() < 3; ++tick) {
                QTest::qWait(15);
                reached.insert(view->GetEmitterPosition().x);
            }
            EXPECT_TRUE(reached.contains(-200) && reached.contains(200)) << reached.size();
            Enter(dialog, 1452, "30");

            // Home starts the preview again, also from the tree, which has a Home of its own.
            const double played = view->GetPreview().GetScene().GetPlayTime();
            EXPECT_GT(played, 0);
            tree.setFocus();
            QTest::keyClick(&tree, Qt::Key_Home);
            EXPECT_LT(view->GetPreview().GetScene().GetPlayTime(), played);

            // F9 hides the emitter's form and shows it again, as in the main window, and the frame's switch follows.
            const bool formShown = view->ShowsEmitterForm();
            auto* formSwitch = dialog.findChild<QWidget*>("501")->findChild<QToolButton*>(
                QString::number(static_cast<int>(Command::ShowEmitterForm)));
            ASSERT_TRUE(formSwitch);
            EXPECT_EQ(formSwitch->isChecked(), formShown);
            QTest::keyClick(&tree, Qt::Key_F9);
            EXPECT_NE(view->ShowsEmitterForm(), formShown);
            EXPECT_NE(formSwitch->isChecked(), formShown);
            QTest::keyClick(&tree, Qt::Key_F9);
            EXPECT_EQ(view->ShowsEmitterForm(), formShown);
            EXPECT_EQ(formSwitch->isChecked(), formShown);
            ClickButton(dialog, button);
        });
    };
    run(2);
    EXPECT_EQ(SavedBytes(), before) << "neither the tail, nor the movement, nor the emitter's track";

    const int steps = CountSteps();
    run(1);
    CParticleSystemLib& emitter = *document.GetSelectedEmitter();
    EXPECT_EQ(TypeAt(0).tail.count, 30);
    EXPECT_FALSE(emitter.tailPreview.randomMovement);
    EXPECT_EQ(emitter.tailPreview.position2[1], 40);
    EXPECT_EQ(CountSteps(), steps + 1);
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(TypeAt(0).tail, DORUV_TAIL{});
    EXPECT_EQ(document.GetSelectedEmitter()->tailPreview, TAIL_PREVIEW{});
    // Also the views of the properties pane's curves, which it scrolled only to show their points.
    EXPECT_EQ(SavedBytes(), before);
}

}  // namespace
}  // namespace Zuverida
