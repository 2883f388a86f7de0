#include "editor/base/language.h"
#include "editor/base/options.h"
#include "editor/export/export_dialog.h"
#include "editor/grid/grid_element.h"
#include "editor/sceneview/preview/scene_preview.h"
#include "editor/sceneview/scene_window.h"
#include "editor/timeline/track_window.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/items/folder.h"
#include "samples/builder/effect_builder.h"
#include "tests/gui_support/editor_window.h"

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
