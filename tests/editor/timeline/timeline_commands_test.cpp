#include "editor/base/options.h"
#include "editor/sceneview/scene_window.h"
#include "editor/shapes/forms/track_form.h"
#include "editor/timeline/key_array_row.h"
#include "editor/timeline/timeline_window.h"
#include "editor/timeline/track_window.h"
#include "engine/curves/keys/key_array_kinds.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/model/items/folder.h"
#include "samples/builder/effect_builder.h"
#include "tests/gui_support/editor_window.h"
#include "tests/support/keys.h"

#include <QDockWidget>
#include <QFile>
#include <QMenuBar>
#include <QSplitter>

namespace Zuverida {
namespace {

class TimelineCommands : public EditorWindowTest {
protected:
    void SetUp() override
    {
        EditorWindowTest::SetUp();
        const auto emitter = MakeEmitter("Path");
        TypeBuilder(*emitter).Number(10);
        document.GetRootFolder().InsertChild(emitter);
        definition = emitter.get();
        PutKey(definition->GetTrack(false).GetTransform().position, 40, {1, 2, 0});
        document.Select({definition});
        QCoreApplication::processEvents();
    }

    void ChooseFromMenuBar(Command command)
    {
        QAction* action = frame.GetCommands().GetAction(command);
        for (QAction* title : frame.menuBar()->actions()) {
            QMenu* menu = title->menu();
            if (!menu->actions().contains(action))
                continue;
            QTest::mouseClick(frame.menuBar(), Qt::LeftButton, {}, frame.menuBar()->actionGeometry(title).center());
            ASSERT_TRUE(action->isEnabled());
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            menu->hide();
            Activate();
            return;
        }
        FAIL() << "not in a menu";
    }

    QString WriteFile(const char* name, const QByteArray& content) const
    {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName();
    }

    CParticleSystemLib* definition = nullptr;
};

TEST_F(TimelineCommands, APathFileImportsAsOneUndoStep)
{
    ASSERT_FALSE(document.CanUndo());
    user.paths = {WriteFile("path.txt", "// Doruv Particles\r\n// comp 200 100\r\n// par 1\r\n// framerate 25\r\n"
                                        "0: 100 50 0\r\n25: 300 50 0\r\n")};
    ChooseFromMenuBar(Command::ImportPath);
    CKeyArrayPosition& keys = definition->GetTrack(false).GetTransform().position;
    EXPECT_EQ(FramesOf(keys), (std::vector<int>{0, 25}));
    EXPECT_TRUE(IsNear(keys.GetKey(1).value, {200, 0, 0}));
    EXPECT_TRUE(document.IsModified());

    document.Undo();
    EXPECT_FALSE(document.CanUndo());
    CKeyArrayPosition& restored = document.GetSelectedEmitter()->GetTrack(false).GetTransform().position;
    EXPECT_EQ(FramesOf(restored), std::vector<int>{40});
    EXPECT_TRUE(restored.curved);

    // A file that cannot be read says so, and one with a bad header changes nothing.
    user.paths = {Path("missing.txt")};
    ChooseFromMenuBar(Command::ImportPath);
    ASSERT_EQ(user.errors.size(), 1);
    EXPECT_TRUE(user.errors[0].contains("missing.txt"));
    user.paths = {WriteFile("bad.txt", "// comp 200 100\r\n0: 1 2 3\r\n")};
    ChooseFromMenuBar(Command::ImportPath);
    EXPECT_FALSE(document.CanUndo());
}

// The track window lists a path type's keys under the emitter's track while the type is selected.
TEST_F(TimelineCommands, ASelectedPathTypeListsItsKeysUnderTheTrack)
{
    CParticlesLib& type = *definition->GetParticlesType(0);
    type.SetKind(ParticleKind::Path);
    type.ResetPathKeys();
    PutKey(*type.pathKeys, 0, {0, 0, 0});
    PutKey(*type.pathKeys, 30, {50, 0, 0});
    auto& window = *frame.findChild<CTrackWnd*>();
    const auto lists = [&](const void* keys) {
        for (int top = 0; top < window.GetRowCount(); ++top)
            for (GRID_ROW* row = window.GetTopRow(top); row; row = GRID_ROW::Next(row, window.GetTopRow(top), false))
                if (row->data == keys)
                    return true;
        return false;
    };
    const auto listsPath = [&] { return lists(type.pathKeys.get()); };
    const CTrack& track = definition->GetTrack(false);
    EXPECT_FALSE(listsPath());

    document.Select({definition, &type});
    QCoreApplication::processEvents();
    EXPECT_EQ(track.GetPathKeys(), type.pathKeys.get());
    EXPECT_TRUE(listsPath());

    document.Select({definition});
    QCoreApplication::processEvents();
    EXPECT_EQ(track.GetPathKeys(), nullptr);
    EXPECT_FALSE(listsPath());

    // A kind without a path takes the keys out of the tree and drops them, as the type's page does; the rows that
    // showed them are built again and never drawn with the old keys.
    document.Select({definition, &type});
    QCoreApplication::processEvents();
    ASSERT_TRUE(listsPath());
    const void* dropped = type.pathKeys.get();
    definition->GetTrack(false).RemoveExtraProperties();
    type.DeletePathKeys();
    type.SetKind(ParticleKind::Trail);
    document.UpdateViews();
    EXPECT_FALSE(lists(dropped));
    window.repaint();
}

TEST_F(TimelineCommands, SelectedKeysExportFromTheSceneMenu)
{
    CTrack& track = definition->GetTrack(false);
    track.selected = true;
    track.GetTransform().position.GetKey(0).selected = true;
    track.GetTimeline().GetProperties().framesPerSecond = 25;
    frame.GetCommands().Refresh();
    user.paths = {Path("keys.txt")};
    ChooseFromMenuBar(Command::ExportKeys);

    QFile file(Path("keys.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.startsWith("\r\n//  ************** Doruv Ziridiriv ****************\r\n\r\nProperties\r\n{"));
    EXPECT_TRUE(text.contains("\r\n\tframerate=\"25\"\r\n\tpath=\"curved\"\r\n}"));
    // A curved path writes the handles too.
    EXPECT_TRUE(text.contains("\r\n\tPosition\r\n\t{\r\n\t\tframe=\"40\"  x=\"1.00\"  y=\"2.00\"  x1=\""))
        << text.data();
    EXPECT_TRUE(text.endsWith("\"\r\n\t}\r\n\r\n}"));
    EXPECT_FALSE(document.IsModified());
}

TEST_F(TimelineCommands, ARowWithoutKeysExportsItsValueWithNoKeySelected)
{
    CTrack& track = definition->GetTrack(false);
    track.selected = true;
    track.GetTransform().scale.selected = true;
    frame.GetCommands().Refresh();
    ASSERT_TRUE(frame.GetCommands().GetAction(Command::ExportKeys)->isEnabled());
    user.paths = {Path("keys.txt")};
    ChooseFromMenuBar(Command::ExportKeys);

    QFile file(Path("keys.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("\r\n\tScale\r\n\t{")) << text.data();
    EXPECT_FALSE(text.contains("Position")) << "no position key is selected";

    document.Select({});
    frame.GetCommands().Refresh();
    EXPECT_FALSE(frame.GetCommands().GetAction(Command::ExportKeys)->isEnabled()) << "no object in view";
}

TEST_F(TimelineCommands, TheFirstFrameTakesAStoppedTimelineBackToItsStart)
{
    auto& track = *frame.findChild<CTrackWnd*>();
    track.SetPlaying(false);
    track.GetTimeline().SetFrame(40);
    ChooseFromMenuBar(Command::FirstFrame);
    EXPECT_EQ(track.GetTimeline().GetFrame(), 0);
    track.GetTimeline().SetFrame(30);
    Press(Qt::Key_Home);
    EXPECT_EQ(track.GetTimeline().GetFrame(), 0);
}

// A key set on the rotation's row through its toggle lets the corners of the item's frame in the scene turn it.
TEST_F(TimelineCommands, AKeyedRotationPutsTheItemsFrameInTheModeInWhichItsCornersTurnIt)
{
    auto& window = *frame.findChild<CTrackWnd*>();
    auto& scene = *frame.findChild<CTV*>();
    scene.repaint();
    QCoreApplication::processEvents();
    const CTrack& track = definition->GetTrack(false);
    CVectorEditor& editor = scene.GetForms().GetEditor();
    CForm* itemFrame = nullptr;
    for (int i = 0; i < editor.GetFormCount() && !itemFrame; ++i)
        if (auto* form = dynamic_cast<CFormRectangleTrack*>(&editor.GetForm(i)); form && &form->GetTrack() == &track)
            itemFrame = form;
    ASSERT_TRUE(itemFrame);
    ASSERT_FALSE(itemFrame->IsEditMode());
    ASSERT_TRUE(itemFrame->Rotatable());

    const auto rotationRow = [&]() -> KeyArrayRow* {
        for (int top = 0; top < window.GetRowCount(); ++top)
            for (GRID_ROW* row = window.GetTopRow(top); row; row = GRID_ROW::NextVisible(row, window.GetTopRow(top)))
                if (row->kind == kKeyArrayRow &&
                    static_cast<KeyArrayRow*>(row)->GetKeys().GetKind() == KeyKind::Rotation)
                    return static_cast<KeyArrayRow*>(row);
        return nullptr;
    };
    ASSERT_TRUE(rotationRow());
    const GridRect number = window.GetCellRect(window.FindColumnIndexById(kColumnNumber), *rotationRow());
    QTest::mouseClick(&window, Qt::LeftButton, {}, KeyArrayRow::GetToggleRect(number).ToQRect().center());
    ASSERT_EQ(definition->GetTrack(false).GetTransform().rotation.GetKeyCount(), 1);
    EXPECT_TRUE(itemFrame->IsEditMode());

    // Without keys again, its corners resize it.
    const GridRect again = window.GetCellRect(window.FindColumnIndexById(kColumnNumber), *rotationRow());
    QTest::mouseClick(&window, Qt::LeftButton, {}, KeyArrayRow::GetToggleRect(again).ToQRect().center());
    ASSERT_EQ(definition->GetTrack(false).GetTransform().rotation.GetKeyCount(), 0);
    EXPECT_FALSE(itemFrame->IsEditMode());
}

TEST_F(TimelineCommands, TheSceneMenuShowsAndHidesTheTimelinePane)
{
    auto* pane = frame.findChild<QDockWidget*>("TimelineWindowPane");
    ASSERT_NE(pane, nullptr);
    EXPECT_FALSE(pane->isVisible()) << "hidden at first";
    EXPECT_NE(dynamic_cast<CTimelineWnd*>(pane->widget()), nullptr);
    QAction* action = frame.GetCommands().GetAction(Command::TimelineWindow);
    EXPECT_TRUE(action->isCheckable());
    EXPECT_FALSE(action->isChecked());

    ChooseFromMenuBar(Command::TimelineWindow);
    EXPECT_TRUE(pane->isVisible());
    EXPECT_TRUE(action->isChecked());
    QTest::qWait(50);
    auto* grid = static_cast<CTimelineWnd*>(pane->widget());
    EXPECT_GE(grid->height(), grid->GetLayout().content.top + 3 * grid->GetRowHeight()) << "its three rows show";
    EXPECT_EQ(pane->windowTitle(), "Timeline");

    ChooseFromMenuBar(Command::TimelineWindow);
    EXPECT_FALSE(pane->isVisible());
    EXPECT_FALSE(action->isChecked());
}

// The scene has no keys of its own to select or delete, so there these keys work on the keys of the track window.
TEST_F(TimelineCommands, SelectAllAndDeleteInTheSceneEditTheKeysOfTheTrackWindow)
{
    auto& scene = *frame.findChild<CTV*>();
    scene.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.hasFocus(); }));
    frame.GetCommands().Refresh();
    EXPECT_FALSE(frame.GetCommands().GetAction(Command::Delete)->isEnabled()) << "no key is selected";

    Press(Qt::Key_A, Qt::ControlModifier);
    CKeyArrayPosition& keys = definition->GetTrack(false).GetTransform().position;
    ASSERT_EQ(keys.GetKeyCount(), 1);
    EXPECT_TRUE(keys.GetKey(0).selected);
    EXPECT_TRUE(frame.GetCommands().GetAction(Command::Delete)->isEnabled());

    Press(Qt::Key_Delete);
    EXPECT_EQ(document.GetSelectedEmitter()->GetTrack(false).GetTransform().position.GetKeyCount(), 0);
    document.Undo();
    EXPECT_EQ(document.GetSelectedEmitter()->GetTrack(false).GetTransform().position.GetKeyCount(), 1)
        << "one undo step";
    EXPECT_EQ(document.GetRootFolder().GetChildCount(), 1) << "the tree's own Delete did not run";
}

// Hidden, the track window takes no room; shown again, it comes back at the height that it had.
TEST_F(TimelineCommands, TheTrackAreaHidesAndComesBackAtItsHeight)
{
    auto& pane = *frame.findChild<CTrackWnd*>()->parentWidget();
    auto& column = *frame.findChild<QSplitter*>("SceneColumn");
    QAction* action = frame.GetCommands().GetAction(Command::ShowTrackArea);
    ASSERT_TRUE(action->isCheckable());
    EXPECT_TRUE(action->isChecked()) << "shown at first";
    column.setSizes({400, 230});
    QCoreApplication::processEvents();
    const int height = pane.height();
    const int sceneHeight = frame.findChild<CTV*>()->height();

    ChooseFromMenuBar(Command::ShowTrackArea);
    EXPECT_FALSE(action->isChecked());
    EXPECT_FALSE(pane.isVisible());
    EXPECT_FALSE(GetEditorOptions().showTrackArea);
    QCoreApplication::processEvents();
    EXPECT_GT(frame.findChild<CTV*>()->height(), sceneHeight + height / 2) << "the scene takes the room";

    ChooseFromMenuBar(Command::ShowTrackArea);
    EXPECT_TRUE(pane.isVisible());
    QCoreApplication::processEvents();
    EXPECT_EQ(pane.height(), height);
}

// The track area hangs below a band of six lines, light above and dark at the bottom, that drags its height.
TEST_F(TimelineCommands, TheTrackAreaHangsBelowABandOfSixLines)
{
    auto& column = *frame.findChild<QSplitter*>("SceneColumn");
    QSplitterHandle* band = column.handle(1);
    ASSERT_EQ(band->height(), 6);
    const QImage image = band->grab().toImage();
    const int dpr = static_cast<int>(image.devicePixelRatio());
    const QRgb light = qRgb(237, 233, 235);
    const QRgb lines[] = {light, qRgb(255, 255, 255), light, light, light, qRgb(170, 166, 167)};
    for (int line = 0; line < 6; ++line)
        EXPECT_EQ(image.pixel(image.width() / 2, line * dpr) & 0xFFFFFF, lines[line] & 0xFFFFFF) << line;
}

// Each item comes back with the track area that it was seen with.
TEST_F(TimelineCommands, EachItemKeepsItsTrackAreaHeight)
{
    const auto other = MakeEmitter("Other");
    document.GetRootFolder().InsertChild(other);
    auto& pane = *frame.findChild<CTrackWnd*>()->parentWidget();
    auto& column = *frame.findChild<QSplitter*>("SceneColumn");
    const int total = column.sizes()[0] + column.sizes()[1];
    const auto showWith = [&](CItem2* item, int height) {
        document.Select({item});
        QCoreApplication::processEvents();
        if (height > 0) {
            column.setSizes({total - height, height});
            QCoreApplication::processEvents();
        }
        return pane.height();
    };
    const int first = showWith(definition, 300);
    const int second = showWith(other.get(), 240);
    ASSERT_NE(first, second);
    EXPECT_EQ(showWith(definition, 0), first);
    EXPECT_EQ(showWith(other.get(), 0), second);
}

}  // namespace
}  // namespace Zuverida
