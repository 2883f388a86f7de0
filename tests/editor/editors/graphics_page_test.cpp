#include "editor/base/language.h"
#include "editor/content/picture_files.h"
#include "editor/editors/frames/graphics_page.h"
#include "editor/editors/frames/picture_dialogs.h"
#include "editor/editors/storage/storage_dialog.h"
#include "editor/sceneview/scene_window.h"
#include "editor/widgets/valuer.h"
#include "engine/base/archive.h"
#include "engine/base/file_io.h"
#include "engine/graphics/meshes/color_set.h"
#include "engine/model/file/effect_file.h"
#include "engine/model/items/graphics.h"
#include "tests/editor/editors/frames_fixture.h"
#include "tests/gui_support/ffmpeg_video.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

#include <optional>

namespace Zuverida {
namespace {

constexpr std::string_view kColouredObj = "v 0 0 0 1 0 0\nv 4 0 0 0 1 0\nv 0 2 0 0 0 1\nf 1 2 3\n";

class GraphicsPage : public FramesTest {
protected:
    template <typename Item>
    Item& Show()
    {
        auto item = std::make_shared<Item>();
        Item& added = static_cast<Item&>(document.GetRootFolder().InsertChild(item));
        document.Select({&added});
        auto* tabs = frame.findChild<QTabWidget*>();
        for (int tab = 0; tab < tabs->count(); ++tab) {
            if (tabs->tabText(tab) == Text("Graphics page"))
                tabs->setCurrentIndex(tab);
        }
        page = tabs->currentWidget();
        EXPECT_EQ(tabs->tabText(tabs->currentIndex()), Text("Graphics page"));
        QCoreApplication::processEvents();
        return added;
    }

    std::vector<int> VisibleOf(std::vector<int> ids) const
    {
        std::erase_if(ids, [&](int id) { return !Control(id).isVisible(); });
        return ids;
    }

    double ValuerOf(int id) const { return page->findChild<CValuer*>(QString::number(id))->GetValue(); }

    QString WriteVideo(const char* name, int frameCount, int framesPerSecond) const
    {
        WriteCountingVideo(folder.Path(name), frameCount, framesPerSecond);
        return Path(name);
    }
};

TEST_F(GraphicsPage, EachKindShowsItsOwnControls)
{
    const std::vector<int> all{1118, 1119, 1120, 1043, 1132, 1362, 1230, 1377, 1308, 10, 12, 1598, 1012, 1605};
    Show<CGraphicsImage>();
    EXPECT_EQ(VisibleOf(all), (std::vector<int>{1118, 1119, 1120, 1043, 1132, 1230, 1377, 1598, 1012, 1605}));
    Show<CGraphicsVideo>();
    EXPECT_EQ(VisibleOf(all), (std::vector<int>{1118, 1043, 1132, 1377, 1598, 1012, 1605}));
    Show<CGraphicsText>();
    EXPECT_EQ(VisibleOf(all), (std::vector<int>{1043, 1230, 1377, 1308, 10, 12, 1598, 1012, 1605}));
    Show<CGraphicsModel>();
    EXPECT_EQ(VisibleOf(all), (std::vector<int>{1118, 1119, 1120, 1132, 1362, 1230, 1598, 1012, 1605}));
    EXPECT_TRUE(Control(1596).isVisible());
    EXPECT_FALSE(Control(1596).isEnabled()) << "a model item without models";
    EXPECT_EQ(Control<QPushButton>(1362).text(), Text("Material"));
}

TEST_F(GraphicsPage, DroppedPicturesBecomeFramesInOrderAsOneStep)
{
    CGraphicsImage& item = Show<CGraphicsImage>();
    DropFiles(*page, {WriteText("film.avi", ""), WriteText("model.obj", kTriangleObj)});
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(EnabledOf({1118, 1120, 1121, 1129, 1311}), std::vector{1118}) << "without frames";

    DropFiles(*page, {WritePicture("f10.png", 0xFFFF0000), WritePicture("f2.png", 0xFF00FF00),
                      WritePicture("f1.png", 0xFF0000FF), WriteText("film.avi", "")});
    EXPECT_EQ(NamesIn(item.GetFrameList()->Resolve()), "f1.png f2.png f10.png");
    EXPECT_EQ(Counter(), "1/3");
    EXPECT_EQ(EnabledOf({1118, 1120, 1121, 1129, 1311}), (std::vector{1118, 1120, 1121, 1129, 1311}));
    EXPECT_DOUBLE_EQ(item.duration, 3 / 30.0);
    EXPECT_DOUBLE_EQ(item.playLength, 3 / 30.0);

    const int changes = document.GetChangeCount();
    Click(1121);
    EXPECT_EQ(Counter(), "2/3");
    Click(1120);
    Click(1120);
    EXPECT_EQ(Counter(), "3/3");
    Click(1121);
    EXPECT_EQ(Counter(), "1/3");
    EXPECT_EQ(document.GetChangeCount(), changes);

    document.Undo();
    EXPECT_FALSE(document.CanUndo());
    EXPECT_EQ(static_cast<CGraphicsImage&>(*document.GetSelectedObject()).GetFrameCount(), 0);
}

TEST_F(GraphicsPage, AVideoTakesItsRateAndLengthAndAFailedOneKeepsIt)
{
    Show<CGraphicsVideo>();
    user.yesOrNo = false;
    user.paths = {WriteVideo("film.avi", 50, 25)};
    Click(1118);
    auto* item = static_cast<CGraphicsVideo*>(document.GetSelectedObject());
    EXPECT_EQ(item->backgroundVideo.frameCount, 50);
    EXPECT_FLOAT_EQ(item->frameRate, 25);
    EXPECT_DOUBLE_EQ(ValuerOf(1012), 2.0);
    EXPECT_DOUBLE_EQ(ValuerOf(1132), 25);
    const int changes = document.GetChangeCount();

    DropFiles(*page, {WriteText("broken.avi", "no video")});
    user.paths = {};
    Click(1118);
    item = static_cast<CGraphicsVideo*>(document.GetSelectedObject());
    EXPECT_EQ(item->backgroundVideo.frameCount, 50);
    EXPECT_EQ(document.GetChangeCount(), changes);
    EXPECT_EQ(user.errors.size(), 1);
    EXPECT_EQ(user.errorTitles, QStringList{Text("Videofile")});
}

TEST_F(GraphicsPage, TheBottomBorderSetsTheHeightThatEachItemKeeps)
{
    constexpr int kMinimum = CDialogGraphics::kMinimumPageHeight;
    auto& first = Show<CGraphicsImage>();
    auto& border = *page->findChild<QWidget*>("page border");
    const auto drag = [&](int distance) {
        const QPoint from = border.rect().center();
        QTest::mousePress(&border, Qt::LeftButton, {}, from);
        QTest::mouseMove(&border, from + QPoint(0, distance / 2));
        QTest::mouseMove(&border, from + QPoint(0, distance));
        QTest::mouseRelease(&border, Qt::LeftButton, {}, from + QPoint(0, distance));
    };
    auto& preview = Control(1604);
    EXPECT_EQ(preview.height(), CDialogGraphics::kPreviewSize.height()) << "shown for the first time";
    EXPECT_EQ(first.panelHeight, kMinimum) << "and kept in the item";
    const bool couldUndo = document.CanUndo();
    drag(50);
    EXPECT_EQ(first.panelHeight, kMinimum + 50);
    EXPECT_EQ(preview.height(), CDialogGraphics::kPreviewSize.height() + 50);
    drag(-500);
    EXPECT_EQ(first.panelHeight, kMinimum) << "never lower than the smallest";
    drag(30);
    EXPECT_EQ(document.CanUndo(), couldUndo) << "a view, as the zoom is";

    Show<CGraphicsText>();
    EXPECT_EQ(preview.height(), CDialogGraphics::kPreviewSize.height());
    document.Select({&first});
    QCoreApplication::processEvents();
    EXPECT_EQ(preview.height(), CDialogGraphics::kPreviewSize.height() + 30);
}

TEST_F(GraphicsPage, AModelsVertexColoursAreSetAsOneStep)
{
    auto& item = Show<CGraphicsModel>();
    DropFiles(*page, {WriteText("coloured.obj", kColouredObj)});
    ASSERT_GT(item.GetFrameCount(), 0);
    ASSERT_TRUE(Control(1596).isEnabled());
    const COLOR_SET_LIST before = item.GetColourSets();

    Answering(
        [](QDialog& dialog) {
            for (const char* id : {"1544", "1"}) {
                auto* button = dialog.findChild<QAbstractButton*>(id);
                ASSERT_TRUE(button && button->isEnabled()) << id;
                QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
                QCoreApplication::processEvents();
            }
        },
        [&] { Click(1596); });
    auto& shown = static_cast<CGraphicsModel&>(*document.GetSelectedObject());
    ASSERT_FALSE(shown.GetColourSets().items.empty());
    EXPECT_EQ(shown.GetColourSets().items[0].steps.size(), 1u);
    document.Undo();
    EXPECT_EQ(static_cast<CGraphicsModel&>(*document.GetSelectedObject()).GetColourSets(), before);
}

TEST_F(GraphicsPage, TheTextIsTypedStyledAndBrokenEachAsOneStep)
{
    Show<CGraphicsText>();
    const auto text = [this]() -> CGraphicsText& { return static_cast<CGraphicsText&>(*document.GetSelectedObject()); };
    EXPECT_EQ(EnabledOf({1308, 1310, 1306, 10, 12, 1598}), (std::vector<int>{1308, 1310}));

    auto& box = Control<QLineEdit>(1308);
    box.setFocus();
    QTest::keyClicks(&box, "Hi");
    EXPECT_EQ(text().text, "Hi");
    EXPECT_EQ(EnabledOf({1308, 1310, 1306, 10, 12, 1598}), (std::vector<int>{1308, 1310, 1306, 10, 12, 1598}));
    EXPECT_FALSE(box.isUndoAvailable()) << "the box's own history, which its context menu would undo, is empty";
    EXPECT_EQ(box.cursorPosition(), 2);

    Click(12);
    QTest::keyClicks(&box, "yo");
    EXPECT_EQ(text().text, "Hi\\yo");
    Click(10);
    EXPECT_TRUE(text().bold);
    EXPECT_TRUE(Control<QToolButton>(10).isChecked());

    document.Undo();
    EXPECT_FALSE(text().bold);
    EXPECT_FALSE(Control<QToolButton>(10).isChecked());
    document.Undo();
    document.Undo();
    document.Undo();
    EXPECT_EQ(text().text, "Hi");

    // In the box the keys are the editor's, whose steps are the box's changes.
    box.setFocus();
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text().text, "H");
    EXPECT_EQ(box.text(), "H");
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(text().text, "Hi");
    EXPECT_EQ(box.text(), "Hi");
}

// The letters become the item's own picture when the text or its font changes, never when the page only shows it.
TEST_F(GraphicsPage, ATextItemKeepsThePictureOfItsLettersAndItsSizeThroughUndoAndSaving)
{
    CGraphicsText& shown = Show<CGraphicsText>();
    shown.text = "Set elsewhere";
    page->resize(page->width() + 40, page->height());
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.backgroundPictures.GetFrameCount(), 0)
        << "only a rebuilt preview renders the letters into the item";

    const auto text = [this]() -> CGraphicsText& { return static_cast<CGraphicsText&>(*document.GetSelectedObject()); };
    auto& box = Control<QLineEdit>(1308);
    box.selectAll();
    QTest::keyClicks(&box, "Hi");
    const VECTOR3 size = text().GetSize();
    EXPECT_EQ(size.y, 50) << "one line of the font's height";
    EXPECT_GT(size.x, 50 / 3);
    ASSERT_EQ(text().backgroundPictures.GetFrameCount(), 1);
    const Filer letters = *text().backgroundPictures.GetFiler(0);
    EXPECT_EQ(letters.name, "text.png");
    EXPECT_EQ(letters.keptWidth, letters.fullWidth) << "nothing is trimmed";
    const DORUV_IMAGE picture = letters.LoadPicture().value();
    int white = 0;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const std::uint32_t pixel = picture.GetPixel(x, y);
            ASSERT_TRUE(pixel == 0 || (pixel & 0xFFFFFF) == 0xFFFFFF) << std::hex << pixel;
            white += pixel >> 24 == 0xFF;
        }
    }
    EXPECT_GT(white, 20);

    page->findChild<CValuer*>("1306")->SetValue(80);
    EXPECT_EQ(text().GetSize().y, 80);
    Click(12);
    EXPECT_EQ(text().GetSize().y, 160) << "two lines";
    document.Undo();
    document.Undo();
    EXPECT_EQ(text().GetSize(), size) << "undo takes the picture back with the font";

    ASSERT_TRUE(document.Save(Path("text.ptc")));
    CDoruvFileEditor saved;
    ASSERT_TRUE(saved.Open(folder.Path("text.ptc")));
    const auto& read = static_cast<const CGraphicsText&>(*saved.Root().Children().back());
    EXPECT_EQ(read.GetSize(), size);
    ASSERT_EQ(read.backgroundPictures.GetFrameCount(), 1);
    EXPECT_TRUE(std::ranges::equal(read.backgroundPictures.GetFiler(0)->Data(), letters.Data()));
}

TEST_F(GraphicsPage, FlagsFollowTheStartAndTheSceneRestartsOncePerTick)
{
    Show<CGraphicsImage>();
    EXPECT_FALSE(Control(1426).isEnabled());
    DropFiles(*page, {WritePicture("a.png", 0xFFFF0000)});
    EXPECT_TRUE(Control(1426).isEnabled());
    EXPECT_FALSE(Control(1609).isEnabled());
    Click(1377);
    EXPECT_TRUE(static_cast<CGraphics&>(*document.GetSelectedObject()).flag3d);
    EXPECT_TRUE(Control(1609).isEnabled());

    ScenePreview& scene = frame.findChild<CTV*>()->GetPreview();
    scene.SetPlaying(false);
    QSignalSpy restarts(&document, &CParticlesDoc::ViewsOutdated);
    Click(1043);
    Click(1130);
    page->findChild<CValuer*>("1598")->SetValue(1);
    EXPECT_FALSE(Control(1426).isEnabled());
    EXPECT_FALSE(Control(1609).isEnabled());
    EXPECT_EQ(restarts.count(), 0);
    EXPECT_FALSE(scene.IsPlaying());
    QTest::qWait(1100);
    EXPECT_EQ(restarts.count(), 1);
    EXPECT_TRUE(scene.IsPlaying()) << "the tick that shows the change plays the scene";

    const int changes = document.GetChangeCount();
    Click(1606);
    Click(1606);
    EXPECT_EQ(document.GetChangeCount(), changes + 1);
    const auto& shown = static_cast<CGraphics&>(*document.GetSelectedObject());
    EXPECT_DOUBLE_EQ(shown.playLength, 1 + shown.GetDuration());
}

TEST_F(GraphicsPage, TheStartAndTheDurationAreStoredAtAFloatsPrecision)
{
    const auto& item = Show<CGraphicsImage>();
    DropFiles(*page, {WritePicture("a.png", 0xFFFF0000)});
    const double frame = 1.0 / 30;
    ASSERT_NE(static_cast<double>(static_cast<float>(frame)), frame);
    page->findChild<CValuer*>("1598")->SetValue(frame);
    page->findChild<CValuer*>("1012")->SetValue(3 * frame);
    EXPECT_EQ(item.startTime, static_cast<double>(static_cast<float>(frame)));
    EXPECT_EQ(item.duration, static_cast<double>(static_cast<float>(3 * frame)));
}

}  // namespace
}  // namespace Zuverida

namespace Zuverida {
namespace {

TEST(PictureDialogs, RatiosAreReducedAndNamesProposed)
{
    const std::pair<int, int> cases[][2] = {
        {{1920, 1080}, {16, 9}}, {{7, 5}, {7, 5}}, {{1, 4096}, {1, 4096}}, {{300, 300}, {1, 1}}};
    for (const auto& [given, reduced] : cases) {
        auto [x, y] = given;
        ReduceRatio(x, y);
        EXPECT_EQ(std::pair(x, y), reduced);
    }
    const std::set<std::string> taken{"Text1", "Text2", "text3"};
    EXPECT_EQ(ProposeName("Text", [&](const std::string& name) { return taken.contains(name); }), "Text3");
    EXPECT_EQ(ProposeName("Text", [](const std::string&) { return true; }), "");
}

/// Types into a dialog's valuer as the user does: a click opens its field.
void TypeInto(QWidget& dialog, int id, const QString& text)
{
    auto* valuer = dialog.findChild<CValuer*>(QString::number(id));
    QTest::mouseClick(valuer, Qt::LeftButton);
    auto* field = dialog.findChild<QLineEdit*>("99");
    ASSERT_TRUE(field);
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

int ValueOf(QWidget& dialog, int id)
{
    return TruncateToInt(dialog.findChild<CValuer*>(QString::number(id))->GetValue());
}

TEST_F(GraphicsPage, ASolidKeepsItsRatioAndBecomesTheFrameAndIsRemembered)
{
    QFile::remove(CDialogSolid::GetStatePath());
    Show<CGraphicsImage>().timeline.properties = {.width = 1920, .height = 1080};
    document.UpdateViews();
    std::vector<int> sizes;
    QString caption;
    Answering(
        [&](QDialog& dialog) {
            auto& lock = *dialog.findChild<QCheckBox*>("1043");
            EXPECT_TRUE(lock.isChecked());
            EXPECT_FALSE(dialog.findChild<QWidget*>("1305")->isEnabled());
            TypeInto(dialog, 1089, "1280");
            sizes.push_back(ValueOf(dialog, 1091));
            TypeInto(dialog, 1089, "4096");
            sizes.push_back(ValueOf(dialog, 1091));
            QTest::mouseClick(&lock, Qt::LeftButton, {}, {4, lock.height() / 2});
            TypeInto(dialog, 1091, "1000");
            caption = lock.text();
            TypeInto(dialog, 1091, "2304");
            dialog.accept();
        },
        [&] { Click(1124); });
    EXPECT_EQ(sizes, (std::vector<int>{720, 2304}));
    EXPECT_EQ(caption, "Lock Aspect Ratio to 512x125");

    const auto& item = static_cast<CGraphicsImage&>(*document.GetSelectedObject());
    EXPECT_EQ(NamesIn(item.GetFrameList()->Resolve()), "Solid1.png");
    EXPECT_EQ(item.GetSize(), (VECTOR3{4096, 2304, 0}));
    EXPECT_TRUE(document.CanUndo());

    CDialogSolid again([](const std::string&) { return false; }, {1920, 1080});
    EXPECT_EQ(again.GetSize(), QSize(4096, 2304));
    EXPECT_FALSE(again.findChild<QCheckBox*>("1043")->isChecked());
    CDialogSolid edited([](const std::string&) { return false; }, {1920, 1080}, QSize(8, 8), "Mine");
    edited.accept();
    CDialogSolid third([](const std::string&) { return false; }, {1920, 1080});
    EXPECT_EQ(third.GetSize(), QSize(4096, 2304));
}

TEST_F(GraphicsPage, ATextPictureIsMadeInTheChosenFontAndCancelChangesNothing)
{
    QFile::remove(CDialogText::GetStatePath());
    Show<CGraphicsImage>();
    Answering([](QDialog& dialog) { dialog.reject(); }, [&] { Click(1122); });
    EXPECT_FALSE(document.IsModified());
    EXPECT_FALSE(QFile::exists(CDialogText::GetStatePath()));

    int heightShown = 0;
    Answering(
        [&](QDialog& dialog) {
            auto& heights = *dialog.findChild<QComboBox*>("1091");
            heights.lineEdit()->selectAll();
            QTest::keyClicks(heights.lineEdit(), "300");
            QTest::qWait(400);
            const int before = dialog.findChild<QPlainTextEdit*>("1308")->font().pixelSize();
            heights.lineEdit()->selectAll();
            QTest::keyClicks(heights.lineEdit(), "20");
            QTest::qWait(400);
            heightShown = dialog.findChild<QPlainTextEdit*>("1308")->font().pixelSize();
            EXPECT_EQ(before, 18);
            // Nor does a height that is no number change the font shown.
            for (const char* typo : {"abc", "2x"}) {
                heights.lineEdit()->selectAll();
                QTest::keyClicks(heights.lineEdit(), typo);
                QTest::qWait(400);
                EXPECT_EQ(dialog.findChild<QPlainTextEdit*>("1308")->font().pixelSize(), 30) << typo;
            }
            heights.lineEdit()->selectAll();
            QTest::keyClicks(heights.lineEdit(), "20");
            auto& bold = *dialog.findChild<QToolButton*>("2");
            QTest::mouseClick(&bold, Qt::LeftButton);
            QTest::keyClicks(dialog.findChild<QPlainTextEdit*>("1308"), "Hi");
            dialog.accept();
        },
        [&] { Click(1122); });
    EXPECT_EQ(heightShown, 30);
    const auto& item = static_cast<CGraphicsImage&>(*document.GetSelectedObject());
    EXPECT_EQ(NamesIn(item.GetFrameList()->Resolve()), "Text1.png");
    EXPECT_EQ(item.GetSize().y, 30);

    CDialogText again([](const std::string&) { return false; });
    again.accept();
    EXPECT_EQ(again.GetFont().height, 20);
    EXPECT_TRUE(again.GetFont().bold);

    // A height that is no number keeps the height.
    CDialogText typo([](const std::string&) { return false; });
    for (const char* text : {"abc", "x2"}) {
        typo.findChild<QComboBox*>("1091")->setEditText(text);
        typo.accept();
        EXPECT_EQ(typo.GetFont().height, 20) << text;
    }
}

TEST_F(GraphicsPage, AHeightOutsideTheRangeAtOkMakesTheTextInTheFontLastShown)
{
    QFile::remove(CDialogText::GetStatePath());
    Show<CGraphicsImage>();
    Answering(
        [&](QDialog& dialog) {
            EXPECT_EQ(dialog.findChild<QLabel*>("1092")->text(), Text("T Height"));
            auto& heights = *dialog.findChild<QComboBox*>("1091");
            heights.setEditText("20");
            QTest::qWait(400);
            heights.setEditText("300");
            QTest::keyClicks(dialog.findChild<QPlainTextEdit*>("1308"), "Hi");
            dialog.accept();
        },
        [&] { Click(1122); });
    const auto& item = static_cast<CGraphicsImage&>(*document.GetSelectedObject());
    ASSERT_TRUE(item.HasFrames());
    EXPECT_EQ(item.GetSize().y, 30);

    // The typed height is still what is remembered.
    CDialogText again([](const std::string&) { return false; });
    EXPECT_EQ(again.findChild<QComboBox*>("1091")->currentText(), "300");
}

TEST_F(GraphicsPage, ATypedHeightIsTheNumberItsTextStartsWith)
{
    const struct {
        const char* typed;
        int shownPixels;
        int heightAtOk;
    } cases[] = {
        {"14px", 21, 14},
        {"  +16 pt", 24, 16},
        {"20.7", 30, 20},
        // Outside 6 to 200 the font stays, but OK still takes the number.
        {"2x", 18, 2},
        {"-14", 18, -14},
        // No number at all keeps the height.
        {"pt 14", 18, 12},
        {"- 14", 18, 12},
    };
    for (const auto& test : cases) {
        QFile::remove(CDialogText::GetStatePath());
        CDialogText dialog([](const std::string&) { return false; });
        dialog.findChild<QComboBox*>("1091")->setEditText(test.typed);
        QTest::qWait(400);
        EXPECT_EQ(dialog.findChild<QPlainTextEdit*>("1308")->font().pixelSize(), test.shownPixels) << test.typed;
        dialog.accept();
        EXPECT_EQ(dialog.GetFont().height, test.heightAtOk) << test.typed;
    }
}

TEST_F(GraphicsPage, ATextPictureTakesTheStyleThatTheTextFieldShows)
{
    const auto picture = [](bool boldAfterRange, bool boldInRange) {
        QFile::remove(CDialogText::GetStatePath());
        CDialogText dialog([](const std::string&) { return false; });
        auto& heights = *dialog.findChild<QComboBox*>("1091");
        auto& bold = *dialog.findChild<QToolButton*>("2");
        QTest::keyClicks(dialog.findChild<QPlainTextEdit*>("1308"), "Hi");
        heights.setEditText("20");
        QTest::qWait(400);
        if (boldInRange)
            QTest::mouseClick(&bold, Qt::LeftButton);
        heights.setEditText("300");
        QTest::qWait(400);
        // With the height out of range, the text field keeps its font, and so does the picture.
        if (boldAfterRange)
            QTest::mouseClick(&bold, Qt::LeftButton);
        // As the caller does: the picture is made after OK.
        dialog.accept();
        const std::optional<Filer> made = dialog.MakePicture();
        QFile::remove(CDialogText::GetStatePath());
        EXPECT_TRUE(made);
        return made ? Bytes(made->Data().begin(), made->Data().end()) : Bytes();
    };
    const Bytes plain = picture(false, false);
    EXPECT_TRUE(picture(false, true) != plain) << "bold makes no other picture";
    EXPECT_TRUE(picture(true, false) == plain) << "the picture is bold where the text field is not";
}

TEST_F(GraphicsPage, ARememberedSolidSizeThatTheFieldsCannotHoldGivesTheDefaultSide)
{
    const struct {
        int width, height;
        QSize shown;
    } cases[] = {
        {100000, 720, {1920, 720}},
        {640, 5000, {640, 1080}},
        {4096, 1, {4096, 1}},
        {-3, 0, {1920, 1080}},
    };
    for (const auto& test : cases) {
        CDialogSolid::Settings stored{false, 1, 1, test.width, test.height};
        ASSERT_FALSE(WriteFileSafely(ToUtf8(CDialogSolid::GetStatePath()), SaveToBytes(stored)));
        CDialogSolid dialog([](const std::string&) { return false; }, {1920, 1080});
        EXPECT_EQ(dialog.GetSize(), test.shown) << test.width << " x " << test.height;
        const Filer made = dialog.MakePicture();
        EXPECT_EQ(QSize(made.fullWidth, made.fullHeight), test.shown);
    }
    QFile::remove(CDialogSolid::GetStatePath());
}

}  // namespace
}  // namespace Zuverida

namespace Zuverida {
namespace {

TEST_F(GraphicsPage, APictureItemTakesStoredPicturesAsOneStep)
{
    CBackgroundList stored;
    ASSERT_TRUE(AddPictureFile(stored, WritePicture("f1.png", 0xFF0000FF)));
    ASSERT_TRUE(AddPictureFile(stored, WritePicture("f2.png", 0xFF00FF00)));
    CManager& backgrounds = Resources().backgrounds;
    const int id = backgrounds.AddList(stored);
    Show<CGraphicsImage>();
    page->findChild<CValuer*>("1012")->SetValue(5);
    const int changes = document.GetChangeCount();
    const std::function<void(QDialog&)> fromStore = [](QDialog& source) {
        QTest::mouseClick(source.findChild<QWidget*>("1146"), Qt::LeftButton, {}, {6, 6});
        source.accept();
    };
    Answering(fromStore, [&] {
        // The storage opens once the first dialog has closed, however long that takes.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&watch] {
            auto* storage = dynamic_cast<CDialogManager*>(QApplication::activeModalWidget());
            if (!storage)
                return;
            watch.stop();
            ATreeBlank& panel = storage->GetPanel();
            QTest::mouseClick(panel.viewport(), Qt::LeftButton, {}, panel.GetCurrentSection()->GetCellRect(0).center());
            QTest::mouseClick(storage->findChild<QWidget*>("1140"), Qt::LeftButton, {}, {6, 6});
        });
        watch.start(20);
        Click(1118);
        EXPECT_FALSE(watch.isActive()) << "the storage did not open";
    });
    const auto* item = static_cast<const CGraphicsImage*>(document.GetSelectedObject());
    ASSERT_TRUE(item->GetFrameList()->IsLink());
    EXPECT_EQ(item->GetFrameList()->linkId, id);
    EXPECT_EQ(Counter(), "1/2");
    EXPECT_EQ(document.GetChangeCount(), changes + 1);
    EXPECT_DOUBLE_EQ(item->duration, 5) << "the stored list keeps the play's times";
    document.Undo();
    EXPECT_EQ(static_cast<const CGraphicsImage*>(document.GetSelectedObject())->GetFrameCount(), 0);
}

/// Where the scene shows red and blue: the mean column of each, or -1 for a colour that it does not show.
std::pair<double, double> RedAndBlueColumns(const QImage& image)
{
    double red = 0, blue = 0;
    int reds = 0, blues = 0;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            const QRgb pixel = image.pixel(x, y);
            if (qRed(pixel) > 200 && qGreen(pixel) < 50 && qBlue(pixel) < 50)
                red += x, ++reds;
            else if (qBlue(pixel) > 200 && qRed(pixel) < 50 && qGreen(pixel) < 50)
                blue += x, ++blues;
        }
    }
    return {reds ? red / reds : -1, blues ? blue / blues : -1};
}

TEST_F(GraphicsPage, FlipsAndTintShowInTheSceneEachAsOneStep)
{
    Show<CGraphicsImage>();
    DORUV_IMAGE halves(32, 16, PixelFormat::Bgra);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            halves.SetPixel(x, y, x < 16 ? 0xFFFF0000 : 0xFF0000FF);
    ASSERT_TRUE(SaveImageFile(halves, folder.Path("halves.png")));
    DropFiles(*page, {Path("halves.png")});
    CTV& scene = *frame.findChild<CTV*>();
    const auto shows = [&](const std::function<bool(double, double)>& check) {
        return QTest::qWaitFor([&] {
            const auto [red, blue] = RedAndBlueColumns(scene.grabFramebuffer());
            return check(red, blue);
        });
    };
    ASSERT_TRUE(shows([](double red, double blue) { return red >= 0 && blue >= 0 && red < blue; }));

    const int changes = document.GetChangeCount();
    Click(1043);
    EXPECT_TRUE(static_cast<CGraphics&>(*document.GetSelectedObject()).flipX);
    EXPECT_EQ(document.GetChangeCount(), changes + 1);
    EXPECT_TRUE(shows([](double red, double blue) { return red >= 0 && blue >= 0 && red > blue; }));

    // Green takes away the red and the blue.
    Answering(
        [](QDialog& dialog) {
            auto& colours = dynamic_cast<QColorDialog&>(dialog);
            colours.setCurrentColor(QColor(0, 255, 0));
            colours.accept();
        },
        [&] { Click(1010); });
    EXPECT_EQ(static_cast<CGraphics&>(*document.GetSelectedObject()).tintColour & 0xFFFFFF, 0x00FF00);
    EXPECT_EQ(document.GetChangeCount(), changes + 2);
    EXPECT_TRUE(shows([](double red, double blue) { return red < 0 && blue < 0; }));

    document.Undo();
    document.Undo();
    EXPECT_TRUE(shows([](double red, double blue) { return red >= 0 && blue >= 0 && red < blue; }));
}

TEST_F(GraphicsPage, AClickOnTheSwatchChoosesTheTintStartingFromTheItemsOwn)
{
    Show<CGraphicsImage>();
    DropFiles(*page, {WritePicture("a.png", 0xFFFF0000)});
    const auto tint = [this] { return static_cast<CGraphics&>(*document.GetSelectedObject()).tintColour & 0xFFFFFF; };
    const int changes = document.GetChangeCount();
    const auto choose = [&](std::optional<QColor> chosen) {
        QColor offered;
        Answering(
            [&](QDialog& dialog) {
                auto& colours = dynamic_cast<QColorDialog&>(dialog);
                offered = colours.currentColor();
                if (!chosen) {
                    colours.reject();
                    return;
                }
                colours.setCurrentColor(*chosen);
                colours.accept();
            },
            [&] { Click(1011); });
        return offered;
    };
    EXPECT_EQ(choose(QColor(0, 0, 255)), QColor(255, 255, 255));
    EXPECT_EQ(tint(), 0xFF0000) << "blue in the item's 0x00BBGGRR";
    EXPECT_EQ(document.GetChangeCount(), changes + 1);
    EXPECT_EQ(choose(std::nullopt), QColor(0, 0, 255));
    EXPECT_EQ(tint(), 0xFF0000);
    EXPECT_EQ(document.GetChangeCount(), changes + 1);
}

TEST_F(GraphicsPage, AVideoMadeByFfmpegPlaysInTheScene)
{
    Show<CGraphicsVideo>();
    const QString path = Path("ffmpeg.avi");
    WriteBlueThenRedVideo(path);
    ASSERT_FALSE(HasFatalFailure());
    user.paths = {path};
    Click(1118);
    EXPECT_DOUBLE_EQ(ValuerOf(1132), 25);
    EXPECT_DOUBLE_EQ(ValuerOf(1012), 2.0);
    const auto [previewRed, previewBlue] = RedAndBlueColumns(Control(1604).grab().toImage());
    EXPECT_TRUE(previewRed < 0 && previewBlue >= 0) << "the preview shows the first frame";

    // Blue for the first second of the play, red for the next.
    CTV& scene = *frame.findChild<CTV*>();
    document.RestartAnimation();
    EXPECT_TRUE(QTest::qWaitFor([&] { return RedAndBlueColumns(scene.grabFramebuffer()).second >= 0; }, 900));
    EXPECT_TRUE(QTest::qWaitFor([&] { return RedAndBlueColumns(scene.grabFramebuffer()).first >= 0; }, 3000));
}

TEST_F(GraphicsPage, ASolidAndATextPictureShowInTheScene)
{
    QFile::remove(CDialogSolid::GetStatePath());
    QFile::remove(CDialogText::GetStatePath());
    Show<CGraphicsImage>();
    CTV& scene = *frame.findChild<CTV*>();
    const auto count = [&](QRgb colour) {
        const QImage image = scene.grabFramebuffer();
        int found = 0;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                found += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
        return found;
    };

    Answering(
        [&](QDialog& dialog) {
            TypeInto(dialog, 1089, "64");
            TypeInto(dialog, 1091, "32");
            // The colour dialog opens over this one.
            QTimer pick;
            QObject::connect(&pick, &QTimer::timeout, [&] {
                if (auto* colours = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) {
                    colours->setCurrentColor(QColor(255, 0, 255));
                    colours->accept();
                }
            });
            pick.start(0);
            QTest::mouseClick(dialog.findChild<QWidget*>("1010"), Qt::LeftButton);
            dialog.accept();
        },
        [&] { Click(1124); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return count(qRgb(255, 0, 255)) > 100; }, 3000));

    Answering(
        [&](QDialog& dialog) {
            QTest::keyClicks(dialog.findChild<QPlainTextEdit*>("1308"), "Hi");
            dialog.accept();
        },
        [&] { Click(1122); });
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return count(qRgb(255, 0, 255)) == 0 && count(qRgb(255, 255, 255)) > 10; }, 3000));
}

TEST_F(GraphicsPage, TheLoadDialogOffersTheStoreOfTheItemsKind)
{
    const auto offered = [&] {
        QString text;
        Answering(
            [&](QDialog& dialog) {
                text = dialog.findChild<QAbstractButton*>("1146")->text();
                dialog.reject();
            },
            [&] { Click(1118); });
        return text;
    };
    Show<CGraphicsModel>();
    EXPECT_EQ(offered(), "From the models of this effect file");
    Show<CGraphicsImage>();
    EXPECT_EQ(offered(), "From the pictures of this effect file");
    EXPECT_FALSE(document.IsModified());
}

}  // namespace
}  // namespace Zuverida
