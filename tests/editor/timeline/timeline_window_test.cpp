#include "editor/timeline/timeline_window.h"

#include <QTest>

#include <gtest/gtest.h>

namespace Zuverida {
namespace {

class TimelineWindow : public testing::Test {
protected:
    void SetUp() override
    {
        window.resize(600, 120);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    /// The x of the first resize grip of `column` along the middle of the first row, -1 when it has none.
    int FindGrip(int column)
    {
        const int y = window.GetTopRow(0)->y + window.GetRowHeight() / 2;
        for (int x = 0; x < window.width(); ++x) {
            const GRID_HIT& hit = window.HitTest(x, y);
            if (hit.kind == kHitResizeGrip && hit.column == column)
                return x;
        }
        return -1;
    }

    CTimelineWnd window;
};

TEST_F(TimelineWindow, HasItsFourColumnsWithTheLastFillingTheWidth)
{
    ASSERT_EQ(window.GetColumnCount(), 4);
    ASSERT_EQ(window.GetRowCount(), 3);
    EXPECT_EQ(window.GetColumn(0).width, 62);
    EXPECT_FALSE(window.GetColumn(0).CanResize());
    EXPECT_EQ(window.GetColumn(1).width, 120);
    EXPECT_EQ(window.GetColumn(2).width, 70);
    const GRID_COLUMN& last = window.GetColumn(3);
    EXPECT_GE(last.x + last.width, window.GetLayout().content.right - 2) << "the last column reaches the right edge";

    window.resize(900, 120);
    QTest::qWait(20);
    EXPECT_GE(last.x + last.width, window.GetLayout().content.right - 2) << "and follows a wider window";
}

TEST_F(TimelineWindow, AGripDragChangesNoColumnWidth)
{
    for (int column = 0; column < 4; ++column)
        EXPECT_EQ(FindGrip(column), -1) << column;
    const int y = window.GetTopRow(0)->y + window.GetRowHeight() / 2;
    for (const int column : {0, 1}) {
        const int end = window.GetColumn(column).x + window.GetColumn(column).width;
        QTest::mousePress(&window, Qt::LeftButton, {}, {end, y});
        QTest::mouseMove(&window, {end + 40, y});
        QTest::mouseRelease(&window, Qt::LeftButton, {}, {end + 40, y});
    }
    EXPECT_EQ(window.GetColumn(0).width, 62);
    EXPECT_EQ(window.GetColumn(1).width, 120);
}

}  // namespace
}  // namespace Zuverida
