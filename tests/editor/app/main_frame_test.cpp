#include "samples/builder/effect_builder.h"
#include "tests/gui_support/editor_window.h"

#include <QMenuBar>
#include <QMimeData>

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

}  // namespace
}  // namespace Zuverida
