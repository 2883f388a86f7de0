#include "editor/base/language.h"
#include "editor/content/previews/texture_view.h"
#include "editor/dialogs/pivots/pivot_dialog.h"
#include "engine/model/emitter/particle_type.h"
#include "tests/editor/dialogs/dialog_fixture.h"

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
        TypeBuilder(*emitter, "Wide").Size(40).Picture(MakeSolidImage(768, 384, 0xFF20A040));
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
        QTest::keyClick(&dialog, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(&dialog, Qt::Key_Down);
        expected = {x - 10, y + 1};
        Capture(dialog, "pivot");
        ClickButton(dialog, 1);
    });
    EXPECT_EQ(Type().textureSize, expected);
    EXPECT_EQ(CountSteps(), steps + 1);
    EXPECT_TRUE(document.IsModified());
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Type().textureSize, PicturePivot{});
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
