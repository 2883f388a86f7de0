#include "tests/editor/tree/tree_window.h"

#include "editor/base/tee_file_mode.h"
#include "editor/sceneview/scene_window.h"
#include "editor/tree/icons/icon_pairs.h"
#include "editor/tree/model/editing.h"
#include "editor/tree/model/merge.h"
#include "editor/tree/model/transfer.h"
#include "engine/model/emitter/emitter_definition.h"
#include "tests/support/sample_effect.h"

#include <QMenu>
#include <QMenuBar>
#include <QMimeData>

namespace Zuverida {
namespace {

class TreeWindow : public TreeWindowTest {
protected:
    QPoint PointOf(std::string_view name)
    {
        return name.empty() ? tree.viewport()->rect().bottomLeft() + QPoint(50, -30)
                            : tree.visualItemRect(tree.FindRow(Named(document, name))).center();
    }

    void Click(std::string_view name) { QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, PointOf(name)); }

    void Hold(std::string_view name, std::string_view target)
    {
        QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, PointOf(name));
        QTest::mouseMove(tree.viewport(), PointOf(target));
    }

    void Drag(std::string_view name, std::string_view target, Qt::KeyboardModifiers keys = {})
    {
        Hold(name, target);
        QTest::mouseRelease(tree.viewport(), Qt::LeftButton, keys, PointOf(target));
    }

    void Type(const char* text) { QTest::keyClicks(QApplication::focusWidget(), text); }

    void Choose(QMenu& menu, Command command)
    {
        QAction* action = frame.GetCommands().GetAction(command);
        ASSERT_TRUE(menu.actions().contains(action));
        QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(action).center());
        menu.hide();
        Activate();
    }

    void ChooseFromMenuBar(Command command)
    {
        for (QAction* title : frame.menuBar()->actions()) {
            if (title->menu()->actions().contains(frame.GetCommands().GetAction(command))) {
                QTest::mouseClick(frame.menuBar(), Qt::LeftButton, {}, frame.menuBar()->actionGeometry(title).center());
                Choose(*title->menu(), command);
            }
        }
    }

    /// Null when none opens.
    QMenu* ShowContextMenu(std::string_view name)
    {
        QTest::mouseClick(frame.windowHandle(), Qt::RightButton, {}, tree.viewport()->mapTo(&frame, PointOf(name)));
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    void ChooseFromContextMenu(std::string_view name, Command command)
    {
        QMenu* menu = ShowContextMenu(name);
        ASSERT_NE(menu, nullptr);
        Choose(*menu, command);
    }

    void Find(const char* text)
    {
        QTimer typist;
        typist.callOnTimeout([=] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                QTest::keyClicks(dialog->focusWidget(), text);
                QTest::keyClick(dialog, Qt::Key_Return);
            }
        });
        typist.start();
        Press(Qt::Key_F, Qt::ControlModifier);
        Activate();
    }

    void DropFiles(const QStringList& paths, Qt::KeyboardModifiers keys)
    {
        QMimeData data;
        data.setUrls(QUrl::fromStringList(QStringList(paths).replaceInStrings(Path(""), "file://" + Path(""))));
        const QPoint point = tree.viewport()->mapTo(&frame, PointOf(""));
        QDragEnterEvent enter(point, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, keys);
        QDropEvent drop(point, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, keys);
        QApplication::sendEvent(frame.windowHandle(), &enter);
        QApplication::sendEvent(frame.windowHandle(), &drop);
        QApplication::processEvents();
    }

    /// What the scene shows in the middle, without its grid.
    bool ShowsParticles()
    {
        QImage black(kIconSize, QImage::Format_RGB32);
        black.fill(Qt::black);
        const QImage picture = FindWidget<CTV>(frame).RenderIcon(kIconSize);
        return !picture.isNull() && picture != black;
    }
};

TEST_F(TreeWindow, AFirstEffectFromAnEmptyDocument)
{
    Press(Qt::Key_F6);
    Press(Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(Shown(), "Emitter(Particles)");
    ASSERT_TRUE(QTest::qWaitFor([&] { return ShowsParticles(); }, 30'000));

    Press(Qt::Key_F2);
    Type("Never");
    Press(Qt::Key_Escape);
    EXPECT_EQ(Shown(), "Emitter(Particles)");
    Press(Qt::Key_Up);
    Press(Qt::Key_F2);
    Type("Red rain");
    Press(Qt::Key_Return);
    EXPECT_EQ(Shown(), "Red rain(Particles)");
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Shown(), "Emitter(Particles)");
    Press(Qt::Key_Y, Qt::ControlModifier);

    const auto icon = [&] { return tree.topLevelItem(0)->icon(0).pixmap(kIconSize).toImage(); };
    const QImage defaultIcon = icon();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ShowsParticles(); }, 30'000));
    Press(Qt::Key_G, Qt::ControlModifier);
    const QImage generated = icon();
    EXPECT_NE(generated, defaultIcon);

    user.paths = {Path("first.ptc")};
    Press(Qt::Key_S, Qt::ControlModifier);
    Press(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(Shown(), "");
    user.paths = {Path("first.ptc")};
    Press(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(Shown(), "Red rain(Particles)");
    EXPECT_TRUE(tree.topLevelItem(0)->isExpanded());
    EXPECT_EQ(icon(), generated);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ShowsParticles(); }, 30'000));
}

TEST_F(TreeWindow, EveryKindGoesThroughEveryOperationInSingleSteps)
{
    const struct {
        std::string name;
        Command beside, inside;
    } kinds[] = {
        {"Folder", Command::CreateFolder, Command::CreateFolderInside},
        {"Emitter", Command::CreateEmitter, Command::CreateEmitterInside},
        {"Particles", Command::CreateParticles, Command::CreateParticlesInside},
        {"Obstacle", Command::CreateObstacle, Command::CreateObstacleInside},
        {"Wind", Command::CreateWind, Command::CreateWindInside},
        {"Camera", Command::CreateCamera, Command::CreateCameraInside},
        {"Picture", Command::CreatePicture, Command::CreatePictureInside},
        {"Video", Command::CreateVideo, Command::CreateVideoInside},
        {"Text", Command::CreateText, Command::CreateTextInside},
        {"Model", Command::CreateModel, Command::CreateModelInside},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        document.New();
        Press(kind.name == "Particles" ? Qt::Key_F6 : Qt::Key_F7);
        document.GetSelectedObject()->SetName("Top");
        document.UpdateViews();

        std::vector<std::string> history = {"Top"};
        // The children of Top, by the numbers in their names.
        const auto expect = [&](std::string_view numbers) {
            std::string names;
            for (const char number : numbers)
                names += (names.empty() ? "" : " ") + kind.name + (number == '1' ? "" : std::string{number});
            history.push_back("Top(" + names + ")");
            EXPECT_EQ(Shown(), history.back());
        };
        ChooseFromContextMenu("Top", kind.inside);
        expect("1");
        ChooseFromMenuBar(kind.beside);
        expect("12");
        Find(kind.name.c_str());
        Press(Qt::Key_D, Qt::ControlModifier);
        expect("132");
        Press(Qt::Key_F4);
        expect("123");
        ChooseFromContextMenu(kind.name + "2", Command::MoveUp);
        expect("213");
        Drag(kind.name + "2", kind.name + "3");
        expect("132");
        Press(Qt::Key_F3);
        Press(Qt::Key_Delete);
        expect("32");
        ChooseFromContextMenu(kind.name + "2", Command::Delete);
        expect("3");

        for (history.pop_back(); !history.empty(); history.pop_back()) {
            Press(Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(Shown(), history.back());
        }
    }
    EXPECT_EQ(user.messages.size(), 1) << "dragging is explained once";
}

TEST_F(TreeWindow, TheContextMenuOffersWhatTheClickedNodeAllows)
{
    Press(Qt::Key_F6);
    Press(Qt::Key_F5, Qt::ShiftModifier);
    Press(Qt::Key_F5);
    using enum Command;
    const Command checked[] = {
        CreateFolder, CreateFolderInside, CreateParticles, CreateParticlesInside, CreateCamera, Rename, Delete, MoveUp,
        MoveDown};
    const struct {
        const char* clicked;
        const char* enabled;  ///< by `checked`
    } cases[] = {
        {"", "110010000"},
        {"Emitter", "100111100"},
        {"Particles", "001101101"},
        {"Particles2", "001101110"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clicked);
        QMenu* menu = ShowContextMenu(c.clicked);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(document.GetSelection(), Named(document, c.clicked));
        std::string enabled;
        for (const Command command : checked)
            enabled += frame.GetCommands().GetAction(command)->isEnabled() ? '1' : '0';
        EXPECT_EQ(enabled, c.enabled);
        menu->hide();
        Activate();
    }
}

TEST_F(TreeWindow, StartedOnATeeFileTheTreeKeepsToParticleTypes)
{
    Press(Qt::Key_F6);
    Press(Qt::Key_F5, Qt::ShiftModifier);
    ASSERT_TRUE(document.Save(Path("other.ptc")));
    SetTeeFileMode(true);
    const struct Reset {
        ~Reset() { SetTeeFileMode(false); }
    } reset;
    using enum Command;
    const Command checked[] = {CreateFolder, CreateFolderInside, CreateParticles, CreateParticlesInside, CreateCamera,
                               Delete,       Duplicate,          Merge,           SaveSelected};
    const struct {
        const char* clicked;
        const char* enabled;  ///< by `checked`
    } cases[] = {
        {"", "000000000"},
        {"Emitter", "000100000"},
        {"Particles", "001101100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clicked);
        QMenu* menu = ShowContextMenu(c.clicked);
        ASSERT_NE(menu, nullptr);
        std::string enabled;
        for (const Command command : checked)
            enabled += frame.GetCommands().GetAction(command)->isEnabled() ? '1' : '0';
        EXPECT_EQ(enabled, c.enabled);
        menu->hide();
        Activate();
    }
    Click("Emitter");
    EXPECT_FALSE(DeleteSelected(document));
    EXPECT_FALSE(Zuverida::Duplicate(document));
    EXPECT_FALSE(MergeFiles(document, {Path("other.ptc")}));
    EXPECT_EQ(document.GetRootFolder().GetChildCount(), 1);
    EXPECT_NE(Named(document, "Emitter").item, nullptr);
}

TEST_F(TreeWindow, ATypeDraggedIntoAnotherIsBornFromIt)
{
    Press(Qt::Key_F6);
    Press(Qt::Key_F5, Qt::ShiftModifier);
    Press(Qt::Key_F5);

    Hold("Particles2", "");
    EXPECT_EQ(FindWidget<DragBadge>(frame).GetMarks(), (DragMarks{.refused = true}));
    QTest::mouseMove(tree.viewport(), PointOf("Emitter"));
    QTest::keyPress(&tree, Qt::Key_Control);
    EXPECT_EQ(FindWidget<DragBadge>(frame).GetMarks(), (DragMarks{.copy = true, .inside = true}));
    QTest::keyRelease(&tree, Qt::Key_Control);
    Press(Qt::Key_Escape);
    QTest::mouseRelease(tree.viewport(), Qt::LeftButton, Qt::ControlModifier, PointOf("Emitter"));
    EXPECT_EQ(Shown(), "Emitter(Particles Particles2)");

    Drag("Particles2", "Particles", Qt::ShiftModifier);
    EXPECT_EQ(Shown(), "Emitter(Particles(Particles2))");
    EXPECT_EQ(Named(document, "Particles2").type->GetStartMode(), StartMode::FromParticles);
}

TEST_F(TreeWindow, CtrlClickSwitchesATypeOnlyOnItsPicture)
{
    Press(Qt::Key_F6);
    Press(Qt::Key_F5, Qt::ShiftModifier);
    const QTreeWidgetItem* row = tree.currentItem();
    const qint64 colourIcon = row->icon(0).cacheKey();
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::ControlModifier, PointOf("Particles"));
    EXPECT_TRUE(document.GetSelectedParticles()->enabled);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::ControlModifier, tree.GetIconRect(row).center());
    EXPECT_FALSE(document.GetSelectedParticles()->enabled);
    EXPECT_NE(row->icon(0).cacheKey(), colourIcon);
}

TEST_F(TreeWindow, ClosingANodeTakesTheSelectionAndIsNoEdit)
{
    ASSERT_TRUE(MakeSampleEffect().Save(folder.Path("a.ptc")));
    ASSERT_TRUE(document.Open(Path("a.ptc")));
    document.Select(Named(document, "Smoke"));
    EXPECT_FALSE(tree.visualItemRect(tree.currentItem()).isEmpty());

    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, {tree.indentation() / 2, PointOf("Fire").y()});
    EXPECT_EQ(document.GetSelection(), Named(document, "Fire"));
    Click("Glow");
    EXPECT_EQ(document.GetSelection(), Named(document, "Glow"));
    EXPECT_FALSE(tree.topLevelItem(0)->isExpanded());
    EXPECT_FALSE(document.IsModified());
}

TEST_F(TreeWindow, TheTreeIsLockedWhileTheDiagramsAreShown)
{
    Press(Qt::Key_F6);
    Press(Qt::Key_F8);
    Press(Qt::Key_F6);
    Press(Qt::Key_Delete);
    Press(Qt::Key_F8);
    Press(Qt::Key_F7);
    EXPECT_EQ(Shown(), "Emitter Folder");
}

TEST_F(TreeWindow, DroppedFilesAreMergedWithShiftAndOneAloneIsOpened)
{
    CDoruvFileEditor file;
    AddItem<CFolder>(file.Root(), "A");
    const QStringList paths = {Path("a.ptc"), Path("b.PTC"), Path("c.txt")};
    for (const QString& path : paths)
        ASSERT_TRUE(file.Save(ToUtf8(path)));

    DropFiles(paths, {});
    EXPECT_EQ(Shown(), "");
    DropFiles(paths, Qt::ShiftModifier);
    EXPECT_EQ(Shown(), "A A2");
    document.Undo();
    EXPECT_EQ(Shown(), "");
    DropFiles({paths[0]}, {});
    EXPECT_EQ(document.GetPath(), paths[0]);
}

TEST_F(TreeWindow, AFolderBecomesAGroupFromTheMenu)
{
    Press(Qt::Key_F7);
    const auto folder = [&] { return static_cast<CFolder*>(document.GetRootFolder().Children().at(0).get()); };
    EXPECT_FALSE(frame.GetCommands().Run(Command::SimultaneousEmitters));

    ChooseFromMenuBar(Command::AnimateFolder);
    ChooseFromMenuBar(Command::SimultaneousEmitters);
    EXPECT_TRUE(folder()->animated && folder()->simultaneous);
    EXPECT_TRUE(frame.GetCommands().GetAction(Command::AnimateFolder)->isChecked());

    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(folder()->animated && !folder()->simultaneous);
}

}  // namespace
}  // namespace Zuverida
