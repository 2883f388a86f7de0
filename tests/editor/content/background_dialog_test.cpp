#include "editor/base/language.h"
#include "editor/content/backgrounds.h"
#include "editor/content/bitmaps.h"
#include "editor/sceneview/scene_window.h"
#include "engine/base/file_io.h"
#include "engine/model/items/folder.h"
#include "engine/pictures/image_file.h"
#include "samples/builder/effect_builder.h"
#include "tests/gui_support/editor_window.h"
#include "tests/gui_support/ffmpeg_video.h"
#include "tests/support/test_media.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QDir>
#include <QMimeData>
#include <QScopeGuard>

namespace Zuverida {
namespace {

class BackgroundDialog : public EditorWindowTest {
protected:
    void SetUp() override
    {
        EditorWindowTest::SetUp();
        folderItem = &static_cast<CFolder&>(document.GetRootFolder().InsertChild(std::make_shared<CFolder>()));
        document.Select({folderItem});
        document.UpdateViews();
    }

    CItem2& Item() const { return *document.GetSelectedObject(); }

    QString WritePicture(const char* name, std::uint32_t colour) const
    {
        EXPECT_TRUE(SaveImageFile(MakeSolidImage(8, 8, colour), folder.Path(name)));
        return Path(name);
    }

    static void Click(QDialog& dialog, int id)
    {
        auto* control = dialog.findChild<QWidget*>(QString::number(id));
        ASSERT_TRUE(control && control->isEnabled()) << id;
        QTest::mouseClick(control, Qt::LeftButton, {}, {6, control->height() / 2});
    }

    static void DropOn(QDialog& dialog, const QStringList& paths)
    {
        QMimeData files;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        files.setUrls(urls);
        const QPointF point(dialog.rect().center());
        QDragEnterEvent enter(point.toPoint(), Qt::CopyAction, &files, Qt::LeftButton, {});
        QDropEvent drop(point, Qt::CopyAction, &files, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&dialog, &enter);
        QCoreApplication::sendEvent(&dialog, &drop);
        QCoreApplication::processEvents();
    }

    void Run(const std::function<void(QDialog&)>& work)
    {
        Answering(work, [&] { Press(Qt::Key_B, Qt::ControlModifier); });
    }

    CFolder* folderItem = nullptr;
};

TEST_F(BackgroundDialog, CancelTakesBackLoadsAndDeletesAndOkIsOneStep)
{
    const QStringList pictures{WritePicture("sky2.png", 0xFF00FF00), WritePicture("sky1.png", 0xFF0000FF)};
    Run([&](QDialog& dialog) {
        EXPECT_FALSE(dialog.findChild<QWidget*>("1122")->isEnabled());
        EXPECT_FALSE(dialog.findChild<QWidget*>("1227")->isEnabled());
        EXPECT_FALSE(dialog.findChild<QWidget*>("1015")->isEnabled());
        user.paths = pictures;
        Click(dialog, 1140);
        EXPECT_EQ(Item().backgroundPictures.GetFrameCount(), 1) << "one file is asked for";
        Click(dialog, 1122);
        EXPECT_EQ(Item().backgroundPictures.GetFrameCount(), 0);
        dialog.reject();
    });
    EXPECT_FALSE(document.CanUndo());
    EXPECT_FALSE(document.IsModified());

    Run([&](QDialog& dialog) {
        DropOn(dialog, pictures);
        auto& enable = *dialog.findChild<QCheckBox*>("1043");
        QTest::mouseClick(&enable, Qt::LeftButton, {}, {4, enable.height() / 2});
        EXPECT_TRUE(dialog.findChild<QWidget*>("1089")->isEnabled());
        EXPECT_FALSE(dialog.findChild<QWidget*>("1011")->isEnabled());
        dialog.accept();
    });
    EXPECT_EQ(Item().backgroundPictures.GetFrameCount(), 1);
    EXPECT_TRUE(Item().backgroundRectangles.enabled);
    EXPECT_EQ(Item().backgroundPictures.Resolve().GetFiler(0)->name, "sky2.png") << "the first dropped file";
    document.Undo();
    EXPECT_EQ(Item().backgroundPictures.GetFrameCount(), 0);
    EXPECT_FALSE(Item().backgroundRectangles.enabled);
    EXPECT_FALSE(document.CanUndo());
}

TEST_F(BackgroundDialog, AMissingFileIsNamedAndTheRectangleLabelsAndSwatchesFollowEnable)
{
    Run([&](QDialog& dialog) {
        user.paths = {Path("gone.png")};
        Click(dialog, 1140);
        EXPECT_EQ(user.errors, QStringList{"File gone.png " + Text("does not exist") + "."});
        EXPECT_EQ(Item().backgroundPictures.GetFrameCount(), 0);

        for (const char* label : {"1089 label", "1091 label"})
            EXPECT_FALSE(dialog.findChild<QWidget*>(label)->isEnabled()) << label;
        auto& enable = *dialog.findChild<QCheckBox*>("1043");
        QTest::mouseClick(&enable, Qt::LeftButton, {}, {4, enable.height() / 2});
        for (const char* label : {"1089 label", "1091 label"})
            EXPECT_TRUE(dialog.findChild<QWidget*>(label)->isEnabled()) << label;

        // A click on a swatch chooses its colour.
        Answering(
            [](QDialog& colours) {
                static_cast<QColorDialog&>(colours).setCurrentColor(QColor(0, 255, 0));
                colours.accept();
            },
            [&] { Click(dialog, 1012); });
        dialog.accept();
    });
    EXPECT_EQ(Item().backgroundRectangles.firstColour & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(Item().backgroundRectangles.firstColour >> 24, 0u) << "a chosen colour has the top byte clear";
}

TEST_F(BackgroundDialog, OkLeavesUntouchedColoursAsTheyWereStored)
{
    // As files of either kind hold them.
    Item().backgroundColour = 0xFF102030;
    Item().backgroundRectangles.firstColour = 0x00336699;
    Item().backgroundRectangles.secondColour = 0xFF808080;
    const BACKGROUND_SETTINGS stored = Item().backgroundRectangles;
    Run([&](QDialog& dialog) { dialog.accept(); });
    EXPECT_EQ(Item().backgroundColour, 0xFF102030u);
    EXPECT_EQ(Item().backgroundRectangles, stored);
    EXPECT_FALSE(document.CanUndo());
    EXPECT_FALSE(document.IsModified());
}

TEST_F(BackgroundDialog, ColoursThatTheSwatchCannotShowExactlyAreStoredAsTheyAre)
{
    // A swatch shows hue, saturation and value, which do not give these back exactly.
    Item().backgroundColour = 0x00030100;
    Item().backgroundRectangles.firstColour = 0xFF010203;
    Item().backgroundRectangles.secondColour = 0x00FE0102;
    Item().backgroundRectangles.enabled = 1;
    const BACKGROUND_SETTINGS stored = Item().backgroundRectangles;
    Run([&](QDialog& dialog) { dialog.accept(); });
    EXPECT_EQ(Item().backgroundColour, 0x00030100u);
    EXPECT_EQ(Item().backgroundRectangles, stored);
    EXPECT_FALSE(document.CanUndo()) << "OK with no edit";

    // The background colour's swatch is for a ground without rectangles.
    for (const auto& [id, chosen, rectangles] : {std::tuple{1013, qRgb(3, 1, 0), true}, {1011, qRgb(1, 2, 3), false}}) {
        Item().backgroundRectangles.enabled = rectangles;
        Run([&](QDialog& dialog) {
            Answering(
                [chosen](QDialog& colours) {
                    static_cast<QColorDialog&>(colours).setCurrentColor(QColor::fromRgb(chosen));
                    colours.accept();
                },
                [&] { Click(dialog, id); });
            dialog.accept();
        });
    }
    EXPECT_EQ(Item().backgroundColour, 0x00010203u);
    EXPECT_EQ(Item().backgroundRectangles.secondColour, 0x00030100u);
    EXPECT_EQ(Item().backgroundRectangles.firstColour, 0xFF010203u);
}

TEST_F(BackgroundDialog, ADroppedFileSetsTheLoadFolderAndDeleteFocusesOk)
{
    ASSERT_TRUE(QDir().mkpath(Path("dropped")));
    const QString picture = WritePicture("dropped/sky.png", 0xFF0000FF);
    Run([&](QDialog& dialog) {
        DropOn(dialog, {picture});
        EXPECT_EQ(QDir(GetEditorOptions().GetLastFolder(FolderSlot::LoadBackgrounds)), QDir(Path("dropped")));
        Click(dialog, 1122);
        EXPECT_EQ(dialog.focusWidget(), dialog.findChild<QWidget*>("1"));
        dialog.reject();
    });
}

TEST_F(BackgroundDialog, AFailedOrCancelledVideoKeepsThePictureSilently)
{
    const QString outside = ToQt(folder.Path("film.avi"));
    WriteCountingVideo(folder.Path("film.avi"), 25, 25);
    ASSERT_TRUE(QDir().mkpath(Path("project")));
    ASSERT_TRUE(document.Save(Path("project/a.ptc")));
    Run([&](QDialog& dialog) {
        user.paths = {WritePicture("sky.png", 0xFF0000FF)};
        Click(dialog, 1140);
        user.yesOrNo = std::nullopt;  // the copy question is cancelled
        user.paths = {outside};
        Click(dialog, 1140);
        EXPECT_EQ(Item().backgroundPictures.GetFrameCount(), 1);
        EXPECT_TRUE(Item().backgroundVideo.IsEmpty());
        EXPECT_TRUE(user.errors.isEmpty());

        user.yesOrNo = false;  // played from where it is
        user.paths = {outside};
        Click(dialog, 1140);
        EXPECT_EQ(Item().backgroundVideo.frameCount, 25);
        EXPECT_EQ(Item().backgroundPictures.GetFrameCount(), 0);
        dialog.accept();
    });
    EXPECT_TRUE(GetItemVideo(document, Item()));
    document.Undo();
    EXPECT_TRUE(Item().backgroundVideo.IsEmpty());
}

TEST_F(BackgroundDialog, SaveWritesTheCurrentPictureAloneAndTheButtonsTakeTheirOwnTexts)
{
    // A table of the user's own shows through the keys of the buttons.
    ASSERT_FALSE(
        WriteFileSafely(folder.Path("own.lng"), ViewOf(QByteArray("\"Load\" \"Fetch\"\n\"Delete\" \"Drop\"\n"))));
    ASSERT_FALSE(
        WriteFileSafely(folder.Path("english.lng"), ViewOf(QByteArray("\"Load\" \"Load\"\n\"Delete\" \"Delete\"\n"))));
    ASSERT_TRUE(GetLanguageManager().Load(Path("own.lng")));
    const auto english = qScopeGuard([&] { GetLanguageManager().Load(Path("english.lng")); });
    ASSERT_TRUE(ImportBackground(document, Item(),
                                 QStringList{WritePicture("sky1.png", 0xFFFF0000), WritePicture("sky2.png", 0xFF00FF00),
                                             WritePicture("sky3.png", 0xFF0000FF)}));
    CListLib& pictures = Item().backgroundPictures.Resolve();
    ASSERT_EQ(pictures.GetFrameCount(), 3);
    ASSERT_TRUE(pictures.SetCurrentFrame(1));
    Run([&](QDialog& dialog) {
        EXPECT_EQ(dialog.findChild<QAbstractButton*>("1140")->text(), "Fetch");
        EXPECT_EQ(dialog.findChild<QAbstractButton*>("1122")->text(), "Drop");
        user.paths = {Path("out.png")};
        Click(dialog, 1119);
        dialog.reject();
    });
    EXPECT_EQ(user.request.name, "sky2.png") << "the current picture's name is offered";
    const std::optional<DORUV_IMAGE> saved = LoadImageFile(folder.Path("out.png"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(ToQImage(*saved).pixel(4, 4), qRgb(0, 255, 0));
    EXPECT_EQ(QDir(Path("")).entryList({"out*"}, QDir::Files), QStringList{"out.png"}) << "no numbered files";
}

/// Whether the scene window shows a pixel of nearly pure red or blue.
bool SceneShows(const CTV& scene, QRgb colour)
{
    const QImage image = const_cast<CTV&>(scene).grabFramebuffer();
    const auto near = [](int value, int wanted) { return std::abs(value - wanted) < 40; };
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (const QRgb pixel = image.pixel(x, y); near(qRed(pixel), qRed(colour)) &&
                                                      near(qGreen(pixel), qGreen(colour)) &&
                                                      near(qBlue(pixel), qBlue(colour)))
                return true;
    return false;
}

TEST_F(BackgroundDialog, AVideoMadeByFfmpegPlaysBehindTheScene)
{
    const QString path = Path("ffmpeg.avi");
    WriteBlueThenRedVideo(path);
    ASSERT_FALSE(HasFatalFailure());
    // The scene plays an emitter, behind which its background is drawn.
    const auto emitter = MakeEmitter();
    document.GetRootFolder().InsertChild(emitter);
    document.Select({emitter.get()});
    document.UpdateViews();
    Run([&](QDialog& dialog) {
        user.paths = {path};
        Click(dialog, 1140);
        EXPECT_TRUE(dialog.findChild<QWidget*>("1122")->isEnabled());
        Click(dialog, 1);
    });
    EXPECT_EQ(Item().backgroundVideo.frameCount, 50);
    EXPECT_TRUE(document.CanUndo());

    // Blue for the first second of the play, red for the next.
    const CTV& scene = *frame.findChild<CTV*>();
    document.RestartAnimation();
    EXPECT_TRUE(QTest::qWaitFor([&] { return SceneShows(scene, qRgb(0, 0, 255)); }, 900));
    EXPECT_TRUE(QTest::qWaitFor([&] { return SceneShows(scene, qRgb(255, 0, 0)); }, 3000));
}

TEST_F(BackgroundDialog, SeveralPicturesTakeTurnsBehindTheScene)
{
    const auto emitter = MakeEmitter();
    emitter->timeline.properties.framesPerSecond = 5;
    document.GetRootFolder().InsertChild(emitter);
    document.Select({emitter.get()});
    document.UpdateViews();
    // A background of several pictures (the scene and the dialog each take one file from a drop).
    ASSERT_TRUE(ImportBackground(document, Item(),
                                 QStringList{WritePicture("sky3.png", 0xFF0000FF), WritePicture("sky1.png", 0xFFFF0000),
                                             WritePicture("sky2.png", 0xFF00FF00)}));
    document.UpdateViews();
    EXPECT_EQ(Item().backgroundPictures.GetFrameCount(), 3);

    const CTV& scene = *frame.findChild<CTV*>();
    document.RestartAnimation();
    for (const QRgb colour : {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 0, 0)})
        EXPECT_TRUE(QTest::qWaitFor([&] { return SceneShows(scene, colour); }, 1000)) << std::hex << colour;
}

}  // namespace
}  // namespace Zuverida
