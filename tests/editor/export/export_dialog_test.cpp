#include "editor/base/folders.h"
#include "editor/base/language.h"
#include "editor/base/options.h"
#include "editor/export/export_dialog.h"
#include "editor/export/video_modes.h"
#include "editor/sceneview/export_preview.h"
#include "editor/sceneview/preview/scene_preview.h"
#include "engine/model/items/folder.h"
#include "engine/pictures/image_file.h"
#include "platform/media/video_writer.h"
#include "samples/builder/effect_builder.h"
#include "tests/gui_support/editor_window.h"
#include "tests/gui_support/scripted_prompts.h"
#include "tests/support/slow_build.h"
#include "tests/support/test_files.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QOpenGLWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextBrowser>

#include <set>

namespace Zuverida {
namespace {

class ExportDialog : public EditorWindowTest {
protected:
    void SetUp() override
    {
        EditorWindowTest::SetUp();
        // The box of the first export has a test of its own.
        Settings().setValue(kExportInfoKey, 1);
        QFile::remove(GetExportSettingsPath());
        emitter = MakeEmitter("Spray");
        emitter->duration = 2000;
        TypeBuilder(*emitter).Number(200).Life(1).Size(10).Velocity(60, 120).Picture(MakeSolidImage(8, 8, 0xFF00FF00));
        document.GetRootFolder().InsertChild(emitter);
        document.UpdateViews();
        document.Select({emitter.get()});
    }

    /// The samples, with Campfire selected: costly to draw with a software renderer.
    void SelectCampfire()
    {
        ASSERT_TRUE(document.Open(ToQt(SamplePath("samples.ptc"))));
        document.UpdateViews();
        CItem2* campfire = nullptr;
        for (const auto& child : document.GetRootFolder().Children())
            if (child->name == "Campfire")
                campfire = child.get();
        ASSERT_TRUE(campfire);
        document.Select({campfire});
    }

    /// Through the File menu, with `work` done in the dialog.
    void OpenExport(const std::function<void(QDialog&)>& work)
    {
        QAction* command = frame.GetCommands().GetAction(Command::ExportVideo);
        QMenu* menu = frame.menuBar()->actions().front()->menu();
        ASSERT_TRUE(menu->actions().contains(command));
        ASSERT_TRUE(command->isEnabled());
        QTest::mouseClick(frame.menuBar(), Qt::LeftButton, {},
                          frame.menuBar()->actionGeometry(frame.menuBar()->actions().front()).center());
        Answering(work, [&] { QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(command).center()); });
    }

    template <typename Widget = QWidget>
    static Widget& Control(const QDialog& dialog, int id)
    {
        Widget* found = dialog.findChild<Widget*>(QString::number(id));
        EXPECT_TRUE(found) << id;
        return *found;
    }
    static void Click(const QDialog& dialog, int id)
    {
        QWidget& control = Control(dialog, id);
        QTest::mouseClick(&control, Qt::LeftButton, {}, {6, control.height() / 2});
    }
    /// Selects all of a field's text and types over it.
    static void Type(QWidget& field, const QString& text)
    {
        field.setFocus();
        QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&field, text);
    }
    static void Type(const QDialog& dialog, int id, const QString& text) { Type(Control(dialog, id), text); }
    static void Choose(const QDialog& dialog, int id, int row)
    {
        auto& list = Control<QComboBox>(dialog, id);
        list.setFocus();
        QTest::keyClick(&list, Qt::Key_Home);
        for (int step = 0; step < row; ++step)
            QTest::keyClick(&list, Qt::Key_Down);
    }
    /// Presses Export, and waits for the run to end.
    void Export(QDialog& dialog)
    {
        QTest::mouseClick(&Control(dialog, 1), Qt::LeftButton);
        auto& config = static_cast<CDialogExportConfig&>(dialog);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !config.IsExporting(); }, 60'000));
    }
    QStringList Files(const char* folderName) const
    {
        return QDir(Path(folderName)).entryList(QDir::Files, QDir::Name);
    }

    std::shared_ptr<CParticleSystemLib> emitter;
};

TEST_F(ExportDialog, WritesFiftyFramesAtPalAndShowsTheFrameThatItCuts)
{
    OpenExport([&](QDialog& dialog) {
        auto& preview = *dialog.findChild<CTVPreview*>("preview");
        EXPECT_DOUBLE_EQ(Control<QDoubleSpinBox>(dialog, 1079).value(), 2.0);
        Click(dialog, 1108);  // PAL
        EXPECT_EQ(Control<QSpinBox>(dialog, 1083).value(), 49);
        Choose(dialog, 1088, 5);  // 320 x 240
        EXPECT_EQ(Control<QSpinBox>(dialog, 1089).value(), 320);
        EXPECT_EQ(preview.GetOutputSize(), QSize(320, 240));
        // Smaller than the window: shown at 1:1 in the middle.
        const QRect dest = preview.GetDestRect();
        EXPECT_EQ(dest.size(), QSize(320, 240));
        EXPECT_LE((dest.center() - preview.rect().center()).manhattanLength(), 1);
        // A drag of 10 pixels moves the picture by 10 pixels of the frame.
        QTest::mousePress(&preview, Qt::LeftButton, {}, dest.center());
        QMouseEvent move(QEvent::MouseMove, dest.center() + QPoint(10, -4), preview.mapToGlobal(dest.center()),
                         Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&preview, &move);
        QTest::mouseRelease(&preview, Qt::LeftButton, {}, dest.center() + QPoint(10, -4));
        EXPECT_EQ(preview.GetViewOffset(), QPoint(10, -4));
        Click(dialog, 1112);
        Click(dialog, 1113);
        EXPECT_EQ(preview.GetViewOffset(), QPoint());

        Click(dialog, 1043);  // alpha
        Type(dialog, 1104, Path("out/spray.png"));
        // While it runs, all stands still but Cancel: the preview and the labels too.
        QWidget& label = Control(dialog, 1115);
        QTest::mouseClick(&Control(dialog, 1), Qt::LeftButton);
        ASSERT_TRUE(static_cast<CDialogExportConfig&>(dialog).IsExporting());
        EXPECT_FALSE(preview.isEnabled());
        EXPECT_FALSE(label.isEnabled());
        EXPECT_FALSE(Control(dialog, 1104).isEnabled());
        EXPECT_TRUE(Control(dialog, 2).isEnabled());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !static_cast<CDialogExportConfig&>(dialog).IsExporting(); }, 60'000));
        EXPECT_EQ(Control<QPushButton>(dialog, 2).text(), Text("Exit"));
        EXPECT_TRUE(Control(dialog, 1).isEnabled());
        EXPECT_TRUE(preview.isEnabled());
        EXPECT_TRUE(label.isEnabled());
        EXPECT_TRUE(user.messages.isEmpty()) << "a run that ends well ends without a box";
        Click(dialog, 2);
    });
    EXPECT_TRUE(user.errors.isEmpty()) << user.errors.join("; ").toStdString();
    const QStringList files = Files("out");
    ASSERT_EQ(files.size(), 50);
    const auto first = LoadImageFile(folder.Path("out/spray00000.png"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Width(), 320);
    EXPECT_EQ(first->GetPixel(1, 1), 0u);

    // The settings outlast the dialog.
    ExportConfigSettings stored;
    ASSERT_TRUE(stored.Load());
    EXPECT_EQ(stored.rateStandard, RateStandard::Pal);
    EXPECT_EQ(ToQt(stored.fileName), Path("out/spray.png"));
}

TEST_F(ExportDialog, OffersOnlyTheCodecsThatItHasAndAsksBeforeReplacing)
{
    OpenExport([&](QDialog& dialog) {
        Choose(dialog, 1088, 5);
        Type(dialog, 1104, Path("spray.avi"));
        EXPECT_FALSE(Control(dialog, 1196).isEnabled());
        EXPECT_TRUE(Control(dialog, 1116).isEnabled());
        bool offered = false;
        QTimer::singleShot(0, [&] {
            auto* choice = dialog.findChild<QInputDialog*>("codecs");
            ASSERT_TRUE(choice);
            auto* list = choice->findChild<QComboBox*>();
            ASSERT_TRUE(list);
            QStringList names;
            for (int row = 0; row < list->count(); ++row)
                names << list->itemText(row);
            EXPECT_EQ(names.size(), static_cast<int>(ListVideoCodecs().size()));
            offered = names.contains("Motion JPEG");
            list->setCurrentIndex(static_cast<int>(names.indexOf("Motion JPEG")));
            QTest::keyClick(list, Qt::Key_Return);
        });
        Click(dialog, 1116);
        EXPECT_TRUE(offered);
        EXPECT_EQ(Control<QLineEdit>(dialog, 1117).text(), "Motion JPEG");
        Export(dialog);
        ASSERT_TRUE(QFile::exists(Path("spray.avi")));

        user.confirm = false;
        user.messages.clear();
        Export(dialog);
        EXPECT_EQ(user.messages.size(), 1);
        EXPECT_TRUE(user.messages.value(0).contains(QDir::toNativeSeparators(Path("spray.avi"))));
        Click(dialog, 2);
    });
    EXPECT_TRUE(user.errors.isEmpty()) << user.errors.join("; ").toStdString();
}

TEST_F(ExportDialog, RefusesAnAtlasThatCannotHoldAFrameBeforeWritingAnything)
{
    OpenExport([&](QDialog& dialog) {
        Type(dialog, 1104, Path("atlas/a.png"));
        Choose(dialog, 1196, 1);  // by size
        Choose(dialog, 1172, 0);  // 64
        EXPECT_TRUE(Control(dialog, 1172).isVisible());
        Export(dialog);
        ASSERT_EQ(user.errors.size(), 1);
        EXPECT_TRUE(user.errors.value(0).startsWith(Text("Too small atlas"))) << user.errors.value(0).toStdString();

        Choose(dialog, 1196, 2);  // by frames
        EXPECT_FALSE(Control(dialog, 1172).isVisible());
        EXPECT_TRUE(Control(dialog, 1197).isVisible());
        Type(dialog, 1197, "100");
        Type(dialog, 1198, "100");
        Export(dialog);
        EXPECT_EQ(user.errors.size(), 2);
        EXPECT_TRUE(user.errors.value(1).startsWith(Text("Too large atlas").section('%', 0, 0)))
            << user.errors.value(1).toStdString();

        Type(dialog, 1104, Path("model.fbx"));
        Export(dialog);
        EXPECT_TRUE(user.errors.value(2).startsWith(Text("Bad File"))) << user.errors.value(2).toStdString();
        Click(dialog, 2);
    });
    EXPECT_FALSE(QDir(Path("atlas")).exists());
    EXPECT_TRUE(QDir(Path("")).entryList(QDir::Files).isEmpty());
}

TEST_F(ExportDialog, AFailedRunSaysSoAndLeavesNothingBehind)
{
    // The third picture's name is taken by a folder.
    ASSERT_TRUE(QDir().mkpath(Path("taken/s00002.png")));
    OpenExport([&](QDialog& dialog) {
        Choose(dialog, 1088, 5);
        Type(dialog, 1104, Path("taken/s.png"));
        Export(dialog);
        // With the file, the frame and the system's reason.
        ASSERT_EQ(user.errors.size(), 1);
        const QString failed =
            Text("Export error") + ": " + QDir::toNativeSeparators(Path("taken/s00002.png")) + ", frame 2: ";
        EXPECT_TRUE(user.errors[0].startsWith(failed)) << user.errors[0].toStdString();
        EXPECT_GT(user.errors[0].size(), failed.size()) << "a reason";
        EXPECT_TRUE(Control(dialog, 1).isEnabled());
        Click(dialog, 2);
    });
    EXPECT_TRUE(Files("taken").isEmpty());
}

// The question about odd sizes is for codecs that may cope with them; one that cannot is named before anything starts.
TEST_F(ExportDialog, SaysBeforeStartingThatACodecNeedsAnEvenSize)
{
    constexpr std::uint32_t kH264 = MakeFourCc("H264");
    if (!FindVideoCodec(kH264))
        GTEST_SKIP() << "no H.264 encoder here";
    const struct {
        const char* what;
        std::uint32_t codec;
        QSize size;
        QString error;
        bool asked;
        bool written;
    } cases[] = {
        {"H.264, odd width", kH264, {321, 240}, "H.264 needs an even width and height: 321 x 240", false, false},
        {"H.264, odd height", kH264, {320, 241}, "H.264 needs an even width and height: 320 x 241", false, false},
        {"H.264, even", kH264, {320, 240}, {}, false, true},
        {"uncompressed, odd: asked, and cancelled", 0, {321, 240}, {}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExportConfigSettings last;
        if (c.codec != 0)
            last.codec = VideoCompressOptions{.type = MakeFourCc("vids"), .handler = c.codec};
        last.width = c.size.width();
        last.height = c.size.height();
        last.fileName = ToUtf8(Path("out/v.avi"));
        ASSERT_TRUE(last.Save());
        QDir(Path("out")).removeRecursively();
        user.errors.clear();
        bool asked = false;
        QTimer question;
        QObject::connect(&question, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                box && box->objectName() == "232") {
                asked = true;
                box->reject();
            }
        });
        OpenExport([&](QDialog& dialog) {
            question.start(10);
            Export(dialog);
            question.stop();
            Click(dialog, 2);
        });
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(user.errors, c.error.isEmpty() ? QStringList() : QStringList(c.error))
            << user.errors.join("; ").toStdString();
        EXPECT_EQ(QFile::exists(Path("out/v.avi")), c.written);
        if (!c.written) {
            EXPECT_FALSE(QDir(Path("out")).exists()) << "the folder made for it is gone again";
        }
    }
}

TEST_F(ExportDialog, NamesTheTypesThatItWritesForANameOfAnotherType)
{
    OpenExport([&](QDialog& dialog) {
        for (const char* name : {"spray.xyz", "spray", "model.fbx"}) {
            SCOPED_TRACE(name);
            user.errors.clear();
            Type(dialog, 1104, Path(name));
            Export(dialog);
            EXPECT_EQ(user.errors, QStringList(Text("Bad File") + ": " +
                                               Text("Export types").arg(".avi, .tga, .png, .bmp, .jpg, .dds")))
                << user.errors.join("; ").toStdString();
        }
        // Each name of a type that it writes is taken, not only the usual one.
        Choose(dialog, 1088, 5);
        Type(dialog, 1104, Path("one.JPEG"));
        Click(dialog, 1093);  // single frame
        user.errors.clear();
        Export(dialog);
        EXPECT_TRUE(user.errors.isEmpty()) << user.errors.join("; ").toStdString();
        Click(dialog, 2);
    });
    EXPECT_EQ(QDir(Path("")).entryList(QDir::Files), QStringList("one.JPEG"));
}

// A first file that the system will not make is named with the system's reason, before anything starts.
TEST_F(ExportDialog, SaysWhyItsFirstFileCannotBeMade)
{
    const QString name = Path((std::string(300, 'x') + ".avi").c_str());
    OpenExport([&](QDialog& dialog) {
        Type(dialog, 1104, name);
        Export(dialog);
        ASSERT_EQ(user.errors.size(), 1);
        const QString start =
            Text("Bad File") + ": " + Text("Export cannot create").arg(QDir::toNativeSeparators(name), "");
        EXPECT_TRUE(user.errors[0].startsWith(start)) << user.errors[0].toStdString();
        EXPECT_GT(user.errors[0].size(), start.size()) << "the reason is there";
        Click(dialog, 2);
    });
    EXPECT_TRUE(QDir(Path("")).entryList(QDir::Files).isEmpty());
}

// A video and a single picture are one file, which the message names; numbered pictures are named by the first.
TEST_F(ExportDialog, ARunOfOneFileThatEndsWellEndsWithoutABox)
{
    const struct {
        const char* name;
        bool singleFrame;
    } cases[] = {{"fx.avi", false}, {"single/one.png", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        user.messages.clear();
        OpenExport([&](QDialog& dialog) {
            Choose(dialog, 1088, 5);
            Type(dialog, 1104, Path(c.name));
            if (c.singleFrame)
                Click(dialog, 1093);
            Export(dialog);
            Click(dialog, 2);
        });
        EXPECT_TRUE(user.messages.isEmpty()) << user.messages.join("; ").toStdString();
        EXPECT_TRUE(QFileInfo(Path(c.name)).size() > 0);
    }
    EXPECT_TRUE(user.errors.isEmpty()) << user.errors.join("; ").toStdString();
}

TEST_F(ExportDialog, AddsTheSizeAsAPresetInOrderOfSizeAndDeletesIt)
{
    OpenExport([&](QDialog& dialog) {
        auto& presets = Control<QComboBox>(dialog, 1088);
        Type(dialog, 1089, "100");
        Type(dialog, 1091, "80");
        EXPECT_EQ(presets.currentIndex(), -1);
        EXPECT_TRUE(Control(dialog, 1097).isEnabled());
        EXPECT_FALSE(Control(dialog, 1098).isEnabled());

        bool named = false;
        QTimer::singleShot(0, [&] {
            auto* name = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(name);
            auto& edit = *name->findChild<QLineEdit*>("1111");
            named = edit.text() == "100 x 80";
            Type(edit, "Tiny");
            QTest::mouseClick(name->findChild<QWidget*>("1"), Qt::LeftButton);
        });
        Click(dialog, 1097);
        EXPECT_TRUE(named);
        ASSERT_GE(presets.count(), 1);
        EXPECT_EQ(presets.itemText(0), "Tiny");
        EXPECT_EQ(presets.currentIndex(), 0);
        EXPECT_FALSE(Control(dialog, 1097).isEnabled());

        Click(dialog, 1098);
        EXPECT_EQ(user.messages.value(0), Text("Do you want to delete") + " 'Tiny' ?");
        EXPECT_NE(presets.itemText(0), "Tiny");
        EXPECT_EQ(presets.currentIndex(), -1);
        Click(dialog, 2);
    });
}

TEST_F(ExportDialog, OpensAgainWithTheWholeLastSetting)
{
    OpenExport([&](QDialog& dialog) {
        // A new user starts at NTSC, 30 frames a second, over the whole 2 s effect.
        EXPECT_TRUE(Control<QRadioButton>(dialog, 1107).isChecked());
        EXPECT_FALSE(Control(dialog, 1085).isEnabled());
        EXPECT_EQ(Control<QSpinBox>(dialog, 1083).value(), 59);
        EXPECT_EQ(Control<QSpinBox>(dialog, 1089).value(), 720);
        Choose(dialog, 1088, 5);
        Click(dialog, 1108);  // PAL
        Type(dialog, 1077, "0.5");
        Type(dialog, 1079, "1.5");
        Type(dialog, 1104, Path("range/r.png"));
        Export(dialog);
        Click(dialog, 2);
    });
    EXPECT_EQ(Files("range").size(), 26);
    // The rate and the file come back; the range is the emitter's whole length again.
    OpenExport([&](QDialog& dialog) {
        EXPECT_TRUE(Control<QRadioButton>(dialog, 1108).isChecked());
        EXPECT_DOUBLE_EQ(Control<QDoubleSpinBox>(dialog, 1077).value(), 0);
        EXPECT_DOUBLE_EQ(Control<QDoubleSpinBox>(dialog, 1079).value(), 2);
        EXPECT_EQ(Control<QSpinBox>(dialog, 1081).value(), 0);
        EXPECT_EQ(Control<QSpinBox>(dialog, 1083).value(), 49);
        EXPECT_EQ(Control<QLineEdit>(dialog, 1104).text(), Path("range/r.png"));
        Click(dialog, 2);
    });
}

TEST_F(ExportDialog, ThePreviewPlaysOnlyTheChosenRange)
{
    OpenExport([&](QDialog& dialog) {
        auto& preview = *dialog.findChild<CTVPreview*>("preview");
        Choose(dialog, 1088, 5);
        Click(dialog, 1108);  // PAL: frames 25 to 30 of the 2 s effect
        Type(dialog, 1077, "1");
        Type(dialog, 1079, "1.2");
        const auto watch = [&](int milliseconds) {
            std::set<int> seen;
            bool wrapped = false;
            int last = -1;
            QElapsedTimer clock;
            clock.start();
            while (!clock.hasExpired(milliseconds)) {
                QTest::qWait(5);
                const int now = preview.GetPreviewFrame();
                if (now < 0)
                    continue;
                seen.insert(now);
                wrapped = wrapped || now < last;
                last = now;
            }
            return std::pair(seen, wrapped);
        };
        const auto [range, looped] = watch(3000);
        ASSERT_FALSE(range.empty());
        EXPECT_GE(*range.begin(), 25);
        EXPECT_LE(*range.rbegin(), 30);
        EXPECT_TRUE(looped);

        Click(dialog, 1093);  // single frame
        const auto [single, again] = watch(1000);
        EXPECT_EQ(single, std::set<int>{25});
        int swaps = 0;
        const auto counting = QObject::connect(&preview, &CTV::frameSwapped, [&] { ++swaps; });
        QTest::qWait(500);
        QObject::disconnect(counting);
        EXPECT_EQ(swaps, 0) << "it stands still on it";

        Click(dialog, 1106);  // to the last particle: plays on past the end, and single frame is off
        EXPECT_FALSE(Control<QCheckBox>(dialog, 1093).isChecked());
        EXPECT_FALSE(Control(dialog, 1083).isEnabled());
        const auto [open, _] = watch(2000);
        ASSERT_FALSE(open.empty());
        EXPECT_GT(*open.rbegin(), 30);
        Click(dialog, 2);
    });
}

// The preview shows what the run will write, so it plays while the effect stands paused in the scene.
TEST_F(ExportDialog, ThePreviewPlaysWhileTheSceneIsPaused)
{
    ScenePreview& scene = frame.findChild<CTV*>()->GetPreview();
    scene.SetPlaying(false);
    OpenExport([&](QDialog& dialog) {
        auto& preview = *dialog.findChild<CTVPreview*>("preview");
        ASSERT_TRUE(QTest::qWaitFor([&] { return preview.GetPreviewFrame() >= 0; }, 5000));
        const int first = preview.GetPreviewFrame();
        EXPECT_TRUE(QTest::qWaitFor([&] { return preview.GetPreviewFrame() > first + 2; }, 5000));
        Click(dialog, 2);
    });
}

// A single frame may lie anywhere in the effect, not only within the range that was kept for a run of frames.
TEST_F(ExportDialog, ASingleFrameIsChosenFromTheWholeEffect)
{
    OpenExport([&](QDialog& dialog) {
        Click(dialog, 1108);  // PAL: 49 is the last frame of the 2 s effect
        Type(dialog, 1079, "1");
        Click(dialog, 1093);
        EXPECT_DOUBLE_EQ(Control<QDoubleSpinBox>(dialog, 1079).value(), 2.0);
        EXPECT_EQ(Control<QSpinBox>(dialog, 1083).value(), 49);
        Type(dialog, 1077, "1.5");
        EXPECT_DOUBLE_EQ(Control<QDoubleSpinBox>(dialog, 1077).value(), 1.5);
        EXPECT_EQ(Control<QSpinBox>(dialog, 1081).value(), 37);
        Type(dialog, 1081, "45");
        EXPECT_EQ(Control<QSpinBox>(dialog, 1081).value(), 45);

        // Without it, the range is that frame alone.
        Click(dialog, 1093);
        EXPECT_EQ(Control<QSpinBox>(dialog, 1083).value(), 45);
        EXPECT_DOUBLE_EQ(Control<QDoubleSpinBox>(dialog, 1079).value(), 1.8);
        Click(dialog, 2);
    });
}

TEST_F(ExportDialog, OffersToLastParticleOnlyForAnEmitterThatPlaysToItsEndAndGivesBackItsIntervals)
{
    // Even when the last export chose it.
    ExportConfigSettings last;
    last.toLastParticle = true;
    ASSERT_TRUE(last.Save());
    emitter->interval2 = 80;
    document.UpdateViews();
    OpenExport([&](QDialog& dialog) {
        EXPECT_FALSE(Control(dialog, 1106).isEnabled());
        EXPECT_FALSE(Control<QCheckBox>(dialog, 1106).isChecked());
        EXPECT_FALSE(static_cast<CDialogExportConfig&>(dialog).GetSettings().toLastParticle);
        EXPECT_TRUE(Control(dialog, 1083).isEnabled()) << "the end frame counts";
        Click(dialog, 2);
    });

    QFile::remove(GetExportSettingsPath());
    emitter->interval2 = 100;
    emitter->interval1 = 5;
    document.UpdateViews();
    OpenExport([&](QDialog& dialog) {
        EXPECT_TRUE(Control(dialog, 1106).isEnabled());
        Click(dialog, 1106);
        EXPECT_TRUE(Control<QCheckBox>(dialog, 1106).isChecked());
        // Whatever moves them while the dialog is open, such as a run that plays on past the end.
        emitter->interval1 = 40;
        emitter->interval2 = 60;
        Click(dialog, 2);
    });
    EXPECT_FLOAT_EQ(emitter->interval1, 5);
    EXPECT_FLOAT_EQ(emitter->interval2, 100);
}

// What the last export stored comes back as far as its boxes can hold it together, for this effect and file type;
// an emitter always opens over its whole length with single frame off.
TEST_F(ExportDialog, OpensWithTheLastFlagsAsFarAsTheyHoldTogether)
{
    const struct {
        const char* what;
        std::function<void(ExportConfigSettings&)> store;
        std::function<void(QDialog&)> check;
    } cases[] = {
        {"both flags: the last particle's, over the whole effect",
         [](ExportConfigSettings& s) {
             s.singleFrame = s.toLastParticle = true;
             s.startTime = 0.5f;
             s.endTime = 1.5f;
         },
         [](QDialog& dialog) {
             EXPECT_TRUE(Control<QCheckBox>(dialog, 1106).isChecked());
             EXPECT_FALSE(Control<QCheckBox>(dialog, 1093).isChecked());
             EXPECT_FALSE(static_cast<CDialogExportConfig&>(dialog).GetSettings().singleFrame);
             EXPECT_FALSE(Control(dialog, 1083).isEnabled());
             EXPECT_DOUBLE_EQ(Control<QDoubleSpinBox>(dialog, 1077).value(), 0);
             EXPECT_DOUBLE_EQ(Control<QDoubleSpinBox>(dialog, 1079).value(), 2);
         }},
        {"a single frame after the end of this effect: the whole effect",
         [](ExportConfigSettings& s) {
             s.singleFrame = true;
             s.startTime = 5;
             s.endTime = 8;
         },
         [](QDialog& dialog) {
             EXPECT_FALSE(Control<QCheckBox>(dialog, 1093).isChecked());
             EXPECT_DOUBLE_EQ(Control<QDoubleSpinBox>(dialog, 1077).value(), 0);
             EXPECT_DOUBLE_EQ(Control<QDoubleSpinBox>(dialog, 1079).value(), 2);
             EXPECT_TRUE(Control(dialog, 1083).isEnabled());
         }},
        {"a single frame within it: the whole effect too",
         [](ExportConfigSettings& s) {
             s.singleFrame = true;
             s.startTime = 1;
             s.endTime = 1.5f;
         },
         [](QDialog& dialog) {
             EXPECT_FALSE(Control<QCheckBox>(dialog, 1093).isChecked());
             EXPECT_FALSE(static_cast<CDialogExportConfig&>(dialog).GetSettings().singleFrame);
             EXPECT_EQ(Control<QSpinBox>(dialog, 1081).value(), 0);
             EXPECT_DOUBLE_EQ(Control<QDoubleSpinBox>(dialog, 1079).value(), 2);
             EXPECT_TRUE(Control(dialog, 1083).isEnabled());
         }},
        {"alpha for a type without it: neither checked nor kept",
         [](ExportConfigSettings& s) {
             s.saveAlpha = true;
             s.fileName = "alpha.jpg";
         },
         [](QDialog& dialog) {
             EXPECT_FALSE(Control(dialog, 1043).isEnabled());
             EXPECT_FALSE(Control<QCheckBox>(dialog, 1043).isChecked());
             EXPECT_FALSE(Control(dialog, 1230).isEnabled());
             Type(dialog, 1104, "alpha.png");
             EXPECT_TRUE(Control(dialog, 1043).isEnabled());
             EXPECT_FALSE(Control<QCheckBox>(dialog, 1043).isChecked());
             EXPECT_FALSE(static_cast<CDialogExportConfig&>(dialog).GetSettings().saveAlpha);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExportConfigSettings last;
        c.store(last);
        ASSERT_TRUE(last.Save());
        OpenExport([&](QDialog& dialog) {
            c.check(dialog);
            Click(dialog, 2);
        });
    }
}

TEST_F(ExportDialog, F1OpensItsHelpBesideIt)
{
    OpenExport([&](QDialog& dialog) {
        QTest::keyClick(&Control(dialog, 1104), Qt::Key_F1);
        auto* page = dialog.findChild<QTextBrowser*>("help");
        ASSERT_TRUE(page);
        EXPECT_TRUE(page->isVisible());
        EXPECT_TRUE(page->toPlainText().contains(Text("Single frame").remove("- ")));
        EXPECT_EQ(page->window()->parentWidget(), &dialog) << "usable while the dialog is";
        Click(dialog, 2);
    });
}

TEST_F(ExportDialog, TheSizeFieldsStepByFiveAndByPagesOfTwenty)
{
    OpenExport([&](QDialog& dialog) {
        auto& width = Control<QSpinBox>(dialog, 1089);
        Type(width, "400");
        QTest::keyClick(&width, Qt::Key_Up);
        EXPECT_EQ(width.value(), 405);
        QTest::keyClick(&width, Qt::Key_PageUp);
        EXPECT_EQ(width.value(), 425);
        auto& height = Control<QSpinBox>(dialog, 1091);
        Type(height, "300");
        QTest::keyClick(&height, Qt::Key_PageDown);
        EXPECT_EQ(height.value(), 280);
        EXPECT_EQ(static_cast<CDialogExportConfig&>(dialog).GetSettings().height, 280);
        Click(dialog, 2);
    });
}

// A box of the codec or the file is answered at once, however costly the preview behind it.
TEST_F(ExportDialog, ThePreviewStandsStillWhileTheCodecOrTheFileIsChosen)
{
    struct SavePrompts : ScriptedPrompts {
        std::function<void(const FileRequest&)> asked;
        QString AskSavePath(const FileRequest& request) override
        {
            asked(request);
            return ScriptedPrompts::AskSavePath(request);
        }
    };
    OpenExport([&](QDialog& dialog) {
        auto& preview = *dialog.findChild<CTVPreview*>("preview");
        const auto standsStill = [&] {
            const int before = preview.GetPreviewFrame();
            QTest::qWait(400);
            return preview.GetPreviewFrame() == before;
        };
        const auto playsOn = [&] {
            const int before = preview.GetPreviewFrame();
            return QTest::qWaitFor([&] { return preview.GetPreviewFrame() != before; }, 2000);
        };
        ASSERT_TRUE(playsOn());

        bool stillForCodec = false;
        QTimer::singleShot(0, [&] {
            stillForCodec = standsStill();
            auto* choice = dialog.findChild<QInputDialog*>("codecs");
            ASSERT_TRUE(choice);
            choice->reject();
        });
        Click(dialog, 1116);
        EXPECT_TRUE(stillForCodec);
        EXPECT_TRUE(playsOn());

        Type(dialog, 1104, Path("far/away/r.png"));
        GetEditorOptions().SetLastFolder(FolderSlot::VideoExport, Path(""));
        bool stillForFile = false;
        SavePrompts files;
        files.paths = {Path("b.png")};
        files.asked = [&](const FileRequest& request) {
            // In the last folder of exports, not in that of the file that the field names.
            EXPECT_EQ(request.name, "r.png");
            EXPECT_TRUE(request.startFolder.isEmpty());
            EXPECT_EQ(request.slot, FolderSlot::VideoExport);
            stillForFile = standsStill();
        };
        Click(dialog, 1105);
        SetPrompts(&user);
        EXPECT_TRUE(stillForFile);
        EXPECT_EQ(Control<QLineEdit>(dialog, 1104).text(), QDir::toNativeSeparators(Path("b.png")));
        EXPECT_TRUE(playsOn());
        Click(dialog, 2);
    });
}

// The samples are costly to draw with a software renderer: the dialog must still show its controls at once and
// answer its user, dropping frames of the preview instead.
// A costly effect takes a while to reach a late start, during which the window shows nothing from before it.
TEST_F(ExportDialog, ShowsNoFrameFromBeforeTheRangeOnTheWayToItsStart)
{
    ASSERT_NO_FATAL_FAILURE(SelectCampfire());
    OpenExport([&](QDialog& dialog) {
        auto& preview = *dialog.findChild<CTVPreview*>("preview");
        auto& start = Control<QDoubleSpinBox>(dialog, 1077);
        Click(dialog, 1110);  // the custom rate, at its highest
        Type(dialog, 1085, QString::number(ExportConfigSettings::kMaxCustomRate));
        ASSERT_TRUE(QTest::qWaitFor([&] { return preview.GetPreviewFrame() > 20; }, 10'000));
        int early = 0, inRange = 0;
        QObject::connect(&preview, &CTV::frameSwapped, [&] { ++(preview.GetPreviewFrame() < 0 ? early : inRange); });
        const QImage shown = preview.grab().toImage();
        start.setValue(Control<QDoubleSpinBox>(dialog, 1079).maximum());
        EXPECT_EQ(preview.grab().toImage(), shown) << "drawn again meanwhile, it shows the range's last frame";
        EXPECT_TRUE(QTest::qWaitFor([&] { return inRange > 0; }, 30'000));
        EXPECT_LE(early, 1) << "at most the one that was on its way";
        Click(dialog, 2);
    });
}

TEST_F(ExportDialog, ShowsItsControlsAtOnceAndAnswersWhileAHeavySamplePlays)
{
    ASSERT_NO_FATAL_FAILURE(SelectCampfire());

    struct PaintWatch : QObject {
        QElapsedTimer sinceShown;
        qint64 painted = -1;
        bool eventFilter(QObject* object, QEvent* event) override
        {
            if (event->type() == QEvent::Show && qobject_cast<CDialogExportConfig*>(object))
                sinceShown.start();
            if (event->type() == QEvent::Paint && painted < 0 && sinceShown.isValid() && object->objectName() == "1" &&
                qobject_cast<QPushButton*>(object) &&
                qobject_cast<CDialogExportConfig*>(static_cast<QWidget*>(object)->window()))
                painted = sinceShown.elapsed();
            return false;
        }
    } watch;
    qApp->installEventFilter(&watch);
    OpenExport([&](QDialog& dialog) {
        auto& preview = *dialog.findChild<CTVPreview*>("preview");
        // A widget of OpenGL would have the whole dialog composed through OpenGL at every frame of the preview.
        EXPECT_TRUE(dialog.findChildren<QOpenGLWidget*>().isEmpty());
        EXPECT_TRUE(QTest::qWaitFor([&] { return watch.painted >= 0; }, 1000 * kSlowBuildFactor));
        EXPECT_LE(watch.painted, 1000 * kSlowBuildFactor);
        qApp->removeEventFilter(&watch);

        // The longest wait of a short timer while the preview plays, and a field that takes typing meanwhile.
        QElapsedTimer clock, sinceLast;
        clock.start();
        sinceLast.start();
        qint64 longest = 0;
        QTimer beat;
        QObject::connect(&beat, &QTimer::timeout, [&] { longest = std::max(longest, sinceLast.restart()); });
        beat.start(10);
        const int firstFrame = preview.GetPreviewFrame();
        Type(dialog, 1091, "500");
        QTest::qWait(3000);
        beat.stop();
        EXPECT_EQ(Control<QSpinBox>(dialog, 1091).value(), 500);
        EXPECT_LE(longest, 400 * kSlowBuildFactor);
        EXPECT_GT(preview.GetPreviewFrame(), firstFrame);
        Click(dialog, 2);
    });
}

TEST(VideoModes, StartBuiltInAndAreStoredAsTheyStand)
{
    CVideoMode modes;
    ASSERT_EQ(modes.GetCount(), 27);
    EXPECT_EQ(modes.GetTitle(0), "Custom");
    EXPECT_EQ(*modes.GetMode(10), (VIDEO_MODE{"PAL D1/DV", 720, 576, 25, 1.07}));
    EXPECT_EQ(modes.GetTitle(-1), "");
    EXPECT_EQ(modes.GetMode(27), nullptr);

    modes.Add({"Mine", 100, 80, 12, 1});
    modes.Remove(3);
    modes.Remove(99);
    const auto read = CVideoMode::Parse(modes.ToBytes());
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 27u);
    EXPECT_EQ(read->back().title, "Mine");
    EXPECT_EQ(read->at(3).title, "NTSC DV Widescreen");

    CVideoMode empty;
    while (empty.GetCount() > 0)
        empty.Remove(0);
    EXPECT_EQ(empty.ToBytes(), (Bytes{0, 0, 0, 0}));
    const Bytes bytes = modes.ToBytes();
    EXPECT_FALSE(CVideoMode::Parse(ByteView(bytes).first(bytes.size() - 3)));
}

TEST(VideoModes, AreInTheWorkFolderAfterTheFirstRunAsTheyStand)
{
    const QString path = GetWorkFolder() + "vm2.pto";
    QFile::remove(path);
    SaveVideoModes();
    CVideoMode read;
    ASSERT_TRUE(read.Load(path));
    EXPECT_EQ(read.GetCount(), GetVideoModes().GetCount());
    EXPECT_EQ(read.GetTitle(26), "Film (4k)");
}

}  // namespace
}  // namespace Zuverida
