#include "editor/base/folders.h"
#include "editor/export/composition_dialog.h"
#include "editor/export/video_modes.h"
#include "editor/sceneview/scene_view.h"
#include "engine/model/items/folder.h"
#include "engine/tracks/timeline.h"
#include "samples/builder/effect_builder.h"
#include "tests/gui_support/editor_window.h"
#include "tests/support/test_files.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>

namespace Zuverida {
namespace {

class CompositionDialog : public EditorWindowTest {
protected:
    void SetUp() override
    {
        EditorWindowTest::SetUp();
        emitter = MakeEmitter("Spray");
        TypeBuilder(*emitter).Number(50).Life(1).Size(10).Picture(MakeSolidImage(8, 8, 0xFF00FF00));
        document.GetRootFolder().InsertChild(emitter);
        document.UpdateViews();
        document.Select({emitter.get()});
    }

    /// Through the Scene menu, with `work` done in the dialog.
    void OpenComposition(const std::function<void(QDialog&)>& work)
    {
        QAction* command = frame.GetCommands().GetAction(Command::Composition);
        QMenu* menu = nullptr;
        for (QAction* title : frame.menuBar()->actions())
            if (title->menu() && title->menu()->actions().contains(command))
                menu = title->menu();
        ASSERT_TRUE(menu);
        ASSERT_TRUE(command->isEnabled());
        QTest::mouseClick(frame.menuBar(), Qt::LeftButton, {},
                          frame.menuBar()->actionGeometry(menu->menuAction()).center());
        Answering(work, [&] { QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(command).center()); });
    }

    template <typename Widget = QWidget>
    static Widget& Control(const QDialog& dialog, const char* name)
    {
        Widget* found = dialog.findChild<Widget*>(name);
        EXPECT_TRUE(found) << name;
        return *found;
    }
    static void Choose(const QDialog& dialog, const char* name, int row)
    {
        auto& list = Control<QComboBox>(dialog, name);
        list.setFocus();
        QTest::keyClick(&list, Qt::Key_Home);
        for (int step = 0; step < row; ++step)
            QTest::keyClick(&list, Qt::Key_Down);
    }
    static void Type(const QDialog& dialog, const char* name, const QString& text)
    {
        auto& field = Control(dialog, name);
        field.setFocus();
        QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&field, text);
    }
    static void Ok(QDialog& dialog) { QTest::mouseClick(&Control<QPushButton>(dialog, "1"), Qt::LeftButton); }

    CTimeline& Timeline() const { return emitter->timeline; }

    std::shared_ptr<CParticleSystemLib> emitter;
};

TEST_F(CompositionDialog, APresetSetsTheTimelinesSizeRateAndAspectWhichOutlastTheEmittersNextLoad)
{
    const int before = GetVideoModes().GetCount();
    OpenComposition([&](QDialog& dialog) {
        // The item's composition is none of the presets.
        EXPECT_EQ(Control<QComboBox>(dialog, "1088").currentIndex(), 0);
        EXPECT_FALSE(Control(dialog, "1098").isEnabled()) << "Custom is never removed";
        Choose(dialog, "1088", 10);  // PAL D1/DV
        EXPECT_EQ(Control<QSpinBox>(dialog, "Width").value(), 720);
        EXPECT_EQ(Control<QSpinBox>(dialog, "Height").value(), 576);
        EXPECT_EQ(Control<QSpinBox>(dialog, "Rate").value(), 25);
        EXPECT_FALSE(Control(dialog, "1097").isEnabled()) << "the settings are a preset already";
        // Custom applies nothing.
        Choose(dialog, "1088", 0);
        EXPECT_EQ(Control<QSpinBox>(dialog, "Width").value(), 720);
        Ok(dialog);
    });
    EXPECT_EQ(Timeline().GetProperties().width, 720);
    EXPECT_EQ(Timeline().GetProperties().height, 576);
    EXPECT_EQ(Timeline().GetProperties().framesPerSecond, 25);
    EXPECT_DOUBLE_EQ(Timeline().GetProperties().pixelAspect, 1.07);
    EXPECT_EQ(emitter->timelineRate, 25) << "the rate is stored with the item";
    ASSERT_TRUE(document.CanUndo());

    // The emitter is loaded again with every edit; the composition stays.
    document.UpdateViews();
    EXPECT_EQ(Timeline().GetProperties().width, 720);
    EXPECT_DOUBLE_EQ(Timeline().GetProperties().pixelAspect, 1.07);
    // The scene pans over the composition, here at 100 per cent.
    EXPECT_EQ(GetPanRange(*emitter, {200, 100}), QSizeF(520, 476));
    EXPECT_EQ(GetVideoModes().GetCount(), before);
}

TEST_F(CompositionDialog, PlusKeepsTheSettingsAsAPresetThatIsInTheWorkFolderAndMinusRemovesIt)
{
    const int before = GetVideoModes().GetCount();
    OpenComposition([&](QDialog& dialog) {
        Type(dialog, "Width", "1000");
        Type(dialog, "Height", "500");
        Type(dialog, "Rate", "12");
        ASSERT_TRUE(Control(dialog, "1097").isEnabled());
        Answering(
            [](QDialog& name) {
                QTest::keyClicks(name.findChild<QLineEdit*>("1111"), "Wide");
                QTest::keyClick(name.findChild<QLineEdit*>("1111"), Qt::Key_Return);
            },
            [&] { QTest::mouseClick(&Control(dialog, "1097"), Qt::LeftButton); });
        ASSERT_EQ(GetVideoModes().GetCount(), before + 1);
        EXPECT_EQ(Control<QComboBox>(dialog, "1088").currentText(), "Wide");
        EXPECT_FALSE(Control(dialog, "1097").isEnabled());
        Ok(dialog);
    });
    EXPECT_EQ(Timeline().GetProperties().width, 1000);

    // What the run leaves in the work folder, the next one reads.
    const QString path = GetWorkFolder() + "vm2.pto";
    SaveVideoModes();
    CVideoMode read;
    ASSERT_TRUE(read.Load(path));
    ASSERT_EQ(read.GetCount(), before + 1);
    EXPECT_EQ(*read.GetMode(before), (VIDEO_MODE{"Wide", 1000, 500, 12, 1}));

    OpenComposition([&](QDialog& dialog) {
        EXPECT_EQ(Control<QComboBox>(dialog, "1088").currentText(), "Wide");
        QTest::mouseClick(&Control(dialog, "1098"), Qt::LeftButton);
        EXPECT_EQ(GetVideoModes().GetCount(), before);
        EXPECT_EQ(Control<QComboBox>(dialog, "1088").currentIndex(), 0);
        QTest::mouseClick(&Control<QPushButton>(dialog, "2"), Qt::LeftButton);
    });
}

}  // namespace
}  // namespace Zuverida
