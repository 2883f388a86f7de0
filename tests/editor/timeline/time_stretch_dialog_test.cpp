#include "editor/base/language.h"
#include "editor/timeline/time_stretch_dialog.h"
#include "editor/widgets/edit_ext.h"
#include "engine/tracks/timeline.h"
#include "engine/tracks/track_kinds.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace Zuverida {
namespace {

class TimeStretchDialog : public testing::Test {
protected:
    /// A layer of `seconds` at `stretch` per cent, in a dialog at 24 frames a second.
    CDialogTimeStretch& Open(double seconds, double stretch)
    {
        track.inPoint = 1;
        track.outPoint = 1 + seconds;
        track.stretch = stretch;
        dialog = std::make_unique<CDialogTimeStretch>(track, 24, CDialogTimeStretch::kOutPoint, true);
        dialog->show();
        return *dialog;
    }

    CEditExt& Field(const char* id) const { return *dialog->findChild<CEditExt*>(id); }

    void Type(const char* id, const QString& text) const
    {
        CEditExt& field = Field(id);
        QTest::mouseClick(&field, Qt::LeftButton);
        field.selectAll();
        QTest::keyClicks(&field, text);
    }

    CTimeline timeline;
    CTrackSolid track{timeline};
    std::unique_ptr<CDialogTimeStretch> dialog;
};

TEST_F(TimeStretchDialog, TheStretchAndTheLengthFollowEachOther)
{
    Open(5, 100);
    EXPECT_EQ(dialog->findChild<QLabel*>("1292")->text(), "0:00:05:00");
    // The lengths and the factor stand in their group, the factor with its unit.
    auto* sizes = dialog->findChild<QGroupBox*>("1290");
    ASSERT_TRUE(sizes);
    EXPECT_EQ(sizes->title(), Text("TS Stretch"));
    EXPECT_TRUE(sizes->isAncestorOf(&Field("1294")) && sizes->isAncestorOf(&Field("1012")));
    bool percent = false;
    for (const QLabel* label : sizes->findChildren<QLabel*>())
        percent = percent || label->text() == "%";
    EXPECT_TRUE(percent);
    EXPECT_TRUE(dialog->findChild<QRadioButton*>("1300")->isChecked());
    Type("1294", "200");
    EXPECT_FLOAT_EQ(Field("1012").GetValue(), 10);
    Type("1012", "0:00:02:12");
    EXPECT_FLOAT_EQ(Field("1294").GetValue(), 50);

    QTest::mouseClick(dialog->findChild<QRadioButton*>("1299"), Qt::LeftButton, {}, {6, 6});
    QTest::mouseClick(dialog->findChild<QWidget*>("1"), Qt::LeftButton);
    EXPECT_EQ(dialog->GetHoldMode(), CDialogTimeStretch::kCurrentFrame);
    EXPECT_FLOAT_EQ(static_cast<float>(dialog->GetStretch()), 50);
    EXPECT_FLOAT_EQ(static_cast<float>(dialog->GetDuration()), 2.5f);

    Open(4, -100);
    Type("1012", "0:00:08:00");
    EXPECT_FLOAT_EQ(Field("1294").GetValue(), -200);
}

TEST_F(TimeStretchDialog, ALayerWithoutLengthKeepsItsStretch)
{
    Open(0, 100);
    Type("1012", "0:00:03:00");
    EXPECT_FLOAT_EQ(Field("1294").GetValue(), 100);
    QTest::mouseClick(dialog->findChild<QWidget*>("1"), Qt::LeftButton);
    EXPECT_TRUE(std::isfinite(dialog->GetStretch()));
    EXPECT_DOUBLE_EQ(dialog->GetStretch(), 100);
}

}  // namespace
}  // namespace Zuverida
