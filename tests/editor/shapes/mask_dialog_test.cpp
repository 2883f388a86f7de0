#include "editor/shapes/mask_dialog.h"
#include "editor/widgets/edit_ext.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace Zuverida {
namespace {

void ClickOk(CDialogMask& dialog)
{
    QTest::mouseClick(dialog.findChild<QPushButton*>("1"), Qt::LeftButton);
}

TEST(MaskDialog, ConfirmedAtOnceItGivesBackABezierInTheBoxItGot)
{
    CDialogMask dialog({-50, -20, 60, 30});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    ClickOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetShapeType(), MaskShapeType::Bezier);
    EXPECT_EQ(dialog.GetBox(), (FRECT{-50, -20, 60, 30}));
}

TEST(MaskDialog, TheUserChoosesTheKindAndTypesTheBox)
{
    CDialogMask dialog({0, 0, 10, 10});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* ellipse = dialog.findChild<QRadioButton*>("1352");
    QTest::mouseClick(ellipse, Qt::LeftButton, {}, {8, ellipse->height() / 2});
    auto* right = dialog.findChild<CEditExt*>("1277");
    QTest::mouseClick(right, Qt::LeftButton, {}, {5, right->height() / 2});
    right->selectAll();
    QTest::keyClicks(right, "250");
    // Left before right is not asked for.
    auto* left = dialog.findChild<CEditExt*>("1273");
    left->setFocus();
    left->selectAll();
    QTest::keyClicks(left, "300");
    ClickOk(dialog);
    EXPECT_EQ(dialog.GetShapeType(), MaskShapeType::Ellipse);
    EXPECT_EQ(dialog.GetBox(), (FRECT{300, 0, 250, 10}));
}

TEST(MaskDialog, AStartOutsideTheRangeIsNotTakenAndCancelGivesNoKind)
{
    CDialogMask dialog({-30000, 0, 10, 10});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.GetBox().left, CEditExt::kNoValue);
    QTest::mouseClick(dialog.findChild<QPushButton*>("2"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.GetShapeType());
}

}  // namespace
}  // namespace Zuverida
