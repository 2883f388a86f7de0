#include "editor/base/options.h"
#include "editor/document/document.h"
#include "editor/grid/grid_valuer.h"
#include "editor/shapes/forms/mask_outlines.h"
#include "editor/timeline/key_array_row.h"
#include "editor/timeline/track_glyphs.h"
#include "editor/timeline/track_valuers.h"
#include "editor/timeline/track_window.h"
#include "editor/widgets/edit_ext.h"
#include "engine/curves/keys/key_array_kinds.h"
#include "engine/curves/keys/mask.h"
#include "engine/runtime/state/emitter.h"
#include "engine/tracks/resource.h"
#include "engine/tracks/resource_store.h"
#include "engine/tracks/track_kinds.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

namespace Zuverida {
namespace {

/// A track window on a timeline of 4 s at 25 frames a second with tracks of five kinds.
class TrackWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        timeline.GetProperties().framesPerSecond = 25;
        timeline.SetDuration(4);
        AddTrack(TrackType::Emitter, "Sparks", 1);
        AddTrack(TrackType::Images, "Logo", 2);
        AddTrack(TrackType::Text, "Title", 3);
        AddTrack(TrackType::Camera, "Camera", 4);
        AddTrack(TrackType::Wind, "Breeze", 5);
        CTrack& sparks = timeline.GetTrack(0);
        for (const int frame : {0, 25, 50})
            AddKey(sparks, sparks.GetTransform().position, frame);
        AddKey(timeline.GetTrack(1), timeline.GetTrack(1).GetTransform().rotation, 10);
        timeline.GetTrack(2).locked = true;
        timeline.GetTrack(1).inPoint = 1;
        timeline.GetTrack(1).outPoint = 3;

        window.resize(900, 420);
        window.SetTimeline(&timeline);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void AddTrack(TrackType type, const char* name, int label)
    {
        tracks.push_back(timeline.CreateTrack(type));
        tracks.back()->name = name;
        tracks.back()->labelColour = label;
        timeline.AddTrack(*tracks.back());
    }

    static void AddKey(CTrack& track, CKeyArray& keys, int frame)
    {
        track.GetTimeline().SetFrame(frame);
        track.AddKeyAtCurrentTime(keys);
        track.GetTimeline().SetFrame(0);
    }

    /// The row of a track's array of a kind.
    KeyArrayRow* FindRow(int track, KeyKind kind) const
    {
        GRID_ROW* top = window.GetTopRow(track);
        for (GRID_ROW* row = top; row; row = GRID_ROW::Next(row, top, false))
            if (row->kind == kKeyArrayRow && static_cast<KeyArrayRow*>(row)->GetKeys().GetKind() == kind)
                return static_cast<KeyArrayRow*>(row);
        return nullptr;
    }

    int KeyX(int frame) const { return window.GetTimeOrigin() + window.TimeToPixel(frame / 25.0); }
    int Middle(const GRID_ROW& row) const { return row.y + window.GetRowHeight() / 2; }

    QImage Render(double scale)
    {
        QImage image(window.size() * scale, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::white);
        window.render(&image);
        return image;
    }

    CParticlesDoc document;
    CTimeline timeline;
    std::vector<std::unique_ptr<CTrack>> tracks;
    CTrackWnd window{document};
};

/// Whether the pixel at a point of the window, in device pixels of `scale`, is near `colour`.
bool Near(const QImage& image, QPointF point, QColor colour, double scale, int tolerance = 30)
{
    const QColor found = image.pixelColor((point * scale).toPoint());
    return std::abs(found.red() - colour.red()) <= tolerance && std::abs(found.green() - colour.green()) <= tolerance &&
           std::abs(found.blue() - colour.blue()) <= tolerance;
}

TEST_F(TrackWindowTest, EmitterTracksAndTheirRowsTakeTheOrderOfAGroupsEmitters)
{
    CStore store;
    timeline.store = &store;
    for (const char* emitter : {"Smoke", "Fire"}) {
        auto resource = std::make_unique<CResourceEmitter>();
        resource->emitterName = emitter;
        tracks.push_back(timeline.CreateTrack(TrackType::Emitter, store.AddResource(std::move(resource)).id));
        tracks.back()->name = emitter;
        timeline.AddTrack(*tracks.back());
    }
    window.SetTimeline(&timeline);
    const auto order = [this] {
        std::vector<std::string> names;
        for (int i = 0; i < timeline.GetTrackCount(); ++i) {
            EXPECT_EQ(window.GetRow(i)->track, &timeline.GetTrack(i)) << "the rows follow";
            names.push_back(timeline.GetTrack(i).name);
        }
        return names;
    };
    ASSERT_EQ(window.GetRowCount(), 7);

    // Tracks that play none of them, like the first, which plays nothing, give way.
    const std::vector<std::string> group{"Fire", "Missing", "Smoke"};
    window.MatchEmitterOrder(group, false);
    EXPECT_EQ(order(), (std::vector<std::string>{"Fire", "Smoke", "Title", "Camera", "Breeze", "Logo", "Sparks"}));
    const std::vector<std::string> other{"Smoke", "Fire"};
    window.MatchEmitterOrder(other, true);
    EXPECT_EQ(order()[0], "Fire") << "the first stays where it is";
    EXPECT_EQ(order()[1], "Smoke");
    window.MatchEmitterOrder(other, false);
    EXPECT_EQ(order(), (std::vector<std::string>{"Smoke", "Fire", "Title", "Camera", "Breeze", "Logo", "Sparks"}));
    timeline.store = nullptr;
}

TEST_F(TrackWindowTest, PaintsEveryKindOfTrackSharplyAtBothScales)
{
    // Beside the test programs, for a look at them.
    const QString folder = QDir(QCoreApplication::applicationDirPath()).filePath("../screenshots");
    QDir().mkpath(folder);
    const KeyArrayRow& positions = *FindRow(0, KeyKind::Position);
    for (const double scale : {1.0, 2.0}) {
        const QImage image = Render(scale);
        image.save(folder + QString("/track_window_%1.png").arg(static_cast<int>(scale * 100)));
        // The key marks stand at their frames, filled grey, on the line of their row.
        for (const int frame : {0, 25, 50})
            EXPECT_TRUE(Near(image, QPointF(KeyX(frame) + 0.5, Middle(positions) + 0.5), {205, 205, 205}, scale))
                << "key " << frame << " at " << scale;
        // The labels of the tracks' bars, which fill their content.
        const TrackRow& logo = *window.GetRow(1);
        const QColor label = QColor(229, 192, 102).lighter(115);
        EXPECT_TRUE(Near(image, QPointF(KeyX(5), logo.y + 2.5), label, scale, 12)) << scale;
    }
    const QImage sharp = Render(2);
    // A separating line is one device pixel wide at any scale: the pixel beside it is the background.
    const int lineX = window.GetColumn(kColumnTime).x - 1;
    const int y = window.GetRow(0)->y + 40;
    EXPECT_TRUE(Near(sharp, QPointF(lineX + 0.25, y), {128, 128, 128}, 2, 10));
    EXPECT_FALSE(Near(sharp, QPointF(lineX + 0.75, y), {128, 128, 128}, 2, 10));
}

// Beside each end of the overview bar a grey shoulder fills its lower half and narrows towards the bar above it.
TEST_F(TrackWindowTest, TheOverviewBarStandsOnShouldersBesideItsEnds)
{
    // Zoomed about the middle, so that the handles of the visible span stand clear of the bar's ends.
    window.SetCurrentTime(timeline.GetDuration() / 2);
    window.ZoomIn();
    window.ZoomIn();
    const QImage image = Render(1);
    const CTrackWnd::TimeGeometry g = window.GetTimeGeometry();
    const QColor shoulder(128, 128, 128);
    const auto grey = [&](int x, int y) { return Near(image, QPoint(x, y), shoulder, 1, 8); };
    const int low = g.overview.bottom - 1, top = g.overview.top;
    for (const int x : {g.overview.left - 10, g.overview.left - 1, g.overview.right, g.overview.right + 8})
        EXPECT_TRUE(grey(x, low)) << x;
    // The top row reaches the bar only.
    EXPECT_TRUE(grey(g.overview.left - 1, top));
    EXPECT_TRUE(grey(g.overview.right, top));
    EXPECT_FALSE(grey(g.overview.left - 9, top));
    EXPECT_FALSE(grey(g.overview.right + 7, top));
}

// The box of the current time stands behind the ruler's label that it meets: the label keeps all its text.
TEST_F(TrackWindowTest, TheCurrentTimeBoxLeavesTheRulerLabelsReadable)
{
    const CTrackWnd::TimeGeometry g = window.GetTimeGeometry();
    const int x = g.ruler.left + window.TimeToPixel(0);
    const QRect label(x + 1, g.ruler.top, QFontMetrics(window.font()).horizontalAdvance("0:00s") + 3, g.ruler.Height());
    const auto textPixels = [&] {
        const QImage image = Render(1);
        int dark = 0;
        for (int px = label.left(); px <= label.right(); ++px)
            for (int py = label.top(); py <= label.bottom(); ++py)
                dark += qRed(image.pixel(px, py)) < 20 && qGreen(image.pixel(px, py)) < 20 &&
                        qBlue(image.pixel(px, py)) < 20;
        return dark;
    };
    timeline.SetTime(2);
    const int alone = textPixels();
    ASSERT_GT(alone, 10);
    for (const double now : {0.0, 0.04, 0.08}) {
        timeline.SetTime(now);
        EXPECT_GE(textPixels(), alone) << now;
    }
}

// The ruler's last mark stands at its end, where its label would be cut: it is left out instead.
TEST_F(TrackWindowTest, TheRulerShowsWholeLabelsOnly)
{
    const CTrackWnd::TimeGeometry g = window.GetTimeGeometry();
    const int last = g.ruler.left + window.TimeToPixel(4);
    const int clipEnd = g.ruler.right + CTrackWnd::kMargin;
    ASSERT_LT(last, clipEnd);
    ASSERT_GT(last + 2 + QFontMetrics(window.font()).horizontalAdvance("4:00s"), clipEnd);
    const QImage image = Render(1);
    int dark = 0;
    for (int px = last + 2; px < clipEnd; ++px)
        for (int py = g.ruler.top; py < g.ruler.bottom; ++py)
            dark += qRed(image.pixel(px, py)) < 60 && qGreen(image.pixel(px, py)) < 60;
    EXPECT_EQ(dark, 0);
    // The labels before it are all there.
    int text = 0;
    for (int px = g.ruler.left + 2; px < g.ruler.left + 30; ++px)
        for (int py = g.ruler.top; py < g.ruler.bottom; ++py)
            text += qRed(image.pixel(px, py)) < 60 && qGreen(image.pixel(px, py)) < 60;
    EXPECT_GT(text, 10);
}

// After the first label, one whose minutes did not change shows its seconds alone, centred on a short tick.
TEST_F(TrackWindowTest, TheRulerLabelsShowWhatChangedCentredOnTheirTicks)
{
    timeline.SetTime(3.5);
    const CTrackWnd::TimeGeometry g = window.GetTimeGeometry();
    const QImage image = Render(1);
    const auto dark = [&](int x, int y) { return qRed(image.pixel(x, y)) < 90 && qGreen(image.pixel(x, y)) < 90; };
    const QFontMetrics metrics(window.font());
    for (const int second : {1, 2}) {
        const int x = g.ruler.left + window.TimeToPixel(second);
        EXPECT_TRUE(dark(x, g.ruler.bottom - 2)) << "a tick at " << second;
        EXPECT_FALSE(dark(x, g.ruler.top)) << "not the ruler's height";
        int left = x, right = x;
        for (int px = x - 40; px <= x + 40; ++px)
            for (int py = g.ruler.top; py < g.ruler.bottom - 4; ++py)
                if (dark(px, py)) {
                    left = std::min(left, px);
                    right = std::max(right, px);
                }
        const int width = metrics.horizontalAdvance(QString("0%1s").arg(second));
        EXPECT_NEAR(right - left + 1, width, 3) << second;
        EXPECT_NEAR((left + right) / 2.0, x, 2.5) << second;
    }
}

// The small buttons of a key row say what they do when the mouse rests on them.
// At 30 frames a second the frames of a second add up to a little less than one: the tick at a full second still reads
// as that second, not as the 30th frame of the one before.
TEST_F(TrackWindowTest, TheRulerReadsAFullSecondAsThatSecond)
{
    timeline.GetProperties().framesPerSecond = 30;
    // A view of 4/3 s from 0.5 s, ticked every five frames; the current time's box stands outside it.
    window.SetView(3, 0.5);
    timeline.SetTime(3.5);
    const QImage image = Render(1);
    const CTrackWnd::TimeGeometry g = window.GetTimeGeometry();
    const int x = g.ruler.left + window.TimeToPixel(1);
    const QFontMetrics metrics(window.font());
    // How far the label at the tick differs from a text drawn in its place.
    const auto distance = [&](const QString& text) {
        const int width = metrics.horizontalAdvance(text);
        const QRect place(x - width / 2, g.ruler.bottom - 16, width + 1, 12);
        QImage drawn(image.size(), image.format());
        drawn.fill(image.pixelColor(place.left() - 2, place.top() + 1));
        QPainter painter(&drawn);
        painter.setFont(window.font());
        painter.setPen(Qt::black);
        painter.drawText(place.adjusted(0, 0, 0, 4), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
        painter.end();
        int sum = 0;
        for (int px = place.left(); px <= place.right(); ++px)
            for (int py = place.top(); py <= place.bottom(); ++py)
                sum += std::abs(qGray(image.pixel(px, py)) - qGray(drawn.pixel(px, py)));
        return sum;
    };
    EXPECT_LT(distance("1:00f"), distance("0:30f") / 4);
}

// An emitter given another duration lengthens the timeline under the window: the view follows at its zoom, the ruler
// labels it to its end, and zooming out shows it whole again.
TEST_F(TrackWindowTest, TheViewFollowsANewDurationAndTheRulerLabelsItWhole)
{
    for (const double duration : {60.0, 600.0}) {
        window.SetView(1, 0);
        timeline.SetDuration(duration);
        const QImage image = Render(1);
        EXPECT_NEAR(window.GetViewEnd(), duration, 1e-6) << duration;
        const CTrackWnd::TimeGeometry g = window.GetTimeGeometry();
        int dark = 0;
        for (int px = (g.ruler.left + g.ruler.right) / 2; px < g.ruler.right; ++px)
            for (int py = g.ruler.top; py < g.ruler.bottom - 4; ++py)
                dark += qRed(image.pixel(px, py)) < 60 && qGreen(image.pixel(px, py)) < 60;
        EXPECT_GT(dark, 20) << "labels in the ruler's second half at " << duration;
        window.ZoomIn();
        window.ZoomIn();
        window.ZoomOut();
        window.ZoomOut();
        EXPECT_DOUBLE_EQ(window.GetZoom(), 1) << duration;
        EXPECT_NEAR(window.GetViewEnd(), duration, 1e-6) << duration;
    }
}

// The time of a run goes on past the timeline's end while its particles live: the band then shows no mark of it beside
// the overview bar, nor on the ruler.
TEST_F(TrackWindowTest, ATimePastTheEndLeavesNoMarkBesideTheBar)
{
    const CTrackWnd::TimeGeometry g = window.GetTimeGeometry();
    const auto blue = [&](const QImage& image) {
        int count = 0;
        for (int px = g.overview.right - 2; px < g.keyArea.right + 10; ++px)
            for (int py = 0; py < g.ruler.bottom; ++py)
                count += image.pixelColor(px, py) == QColor(0, 0, 255);
        return count;
    };
    timeline.SetTime(4);
    ASSERT_GT(blue(Render(1)), 0) << "the mark at the end";
    timeline.SetTime(4 + 4.0 * 5 / g.overview.Width());
    EXPECT_EQ(blue(Render(1)), 0);
}

TEST_F(TrackWindowTest, TheLastFrameButtonComesBackFromATimePastTheEnd)
{
    // Also from within the last frame's length past the end.
    for (const double past : {5.5, 4.02}) {
        timeline.SetTime(past);
        window.GoToLastFrame();
        EXPECT_EQ(timeline.GetTime(), timeline.FrameToTime(timeline.GetLastFrame())) << past;
    }
}

TEST_F(TrackWindowTest, TheButtonsOfAKeyRowTellWhatTheyDo)
{
    const KeyArrayRow& positions = *FindRow(0, KeyKind::Position);
    const GRID_COLUMN& number = window.GetColumn(kColumnNumber);
    const GridRect toggle = KeyArrayRow::GetToggleRect(
        {number.x, positions.y, number.x + number.width, positions.y + window.GetRowHeight()});
    const auto tipAt = [this](QPoint at) {
        QToolTip::hideText();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        QHelpEvent help(QEvent::ToolTip, at, window.mapToGlobal(at));
        QApplication::sendEvent(&window, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_TRUE(tipAt(toggle.ToQRect().center()).startsWith("Keying on or off"));
    const GRID_COLUMN& names = window.GetColumn(kColumnName);
    EXPECT_TRUE(tipAt({names.x + names.width / 2, Middle(positions)}).isEmpty()) << "the caption has none";
    QToolTip::hideText();
}

TEST_F(TrackWindowTest, ZoomsByTwoAboutTheCurrentTimeWithinItsLimits)
{
    timeline.SetTime(1);
    const int visible = static_cast<CGridPattern&>(window).GetVisibleWidth();
    window.ZoomIn();
    EXPECT_DOUBLE_EQ(window.GetZoom(), 2);
    EXPECT_DOUBLE_EQ(window.GetViewStart(), 0.5);
    EXPECT_EQ(static_cast<CGridPattern&>(window).GetContentWidth(), 2 * visible);
    for (int i = 0; i < 10; ++i)
        window.ZoomIn();
    EXPECT_DOUBLE_EQ(window.GetZoom(), window.GetMaxZoom());
    EXPECT_NEAR(window.GetViewEnd() - window.GetViewStart(), 5.0 / 25, 1e-9) << "five frames fill the column";
    for (int i = 0; i < 10; ++i)
        window.ZoomOut();
    EXPECT_DOUBLE_EQ(window.GetZoom(), 1);
    EXPECT_DOUBLE_EQ(window.GetViewStart(), 0);

    window.ToggleZoom();
    EXPECT_DOUBLE_EQ(window.GetZoom(), window.GetMaxZoom());
    window.ToggleZoom();
    EXPECT_DOUBLE_EQ(window.GetZoom(), 1);
}

// Playing takes the current time to the view's end; there, and at its start, an end of the timeline cuts the doubled
// span, which then grows on the other side: each step out doubles what is shown until the whole timeline is in view.
TEST_F(TrackWindowTest, ZoomingOutDoublesTheSpanAlsoWhereTheTimeStandsAtAnEndOfTheView)
{
    for (const auto& [from, time] : {std::pair{0.0, 0.5}, std::pair{4.0, 3.5}}) {
        window.SetView(1, 0);
        timeline.SetTime(from);
        for (int i = 0; i < 3; ++i)
            window.ZoomIn();
        ASSERT_NEAR(window.GetViewEnd() - window.GetViewStart(), 0.5, 1e-9) << from;
        timeline.SetTime(time);
        for (const double span : {1.0, 2.0, 4.0}) {
            window.ZoomOut();
            EXPECT_NEAR(window.GetViewEnd() - window.GetViewStart(), span, 1e-9) << from << " to " << span;
            EXPECT_GE(window.GetViewStart(), 0);
            EXPECT_LE(window.GetViewEnd(), 4 + 1e-9);
        }
        EXPECT_DOUBLE_EQ(window.GetZoom(), 1) << from;
    }
}

TEST_F(TrackWindowTest, TheZoomButtonsAndTheRulerTakeTheMouse)
{
    const CTrackWnd::TimeGeometry g = window.GetTimeGeometry();
    QTest::mouseClick(&window, Qt::LeftButton, {}, g.zoomIn.ToQRect().center());
    EXPECT_DOUBLE_EQ(window.GetZoom(), 2);
    QTest::mouseClick(&window, Qt::LeftButton, {}, g.zoomOut.ToQRect().center());
    EXPECT_DOUBLE_EQ(window.GetZoom(), 1);

    QTest::mousePress(&window, Qt::LeftButton, {}, {KeyX(30) + 1, 29});
    EXPECT_EQ(timeline.GetFrame(), 30);
    QTest::mouseMove(&window, {KeyX(60) + 1, 29});
    QTest::mouseRelease(&window, Qt::LeftButton, {}, {KeyX(60) + 1, 29});
    EXPECT_EQ(timeline.GetFrame(), 60);
}

// Every array is searched around the frame at the start, so that the previous key is never a later one.
TEST_F(TrackWindowTest, StepsToTheNearestKeyOfAllArrays)
{
    timeline.SetFrame(30);
    window.GoToAdjacentKey(false);
    EXPECT_EQ(timeline.GetFrame(), 25);
    window.GoToAdjacentKey(false);
    EXPECT_EQ(timeline.GetFrame(), 10) << "the rotation key of the second track";
    window.GoToAdjacentKey(true);
    EXPECT_EQ(timeline.GetFrame(), 25);
    timeline.SetFrame(60);
    window.GoToAdjacentKey(true);
    EXPECT_DOUBLE_EQ(timeline.GetTime(), 4) << "past the last key: the end";
}

TEST_F(TrackWindowTest, ARectangleInTheTimeColumnSelectsKeysAndTheToggleSweepAddsThem)
{
    const KeyArrayRow& positions = *FindRow(0, KeyKind::Position);
    const int y = Middle(positions);
    QTest::mousePress(&window, Qt::LeftButton, {}, {KeyX(20), y - 6});
    QTest::mouseMove(&window, {KeyX(35), y});
    QTest::mouseMove(&window, {KeyX(60), y + 6});
    QTest::mouseRelease(&window, Qt::LeftButton, {}, {KeyX(60), y + 6});
    const CKeyArrayPosition& keys = timeline.GetTrack(0).GetTransform().position;
    EXPECT_FALSE(keys.GetKey(0).selected);
    EXPECT_TRUE(keys.GetKey(1).selected && keys.GetKey(2).selected);

    // A press on a key toggle that has none, dragged down over the rows below it, keys them all.
    const KeyArrayRow& scale = *FindRow(0, KeyKind::Scale);
    const KeyArrayRow& rotation = *FindRow(0, KeyKind::Rotation);
    const GRID_COLUMN& number = window.GetColumn(kColumnNumber);
    const int x = number.x + number.width / 2;
    QTest::mousePress(&window, Qt::LeftButton, {}, {x, Middle(scale)});
    QTest::mouseMove(&window, {x, Middle(scale) + 5});
    QTest::mouseMove(&window, {x, Middle(rotation)});
    QTest::mouseRelease(&window, Qt::LeftButton, {}, {x, Middle(rotation)});
    EXPECT_EQ(scale.GetKeys().GetKeyCount(), 1);
    EXPECT_EQ(rotation.GetKeys().GetKeyCount(), 1);
    EXPECT_EQ(keys.GetKeyCount(), 3) << "an array that has keys keeps them";
}

// Looking for one key answers the first under the point and remembers it; a miss leaves no key selected anywhere.
TEST_F(TrackWindowTest, ASingleKeyLookedForIsFoundOrEveryKeyIsLetGo)
{
    const KeyArrayRow& positions = *FindRow(0, KeyKind::Position);
    CKeyArray& keys = timeline.GetTrack(0).GetTransform().position;
    CKeyArray& turns = timeline.GetTrack(1).GetTransform().rotation;
    const int y = Middle(positions);
    const auto at = [&](int x, int rowY) { return GridRect{x - 1, rowY - 1, x + 1, rowY + 1}; };
    keys.GetKey(2).selected = turns.GetKey(0).selected = true;

    CKey* found = window.HitTestKeys(at(KeyX(25), y), true);
    ASSERT_EQ(found, &keys.GetKey(1));
    EXPECT_EQ(window.GetLastPressedKey(), found);
    EXPECT_TRUE(keys.GetKey(2).selected) << "a hit selects nothing by itself";

    EXPECT_EQ(window.HitTestKeys(at(KeyX(40), y), true), nullptr);
    EXPECT_EQ(window.GetLastPressedKey(), nullptr);
    EXPECT_FALSE(keys.GetKey(2).selected);
    EXPECT_FALSE(turns.GetKey(0).selected) << "also on another track";
}

TEST_F(TrackWindowTest, DeletingSelectedKeysTakesThemFromEveryTrack)
{
    window.SelectAll();
    EXPECT_FALSE(timeline.GetTrack(2).selected) << "a locked track stays out";
    window.setFocus();
    QTest::keyClick(&window, Qt::Key_Delete);
    EXPECT_EQ(timeline.GetTrack(0).GetTransform().position.GetKeyCount(), 0);
    EXPECT_EQ(timeline.GetTrack(1).GetTransform().rotation.GetKeyCount(), 0);
    EXPECT_FALSE(window.DeleteSelectedKeysAsStep()) << "nothing left to delete";
}

TEST_F(TrackWindowTest, TypingATimeIntoTheFrameValuerMovesTheTime)
{
    const CTrackWnd::TimeGeometry g = window.GetTimeGeometry();
    QTest::mousePress(&window, Qt::LeftButton, {}, g.frameValuer.ToQRect().center());
    QTest::mouseRelease(&window, Qt::LeftButton, {}, g.frameValuer.ToQRect().center(), 20);
    auto* typing = window.findChild<QLineEdit*>("99");
    ASSERT_TRUE(typing && typing->isVisible());
    typing->selectAll();
    QTest::keyClicks(typing, "12");
    QTest::keyClick(typing, Qt::Key_Return);
    EXPECT_EQ(timeline.GetFrame(), 12) << "in frames of the timeline's rate";
}

// A drag on the frame value moves the time by a frame a pixel, at the rate the timeline has now.
TEST_F(TrackWindowTest, DraggingTheFrameValuerStepsByFramesOfTheCurrentRate)
{
    timeline.GetProperties().framesPerSecond = 50;
    const QPoint at = window.GetTimeGeometry().frameValuer.ToQRect().center();
    const double before = timeline.GetTime();
    QTest::mousePress(&window, Qt::LeftButton, {}, at);
    QTest::mouseMove(&window, at + QPoint(5, 0), 300);
    QTest::mouseMove(&window, at + QPoint(10, 0));
    QTest::mouseRelease(&window, Qt::LeftButton, {}, at + QPoint(10, 0));
    EXPECT_NEAR(timeline.GetTime() - before, 10 / 50.0, 1e-9);
}

// The field shows the time with the video's offset, which the typed text has taken off again.
TEST_F(TrackWindowTest, TheFrameValuerTypesWithTheVideoOffset)
{
    timeline.GetProperties().videoOffset = 1;
    timeline.SetTime(0.48);
    const CTrackWnd::TimeGeometry g = window.GetTimeGeometry();
    QTest::mousePress(&window, Qt::LeftButton, {}, g.frameValuer.ToQRect().center());
    QTest::mouseRelease(&window, Qt::LeftButton, {}, g.frameValuer.ToQRect().center(), 20);
    auto* typing = window.findChild<QLineEdit*>("99");
    ASSERT_TRUE(typing && typing->isVisible());
    EXPECT_EQ(typing->text(), "0:00:01:12");
    QTest::keyClick(typing, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(timeline.GetTime(), 0.48) << "an untouched text changes nothing";

    QTest::mousePress(&window, Qt::LeftButton, {}, g.frameValuer.ToQRect().center());
    QTest::mouseRelease(&window, Qt::LeftButton, {}, g.frameValuer.ToQRect().center(), 20);
    typing->selectAll();
    QTest::keyClicks(typing, "0:00:02:12");
    QTest::keyClick(typing, Qt::Key_Return);
    EXPECT_NEAR(timeline.GetTime(), 1.48, 1e-9);
}

TEST_F(TrackWindowTest, ADoubleClickOnAKeyOpensItsDialog)
{
    std::vector<int> opened;
    window.openKeyDialog = [&](CTrack& track, CKeyArray& keys, int index) {
        EXPECT_EQ(&track, &timeline.GetTrack(0));
        EXPECT_EQ(&keys, &timeline.GetTrack(0).GetTransform().position);
        opened.push_back(index);
    };
    const QPoint key(KeyX(25), Middle(*FindRow(0, KeyKind::Position)));
    QTest::mouseDClick(&window, Qt::LeftButton, {}, key);
    EXPECT_EQ(opened, std::vector<int>{1});
    EXPECT_EQ(timeline.GetTrack(0).GetTransform().position.GetKey(1).frame, 25) << "the click moves nothing";
    QTest::mouseDClick(&window, Qt::LeftButton, {}, {KeyX(40), key.y()});
    EXPECT_EQ(opened.size(), 1u);
}

// Each step rescales from the keys at the start, so a drag through a tiny stretch and back restores them.
TEST_F(TrackWindowTest, AStretchDragRescalesFromItsStart)
{
    CValuer& stretch = window.GetRow(0)->stretch->GetValuer();
    const CKeyArrayPosition& keys = timeline.GetTrack(0).GetTransform().position;
    stretch.BeginDrag();
    stretch.SetValue(1);
    EXPECT_LE(keys.GetKey(2).frame, 1);
    stretch.SetValue(200);
    EXPECT_EQ(keys.GetKey(1).frame, 50);
    stretch.SetValue(100);
    stretch.EndDrag();
    EXPECT_EQ(keys.GetKey(1).frame, 25);
    EXPECT_EQ(keys.GetKey(2).frame, 50);

    stretch.SetValue(50);
    EXPECT_EQ(keys.GetKey(2).frame, 25) << "a typed value is one change";
}

// A click on a Stretch value opens the stretch dialog; its OK sets the stretch as one change and keeps the hold mode.
TEST_F(TrackWindowTest, AClickOnAStretchValueOpensTheStretchDialog)
{
    window.FindColumnById(kColumnStretch)->visible = true;
    window.resize(1100, 420);
    QTest::qWait(20);
    window.repaint();
    const CElementValuer& cell = *window.GetRow(0)->stretch;
    const QPoint centre = cell.GetPaintedRect().ToQRect().center();
    ASSERT_FALSE(cell.GetPaintedRect().ToQRect().isEmpty());
    const CKeyArrayPosition& keys = timeline.GetTrack(0).GetTransform().position;
    int changes = 0;
    QObject::connect(&cell.GetValuer(), &CValuer::ChangeEnded, [&changes] { ++changes; });

    // Answers the dialog while it runs: types a stretch and picks a hold, then OK or Cancel.
    const auto answer = [](const QString& stretch, const char* hold, const char* button) {
        QTimer::singleShot(0, [=] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_TRUE(dialog);
            auto* field = dialog->findChild<QLineEdit*>("1294");
            ASSERT_TRUE(field);
            field->selectAll();
            QTest::keyClicks(field, stretch);
            QTest::mouseClick(dialog->findChild<QRadioButton*>(hold), Qt::LeftButton, {}, {6, 6});
            QTest::mouseClick(dialog->findChild<QWidget*>(button), Qt::LeftButton);
        });
    };

    answer("300", "1299", "2");
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre);
    EXPECT_DOUBLE_EQ(timeline.GetTrack(0).stretch, 100) << "Cancel";
    EXPECT_EQ(window.GetHoldMode(), 0);
    EXPECT_EQ(changes, 0);

    answer("200", "1300", "1");
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre);
    EXPECT_DOUBLE_EQ(timeline.GetTrack(0).stretch, 200);
    EXPECT_EQ(keys.GetKey(1).frame, 50) << "the keys follow the stretch";
    EXPECT_EQ(window.GetHoldMode(), 2);
    EXPECT_EQ(changes, 1) << "one change";
    EXPECT_FALSE(window.IsEditing()) << "no typing field opens";
}

// Pictures and video frames follow the current time a moment later, through the timeline's display time.
TEST_F(TrackWindowTest, TheDisplayTimeFollowsTheCurrentTime)
{
    window.SetCurrentTime(1.2);
    EXPECT_TRUE(
        QTest::qWaitFor([this] { return timeline.displayTime == timeline.GetTime(); }, 3 * CTrackWnd::kDisplayPeriod));
    EXPECT_NEAR(timeline.displayTime, 1.2, 1e-9);

    // It is stored in the file: while an edit is open it waits, so that it makes no step of its own.
    document.BeginUndo();
    window.SetCurrentTime(2);
    QTest::qWait(2 * CTrackWnd::kDisplayPeriod);
    EXPECT_NEAR(timeline.displayTime, 1.2, 1e-9);
    document.CommitUndo();
    EXPECT_TRUE(
        QTest::qWaitFor([this] { return timeline.displayTime == timeline.GetTime(); }, 3 * CTrackWnd::kDisplayPeriod));
}

// A 3D rotation row shows its turns and the three angles of its attitude; a new angle turns the attitude about its
// axis by the difference, in the array while it has no keys, else in the key at the current frame.
TEST_F(TrackWindowTest, A3dRotationShowsAndTurnsItsAttitude)
{
    AddTrack(TrackType::Emitter, "Spinner", 6);
    tracks.back()->is3d = true;
    window.SetTimeline(nullptr);
    window.SetTimeline(&timeline);
    KeyArrayRow* row = FindRow(5, KeyKind::Rotation);
    ASSERT_TRUE(row);
    std::vector<int> ids;
    for (const CElementValuer* cell : row->GetEditors())
        ids.push_back(static_cast<const CValuerTrackWnd&>(cell->GetValuer()).GetId());
    ASSERT_EQ(ids, (std::vector<int>{kValuerRotationTurns, 19, 20, 21}));
    CValuer& y = row->GetEditors()[2]->GetValuer();
    auto& keys = static_cast<CKeyArrayRotation&>(row->GetKeys());

    y.SetValue(90);
    EXPECT_NEAR(QuaternionToEuler(keys.orientation).y, 90, 0.01);
    EXPECT_NEAR(row->GetEditors()[1]->GetValuer().GetValue(), 0, 0.01);
    y.SetValue(450);
    EXPECT_NEAR(y.GetValue(), 90, 0.01) << "a whole turn more is the same attitude";

    timeline.SetFrame(0);
    tracks.back()->AddKeyAtCurrentTime(keys);
    timeline.SetFrame(10);
    y.SetValue(30);
    ASSERT_EQ(keys.GetKeyCount(), 2);
    EXPECT_EQ(keys.GetKey(1).frame, 10);
    EXPECT_NEAR(QuaternionToEuler(static_cast<CKeyAngle&>(keys.GetKey(1)).orientation).y, 30, 0.01);
    EXPECT_NEAR(QuaternionToEuler(static_cast<CKeyAngle&>(keys.GetKey(0)).orientation).y, 90, 0.01);
    timeline.SetFrame(0);
}

// Moving or sliding a bar moves the content of every selected track, but never so far that a track's shown part
// leaves its content.
TEST_F(TrackWindowTest, ABarDragKeepsEverySelectedTracksInAndOutInItsContent)
{
    CTrack& sparks = timeline.GetTrack(0);
    CTrack& logo = timeline.GetTrack(1);
    ASSERT_DOUBLE_EQ(sparks.GetDuration(), 4);
    sparks.inPoint = 0.5;
    sparks.outPoint = 3.8;
    sparks.selected = logo.selected = true;
    const int y = window.GetRow(1)->y + window.GetRowHeight() / 2;
    const auto drag = [&](double from, double to) {
        const int x0 = window.GetTimeOrigin() + window.TimeToPixel(from);
        const int x1 = window.GetTimeOrigin() + window.TimeToPixel(to);
        QTest::mousePress(&window, Qt::LeftButton, {}, {x0, y});
        QTest::mouseMove(&window, {(x0 + x1) / 2, y});
        QTest::mouseMove(&window, {x1, y});
        QTest::mouseRelease(&window, Qt::LeftButton, {}, {x1, y});
    };

    drag(2, 3);
    const double moved = logo.inPoint - 1;
    ASSERT_GT(moved, 0.9);
    EXPECT_NEAR(logo.offset, moved, 1e-9) << "the content goes with the bar";
    EXPECT_DOUBLE_EQ(sparks.offset, 0.5) << "as far as the other's In point";
    EXPECT_DOUBLE_EQ(sparks.inPoint, 0.5);

    // A press on the content outside the bar slides the content alone.
    logo.offset = 0.5;
    sparks.offset = 0;
    logo.inPoint = 2;
    logo.outPoint = 3;
    drag(1, 0.5);
    EXPECT_NEAR(logo.offset, 0, 0.05);
    EXPECT_NEAR(sparks.offset, -0.2, 1e-9) << "its Out point at its content's end";
    sparks.offset = 0.5;
    logo.offset = 0.5;
    drag(1, 2);
    EXPECT_NEAR(logo.offset, 1.5, 0.05);
    EXPECT_DOUBLE_EQ(sparks.offset, 0.5) << "its In point at its content's start";
}

// The stretch dialog's hold mode says which point stays: the In point, the current time or the Out point; the shown
// length scales with the content.
TEST_F(TrackWindowTest, AStretchKeepsThePointOfItsHoldMode)
{
    window.FindColumnById(kColumnStretch)->visible = true;
    window.resize(1100, 420);
    QTest::qWait(20);
    window.repaint();
    CTrack& logo = timeline.GetTrack(1);
    ASSERT_DOUBLE_EQ(logo.GetDuration(), 4);
    const struct {
        const char* hold;
        double start, in, out;
    } cases[] = {
        {"1298", 0, 1, 2},
        {"1299", 1, 1.5, 2.5},
        {"1300", 2, 2, 3},
    };
    for (const auto& c : cases) {
        logo.stretch = 100;
        logo.offset = 0;
        logo.inPoint = 1;
        logo.outPoint = 3;
        timeline.SetFrame(50);
        window.repaint();
        const QPoint centre = window.GetRow(1)->stretch->GetPaintedRect().ToQRect().center();
        QTimer::singleShot(0, [&c] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_TRUE(dialog);
            auto* field = dialog->findChild<QLineEdit*>("1294");
            field->selectAll();
            QTest::keyClicks(field, "50");
            QTest::mouseClick(dialog->findChild<QRadioButton*>(c.hold), Qt::LeftButton, {}, {6, 6});
            QTest::mouseClick(dialog->findChild<QWidget*>("1"), Qt::LeftButton);
        });
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre);
        EXPECT_DOUBLE_EQ(logo.stretch, 50) << c.hold;
        EXPECT_NEAR(logo.offset, c.start, 1e-9) << c.hold;
        EXPECT_NEAR(logo.inPoint, c.in, 1e-9) << c.hold;
        EXPECT_NEAR(logo.outPoint, c.out, 1e-9) << c.hold;
    }

    // A stretch that turns the content round keeps its length.
    CValuer& stretch = window.GetRow(1)->stretch->GetValuer();
    window.SetHoldMode(0);
    logo.stretch = 100;
    logo.offset = 0;
    logo.inPoint = 1;
    logo.outPoint = 3;
    stretch.SetValue(-100);
    EXPECT_DOUBLE_EQ(logo.GetDuration(), 4);
    EXPECT_DOUBLE_EQ(logo.outPoint - logo.inPoint, 2);
}

TEST_F(TrackWindowTest, AGroupOpensAndClosesByItsExpanderAlone)
{
    timeline.GetTrack(1).AddMask();
    window.SetTimeline(nullptr);
    window.SetTimeline(&timeline);
    TrackRow& logo = *window.GetRow(1);
    GRID_ROW* group = nullptr;
    for (int i = 0; i < logo.GetChildCount(); ++i)
        if (logo.GetChild(i)->kind == kGroupRow)
            group = logo.GetChild(i);
    ASSERT_TRUE(group && group->GetChildCount() > 0);
    GRID_ROW& effects = *group;
    const int rowsBefore = CGridPattern::CountVisibleRows(window.GetTopRow(1));
    const GridRect expander = window.GetTreeRowParts(effects).expander;
    ASSERT_EQ(expander.Width(), 16);
    ASSERT_EQ(expander.Height(), 16);
    // The name, and the cell just right of the square, leave it as it is.
    for (const int x : {window.GetTreeRowParts(effects).name.left + 4, expander.right + 1}) {
        QTest::mouseClick(&window, Qt::LeftButton, {}, {x, Middle(effects)});
        EXPECT_FALSE(effects.expanded) << x;
    }
    QTest::mouseClick(&window, Qt::LeftButton, {}, {expander.left + 8, expander.top + 8});
    EXPECT_TRUE(effects.expanded);
    EXPECT_GT(CGridPattern::CountVisibleRows(window.GetTopRow(1)), rowsBefore);
    QTest::mouseClick(&window, Qt::LeftButton, {}, {expander.left + 8, expander.top + 8});
    EXPECT_EQ(CGridPattern::CountVisibleRows(window.GetTopRow(1)), rowsBefore);
}

TEST_F(TrackWindowTest, AMasksRowLocksSelectsAndInvertsItsSelectedSiblingsAlong)
{
    CTrack& logo = timeline.GetTrack(1);
    CPropertyMask& first = logo.AddMask();
    CPropertyMask& second = logo.AddMask();
    window.SetTimeline(nullptr);
    window.SetTimeline(&timeline);
    std::vector<GRID_ROW*> rows;
    const std::function<void(GRID_ROW&)> collect = [&](GRID_ROW& parent) {
        parent.SetExpanded(true);
        for (int i = 0; i < parent.GetChildCount(); ++i) {
            if (parent.GetChild(i)->kind == kPropertyRow && parent.GetChild(i)->data != &logo.GetTransform())
                rows.push_back(parent.GetChild(i));
            collect(*parent.GetChild(i));
        }
    };
    collect(*window.GetRow(1));
    ASSERT_EQ(rows.size(), 2u);
    window.resize(window.width() + 1, window.height() + 300);
    QCoreApplication::processEvents();
    const auto press = [&](GRID_ROW& row, GridRect CTrackWnd::TreeRowParts::*part, Qt::KeyboardModifiers keys = {}) {
        const GridRect rect = window.GetTreeRowParts(row).*part;
        ASSERT_FALSE(rect.IsEmpty());
        QTest::mouseClick(&window, Qt::LeftButton, keys, {(rect.left + rect.right) / 2, Middle(row)});
    };
    using Parts = CTrackWnd::TreeRowParts;

    press(*rows[0], &Parts::name);
    EXPECT_TRUE(first.selected);
    EXPECT_FALSE(second.selected);
    press(*rows[1], &Parts::name, Qt::ControlModifier);
    EXPECT_TRUE(first.selected && second.selected);
    // A selected mask's box reaches every selected sibling; an unselected one's only itself.
    press(*rows[0], &Parts::invertedBox);
    EXPECT_TRUE(first.inverted && second.inverted);
    press(*rows[1], &Parts::name, Qt::ControlModifier);
    press(*rows[1], &Parts::invertedBox);
    EXPECT_TRUE(first.inverted);
    EXPECT_FALSE(second.inverted);

    // Locking deselects; a locked mask's name selects nothing, and its keys can still be added.
    press(*rows[0], &Parts::lockBox);
    EXPECT_TRUE(first.IsLocked());
    EXPECT_FALSE(first.selected);
    EXPECT_FALSE(second.IsLocked());
    press(*rows[0], &Parts::name);
    EXPECT_FALSE(first.selected);
    KeyArrayRow* opacity = nullptr;
    for (int i = 0; i < rows[0]->GetChildCount(); ++i)
        if (static_cast<KeyArrayRow*>(rows[0]->GetChild(i))->GetKeys().GetKind() == KeyKind::MaskOpacity)
            opacity = static_cast<KeyArrayRow*>(rows[0]->GetChild(i));
    ASSERT_NE(opacity, nullptr);
    const GridRect toggle =
        KeyArrayRow::GetToggleRect(window.GetCellRect(window.FindColumnIndexById(kColumnNumber), *opacity));
    QTest::mouseClick(&window, Qt::LeftButton, {}, {toggle.left + 3, toggle.top + 3});
    EXPECT_TRUE(first.opacity.HasKeys());
}

TEST_F(TrackWindowTest, APressOnAMasksShapeCellFitsItsOutlineIntoTheEnteredBox)
{
    CTrack& logo = timeline.GetTrack(1);
    CPropertyMask& mask = logo.AddMask();
    window.SetTimeline(nullptr);
    window.SetTimeline(&timeline);
    const std::function<KeyArrayRow*(GRID_ROW&)> find = [&](GRID_ROW& parent) -> KeyArrayRow* {
        for (int i = 0; i < parent.GetChildCount(); ++i) {
            GRID_ROW& child = *parent.GetChild(i);
            if (child.kind == kKeyArrayRow &&
                static_cast<KeyArrayRow&>(child).GetKeys().GetKind() == KeyKind::MaskShape)
                return &static_cast<KeyArrayRow&>(child);
            if (KeyArrayRow* found = find(child))
                return found;
        }
        return nullptr;
    };
    KeyArrayRow* row = find(*window.GetRow(1));
    ASSERT_NE(row, nullptr);
    for (GRID_ROW* shown = row->parent; shown; shown = shown->parent)
        shown->SetExpanded(true);
    // The dialog speaks of the outline where it stands with its layer.
    logo.GetTransform().position.value = {100, 50, 0};
    // A new size lays the rows out again.
    window.resize(window.width() + 1, window.height() + 200);
    QCoreApplication::processEvents();
    const GRID_COLUMN& values = *window.FindColumnById(kColumnParent);
    const GridRect label = row->GetMaskLabelRect(window.GetCellRect(window.FindColumnIndexById(kColumnParent), *row));
    EXPECT_EQ(label.left, values.x + 2);
    EXPECT_EQ(label.Width(), QFontMetrics(window.font()).horizontalAdvance("Mask Shape"));
    EXPECT_EQ(mask.shape.labelRect, (std::array{label.left, label.top, label.right, label.bottom}))
        << "the record keeps where the label stands";
    const QPoint cell(label.left + 10, Middle(*row));
    QTest::mouseClick(&window, Qt::LeftButton, {}, {label.right + 4, Middle(*row)});
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "only the label opens the dialog";

    // The dialog starts from the box of the mask's outline: a new mask's covers its layer.
    const std::optional<FRECT> first = GetMaskOutlineBox(mask.shape.defaultForm);
    ASSERT_TRUE(first);
    const auto answer = [](std::function<void(QDialog&)> act) {
        QTimer::singleShot(0, [act = std::move(act)] {
            ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }));
            act(*qobject_cast<QDialog*>(QApplication::activeModalWidget()));
        });
    };
    float startLeft = 0;
    answer([&](QDialog& dialog) {
        startLeft = dialog.findChild<CEditExt*>("1273")->GetValue();
        dialog.findChild<CEditExt*>("1273")->SetValue(-40);
        dialog.findChild<CEditExt*>("1271")->SetValue(-20);
        dialog.findChild<CEditExt*>("1277")->SetValue(60);
        dialog.findChild<CEditExt*>("1275")->SetValue(30);
        dialog.findChild<QRadioButton*>("1351")->setChecked(true);
        dialog.accept();
    });
    QTest::mouseClick(&window, Qt::LeftButton, {}, cell);
    EXPECT_FLOAT_EQ(startLeft, first->left + 100);
    const std::vector<CContour>& contours = mask.shape.defaultForm.contours;
    ASSERT_EQ(contours.size(), 1u);
    ASSERT_EQ(contours[0].points.size(), 4u) << "a rectangle";
    FRECT box{1e9f, 1e9f, -1e9f, -1e9f};
    for (const CPset& point : contours[0].points) {
        box.left = std::min(box.left, point.position.x);
        box.top = std::min(box.top, point.position.y);
        box.right = std::max(box.right, point.position.x);
        box.bottom = std::max(box.bottom, point.position.y);
    }
    EXPECT_EQ(box.left, -140);
    EXPECT_EQ(box.top, -70);
    EXPECT_EQ(box.right, -40);
    EXPECT_EQ(box.bottom, -20);

    // Cancelled, nothing changes; the next opening starts from the outline's own box.
    answer([&](QDialog& dialog) {
        startLeft = dialog.findChild<CEditExt*>("1273")->GetValue();
        dialog.reject();
    });
    const std::vector<CContour> before = contours;
    QTest::mouseClick(&window, Qt::LeftButton, {}, cell);
    EXPECT_EQ(startLeft, -40);
    EXPECT_EQ(contours.size(), before.size());
}

TEST_F(TrackWindowTest, TheValueColumnIsWidenedByDraggingItsEdgeAndKeepsItsWidth)
{
    Settings().remove("Timeline/ValueColumnWidth");
    const GRID_COLUMN& values = *window.FindColumnById(kColumnParent);
    const int width = values.width, timeX = window.FindColumnById(kColumnTime)->x;
    // The gap right of the column, beside the first track's row.
    const QPoint edge(values.x + values.width, Middle(*window.GetRow(0)));
    QTest::mousePress(&window, Qt::LeftButton, {}, edge);
    for (const int step : {10, 45, 80})
        QTest::mouseMove(&window, edge + QPoint(step, 0));
    QTest::mouseRelease(&window, Qt::LeftButton, {}, edge + QPoint(80, 0));
    EXPECT_EQ(values.width, width + 80);
    EXPECT_EQ(window.FindColumnById(kColumnTime)->x, timeX + 80) << "the keys make room";

    // A new window, as in the next run, has the width that the user gave it.
    CTrackWnd next{document};
    EXPECT_EQ(next.FindColumnById(kColumnParent)->width, width + 80);
    Settings().remove("Timeline/ValueColumnWidth");
}

TEST_F(TrackWindowTest, ShowsAnEmptyTimelineAfterTheModelIsReplaced)
{
    ASSERT_EQ(window.GetRowCount(), 5);
    document.New();
    EXPECT_TRUE(window.ShowsOwnTimeline());
    EXPECT_EQ(window.GetRowCount(), 0);
    for (int i = 0; i < window.GetElementCount(); ++i)
        EXPECT_FALSE(window.GetElement(i)->IsInCell()) << "only the free cells stay";
}

/// A track window whose popup menus answer with a chosen entry, remembering what they offered.
class MenuAnsweringTrackWnd : public CTrackWnd {
public:
    using CTrackWnd::CTrackWnd;

    int PopUpMenu(const std::vector<MenuEntry>& entries, int, int) override
    {
        offered = entries;
        return answer;
    }

    int answer = -1;
    std::vector<MenuEntry> offered;
};

// The parent menu leaves the selection alone: a track outside it gets the parent by itself, and a press on a selected
// track gives the parent to every selected track, with Ctrl held as well. Kinds that take no parent only select.
TEST(TrackParentMenuTest, GivesTheParentWithoutChangingTheSelection)
{
    CParticlesDoc document;
    CTimeline timeline;
    std::vector<std::unique_ptr<CTrack>> tracks;
    for (const TrackType type : {TrackType::Emitter, TrackType::Images, TrackType::Text, TrackType::Camera}) {
        tracks.push_back(timeline.CreateTrack(type));
        timeline.AddTrack(*tracks.back());
    }
    MenuAnsweringTrackWnd window(document);
    window.resize(900, 420);
    window.SetTimeline(&timeline);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const int parentColumn = window.FindColumnIndexById(kColumnParent);
    const auto press = [&](int track, Qt::KeyboardModifiers keys = {}) {
        const QPoint at = window.GetCellRect(parentColumn, track).ToQRect().center();
        QTest::mouseClick(&window, Qt::LeftButton, keys, at);
    };
    CTrack& emitter = timeline.GetTrack(0);
    CTrack& images = timeline.GetTrack(1);
    CTrack& text = timeline.GetTrack(2);
    CTrack& camera = timeline.GetTrack(3);

    emitter.selected = text.selected = true;
    window.answer = 1;  // the first track
    press(1);
    ASSERT_FALSE(window.offered.empty());
    EXPECT_EQ(images.GetParent(), &emitter);
    EXPECT_EQ(text.GetParent(), nullptr);
    EXPECT_TRUE(emitter.selected && text.selected);
    EXPECT_FALSE(images.selected);

    window.answer = 2;  // the second track
    press(2, Qt::ControlModifier);
    EXPECT_EQ(text.GetParent(), &images);
    EXPECT_EQ(emitter.GetParent(), nullptr) << "a parent that would make a cycle is refused";
    EXPECT_TRUE(emitter.selected && text.selected);

    window.offered.clear();
    press(3);
    EXPECT_TRUE(window.offered.empty()) << "a camera takes no parent";
    EXPECT_TRUE(camera.selected);
    EXPECT_FALSE(emitter.selected || text.selected);
}

// On the timeline of a group of emitters the first track is the group's, and each other one shows the kind of item
// that its member plays; with a header band a picture track of a single frame has the plain picture.
TEST(TrackNameGlyphTest, FollowsTheGroupsMembersAndTheSequencesLength)
{
    using G = TrackNameGlyph;
    const std::vector<BindingKind> members{BindingKind::Definition, BindingKind::Picture, BindingKind::Video,
                                           BindingKind::Text, BindingKind::Model};
    const std::vector<BindingKind> none;
    const struct {
        bool header;
        TrackType type;
        int frames;
        const std::vector<BindingKind>* group;
        int row, count;
        TrackNameGlyph expected;
    } cases[] = {
        {false, TrackType::Emitter, 0, nullptr, 0, 3, G::OfKind},
        {false, TrackType::Emitter, 0, &members, 0, 6, G::Folder},
        {false, TrackType::Emitter, 0, &members, 1, 6, G::OfKind},
        {false, TrackType::Emitter, 0, &members, 2, 6, G::Picture},
        {false, TrackType::Emitter, 0, &members, 3, 6, G::Video},
        {false, TrackType::Emitter, 0, &members, 4, 6, G::Text},
        {false, TrackType::Emitter, 0, &members, 5, 6, G::OtherItem},
        {false, TrackType::Emitter, 0, &members, 0, 1, G::OfKind},
        {false, TrackType::Emitter, 0, &members, 9, 10, G::OfKind},
        {false, TrackType::Emitter, 0, &none, 0, 2, G::OfKind},
        {false, TrackType::Camera, 0, &members, 2, 6, G::OfKind},
        {false, TrackType::Wind, 0, &members, 0, 6, G::OfKind},
        {true, TrackType::Images, 1, nullptr, 0, 1, G::Plain},
        {true, TrackType::Images, 12, nullptr, 0, 1, G::OfKind},
        {true, TrackType::Video, 1, nullptr, 0, 1, G::OfKind},
    };
    for (const auto& c : cases) {
        TrackNameGlyphSource source;
        source.header = c.header;
        source.type = c.type;
        source.frameCount = c.frames;
        source.groupParts = c.group;
        source.row = c.row;
        source.trackCount = c.count;
        EXPECT_EQ(ChooseTrackNameGlyph(source), c.expected) << static_cast<int>(c.type) << " row " << c.row;
    }
}

}  // namespace
}  // namespace Zuverida
