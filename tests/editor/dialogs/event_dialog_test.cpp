#include "editor/dialogs/events/event_dialog.h"
#include "editor/dialogs/events/event_grid.h"
#include "editor/dialogs/events/object_picker.h"
#include "editor/grid/grid_valuer.h"
#include "editor/tree/icons/icon_pairs.h"
#include "samples/builder/item_builder.h"
#include "tests/editor/dialogs/dialog_fixture.h"
#include "tests/support/running_effect.h"

#include "editor/base/language.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTreeWidget>

namespace Zuverida {
namespace {

constexpr float kFloorY = 100;

/// Drops that fall through a floor, whose events the user sets.
class EventDialog : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        CFolder& root = document.GetRootFolder();
        const auto emitter = MakeEmitter();
        emitter->duration = 4000;
        TypeBuilder(*emitter, "Drop").Number(40).Life(4).Weight(600);
        root.InsertChild(emitter);
        floor = &AddObstacle(root, "Floor", ObstacleForm::Segment, {0, kFloorY}, {1400, 1400});
        AddObstacle(root, "Wall", ObstacleForm::Segment, {0, -500}, {10, 10});
        document.UpdateViews();
        Select({{1}, 0});
    }

    /// The dialog's keys are shortcuts, which a window takes only while it is active: a busy machine may be slow to
    /// activate it again after a menu has closed.
    static void AwaitActive(QDialog& dialog) { EXPECT_TRUE(ActivateAndWait(dialog)); }

    /// Runs the Events command, and has `work` done in the dialog.
    void InEvents(const std::function<void(CDialogEvent&, CGridEventWnd&)>& work)
    {
        Answering(
            [&](QDialog& dialog) {
                auto& events = static_cast<CDialogEvent&>(dialog);
                work(events, events.GetGrid());
            },
            [&] { Press(Qt::Key_Return, Qt::ControlModifier); });
    }

    /// In the dialog that the next click opens, picks the node of that name.
    void PickInNextPicker(const QString& name)
    {
        InNextDialog([name](QDialog& picker) {
            auto* tree = picker.findChild<QTreeWidget*>("1395");
            const auto rows = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
            ASSERT_EQ(rows.size(), 1);
            tree->scrollToItem(rows[0]);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(rows[0]).center());
            ClickButton(picker, 1);
        });
    }

    /// The lowest of the drops in the scene, after it has played on for two seconds.
    float LowestDrop()
    {
        Preview().SetPlaying(false);
        for (int step = 0; step < 60; ++step)
            Preview().GetScene().Step(34);
        float lowest = -1e9f;
        for (const PARTICLE_VIEW& view :
             CollectViews((*Preview().GetScene().GetActiveEmitter().GetDimensionSystem())[0]))
            lowest = std::max(lowest, view.position.y);
        return lowest;
    }

    CObstacle* floor = nullptr;
};

TEST_F(EventDialog, ACollisionThatDestroysWithAPickedFloorIsOneStepThatUndoTakesBack)
{
    EXPECT_GT(LowestDrop(), kFloorY + 50);
    const int steps = CountSteps();

    InEvents([&](CDialogEvent& dialog, CGridEventWnd& grid) {
        ClickButton(dialog, 1544);
        ASSERT_EQ(grid.GetRowCount(), 1);
        Choose(grid, *FindCell<CElementList>(grid, kEventKindColumn, 0), 3);
        auto* target = FindCell<CElementLink>(grid, kEventTargetColumn, 0);
        ASSERT_TRUE(target);
        EXPECT_EQ(target->GetText(), Text("Event_NoObject"));
        EXPECT_EQ(target->colour, QColor(255, 0, 0));
        PickInNextPicker("Floor");
        ClickElement(grid, *target);
        EXPECT_EQ(target->GetText(), "Floor");
        Choose(grid, *FindCell<CElementList>(grid, kEventActionColumn, 0), 1);
        Capture(dialog, "events");
        ClickButton(dialog, 1);
    });

    ASSERT_EQ(Type().events.GetCount(), 1);
    const ACTION_DATA& event = Type().events.items[0];
    EXPECT_EQ(event.eventKind, EventKind::Collision);
    EXPECT_EQ(event.actionKind, ActionKind::Destruction);
    EXPECT_EQ(event.obstaclePath.id, floor->GetId());
    EXPECT_EQ(CountSteps(), steps + 1);
    EXPECT_TRUE(document.IsModified());
    EXPECT_LT(LowestDrop(), kFloorY + 1);

    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Type().events.GetCount(), 0);
    EXPECT_GT(LowestDrop(), kFloorY + 50);
}

TEST_F(EventDialog, EachKindOfEventIsMadeChangedAndDeletedAndCancelKeepsTheBytes)
{
    const QByteArray before = SavedBytes();
    const int steps = CountSteps();
    InEvents([&](CDialogEvent& dialog, CGridEventWnd& grid) {
        // A new row is on, a destruction, that tells the host; its action list offers event and particle.
        ClickButton(dialog, 1544);
        EXPECT_TRUE(FindCell<CElementCheckBox>(grid, kEventOnColumn, 0)->pressed);
        const auto* actions = FindCell<CElementList>(grid, kEventActionColumn, 0);
        EXPECT_EQ(FindCell<CElementList>(grid, kEventKindColumn, 0)->GetCurText(), Text("EventType_destruction"));
        ASSERT_EQ(actions->GetItemCount(), 2);
        EXPECT_EQ(actions->GetItem(1).text, Text("Event_particle"));
        EXPECT_TRUE(CellElements(grid, kEventTargetColumn, 0).empty());

        for (int kind = 0; kind <= static_cast<int>(EventKind::Last); ++kind) {
            ClickButton(dialog, 1544);
            Choose(grid, *FindCell<CElementList>(grid, kEventKindColumn, kind + 1), kind);
            EXPECT_EQ(Type().events.items[kind + 1].eventKind, static_cast<EventKind>(kind));
            EXPECT_EQ(CellElements(grid, kEventTargetColumn, kind + 1).size(), kind >= 3 ? 1u : 0u) << kind;
        }

        // Collision with reflection, then magnetism: the factor becomes the magnet's properties.
        const int collision = 4;
        Choose(grid, *FindCell<CElementList>(grid, kEventActionColumn, collision), 3);
        EXPECT_EQ(FindCell<CElementList>(grid, kEventActionColumn, collision)->GetCurText(),
                  Text("Event_factor_obstacle"));
        EXPECT_TRUE(FindCell<CElementValuer>(grid, kEventActionColumn, collision));
        Choose(grid, *FindCell<CElementList>(grid, kEventKindColumn, collision), 4);
        EXPECT_EQ(FindCell<CElementList>(grid, kEventActionColumn, collision)->GetCurText(),
                  Text("Event_factor_magnet"));
        EXPECT_EQ(CellElements(grid, kEventActionColumn, collision).size(), 7u);  // list, point, two labels, 3 valuers
        Capture(dialog, "events_magnet");
        {
            // The widest distance leaves the strength's label in sight.
            const auto* strengthLabel = FindCell<CElementLink>(grid, kEventActionColumn, collision, 1);
            const auto* distance = FindCell<CElementValuer>(grid, kEventActionColumn, collision, 0);
            ASSERT_TRUE(strengthLabel && distance);
            ASSERT_EQ(strengthLabel->GetText(), Text("MagnetStrength"));
            Type().events.items[collision].magnetProperties.distance = 9999;
            grid.repaint();
            EXPECT_LT(distance->GetRect().right, strengthLabel->GetRect().left);
            Capture(dialog, "events_magnet_far");
        }

        // Particle creation shows the direction, the inheritance and the created type.
        Choose(grid, *FindCell<CElementList>(grid, kEventActionColumn, collision), 4);
        EXPECT_EQ(CellElements(grid, kEventActionColumn, collision).size(), 4u);
        Capture(dialog, "events_creation");
        auto* inheritance = FindCell<CElementButtonText>(grid, kEventActionColumn, collision);
        EXPECT_EQ(inheritance->hint, Text("EventInheritanceRem"));
        InNextDialog([](QDialog& heritable) {
            heritable.findChild<QCheckBox*>("1043")->click();
            heritable.findChild<QCheckBox*>("1426")->click();
            heritable.findChild<CValuer*>("11043")->SetValue(2);
            heritable.findChild<CValuer*>("11426")->SetValue(400);
            Capture(heritable, "event_inheritance");
            ClickButton(heritable, 1);
        });
        ClickElement(grid, *inheritance);
        EXPECT_EQ(inheritance->hint, Text("PropertyEvent1") + " 2.00\r\n" + Text("PropertyEvent4") + " 360.00");

        // Delete the first row: the next one is selected; delete all and nothing is.
        ClickRow(grid, kEventTargetColumn, 0);
        ClickButton(dialog, 1122);
        EXPECT_EQ(grid.GetCurrentRow(), 0);
        EXPECT_EQ(Type().events.GetCount(), 6);
        while (grid.GetRowCount() > 0)
            ClickButton(dialog, 1122);
        EXPECT_EQ(grid.GetCurrentRow(), -1);
        EXPECT_FALSE(dialog.findChild<QPushButton*>("1122")->isEnabled());
        ClickButton(dialog, 2);
    });
    EXPECT_EQ(SavedBytes(), before);
    EXPECT_EQ(CountSteps(), steps);
    EXPECT_FALSE(document.IsModified());
}

TEST_F(EventDialog, ATypeThatAnEventCreatesIsNamedInTheSameStepThatUndoTakesBack)
{
    Type().key = 0;
    const QByteArray before = SavedBytes();
    const int steps = CountSteps();
    const auto createDrops = [&](int button) {
        InEvents([&](CDialogEvent& dialog, CGridEventWnd& grid) {
            ClickButton(dialog, 1544);
            Choose(grid, *FindCell<CElementList>(grid, kEventActionColumn, 0), 1);
            auto* created = FindCell<CElementLink>(grid, kEventActionColumn, 0);
            ASSERT_TRUE(created);
            PickInNextPicker("Drop");
            ClickElement(grid, *created);
            EXPECT_EQ(created->GetText(), "Drop");
            ClickButton(dialog, button);
        });
    };
    createDrops(2);
    EXPECT_EQ(Type().key, 0);
    EXPECT_EQ(SavedBytes(), before);
    EXPECT_EQ(CountSteps(), steps);

    createDrops(1);
    ASSERT_EQ(Type().events.GetCount(), 1);
    EXPECT_EQ(Type().events.items[0].actionKind, ActionKind::Particle);
    EXPECT_NE(Type().key, 0);
    EXPECT_EQ(CountSteps(), steps + 1);
    EXPECT_TRUE(document.IsModified());
    // The identifier that the created type was given to be named by goes with the event.
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Type().events.GetCount(), 0);
    EXPECT_EQ(Type().key, 0);
    EXPECT_EQ(SavedBytes(), before);
}

TEST_F(EventDialog, CtrlZInsideTheDialogTakesBackItsOwnEditsAndCtrlShiftZRedoesThem)
{
    const int steps = CountSteps();
    InEvents([&](CDialogEvent& dialog, CGridEventWnd& grid) {
        ClickButton(dialog, 1544);
        ClickButton(dialog, 1544);
        Choose(grid, *FindCell<CElementList>(grid, kEventKindColumn, 1), 3);
        ASSERT_EQ(Type().events.GetCount(), 2);
        ASSERT_EQ(Type().events.items[1].eventKind, EventKind::Collision);
        const auto press = [&](Qt::KeyboardModifiers modifiers) {
            AwaitActive(dialog);
            QTest::keyClick(&grid, Qt::Key_Z, modifiers);
            QCoreApplication::processEvents();
        };

        press(Qt::ControlModifier);
        EXPECT_NE(Type().events.items[1].eventKind, EventKind::Collision);
        press(Qt::ControlModifier);
        EXPECT_EQ(Type().events.GetCount(), 1);
        EXPECT_EQ(grid.GetRowCount(), 1);
        press(Qt::ControlModifier | Qt::ShiftModifier);
        press(Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_EQ(Type().events.GetCount(), 2);
        EXPECT_EQ(Type().events.items[1].eventKind, EventKind::Collision);
        EXPECT_EQ(grid.GetRowCount(), 2);
        // Nothing of it reaches the document's history before OK.
        EXPECT_EQ(CountSteps(), steps);
        ClickButton(dialog, 1);
    });
    EXPECT_EQ(Type().events.GetCount(), 2);
    EXPECT_EQ(CountSteps(), steps + 1);
}

TEST_F(EventDialog, RowsMoveWithTheKeysAndTheDialogReopensWhereItWas)
{
    Type().events.InsertEntry().eventKind = EventKind::Creation;
    Type().events.InsertEntry().eventKind = EventKind::Existence;
    QRect closedAt;
    InEvents([&](CDialogEvent& dialog, CGridEventWnd& grid) {
        ClickRow(grid, kEventTargetColumn, 0);
        // The keys go to the grid itself: a window manager slow to activate the dialog would lose them otherwise.
        const auto pressF4 = [&] {
            AwaitActive(dialog);
            QTest::keyClick(&grid, Qt::Key_F4);
            QCoreApplication::processEvents();
        };
        pressF4();
        EXPECT_EQ(grid.GetCurrentRow(), 1);
        pressF4();  // the last row stays where it is
        EXPECT_EQ(Type().events.items[1].eventKind, EventKind::Creation);
        dialog.move(dialog.pos() + QPoint(31, 17));
        closedAt = dialog.geometry();
        ClickButton(dialog, 1);
    });
    EXPECT_EQ(Type().events.items[0].eventKind, EventKind::Existence);
    InEvents([&](CDialogEvent& dialog, CGridEventWnd&) {
        EXPECT_EQ(dialog.geometry(), closedAt);
        ClickButton(dialog, 1);
    });
}

// Opening it without a target makes a row current, as Qt does for a tree that takes the focus, but chooses nothing.
TEST_F(EventDialog, APickerWithoutATargetWaitsForTheUsersChoice)
{
    CDialogTreeParam picker(document, PickerFilter::Obstacles, std::nullopt, &frame);
    picker.show();
    ASSERT_TRUE(ActivateAndWait(picker));
    auto* tree = picker.findChild<QTreeWidget*>("1395");
    auto* ok = picker.findChild<QPushButton*>("1");
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_FALSE(ok->isEnabled());
    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_TRUE(picker.isVisible());
    EXPECT_FALSE(picker.GetChosen());

    QTreeWidgetItem* wall = tree->findItems("Wall", Qt::MatchExactly)[0];
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(wall).center());
    ClickButton(picker, 1);
    ASSERT_TRUE(picker.GetChosen());
    EXPECT_EQ(picker.GetChosen()->Name(), "Wall");
}

// Types are leaves here, so each shows the plain type picture, whether it emits others or is switched off.
TEST_F(EventDialog, EveryTypeInThePickerShowsThePlainTypePicture)
{
    CParticleSystemLib& emitter = *document.GetSelectedEmitter();
    // Its own pair of pictures, closed and open: without one an emitter shows none.
    emitter.iconIndex = AddIconPair(document.File().icons);
    CParticlesLib& mother = TypeBuilder(emitter, "Mother");
    TypeBuilder(mother, "Spark");
    TypeBuilder(emitter, "Off").Get().enabled = false;
    document.UpdateViews();

    CDialogTreeParam picker(document, PickerFilter::FirstLevelTypes, std::nullopt, &frame);
    auto* tree = picker.findChild<QTreeWidget*>("1395");
    const auto picture = [&](const char* name) {
        const auto rows = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return rows.size() == 1 ? rows[0]->icon(0).pixmap(16).toImage() : QImage();
    };
    const QImage plain = picture("Drop");
    ASSERT_FALSE(plain.isNull());
    EXPECT_TRUE(picture("Spark").isNull()) << "a child type is not offered";
    for (const char* name : {"Mother", "Off"})
        EXPECT_EQ(picture(name), plain) << name;
    const QImage closedEmitter = tree->topLevelItem(0)->icon(0).pixmap(16).toImage();
    EXPECT_NE(closedEmitter, plain) << "the emitter keeps its own";

    // Opened on a chosen type, its emitter shows the open picture.
    CDialogTreeParam opened(document, PickerFilter::FirstLevelTypes, TreeNode{&emitter, &mother}, &frame);
    const auto rows =
        opened.findChild<QTreeWidget*>("1395")->findItems("Mother", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(rows.size(), 1);
    const QTreeWidgetItem* owner = rows[0]->parent();
    ASSERT_TRUE(owner && owner->isExpanded());
    EXPECT_NE(owner->icon(0).pixmap(16).toImage(), picture(owner->text(0).toUtf8().constData()));
}

TEST(ObjectPicker, OffersWhatTheFilterAcceptsAndOnlyLeaves)
{
    const auto emitter = MakeEmitter();
    CParticlesLib& parent = TypeBuilder(*emitter, "Parent");
    CParticlesLib& child = TypeBuilder(*emitter, "Child");
    child.parentKey = parent.key = 7;
    const CFolder root;
    EXPECT_TRUE(AcceptsNode(PickerFilter::CreatedTypes, {emitter.get(), &parent}));
    EXPECT_FALSE(AcceptsNode(PickerFilter::FirstLevelTypes, {emitter.get(), &child}));
    EXPECT_FALSE(AcceptsNode(PickerFilter::Obstacles, {emitter.get(), nullptr}));
}

}  // namespace
}  // namespace Zuverida
