#include "editor/base/commands.h"
#include "editor/curves/model/graph_clip.h"
#include "editor/curves/parametr_wnd.h"
#include "editor/widgets/valuer.h"
#include "samples/builder/effect_builder.h"
#include "tests/gui_support/editor_window.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeView>

namespace Zuverida {
namespace {

using MainFrame = EditorWindowTest;

void AddEmitter(CParticlesDoc& document)
{
    const UndoScope step(document);
    document.GetRootFolder().InsertChild(MakeEmitter());
    document.UpdateViews();
}

TEST_F(MainFrame, TitleFollowsSavingAndUndo)
{
    EXPECT_TRUE(frame.windowTitle().startsWith("Untitled"));
    AddEmitter(document);
    EXPECT_TRUE(frame.isWindowModified());

    user.paths = {Path("fire.ptc")};
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(frame.windowTitle().startsWith("fire.ptc"));
    EXPECT_FALSE(frame.isWindowModified());

    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(document.GetRootFolder().GetChildCount(), 0);
    EXPECT_TRUE(frame.isWindowModified());
    Press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_FALSE(frame.isWindowModified());
}

TEST_F(MainFrame, StaysOpenUntilUnsavedWorkIsGivenUpAndRemembersItsSize)
{
    AddEmitter(document);
    frame.resize(1111, 777);
    EXPECT_FALSE(frame.close());
    user.saveAnswer = SaveAnswer::Discard;
    EXPECT_TRUE(frame.close());
    EXPECT_EQ(CMainFrame().size(), QSize(1111, 777));
}

TEST_F(MainFrame, OpensADroppedFileAtItsFirstEffect)
{
    AddEmitter(document);
    ASSERT_TRUE(document.Save(Path("fire.ptc")));
    Press(Qt::Key_N, Qt::ControlModifier);

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(Path("fire.ptc"))});
    QDragEnterEvent enter({}, Qt::CopyAction, &files, Qt::LeftButton, {});
    QDropEvent drop({}, Qt::CopyAction, &files, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&frame, &enter);
    QCoreApplication::sendEvent(&frame, &drop);
    EXPECT_TRUE(QTest::qWaitFor([&] { return document.GetSelectedEmitter() != nullptr; }));
    EXPECT_EQ(document.GetPath(), Path("fire.ptc"));
}

TEST_F(MainFrame, ReleasingTheButtonAnywhereEndsAGesture)
{
    document.BeginUndo();
    document.GetRootFolder().InsertChild(MakeEmitter());
    QTest::mouseRelease(frame.menuBar(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return document.IsModified(); }));
    EXPECT_FALSE(document.HasPendingUndo());
}

TEST_F(MainFrame, ThePropertiesShowTheDocumentAfreshOnceTheScreensaverBuilderHasClosed)
{
    AddEmitter(document);
    document.Select(document.FindNode({{0}, -1}));
    QCoreApplication::processEvents();
    auto* portions = frame.findChild<QWidget*>("properties")->findChild<QCheckBox*>("1155");
    ASSERT_TRUE(portions);
    ASSERT_TRUE(portions->isChecked());
    // A change that no view was told of.
    document.GetSelectedEmitter()->createInPortions = false;
    Answering([](QDialog& builder) { builder.reject(); },
              [&] { frame.GetCommands().GetAction(Command::Screensaver)->trigger(); });
    EXPECT_FALSE(portions->isChecked());
}

/// Clicks Edit in the menu bar and then `command` in it, if it is enabled; answers whether it was.
bool ClickInEditMenu(CMainFrame& frame, Command command)
{
    QMenuBar& bar = *frame.menuBar();
    QAction* editMenu = bar.actions().at(1);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.actionGeometry(editMenu).center());
    QMenu* menu = editMenu->menu();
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

TEST_F(MainFrame, EditMenuReachesTheFocusedFieldAndGraph)
{
    QTest::mouseClick(frame.findChild<QTreeView*>(), Qt::LeftButton);
    Press(Qt::Key_F6);
    Press(Qt::Key_F5, Qt::ShiftModifier);
    ASSERT_TRUE(document.GetSelectedParticles());

    // A click on a number opens its typing field, whose text the Edit menu copies and pastes.
    CValuer* valuer = nullptr;
    for (CValuer* candidate : frame.findChildren<CValuer*>())
        if (!valuer && candidate->isVisible() && candidate->isEnabled())
            valuer = candidate;
    ASSERT_TRUE(valuer);
    QTest::mouseClick(valuer, Qt::LeftButton);
    auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(field);
    const QString typed = field->text();
    QApplication::clipboard()->clear();
    EXPECT_TRUE(ClickInEditMenu(frame, Command::Copy));
    EXPECT_EQ(QApplication::clipboard()->text(), typed);
    ASSERT_EQ(QApplication::focusWidget(), field) << "the menu ended the typing";
    EXPECT_TRUE(ClickInEditMenu(frame, Command::Cut));
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(ClickInEditMenu(frame, Command::Copy));
    EXPECT_FALSE(ClickInEditMenu(frame, Command::SelectAll));
    EXPECT_TRUE(ClickInEditMenu(frame, Command::Paste));
    EXPECT_EQ(field->text(), typed);
    EXPECT_TRUE(ClickInEditMenu(frame, Command::SelectAll));
    EXPECT_EQ(field->selectedText(), typed);
    Press(Qt::Key_Escape);

    // A graph copies what is selected in it, and selects all its points.
    CParametrWnd* graph = nullptr;
    for (CParametrWnd* candidate : frame.findChildren<CParametrWnd*>())
        if (!graph && candidate->isVisible())
            graph = candidate;
    ASSERT_TRUE(graph);
    QTest::mouseClick(graph, Qt::LeftButton, {}, graph->rect().center());
    EXPECT_FALSE(ClickInEditMenu(frame, Command::Copy));
    EXPECT_TRUE(ClickInEditMenu(frame, Command::SelectAll));
    QApplication::clipboard()->clear();
    EXPECT_TRUE(ClickInEditMenu(frame, Command::Copy));
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(DORUV_PARTICLES_CLIPBOARD_FORMAT_DIAGRAM));
    EXPECT_TRUE(ClickInEditMenu(frame, Command::Paste));
}

TEST_F(MainFrame, NewShowsThePropertiesAsAtTheFirstStart)
{
    const auto addTypeByKeys = [&] {
        QTest::mouseClick(frame.findChild<QTreeView*>()->viewport(), Qt::LeftButton, {}, {5, 300});
        Press(Qt::Key_F6);
        Press(Qt::Key_F5, Qt::ShiftModifier);
        ASSERT_TRUE(document.GetSelectedParticles());
    };
    const auto shownStack = [&]() -> QScrollArea* {
        for (auto* area : frame.findChild<QWidget*>("properties")->findChildren<QScrollArea*>())
            if (area->isVisible() && area->verticalScrollBar()->maximum() > 0)
                return area;
        return nullptr;
    };
    addTypeByKeys();
    auto* tabs = frame.findChild<QWidget*>("properties")->findChild<QTabWidget*>();
    const int firstTab = tabs->currentIndex();
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(firstTab + 2).center());
    ASSERT_EQ(tabs->currentIndex(), firstTab + 2);
    QScrollArea* stack = shownStack();
    ASSERT_TRUE(stack);
    QWheelEvent wheel(QPointF(10, 10), stack->viewport()->mapToGlobal(QPointF(10, 10)), {}, {0, -600}, Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(stack->viewport(), &wheel);
    ASSERT_GT(stack->verticalScrollBar()->value(), 0);

    user.saveAnswer = SaveAnswer::Discard;
    Press(Qt::Key_N, Qt::ControlModifier);
    addTypeByKeys();
    EXPECT_EQ(tabs->currentIndex(), firstTab);
    QCoreApplication::processEvents();
    ASSERT_TRUE(shownStack());
    EXPECT_EQ(shownStack()->verticalScrollBar()->value(), 0);
}

}  // namespace
}  // namespace Zuverida
