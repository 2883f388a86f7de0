#include "editor/document/document.h"
#include "editor/sceneview/scene_forms.h"
#include "editor/timeline/track_window.h"
#include "engine/tracks/track_kinds.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace Zuverida {
namespace {

/// A track window whose grid draws its own header band, as a composition's window does.
class CHeaderTrackWnd : public CTrackWnd {
public:
    using CTrackWnd::CTrackWnd;
    bool UsesHeaderGrid() const override { return true; }
    using CTrackWnd::RecalcLayout;
};

/// Both windows on a timeline of 8 s at 25 frames a second with one track, whose work area is 2 s to 6 s.
class WorkArea : public testing::Test {
protected:
    void SetUp() override
    {
        timeline.GetProperties().framesPerSecond = 25;
        timeline.SetDuration(8);
        timeline.rangeStart = 2;
        timeline.rangeEnd = 6;
        track = timeline.CreateTrack(TrackType::Images);
        timeline.AddTrack(*track);
        for (CTrackWnd* window : {static_cast<CTrackWnd*>(&banded), &plain}) {
            window->resize(900, 300);
            window->SetTimeline(&timeline);
            window->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        }
    }

    int X(double seconds) const { return banded.GetTimeOrigin() + banded.TimeToPixel(seconds); }

    void Drag(QPoint from, QPoint to)
    {
        QTest::mousePress(&banded, Qt::LeftButton, {}, from);
        QTest::mouseMove(&banded, (from + to) / 2);
        QTest::mouseMove(&banded, to);
        QTest::mouseRelease(&banded, Qt::LeftButton, {}, to);
        QCoreApplication::processEvents();
    }

    CParticlesDoc document;
    CTimeline timeline;
    std::unique_ptr<CTrack> track;
    CHeaderTrackWnd banded{document};
    CTrackWnd plain{document};
};

TEST_F(WorkArea, ItsHandlesAndBarDragInTheHeaderBandWithinTheTimeline)
{
    ASSERT_TRUE(banded.HasHeader());
    const CTrackWnd::TimeGeometry g = banded.GetTimeGeometry();
    ASSERT_FALSE(g.workBand.IsEmpty());
    EXPECT_GE(g.workBand.top, banded.GetLayout().header.top);
    EXPECT_LE(g.workBand.bottom, banded.GetLayout().header.bottom);
    const int y = g.workBand.top + g.workBand.Height() / 2;
    EXPECT_EQ(banded.HitTestHeader(g.workBar.left + 10, y), kWorkBar);
    EXPECT_EQ(banded.HitTestHeader(g.workLeftHandle.left + 2, y), kWorkStart);
    EXPECT_EQ(banded.HitTestHeader(g.workRightHandle.left + 2, y), kWorkEnd);
    const double perPixel = 8.0 / (banded.TimeToPixel(8) - banded.TimeToPixel(0));

    // The start moves with the pointer, and never onto the end or before 0.
    Drag({g.workLeftHandle.left + 3, y}, {g.workLeftHandle.left + 53, y});
    EXPECT_NEAR(timeline.rangeStart, 2 + 50 * perPixel, 2 * perPixel);
    EXPECT_EQ(timeline.rangeEnd, 6);
    // A step past the end is refused whole.
    const double before = timeline.rangeStart;
    Drag({banded.GetTimeGeometry().workLeftHandle.left + 3, y}, {X(7), y});
    EXPECT_LT(timeline.rangeStart, 6);
    EXPECT_GT(timeline.rangeStart, before);
    Drag({banded.GetTimeGeometry().workLeftHandle.left + 3, y}, {0, y});
    EXPECT_EQ(timeline.rangeStart, 0);

    // The bar keeps its length against either end.
    const double length = timeline.rangeEnd - timeline.rangeStart;
    const GridRect bar = banded.GetTimeGeometry().workBar;
    Drag({bar.left + 5, y}, {bar.left + 5 + 2000, y});
    EXPECT_DOUBLE_EQ(timeline.rangeEnd, 8);
    EXPECT_NEAR(timeline.rangeEnd - timeline.rangeStart, length, 1e-9);

    // The end stops at the duration.
    timeline.rangeEnd = 7;
    banded.repaint();
    Drag({banded.GetTimeGeometry().workRightHandle.left + 3, y}, {banded.width() + 300, y});
    EXPECT_DOUBLE_EQ(timeline.rangeEnd, 8);
}

TEST_F(WorkArea, IsDrawnInTheBandAndNotDraggedWithoutOne)
{
    const QString folder = QDir(QCoreApplication::applicationDirPath()).filePath("../screenshots");
    QDir().mkpath(folder);
    const CTrackWnd::TimeGeometry g = banded.GetTimeGeometry();
    for (const int scale : {1, 2}) {
        QImage image(banded.size() * scale, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        banded.render(&image);
        image.save(folder + QString("/track_window_band_%1.png").arg(scale * 100));
        const QPoint inside(g.workBar.left + g.workBar.Width() / 2, g.workBar.top + 3);
        EXPECT_EQ(image.pixelColor(inside * scale), QColor(132, 165, 199)) << "the bar's fill at " << scale;
    }

    // Without the band no press reaches the work area: the shading of the rows shows it only.
    ASSERT_FALSE(plain.HasHeader());
    EXPECT_TRUE(plain.GetTimeGeometry().workBand.IsEmpty());
    for (int y = 0; y < plain.height(); y += 3)
        for (const double t : {2.0, 4.0, 6.0}) {
            const int kind = plain.HitTestHeader(plain.GetTimeOrigin() + plain.TimeToPixel(t), y);
            EXPECT_TRUE(kind != kWorkStart && kind != kWorkEnd && kind != kWorkBar) << y;
        }
}

// The header over the switch columns shows what each switch does: an eye, a circle, a lock and a tag, sharp at
// either scale.
TEST_F(WorkArea, TheHeaderOverTheSwitchesShowsTheirPictures)
{
    banded.GetColumn(banded.FindColumnIndexById(kColumnLabel)).visible = true;
    banded.RecalcLayout();
    const GridRect& header = banded.GetLayout().header;
    ASSERT_FALSE(header.IsEmpty());
    const auto cell = [&](int id) {
        const GRID_COLUMN& column = banded.GetColumn(banded.FindColumnIndexById(id));
        return GridRect{column.x, header.top, column.x + column.width, header.bottom};
    };
    struct Picture {
        int column, item;
        QColor ink;
    };
    const Picture pictures[] = {{kColumnAV, 0, {30, 30, 30}},
                                {kColumnAV, 1, {255, 200, 40}},
                                {kColumnAV, 2, {230, 190, 60}},
                                {kColumnLabel, 1, {255, 200, 40}}};
    for (const int scale : {1, 2}) {
        QImage image(banded.size() * scale, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        banded.render(&image);
        for (const Picture& picture : pictures) {
            const GRID_COLUMN& column = banded.GetColumn(banded.FindColumnIndexById(picture.column));
            const QRect box = banded.GetCellItemRect(column.items[picture.item], cell(picture.column)).ToQRect();
            int inked = 0;
            for (int y = box.top() * scale; y < (box.bottom() + 1) * scale; ++y)
                for (int x = box.left() * scale; x < (box.right() + 1) * scale; ++x) {
                    const QColor found = image.pixelColor(x, y);
                    inked += std::abs(found.red() - picture.ink.red()) + std::abs(found.green() - picture.ink.green()) +
                                 std::abs(found.blue() - picture.ink.blue()) <
                             30;
                }
            EXPECT_GE(inked, 4 * scale * scale) << picture.column << "/" << picture.item << " at " << scale;
        }
    }
    // The first item of the label column opens a track and stays blank.
    EXPECT_TRUE(banded.GetColumn(banded.FindColumnIndexById(kColumnLabel)).items[0].picture.isNull());
}

// A window with its own header band shows each track's bar, though its bars do not drag, and an empty box in the
// lock slot of an unlocked track.
TEST_F(WorkArea, AHeaderBandWindowShowsTheBarsAndTheOpenLocks)
{
    class CFixedBarsWnd : public CHeaderTrackWnd {
    public:
        using CHeaderTrackWnd::CHeaderTrackWnd;
        bool AllowsBarDrag() const override { return false; }
    } window{document};
    track->inPoint = 1;
    track->outPoint = 3;
    track->offset = 0;
    track->labelColour = 2;
    window.resize(900, 300);
    window.SetTimeline(&timeline);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const TrackRow& row = *window.GetRow(0);
    const QPoint inBar(window.GetTimeOrigin() + window.TimeToPixel(2), row.y + window.GetRowHeight() / 2);
    const QPoint pastOut(window.GetTimeOrigin() + window.TimeToPixel(5), inBar.y());
    const GRID_COLUMN& av = window.GetColumn(window.FindColumnIndexById(kColumnAV));
    const QRect lock =
        window.GetCellItemRect(av.items[2], window.GetCellRect(window.FindColumnIndexById(kColumnAV), row)).ToQRect();
    for (const bool locked : {false, true}) {
        track->locked = locked;
        for (const int scale : {1, 2}) {
            QImage image(window.size() * scale, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(scale);
            window.render(&image);
            const QColor colour = locked ? QColor(128, 128, 128) : QColor::fromRgba(SceneForms::GetTrackColour(*track));
            EXPECT_EQ(image.pixelColor(inBar * scale).rgb(), colour.darker(120).rgb()) << locked << " at " << scale;
            EXPECT_NE(image.pixelColor(pastOut * scale), image.pixelColor(inBar * scale)) << scale;
            if (!locked) {
                int frame = 0;
                for (int y = lock.top() * scale; y <= lock.bottom() * scale; ++y)
                    for (int x = lock.left() * scale; x <= lock.right() * scale; ++x)
                        frame += image.pixelColor(x, y).red() < 180;
                EXPECT_GE(frame, 20 * scale) << "the box of an open lock at " << scale;
            }
        }
    }
    track->locked = false;
    const double in = track->inPoint;
    QTest::mousePress(&window, Qt::LeftButton, {}, inBar);
    QTest::mouseMove(&window, inBar + QPoint(40, 0));
    QTest::mouseRelease(&window, Qt::LeftButton, {}, inBar + QPoint(40, 0));
    EXPECT_EQ(track->inPoint, in) << "the bar stays";
}

// With a header band the first switch of a track's row shows and hides the track; without one it opens the row.
TEST_F(WorkArea, TheFirstSwitchOfATrackShowsItOnlyWithAHeaderBand)
{
    for (CTrackWnd* window : {static_cast<CTrackWnd*>(&banded), &plain}) {
        const GRID_COLUMN& av = window->GetColumn(kColumnAV);
        const GridRect cell = window->GetCellRect(window->FindColumnIndexById(kColumnAV), *window->GetRow(0));
        const QPoint at = window->GetCellItemRect(av.items[0], cell).ToQRect().center();
        const bool enabled = track->enabled, expanded = track->expanded;
        QTest::mouseClick(window, Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
        if (window == &banded) {
            EXPECT_EQ(track->enabled, !enabled);
            EXPECT_EQ(track->expanded, expanded);
        } else {
            EXPECT_EQ(track->enabled, enabled);
            EXPECT_EQ(track->expanded, !expanded);
        }
    }
}

}  // namespace
}  // namespace Zuverida
