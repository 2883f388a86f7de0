#include "editor/base/command_table.h"
#include "editor/base/language.h"
#include "editor/base/options.h"
#include "editor/base/tee_file_mode.h"
#include "editor/curves/parametr_wnd.h"
#include "editor/export/export_dialog.h"
#include "editor/grid/grid_element.h"
#include "editor/sceneview/preview/scene_preview.h"
#include "editor/sceneview/scene_toolbar.h"
#include "editor/sceneview/scene_window.h"
#include "editor/timeline/track_window.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/items/folder.h"
#include "samples/builder/effect_builder.h"
#include "tests/gui_support/editor_window.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTextBrowser>

namespace Zuverida {
namespace {

class TrackToolbar : public EditorWindowTest {
protected:
    void SetUp() override
    {
        EditorWindowTest::SetUp();
        const auto emitter = MakeEmitter("Transport");
        emitter->timelineRate = 25;
        document.GetRootFolder().InsertChild(emitter);
        document.Select({emitter.get()});
        QCoreApplication::processEvents();
    }

    ELEMENT& Button(const char* tipKey)
    {
        for (int i = 0; i < track.GetElementCount(); ++i) {
            if (track.GetElement(i)->hint == Text(tipKey))
                return *track.GetElement(i);
        }
        ADD_FAILURE() << tipKey;
        return *track.GetElement(0);
    }

    void Click(const char* tipKey)
    {
        const GridRect rect = Button(tipKey).GetRect();
        const QPoint centre((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        QTest::mouseClick(&track, Qt::LeftButton, {}, centre);
        QCoreApplication::processEvents();
    }

    int Frame() const { return track.GetTimeline().GetFrame(); }

    CTV& scene = *frame.findChild<CTV*>();
    CTrackWnd& track = *frame.findChild<CTrackWnd*>();
};

TEST_F(TrackToolbar, TheTransportButtonsPlayStepAndRepeat)
{
    ASSERT_TRUE(scene.GetPreview().IsPlaying());
    EXPECT_FALSE(Button("ToolTip Next Frame").IsEnabled());
    Click("ToolTip Play");
    ASSERT_FALSE(scene.GetPreview().IsPlaying());
    EXPECT_TRUE(Button("ToolTip Next Frame").IsEnabled());

    Click("ToolTip First Frame");
    EXPECT_EQ(Frame(), 0);
    Click("ToolTip Next Frame");
    Click("ToolTip Next Frame");
    EXPECT_EQ(Frame(), 2);
    Click("ToolTip Previous Frame");
    EXPECT_EQ(Frame(), 1);
    Click("ToolTip Last Frame");
    EXPECT_EQ(Frame(), track.GetTimeline().GetLastFrame());

    const bool repeat = GetEditorOptions().repeat;
    Click("ToolTip Repeate");
    EXPECT_NE(GetEditorOptions().repeat, repeat);
    EXPECT_EQ(Button("ToolTip Repeate").IsPressed(), !repeat);

    Click("ToolTip Play");
    EXPECT_TRUE(scene.GetPreview().IsPlaying());
    EXPECT_TRUE(Button("ToolTip Play").IsPressed());
}

TEST_F(TrackToolbar, TheSettingsOpenTheTimelineDialog)
{
    QString title;
    Answering(
        [&](QDialog& dialog) {
            title = dialog.windowTitle();
            dialog.reject();
        },
        [&] { Click("ToolTip Settings"); });
    EXPECT_EQ(title, Text("DTIME_Title"));
    EXPECT_FALSE(document.CanUndo());
}

TEST_F(TrackToolbar, TheExportButtonOpensTheVideoExportForWhatPlays)
{
    ELEMENT& exportButton = Button("ToolTip Export");
    EXPECT_EQ(exportButton.GetRect().left, 137);
    EXPECT_TRUE(exportButton.IsEnabled());

    bool opened = false;
    Answering(
        [&](QDialog& dialog) {
            opened = dynamic_cast<CDialogExportConfig*>(&dialog) != nullptr;
            dialog.reject();
        },
        [&] { Click("ToolTip Export"); });
    EXPECT_TRUE(opened);

    // An emitter that does not run, and a folder that does not play as one, have nothing to export.
    auto* emitter = dynamic_cast<CParticleSystemLib*>(document.GetSelectedObject());
    ASSERT_NE(emitter, nullptr);
    emitter->speed = 0;
    EXPECT_FALSE(exportButton.IsEnabled());
    const auto folder = std::make_shared<CFolder>();
    document.GetRootFolder().InsertChild(folder);
    document.Select({folder.get()});
    QCoreApplication::processEvents();
    EXPECT_FALSE(Button("ToolTip Export").IsEnabled());

    // Started on a file of another program's timeline, the editor exports nothing.
    emitter->speed = 1;
    document.Select({emitter});
    QCoreApplication::processEvents();
    ASSERT_TRUE(Button("ToolTip Export").IsEnabled());
    SetTeeFileMode(true);
    EXPECT_FALSE(Button("ToolTip Export").IsEnabled());
    SetTeeFileMode(false);
}

// The export plays the effect from its start, even when the scene stood still, with every particle type; after it the
// types show what they showed, and the scene starts again. The first export tells what it does, once.
TEST_F(TrackToolbar, TheExportPlaysEveryTypeFromTheStartAndGivesTheSceneBack)
{
    auto* emitter = dynamic_cast<CParticleSystemLib*>(document.GetSelectedObject());
    ASSERT_NE(emitter, nullptr);
    while (emitter->GetParticlesTypeCount() < 2)
        TypeBuilder(*emitter).Number(50).Life(1).Size(6);
    emitter->GetParticlesType(1)->enabled = false;
    document.UpdateViews();
    QCoreApplication::processEvents();
    ScenePreview& preview = scene.GetPreview();
    preview.SetPlaying(false);
    track.SetCurrentTime(1);
    ASSERT_FALSE(track.IsPlaying());

    for (const bool first : {true, false}) {
        user.messages.clear();
        bool played = false, allShown = false, helpShown = false;
        Answering(
            [&](QDialog& dialog) {
                played = preview.IsPlaying();
                helpShown = QTest::qWaitFor(
                    [&] {
                        const auto* help = dialog.findChild<QTextBrowser*>("help");
                        return help && help->isVisible();
                    },
                    first ? 2000 : 200);
                allShown = emitter->GetParticlesType(0)->enabled && emitter->GetParticlesType(1)->enabled;
                dialog.reject();
            },
            [&] { Click("ToolTip Export"); });
        EXPECT_TRUE(played) << "the dialog's preview plays";
        EXPECT_TRUE(allShown) << "a hidden type takes part";
        EXPECT_TRUE(emitter->GetParticlesType(0)->enabled);
        EXPECT_FALSE(emitter->GetParticlesType(1)->enabled) << "and is hidden again";
        EXPECT_EQ(user.messages.contains(Text("ExportInfo")), first);
        EXPECT_EQ(helpShown, first) << "with the help beside the dialog";
        EXPECT_TRUE(scene.GetFrameRate() > 0) << "the scene's clock runs again";
        EXPECT_LT(preview.GetScene().GetSceneTime(), 0.5) << "from the start";
    }
}

// A curve window that took the edits before the export, opened by its key, takes none after it until it is chosen
// again, and marks no time meanwhile.
TEST_F(TrackToolbar, TheExportLeavesNoCurveWindowTakingTheEdits)
{
    CParametrWnd* curves = nullptr;
    for (CParametrWnd* each : frame.findChildren<CParametrWnd*>())
        if (each->isVisible() && !curves)
            curves = each;
    ASSERT_NE(curves, nullptr);
    frame.activateWindow();
    curves->setFocus();
    QCoreApplication::processEvents();
    curves->SetTimeMarker(50);
    const auto holds = [&] {
        const QWidget* focus = frame.focusWidget();
        return focus && (focus == curves || curves->isAncestorOf(focus));
    };
    ASSERT_TRUE(holds());
    Answering([](QDialog& dialog) { dialog.reject(); },
              [&] { frame.GetCommands().GetAction(Command::ExportVideo)->trigger(); });
    QCoreApplication::processEvents();
    EXPECT_FALSE(holds());
    EXPECT_FALSE(curves->GetTimeMarker().has_value());
}

TEST_F(TrackToolbar, ThePlusAndMinusKeysZoomTheTrackWindow)
{
    track.setFocus();
    const double zoom = track.GetZoom();
    QTest::keyClick(&track, Qt::Key_Plus, Qt::ShiftModifier);
    QCoreApplication::processEvents();
    const double zoomedIn = track.GetZoom();
    EXPECT_GT(zoomedIn, zoom);
    QTest::keyClick(&track, Qt::Key_Minus);
    QCoreApplication::processEvents();
    EXPECT_LT(track.GetZoom(), zoomedIn);
}

// Typed in the scene or on its tool bar, the keys press the track window's buttons first; typed into a field there,
// they are the field's alone.
TEST_F(TrackToolbar, ThePlusAndMinusKeysInTheScenePaneZoomTheTrackWindow)
{
    auto* zoomList = frame.findChild<QComboBox*>("zoom");
    ASSERT_TRUE(zoomList);
    for (QWidget* pane : {static_cast<QWidget*>(&scene), static_cast<QWidget*>(zoomList)}) {
        pane->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), pane);
        const double zoom = track.GetZoom();
        QTest::keyClick(pane, Qt::Key_Plus, Qt::ShiftModifier);
        QCoreApplication::processEvents();
        const double zoomedIn = track.GetZoom();
        EXPECT_GT(zoomedIn, zoom) << pane->metaObject()->className();
        QTest::keyClick(pane, Qt::Key_Minus);
        QCoreApplication::processEvents();
        EXPECT_LT(track.GetZoom(), zoomedIn) << pane->metaObject()->className();
    }

    // A field of the tool bar, as a valuer opens for typing.
    QLineEdit field(frame.findChild<CSceneToolbar*>());
    field.show();
    field.setFocus();
    ASSERT_EQ(QApplication::focusWidget(), &field);
    const double zoom = track.GetZoom();
    QTest::keyClick(&field, Qt::Key_Plus, Qt::ShiftModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(track.GetZoom(), zoom);
    EXPECT_EQ(field.text(), "+");
}

TEST_F(TrackToolbar, RepeatTurnedOnAtTheEndOfPlayPlaysAgain)
{
    GetEditorOptions().repeat = false;
    document.GetSelectedEmitter()->duration = 300;
    scene.Restart();
    ScenePreview& preview = scene.GetPreview();
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview.GetEndOfPlayHold(); }, 5000));
    Click("ToolTip Repeate");
    EXPECT_TRUE(GetEditorOptions().repeat);
    EXPECT_FALSE(preview.GetEndOfPlayHold());
    EXPECT_TRUE(Button("ToolTip Play").IsPressed());

    // Turned off, the scene plays on to its end, where the play button shows play and plays again.
    Click("ToolTip Repeate");
    EXPECT_FALSE(GetEditorOptions().repeat);
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview.GetEndOfPlayHold(); }, 5000));
    EXPECT_FALSE(Button("ToolTip Play").IsPressed());
    Click("ToolTip Play");
    EXPECT_FALSE(preview.GetEndOfPlayHold());
    EXPECT_TRUE(preview.IsPlaying());
    EXPECT_TRUE(Button("ToolTip Play").IsPressed());
}

}  // namespace
}  // namespace Zuverida
