#include "editor/base/commands.h"
#include "editor/sceneview/scene_window.h"
#include "editor/shapes/forms/form.h"
#include "editor/timeline/track_window.h"
#include "engine/curves/keys/mask.h"
#include "engine/model/items/scene_item.h"
#include "engine/tracks/track.h"
#include "tests/gui_support/editor_window.h"

#include <QMenu>
#include <QMenuBar>
#include <QTreeView>

namespace Zuverida {
namespace {

class NewMask : public EditorWindowTest {
protected:
    /// Clicks Scene in the menu bar and then New Mask, if it is enabled; answers whether it was.
    bool ClickNewMask()
    {
        QMenuBar& bar = *frame.menuBar();
        QAction* sceneMenu = nullptr;
        for (QAction* entry : bar.actions())
            if (entry->menu() && entry->menu()->actions().contains(frame.GetCommands().GetAction(Command::NewMask)))
                sceneMenu = entry;
        if (!sceneMenu)
            return false;
        QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.actionGeometry(sceneMenu).center());
        QMenu* menu = sceneMenu->menu();
        if (!QTest::qWaitFor([&] { return menu->isVisible(); }))
            return false;
        QAction* action = frame.GetCommands().GetAction(Command::NewMask);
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
    const CPset& dragged = track.GetKeyProperty(0)->shape.defaultForm.contours.front().points.front();
    EXPECT_NEAR(dragged.position.x, -50 - 20 / Scene().GetView().zoom, 1);
    Press(Qt::Key_Z, Qt::ControlModifier);
    // Undo replaces the objects, so the track is asked for again.
    const auto shownTrack = [this]() -> CTrack& { return document.GetSelectedObject()->GetTrack(false); };
    ASSERT_EQ(shownTrack().GetKeyPropertyCount(), 1) << "the drag alone is undone";
    EXPECT_EQ(shownTrack().GetKeyProperty(0)->shape.defaultForm.contours.front().points.front().position.x, -50);

    ASSERT_TRUE(ClickNewMask());
    ASSERT_EQ(shownTrack().GetKeyPropertyCount(), 2);
    EXPECT_EQ(shownTrack().GetKeyProperty(1)->name, "Mask 2");
    EXPECT_FALSE(shownTrack().GetKeyProperty(0)->selected) << "the new one is chosen";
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

}  // namespace
}  // namespace Zuverida
