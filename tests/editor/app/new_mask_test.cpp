#include "editor/base/commands.h"
#include "editor/sceneview/scene_window.h"
#include "editor/shapes/forms/form.h"
#include "editor/shapes/forms/mask_outlines.h"
#include "editor/timeline/key_array_row.h"
#include "editor/timeline/track_window.h"
#include "engine/curves/keys/mask.h"
#include "engine/model/items/scene_item.h"
#include "engine/tracks/track.h"
#include "tests/gui_support/editor_window.h"

#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTreeView>

#include <algorithm>
#include <cstring>
#include <set>

namespace Zuverida {
namespace {

class NewMask : public EditorWindowTest {
protected:
    /// Clicks Scene in the menu bar and then New Mask, if it is enabled; answers whether it was.
    bool ClickNewMask() { return ClickSceneCommand(Command::NewMask); }

    /// Clicks the menu of the bar that holds `command`, and then the command if it is enabled; answers whether it was.
    bool ClickSceneCommand(Command command)
    {
        QMenuBar& bar = *frame.menuBar();
        QAction* sceneMenu = nullptr;
        for (QAction* entry : bar.actions())
            if (entry->menu() && entry->menu()->actions().contains(frame.GetCommands().GetAction(command)))
                sceneMenu = entry;
        if (!sceneMenu)
            return false;
        QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.actionGeometry(sceneMenu).center());
        QMenu* menu = sceneMenu->menu();
        if (!QTest::qWaitFor([&] { return menu->isVisible(); }))
            return false;
        QAction* action = frame.GetCommands().GetAction(command);
        const bool enabled = action->isEnabled();
        if (enabled)
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        else
            menu->close();
        QCoreApplication::processEvents();
        return enabled;
    }

    CTV& Scene() const { return *frame.findChild<CTV*>(); }

    int CountMaskForms()
    {
        Scene().repaint();
        QCoreApplication::processEvents();
        CVectorEditor& editor = Scene().GetForms().GetEditor();
        int count = 0;
        for (int i = 0; i < editor.GetFormCount(); ++i)
            count += editor.GetForm(i).IsMaskForm() ? 1 : 0;
        return count;
    }

    CForm& MaskForm(int index)
    {
        CVectorEditor& editor = Scene().GetForms().GetEditor();
        for (int i = 0; i < editor.GetFormCount(); ++i)
            if (editor.GetForm(i).IsMaskForm() && index-- == 0)
                return editor.GetForm(i);
        throw std::logic_error("no such mask form");
    }

    /// Whether some row of the track window stands for the mask group of a track.
    bool ShowsMaskGroup() const
    {
        const CTrackWnd& window = *frame.findChild<CTrackWnd*>();
        const std::function<bool(const GRID_ROW&)> find = [&](const GRID_ROW& row) {
            if (row.kind == kGroupRow && static_cast<const CPossibility*>(row.data)->GetGroupType() == GroupType::Mask)
                return true;
            for (int i = 0; i < row.GetChildCount(); ++i)
                if (find(*row.GetChild(i)))
                    return true;
            return false;
        };
        for (int i = 0; i < window.GetRowCount(); ++i)
            if (find(*window.GetTopRow(i)))
                return true;
        return false;
    }
};

TEST_F(NewMask, TheSceneMenuGivesTheShownTrackAMaskThatTheRowsAndTheSceneShowAsOneStep)
{
    EXPECT_FALSE(ClickNewMask()) << "nothing is shown yet";
    QTest::mouseClick(frame.findChild<QTreeView*>(), Qt::LeftButton);
    Press(Qt::Key_F6);
    CItem2* emitter = document.GetSelectedObject();
    ASSERT_TRUE(emitter);
    CTrack& track = emitter->GetTrack(false);
    ASSERT_EQ(track.GetKeyPropertyCount(), 0);
    EXPECT_EQ(CountMaskForms(), 0);

    ASSERT_TRUE(ClickNewMask());
    ASSERT_EQ(track.GetKeyPropertyCount(), 1);
    EXPECT_EQ(track.GetKeyProperty(0)->name, "Mask 1");
    EXPECT_TRUE(track.GetKeyProperty(0)->selected);
    EXPECT_EQ(track.GetKeyProperty(0)->shape.GetKeyCount(), 0) << "it starts without keys";
    EXPECT_TRUE(ShowsMaskGroup());
    EXPECT_EQ(CountMaskForms(), 1);
    EXPECT_TRUE(MaskForm(0).IsSelected()) << "its points show, ready to be dragged";
    // The emitter's square is 100 wide; the mask lies inside it, clear of its outline.
    EXPECT_EQ(GetMaskOutlineBox(track.GetKeyProperty(0)->shape.defaultForm), (FRECT{-40, -40, 40, 40}));

    // Its corner drags in the scene, as one more step.
    Scene().GetPreview().SetPlaying(false);
    CountMaskForms();
    const QPointF centre = Scene().GetView().centre;
    const VECTOR2 corner = MaskForm(0).GetPointPosition(0);
    const QPoint from(static_cast<int>(std::lround(corner.x + centre.x())),
                      static_cast<int>(std::lround(corner.y + centre.y())));
    QTest::mousePress(&Scene(), Qt::LeftButton, {}, from);
    QTest::mouseMove(&Scene(), from + QPoint(-10, -5));
    QTest::mouseMove(&Scene(), from + QPoint(-20, -10));
    QTest::mouseRelease(&Scene(), Qt::LeftButton, {}, from + QPoint(-20, -10));
    QCoreApplication::processEvents();
    const CContour& outline = track.GetKeyProperty(0)->shape.defaultForm.contours.front();
    const CPset& dragged = outline.points.front();
    EXPECT_NEAR(dragged.position.x, -40 - 20 / Scene().GetView().zoom, 1);
    EXPECT_NEAR(dragged.position.y, -40 - 10 / Scene().GetView().zoom, 1) << "the corner follows the pointer";
    EXPECT_EQ(outline.points[1].position, (VECTOR2{40, -40})) << "and the others stay";
    Press(Qt::Key_Z, Qt::ControlModifier);
    // Undo replaces the objects, so the track is asked for again.
    const auto shownTrack = [this]() -> CTrack& { return document.GetSelectedObject()->GetTrack(false); };
    ASSERT_EQ(shownTrack().GetKeyPropertyCount(), 1) << "the drag alone is undone";
    EXPECT_EQ(shownTrack().GetKeyProperty(0)->shape.defaultForm.contours.front().points.front().position.x, -40);

    ASSERT_TRUE(ClickNewMask());
    ASSERT_EQ(shownTrack().GetKeyPropertyCount(), 2);
    EXPECT_EQ(shownTrack().GetKeyProperty(1)->name, "Mask 2");
    EXPECT_FALSE(shownTrack().GetKeyProperty(0)->selected) << "the new one is chosen";
    const std::optional<FRECT> second = GetMaskOutlineBox(shownTrack().GetKeyProperty(1)->shape.defaultForm);
    ASSERT_TRUE(second);
    for (const auto& [side, at] : {std::pair{second->left, -32}, {second->top, -32}, {second->right, 32}})
        EXPECT_NEAR(side, at, 1e-3) << "inside the first, not on it";
    EXPECT_EQ(CountMaskForms(), 2);

    // Each was one step.
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shownTrack().GetKeyPropertyCount(), 1);
    EXPECT_EQ(CountMaskForms(), 1);
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shownTrack().GetKeyPropertyCount(), 0);
    EXPECT_FALSE(ShowsMaskGroup());
    EXPECT_EQ(CountMaskForms(), 0);
}

TEST_F(NewMask, AddObjectAndEditObjectStayGreyedAndDoNothingWhateverIsShown)
{
    const auto check = [&](const char* when) {
        for (const Command command : {Command::AddObject, Command::EditObject}) {
            QAction* action = frame.GetCommands().GetAction(command);
            ASSERT_TRUE(action);
            EXPECT_TRUE(std::ranges::any_of(frame.menuBar()->actions(), [&](QAction* menu) {
                return menu->menu() && menu->menu()->actions().contains(action);
            })) << "a user sees it in the menu";
            EXPECT_FALSE(ClickSceneCommand(command)) << when;
            EXPECT_FALSE(frame.GetCommands().Run(command)) << when;
        }
        EXPECT_EQ(CountMaskForms(), 0) << when;
    };
    check("with nothing shown");
    QTest::mouseClick(frame.findChild<QTreeView*>(), Qt::LeftButton);
    Press(Qt::Key_F6);
    ASSERT_TRUE(document.GetSelectedObject());
    check("with an emitter shown, whose forms the scene edits");
}

TEST_F(NewMask, AMaskIsSavedWithItsTrack)
{
    QTest::mouseClick(frame.findChild<QTreeView*>(), Qt::LeftButton);
    Press(Qt::Key_F6);
    ASSERT_TRUE(ClickNewMask());
    ASSERT_TRUE(document.Save(Path("masked.ptc")));
    Press(Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(document.Open(Path("masked.ptc")));
    QCoreApplication::processEvents();
    CItem2* emitter = nullptr;
    for (const auto& child : document.GetRootFolder().Children())
        emitter = child.get();
    ASSERT_TRUE(emitter);
    const CPropertyMask* mask = emitter->GetTrack(false).GetKeyProperty(0);
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->name, "Mask 1");
    ASSERT_EQ(mask->shape.defaultForm.contours.size(), 1u);
    EXPECT_EQ(mask->shape.defaultForm.contours.front().points.size(), 4u) << "the track's rectangle";
}

TEST_F(NewMask, NewWindPutsOneWindGroupAfterTheMasksAsOneStep)
{
    QTest::mouseClick(frame.findChild<QTreeView*>(), Qt::LeftButton);
    Press(Qt::Key_F6);
    ASSERT_TRUE(ClickNewMask());
    const auto tree = [this]() -> CPossibilityList& {
        return document.GetSelectedObject()->GetTrack(false).GetPropertyTree();
    };
    const int groups = tree().GetChildCount();
    ASSERT_TRUE(ClickSceneCommand(Command::NewWind));
    ASSERT_EQ(tree().GetChildCount(), groups + 1);
    EXPECT_EQ(static_cast<CPossibility&>(tree().GetChild(0)).GetGroupType(), GroupType::Mask);
    EXPECT_EQ(static_cast<CPossibility&>(tree().GetChild(1)).GetGroupType(), GroupType::Wind);
    const CTrackWnd& window = *frame.findChild<CTrackWnd*>();
    bool shown = false;
    for (int i = 0; i < window.GetRowCount(); ++i)
        for (GRID_ROW* row = window.GetTopRow(i); row; row = GRID_ROW::Next(row, window.GetTopRow(i), false))
            shown = shown || (row->kind == kKeyArrayRow &&
                              static_cast<KeyArrayRow*>(row)->GetKeys().GetKind() == KeyKind::WindStrength);
    EXPECT_TRUE(shown) << "its rows are there";
    EXPECT_FALSE(ClickSceneCommand(Command::NewWind)) << "a track has one wind group";

    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(tree().GetChildCount(), groups);
    EXPECT_FALSE(tree().FindGroup(GroupType::Wind));
}

TEST_F(NewMask, TheSavedFileNamesItsRowsInTheEditorsLanguage)
{
    QTest::mouseClick(frame.findChild<QTreeView*>(), Qt::LeftButton);
    Press(Qt::Key_F6);
    ASSERT_TRUE(ClickNewMask());
    ASSERT_TRUE(document.Save(Path("named.ptc")));
    QFile file(Path("named.ptc"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Each as the archive stores a short string: its length, then its bytes.
    const auto holds = [&](const char* text) {
        return bytes.contains(QByteArray(1, static_cast<char>(std::strlen(text))) + text);
    };
    for (const char* text : {"Transform", "Anchor", "Position", "Mask Shape", "Mask Feather", "Mask 1"})
        EXPECT_TRUE(holds(text)) << text;
    for (const char* key : {"NTransform", "KAnchor", "KPosition", "KMaskShape"})
        EXPECT_FALSE(holds(key)) << key;
}

TEST_F(NewMask, KeysOfFourAndSixPointsMadeInTheRowsMorphWhileTheTimelinePlays)
{
    QTest::mouseClick(frame.findChild<QTreeView*>(), Qt::LeftButton);
    Press(Qt::Key_F6);
    ASSERT_TRUE(ClickNewMask());
    Scene().GetPreview().SetPlaying(false);
    CTrackWnd& window = *frame.findChild<CTrackWnd*>();
    const auto shapeRow = [&]() -> KeyArrayRow& {
        for (int i = 0; i < window.GetRowCount(); ++i)
            for (GRID_ROW* row = window.GetTopRow(i); row; row = GRID_ROW::Next(row, window.GetTopRow(i), false))
                if (row->kind == kKeyArrayRow &&
                    static_cast<KeyArrayRow*>(row)->GetKeys().GetKind() == KeyKind::MaskShape)
                    return *static_cast<KeyArrayRow*>(row);
        throw std::logic_error("no mask shape row");
    };
    for (GRID_ROW* shown = shapeRow().parent; shown; shown = shown->parent)
        shown->SetExpanded(true);
    window.resize(window.width(), window.height() + 300);
    QCoreApplication::processEvents();
    const auto cell = [&](int column) { return window.GetCellRect(window.FindColumnIndexById(column), shapeRow()); };
    const auto shape = [this]() -> CKeyArrayMaskShape& {
        return document.GetSelectedObject()->GetTrack(false).GetKeyProperty(0)->shape;
    };
    const auto goTo = [&](int frameNumber) {
        window.SetCurrentTime(document.GetSelectedObject()->GetTrack(false).GetTimeline().FrameToTime(frameNumber));
        QCoreApplication::processEvents();
    };

    // The row's watch starts keying: the mask's rectangle becomes the key at the first frame.
    goTo(0);
    QTest::mouseClick(&window, Qt::LeftButton, {}, KeyArrayRow::GetToggleRect(cell(kColumnNumber)).ToQRect().center());
    ASSERT_EQ(shape().GetKeyCount(), 1);
    EXPECT_EQ(shape().GetKey(0).frame, 0);
    // The key button of a later frame makes a second key there, and two points added on it in the scene make it six.
    goTo(20);
    GridRect buttons[3];
    shapeRow().GetNavigationRects(cell(kColumnAV), buttons);
    QTest::mouseClick(&window, Qt::LeftButton, {}, buttons[1].ToQRect().center());
    ASSERT_EQ(shape().GetKeyCount(), 2);
    EXPECT_EQ(shape().GetKey(1).frame, 20);
    CountMaskForms();
    const QPointF centre = Scene().GetView().centre;
    const auto pixel = [&](VECTOR2 point) {
        return QPoint(static_cast<int>(std::lround(point.x + centre.x())),
                      static_cast<int>(std::lround(point.y + centre.y())));
    };
    ASSERT_EQ(MaskForm(0).GetPointCount(), 4);
    std::vector<VECTOR2> corners;
    for (int i = 0; i < 4; ++i)
        corners.push_back(MaskForm(0).GetPointPosition(i));
    const VECTOR2 topLeft = corners[0], bottomRight = corners[2];
    for (const VECTOR2 on : {VECTOR2{(topLeft.x + bottomRight.x) / 2, topLeft.y},
                             VECTOR2{(topLeft.x + bottomRight.x) / 2, bottomRight.y}}) {
        QTest::mouseClick(&Scene(), Qt::LeftButton, Qt::ControlModifier, pixel(on));
        QTest::mouseClick(&Scene(), Qt::LeftButton, {}, pixel({bottomRight.x + 60, bottomRight.y + 60}));
        CountMaskForms();
    }
    ASSERT_EQ(shape().GetKey(1).form.contours.front().points.size(), 6u);
    ASSERT_EQ(shape().GetKey(0).form.contours.front().points.size(), 4u);

    // Played from the start, the outline keeps its corners and grows its two new points out of its sides.
    goTo(0);
    Scene().setFocus();
    Press(Qt::Key_Space);
    CTimeline& timeline = document.GetSelectedObject()->GetTrack(false).GetTimeline();
    std::set<int> between;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const int at = timeline.GetFrame(&shape());
            if (CountMaskForms() == 1 && at > 0 && at < 20) {
                EXPECT_EQ(MaskForm(0).GetPointCount(), 6) << at;
                for (const VECTOR2 corner : corners) {
                    bool kept = false;
                    for (int i = 0; i < MaskForm(0).GetPointCount(); ++i)
                        kept = kept || (MaskForm(0).GetPointPosition(i) - corner).Length() < 0.5f;
                    EXPECT_TRUE(kept) << "a corner moved at frame " << at;
                }
                between.insert(at);
            }
            return at >= 20;
        },
        10000));
    EXPECT_GE(between.size(), 3u) << "it was seen on its way";
    Scene().GetPreview().SetPlaying(false);
}

}  // namespace
}  // namespace Zuverida
