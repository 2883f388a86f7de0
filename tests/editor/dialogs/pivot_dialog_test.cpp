#include "editor/base/language.h"
#include "editor/content/previews/texture_view.h"
#include "editor/dialogs/pivots/pivot_dialog.h"
#include "engine/model/emitter/particle_type.h"
#include "tests/editor/dialogs/dialog_fixture.h"
#include "tests/host_support/game_host.h"
#include "tests/support/drawn_frame.h"
#include "tests/support/running_effect.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace Zuverida {
namespace {

/// A particle type with a picture twice as large as the pivot dialog's view, on whose pictures page the user is.
class PivotDialog : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        const auto emitter = MakeEmitter();
        emitter->name = "Wide";
        // One particle that stands still at the emitter, turned by a quarter.
        TypeBuilder(*emitter, "Wide")
            .Size(40)
            .Single()
            .Velocity(0)
            .Turned(90, 90)
            .Picture(MakeSolidImage(768, 384, 0xFF20A040));
        document.GetRootFolder().InsertChild(emitter);
        document.UpdateViews();
        Select({{1}, 0});
        auto& tabs = *frame.findChild<QWidget*>("properties")->findChild<QTabWidget*>();
        for (int index = 0; index < tabs.count(); ++index)
            if (tabs.tabText(index) == Text("Pictures page"))
                tabs.setCurrentIndex(index);
        QCoreApplication::processEvents();
    }

    void InPivot(const std::function<void(CDialogPivot&, QWidget&)>& work)
    {
        QPushButton* button = nullptr;
        for (auto* found : frame.findChildren<QPushButton*>("1137"))
            button = found->isVisible() ? found : button;
        ASSERT_TRUE(button && button->isEnabled());
        Answering(
            [&](QDialog& dialog) {
                auto& pivot = static_cast<CDialogPivot&>(dialog);
                work(pivot, *dialog.findChild<QWidget*>("1002"));
            },
            [&] { QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center()); });
    }
};

TEST_F(PivotDialog, AClickOnThePictureAndTheArrowsSetThePivotInOneStep)
{
    const int steps = CountSteps();
    PicturePivot expected;
    InPivot([&](CDialogPivot& dialog, QWidget& view) {
        // The picture is shrunk to the view, to less than half its size: what lies 30 pixels right of the centre
        // is 1 / scale times as far in the picture.
        const double scale = static_cast<TextureView&>(view).GetScale();
        ASSERT_LT(scale, 0.5);
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(view.width() / 2 + 30, view.height() / 2 + 10));
        const int x = static_cast<int>(30 / scale), y = static_cast<int>(10 / scale);
        EXPECT_EQ(dialog.findChild<QLabel*>("1068")->text(), QString("%1,%2").arg(x).arg(y));
        EXPECT_EQ(dialog.findChild<QLabel*>("1074")->text(), "768,384");
        // The arrows move the mark also from the OK button, which would otherwise take them to go to Cancel.
        auto* ok = dialog.findChild<QPushButton*>("1");
        ASSERT_TRUE(ok);
        ok->setFocus();
        QTest::keyClick(ok, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(ok, Qt::Key_Down);
        expected = {x - 10, y + 1};
        EXPECT_EQ(dialog.GetPivot(), expected);
        Capture(dialog, "pivot");
        ClickButton(dialog, 1);
    });
    EXPECT_EQ(Type().textureSize, expected);
    EXPECT_EQ(CountSteps(), steps + 1);
    EXPECT_TRUE(document.IsModified());
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Type().textureSize, PicturePivot{});
}

// The picture is shrunk in whole per cent, so that its factors across and down differ a little: each axis is mapped by
// its own, and a click on the bottom edge of the drawn picture is the picture's bottom edge.
TEST_F(PivotDialog, EachAxisIsMappedByItsOwnFactor)
{
    InPivot([&](CDialogPivot& dialog, QWidget& view) {
        const QSize shown = static_cast<TextureView&>(view).GetShownSize();
        ASSERT_NE(shown.width() * 384, shown.height() * 768) << "the factors differ";
        ASSERT_EQ(shown.height() % 2, 0);
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(view.width() / 2, view.height() / 2 + shown.height() / 2));
        EXPECT_EQ(dialog.GetPivot(), (PicturePivot{0, 192}));
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(view.width() / 2 - shown.width() / 2, view.height() / 2));
        EXPECT_EQ(dialog.GetPivot(), (PicturePivot{-384, 0}));
        ClickButton(dialog, 2);
    });
}

// Each arrow held down counts at every key event, so that two of them move the mark aslant; one that is let go
// counts no more, also while it repeats.
TEST_F(PivotDialog, ArrowsHeldTogetherMoveTheMarkAslant)
{
    InPivot([&](CDialogPivot& dialog, QWidget& /*view*/) {
        auto* ok = dialog.findChild<QPushButton*>("1");
        ASSERT_TRUE(ok);
        ok->setFocus();
        const PicturePivot start = dialog.GetPivot();
        const auto moved = [&] {
            const PicturePivot now = dialog.GetPivot();
            return QPoint(now.x - start.x, now.y - start.y);
        };
        QTest::keyPress(ok, Qt::Key_Left, Qt::ShiftModifier);
        EXPECT_EQ(moved(), QPoint(-10, 0));
        QTest::keyPress(ok, Qt::Key_Up, Qt::ShiftModifier);
        EXPECT_EQ(moved(), QPoint(-20, -10)) << "Left and Up together";
        // A held key repeats as a release and a press of its own.
        QKeyEvent repeatUp(QEvent::KeyRelease, Qt::Key_Up, Qt::ShiftModifier, QString(), true);
        QCoreApplication::sendEvent(ok, &repeatUp);
        QKeyEvent again(QEvent::KeyPress, Qt::Key_Up, Qt::ShiftModifier, QString(), true);
        QCoreApplication::sendEvent(ok, &again);
        EXPECT_EQ(moved(), QPoint(-30, -20));
        QTest::keyRelease(ok, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyPress(ok, Qt::Key_Up);
        EXPECT_EQ(moved(), QPoint(-30, -21)) << "Left was let go";
        QTest::keyRelease(ok, Qt::Key_Up);
        QTest::keyClick(ok, Qt::Key_Right);
        EXPECT_EQ(moved(), QPoint(-29, -21));
        ClickButton(dialog, 2);
    });
}

/// Where the middle of the particle's quad lies from the particle, in the main scene.
VECTOR3 QuadOffsetInScene(ScenePreview& preview)
{
    preview.SetPlaying(false);
    preview.GetScene().Step(34);
    CDoruvEmitter& emitter = preview.GetScene().GetActiveEmitter();
    const auto views = CollectViews((*emitter.GetDimensionSystem())[0]);
    EXPECT_EQ(views.size(), 1u);
    const DrawnFrame frame(emitter);
    EXPECT_EQ(frame.summary.vertices, 4);
    return views.empty() ? VECTOR3{} : frame.QuadCentre(0) - views[0].position;
}

/// The same as a game draws it from the saved file, where the particle stands at the emitter, at the origin.
VECTOR3 QuadOffsetInLibrary(const std::string& path)
{
    const int handle = Doruv_LoadEmitter(Doruv_OpenFile(path.c_str()), "Wide");
    EXPECT_GT(handle, 0);
    if (handle <= 0)
        return {};
    HostedEmitter emitter(handle);
    emitter.PlayFrames(3);
    const std::vector<float> words = emitter.GetCoordinates();
    Doruv_DestroyAll();
    // x, y, u and v of each corner.
    EXPECT_EQ(words.size(), 16u);
    VECTOR3 centre;
    for (std::size_t corner = 0; corner + 4 <= words.size() && corner < 16; corner += 4)
        centre = centre + VECTOR3{words[corner], words[corner + 1], 0} / 4;
    return centre;
}

TEST_F(PivotDialog, TheClickedPointIsWhereTheParticleTurnsInTheSceneAndInTheLibrary)
{
    EXPECT_LT(QuadOffsetInScene(Preview()).Length(), 0.01f);
    InPivot([&](CDialogPivot& dialog, QWidget& view) {
        // Far to the right of the picture's middle, and a little below it.
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(view.width() / 2 + 100, view.height() / 2 + 20));
        ClickButton(dialog, 1);
    });
    const PicturePivot pivot = Type().textureSize;
    ASSERT_GT(pivot.x, 200);
    ASSERT_GT(pivot.y, 20);

    // The quad moves away from the point about which it turns, by the pivot's share of the particle's size, once the
    // scene has taken the change, which a busy renderer may leave for a later frame.
    VECTOR3 inScene;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (inScene = QuadOffsetInScene(Preview())).Length() > 0.01f; }, 5000));
    const float scale = 40.0f / 768;
    EXPECT_NEAR(inScene.Length(), std::hypot(pivot.x, pivot.y) * scale, 0.5f);

    ASSERT_TRUE(document.File().Save(folder.Path("game.ptc"), SaveOptions::Release(true)));
    const VECTOR3 inLibrary = QuadOffsetInLibrary(folder.Path("game.ptc"));
    EXPECT_NEAR(inLibrary.x, inScene.x, 0.01f);
    EXPECT_NEAR(inLibrary.y, inScene.y, 0.01f);
}

// Apply shows the pivot in the running scene while the dialog is still open.
TEST_F(PivotDialog, ApplyShowsThePivotInTheSceneAtOnce)
{
    EXPECT_LT(QuadOffsetInScene(Preview()).Length(), 0.01f);
    InPivot([&](CDialogPivot& dialog, QWidget& view) {
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(view.width() / 2 + 100, view.height() / 2 + 20));
        ClickButton(dialog, 1358);
        const PicturePivot pivot = Type().textureSize;
        ASSERT_GT(pivot.x, 200);
        VECTOR3 inScene;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (inScene = QuadOffsetInScene(Preview())).Length() > 0.01f; }, 2000));
        EXPECT_NEAR(inScene.Length(), std::hypot(pivot.x, pivot.y) * 40.0f / 768, 0.5f);
        // And the scene behind the dialog plays on, to show it.
        Preview().SetPlaying(true);
        const double before = Preview().GetScene().GetActiveEmitter().GetTime();
        EXPECT_TRUE(QTest::qWaitFor([&] { return Preview().GetScene().GetActiveEmitter().GetTime() > before; }, 1000));
        Capture(*dialog.parentWidget()->window(), "pivot_applied");
        ClickButton(dialog, 2);
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return QuadOffsetInScene(Preview()).Length() < 0.01f; }, 2000))
        << "Cancel takes it back from the scene, too";
}

TEST_F(PivotDialog, CancelAfterApplyKeepsTheEarlierPivotAndTheBytes)
{
    Type().textureSize = {5, 6};
    const QByteArray before = SavedBytes();
    const int steps = CountSteps();
    InPivot([&](CDialogPivot& dialog, QWidget& view) {
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(view.width() / 2 - 4, view.height() / 2 + 4));
        ClickButton(dialog, 1358);
        EXPECT_EQ(Type().textureSize, dialog.GetPivot());
        EXPECT_LE(Type().textureSize.x, -8);
        ClickButton(dialog, 1065);
        ClickButton(dialog, 1066);
        EXPECT_EQ(dialog.GetPivot(), PicturePivot{});
        ClickButton(dialog, 2);
    });
    EXPECT_EQ(Type().textureSize, (PicturePivot{5, 6}));
    EXPECT_EQ(SavedBytes(), before);
    EXPECT_EQ(CountSteps(), steps);
}

}  // namespace
}  // namespace Zuverida
