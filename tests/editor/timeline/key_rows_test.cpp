#include "editor/document/document.h"
#include "editor/grid/grid_valuer.h"
#include "editor/timeline/key_array_row.h"
#include "editor/timeline/track_valuers.h"
#include "editor/timeline/track_window.h"
#include "engine/curves/keys/key_array_kinds.h"
#include "engine/curves/keys/mask.h"
#include "engine/graphics/materials/material_composition.h"
#include "engine/tracks/track_kinds.h"
#include "tests/support/keys.h"

#include <QCursor>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace Zuverida {
namespace {

/// A track window on a timeline of 4 s at 25 frames a second with an emitter and a picture track.
class KeyRows : public testing::Test {
protected:
    void SetUp() override
    {
        timeline.GetProperties().framesPerSecond = 25;
        timeline.SetDuration(4);
        for (const TrackType type : {TrackType::Emitter, TrackType::Images, TrackType::Images}) {
            tracks.push_back(timeline.CreateTrack(type));
            timeline.AddTrack(*tracks.back());
        }
        window.resize(900, 520);
        window.SetTimeline(&timeline);
        for (int i = 0; i < window.GetRowCount(); ++i)
            if (!timeline.GetTrack(i).expanded)
                window.ToggleExpanded(i);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    KeyArrayRow& Row(int track, KeyKind kind) const
    {
        GRID_ROW* top = window.GetTopRow(track);
        for (GRID_ROW* row = top; row; row = GRID_ROW::Next(row, top, false))
            if (row->kind == kKeyArrayRow && static_cast<KeyArrayRow*>(row)->GetKeys().GetKind() == kind)
                return *static_cast<KeyArrayRow*>(row);
        throw std::logic_error("no such row");
    }

    GridRect Cell(int columnId, const GRID_ROW& row) const
    {
        return window.GetCellRect(window.FindColumnIndexById(columnId), row);
    }

    void Click(const GridRect& rect, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(&window, Qt::LeftButton, modifiers, rect.ToQRect().center());
        QCoreApplication::processEvents();
    }

    /// Binds the timeline again, so that rows are made for what was added, and opens every row of the first two
    /// tracks in a window `height` pixels high.
    void ShowEveryRow(int height)
    {
        window.SetTimeline(nullptr);
        window.SetTimeline(&timeline);
        const std::function<void(GRID_ROW&)> open = [&](GRID_ROW& row) {
            row.SetExpanded(true);
            for (int i = 0; i < row.GetChildCount(); ++i)
                open(*row.GetChild(i));
        };
        open(*window.GetRow(1));
        open(*window.GetRow(2));
        window.resize(900, height);
        QCoreApplication::processEvents();
    }

    /// Drags a value editor sideways by `dx` pixels, as the mouse does, past the wait that tells a click.
    void Drag(const CElementValuer& editor, int dx)
    {
        const QPoint at = editor.GetPaintedRect().ToQRect().center();
        QTest::mousePress(&window, Qt::LeftButton, {}, at);
        QTest::mouseMove(&window, at + QPoint(dx / 2, 0), 300);
        QTest::mouseMove(&window, at + QPoint(dx, 0));
        QTest::mouseRelease(&window, Qt::LeftButton, {}, at + QPoint(dx, 0));
        QCoreApplication::processEvents();
    }

    QImage Render()
    {
        QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        window.render(&image);
        return image;
    }

    CParticlesDoc document;
    CTimeline timeline;
    std::vector<std::unique_ptr<CTrack>> tracks;
    CTrackWnd window{document};
};

// Of these tracks none shows its opacity: only an item's own track and a camera have that row here.
TEST_F(KeyRows, EmitterAndPictureTracksShowNoOpacityRow)
{
    for (int i = 0; i < window.GetRowCount(); ++i) {
        std::vector<KeyKind> shown;
        GRID_ROW* top = window.GetTopRow(i);
        for (GRID_ROW* row = GRID_ROW::NextVisible(top, top); row; row = GRID_ROW::NextVisible(row, top))
            if (row->kind == kKeyArrayRow)
                shown.push_back(static_cast<KeyArrayRow*>(row)->GetKeys().GetKind());
        EXPECT_EQ(std::ranges::count(shown, KeyKind::Position), 1) << "track " << i;
        EXPECT_EQ(std::ranges::count(shown, KeyKind::Opacity), 0) << "track " << i;
    }
}

TEST_F(KeyRows, TheEmitterSwitchesOfAScaleRowToggleOneEach)
{
    KeyArrayRow& row = Row(0, KeyKind::Scale);
    ASSERT_TRUE(row.HasEmitterSwitches());
    EXPECT_FALSE(Row(1, KeyKind::Scale).HasEmitterSwitches()) << "only on emitter tracks";
    auto& scale = static_cast<CKeyArrayScale&>(row.GetKeys());
    const GridRect name = Cell(kColumnName, row);
    const GridRect first = row.GetIconRect(name), second = row.GetSecondIconRect(name);
    EXPECT_FALSE(first.Intersects(second));
    EXPECT_LE(first.right, name.right) << "inside the name column";

    const bool a = scale.emitterFlagA, b = scale.emitterFlagB;
    Click(first);
    EXPECT_EQ(scale.emitterFlagA, !a);
    EXPECT_EQ(scale.emitterFlagB, b);
    Click(second);
    EXPECT_EQ(scale.emitterFlagB, !b);
    EXPECT_EQ(scale.emitterFlagA, !a) << "each switch alone";
}

TEST_F(KeyRows, TheProportionLockKeepsTheOtherComponentsInStep)
{
    KeyArrayRow& row = Row(1, KeyKind::Scale);
    ASSERT_TRUE(row.HasProportionLock());
    auto& scale = static_cast<CKeyArrayScale&>(row.GetKeys());
    const GridRect lock = row.GetLockRect(Cell(kColumnParent, row));
    EXPECT_LT(lock.right, row.GetEditors().at(0)->GetRect().left) << "the editors stand after the lock";

    // Unlocked, then locked at 100 x 50.
    if (scale.IsProportionLocked())
        Click(lock);
    ASSERT_FALSE(scale.IsProportionLocked());
    scale.value.x = 100;
    scale.value.y = 50;
    Click(lock);
    ASSERT_TRUE(scale.IsProportionLocked());
    EXPECT_DOUBLE_EQ(scale.ratioXY, 2);

    // Typing x carries y along; typing y alone leaves x.
    CValuer& x = row.GetEditors().at(0)->GetValuer();
    x.SetText("60");
    EXPECT_DOUBLE_EQ(scale.value.x, 60);
    EXPECT_DOUBLE_EQ(scale.value.y, 30);
    row.GetEditors().at(1)->GetValuer().SetText("10");
    EXPECT_DOUBLE_EQ(scale.value.x, 60);
    EXPECT_DOUBLE_EQ(scale.value.y, 10);

    // A selected track takes the others that are selected along; a zero becomes a tiny value.
    auto& other = static_cast<CKeyArrayScale&>(Row(2, KeyKind::Scale).GetKeys());
    other.value = {5, 0, 0};
    other.UnlockProportion();
    Click(lock);
    ASSERT_FALSE(scale.IsProportionLocked());
    timeline.GetTrack(1).selected = timeline.GetTrack(2).selected = true;
    Click(lock);
    EXPECT_TRUE(scale.IsProportionLocked());
    ASSERT_TRUE(other.IsProportionLocked());
    EXPECT_DOUBLE_EQ(other.ratioXY, 5 / 1e-8);
}

// A drag on a value of a selected track moves that value alone in its own track, and the same value of the other
// selected tracks only where both are keyed.
TEST_F(KeyRows, AFeathersLinkSwitchesTheFeathersOfEverySelectedTrackOrItsOwnAlone)
{
    std::vector<CPropertyMask*> masks;
    for (int i : {1, 2})
        masks.push_back(&timeline.GetTrack(i).AddMask());
    ShowEveryRow(1100);
    KeyArrayRow& row = Row(1, KeyKind::MaskFeather);
    ASSERT_TRUE(row.HasProportionLock());
    const GridRect cell = Cell(kColumnParent, row), link = row.GetLockRect(cell);
    EXPECT_EQ(link.left, cell.left) << "at the cell's edge";
    EXPECT_LT(link.right, row.GetEditors().at(0)->GetRect().left) << "the editors stand after the link";

    // A new mask's feather is linked; both selected tracks are unlinked by one press.
    timeline.GetTrack(1).selected = timeline.GetTrack(2).selected = true;
    ASSERT_TRUE(masks[0]->feather.IsProportionLocked());
    Click(link);
    EXPECT_FALSE(masks[0]->feather.IsProportionLocked());
    EXPECT_FALSE(masks[1]->feather.IsProportionLocked());

    // Linking takes the proportion of each track's own values, a 0 counting as 1e-8.
    masks[0]->feather.value = {30, 0, 0};
    masks[1]->feather.value = {8, 2, 0};
    Click(link);
    EXPECT_DOUBLE_EQ(masks[0]->feather.ratioXY, 30 / 1e-8);
    EXPECT_DOUBLE_EQ(masks[1]->feather.ratioXY, 4);

    // On a track that is not selected the press switches its own feather alone.
    timeline.GetTrack(1).selected = false;
    Click(link);
    EXPECT_FALSE(masks[0]->feather.IsProportionLocked());
    EXPECT_TRUE(masks[1]->feather.IsProportionLocked());
}

TEST_F(KeyRows, ANewMaskShapeKeyBetweenTwoTakesTheOutlineShownThere)
{
    CPropertyMask& mask = timeline.GetTrack(1).AddMask();
    mask.shape.AddKeyAt(0, {});
    CKeyMaskShape& later = static_cast<CKeyMaskShape&>(mask.shape.AddKeyAt(50, {}));
    for (CPset& point : later.form.contours[0].points)
        point.position.x += 100;
    const float first = mask.shape.GetKey(0).form.contours[0].points[0].position.x;
    ShowEveryRow(1100);
    window.SetCurrentTime(1);
    KeyArrayRow& row = Row(1, KeyKind::MaskShape);
    GridRect rects[3];
    row.GetNavigationRects(Cell(kColumnAV, row), rects);
    Click(rects[1]);
    ASSERT_EQ(mask.shape.GetKeyCount(), 3);
    const CKeyMaskShape& added = mask.shape.GetKey(1);
    EXPECT_EQ(added.frame, 25);
    EXPECT_FLOAT_EQ(added.form.contours[0].points[0].position.x, first + 50) << "half way to the later key";
}

TEST_F(KeyRows, ADragOnASelectedTracksValueMovesTheSameValueOfTheOtherSelectedTracks)
{
    std::vector<CPropertyMask*> masks;
    for (int i : {1, 2}) {
        masks.push_back(&timeline.GetTrack(i).AddMask());
        masks.back()->feather.UnlockProportion();
    }
    ShowEveryRow(1100);
    timeline.GetTrack(1).selected = timeline.GetTrack(2).selected = true;
    const auto values = [](const CKeyArray& keys) { return keys.HasKeys() ? keys.GetKey(0).GetValue() : keys.value; };
    const auto feathers = [&](int mask) { return values(masks[static_cast<std::size_t>(mask)]->feather); };

    // Without keys only the value dragged moves: neither the feather's other component, nor the mask's other
    // values of the same kind of cell, nor the other track.
    CPropertyMask& first = *masks[0];
    const KeyVector opacity = first.opacity.value, expansion = first.expansion.value;
    Drag(*Row(1, KeyKind::MaskFeather).GetEditors().at(0), 10);
    EXPECT_GT(feathers(0).x, 0);
    EXPECT_EQ(feathers(0).y, 0);
    EXPECT_TRUE(IsNear(first.opacity.value, opacity));
    EXPECT_TRUE(IsNear(first.expansion.value, expansion));
    EXPECT_EQ(feathers(1).x, 0);
    const double position = tracks[2]->GetTransform().position.value.x;
    Drag(*Row(1, KeyKind::Position).GetEditors().at(0), 10);
    EXPECT_NE(tracks[1]->GetTransform().position.value.x, position);
    EXPECT_EQ(tracks[2]->GetTransform().position.value.x, position);

    // Keyed on both tracks, the other track's key takes the same change.
    for (CPropertyMask* mask : masks)
        PutKey(mask->feather, 0, {4, 6, 0});
    for (int i : {1, 2})
        PutKey(tracks[static_cast<std::size_t>(i)]->GetTransform().position, 0, {7, 8, 0});
    Drag(*Row(1, KeyKind::MaskFeather).GetEditors().at(1), 10);
    const double moved = feathers(0).y - 6;
    EXPECT_GT(moved, 0);
    EXPECT_TRUE(IsNear(feathers(1), {4, 6 + moved, 0}));
    EXPECT_EQ(feathers(0).x, 4);
    Drag(*Row(1, KeyKind::Position).GetEditors().at(0), 10);
    const KeyVector dragged = values(tracks[1]->GetTransform().position);
    EXPECT_NE(dragged.x, 7);
    EXPECT_TRUE(IsNear(values(tracks[2]->GetTransform().position), dragged));
}

// On a track that is not selected a drag stays in that track, but there it moves the same value of the track's
// other arrays of its kind where both are keyed, as it does on a selected track.
TEST_F(KeyRows, ADragOnATrackNotSelectedMovesTheSameValueOfItsOwnLikeArrays)
{
    std::vector<CPropertyMask*> masks;
    for (int i : {1, 1, 1, 2})
        masks.push_back(&timeline.GetTrack(i).AddMask());
    for (CPropertyMask* mask : masks)
        mask->feather.UnlockProportion();
    for (int i : {0, 1, 3})
        PutKey(masks[static_cast<std::size_t>(i)]->feather, 0, {4, 6, 0});
    ShowEveryRow(1400);
    timeline.GetTrack(2).selected = true;
    ASSERT_FALSE(timeline.GetTrack(1).selected);
    KeyArrayRow* pressed = nullptr;
    GRID_ROW* top = window.GetTopRow(1);
    for (GRID_ROW* row = top; row && !pressed; row = GRID_ROW::Next(row, top, false))
        if (row->kind == kKeyArrayRow && &static_cast<KeyArrayRow*>(row)->GetKeys() == &masks[0]->feather)
            pressed = static_cast<KeyArrayRow*>(row);
    ASSERT_NE(pressed, nullptr);
    const auto values = [](const CKeyArray& keys) { return keys.HasKeys() ? keys.GetKey(0).GetValue() : keys.value; };
    const auto feathers = [&](int mask) { return values(masks[static_cast<std::size_t>(mask)]->feather); };

    Drag(*pressed->GetEditors().at(1), 10);
    const double moved = feathers(0).y - 6;
    EXPECT_GT(moved, 0);
    EXPECT_EQ(feathers(0).x, 4);
    EXPECT_TRUE(IsNear(feathers(1), {4, 6 + moved, 0})) << "the keyed feather of the same track";
    EXPECT_TRUE(IsNear(feathers(2), {0, 0, 0})) << "a feather without keys";
    EXPECT_TRUE(IsNear(feathers(3), {4, 6, 0})) << "a selected track, while the dragged one is not";
}

TEST_F(KeyRows, ALoopDimsTheStripBeyondItsEndAndGreysTheRowPastIt)
{
    KeyArrayRow& row = Row(1, KeyKind::Rotation);
    CKeyArray& keys = row.GetKeys();
    timeline.SetFrame(10);
    tracks[1]->AddKeyAtCurrentTime(keys);
    timeline.SetFrame(0);
    keys.loop = KeyLoop::Seconds;
    keys.loopPeriod = 1;
    const GridRect band{window.GetTimeOrigin(), row.y, window.GetTimeRight(), row.y + window.GetRowHeight()};
    const int end = row.GetLoopEndX(band);
    ASSERT_GT(end, band.left + 20);
    ASSERT_LT(end, band.right - 20);

    const QImage image = Render();
    const int y = row.y + 3;
    const QColor inside = image.pixelColor(band.left + (end - band.left) / 2 + 3, y);
    const QColor beyond = image.pixelColor(end + 20, y);
    EXPECT_LT(beyond.lightness(), inside.lightness() - 40) << "past the loop's end the strip is shaded";
    EXPECT_EQ(image.pixelColor(end, y + 6), QColor(Qt::black)) << "a line at the end";

    EXPECT_EQ(row.GetDrawState(), 0);
    timeline.SetTime(2);
    EXPECT_EQ(row.GetDrawState(), 1) << "past the loop";
    keys.modeEnabled = true;
    keys.mode = KeyMode::Speed;
    EXPECT_EQ(row.GetDrawState(), 2);
    keys.mode = KeyMode::Neutral;
    EXPECT_EQ(row.GetDrawState(), 1);
    // In another mode the whole strip is shaded.
    const QImage neutral = Render();
    EXPECT_LT(neutral.pixelColor(band.left + 10, y).lightness(), inside.lightness() - 40);
}

// A row's keyed values run as a line under its keys, low values at the bottom, one line for each value that changes.
TEST_F(KeyRows, AKeyedRowDrawsTheCourseOfItsValues)
{
    KeyArrayRow& row = Row(1, KeyKind::Scale);
    CKeyArray& keys = row.GetKeys();
    const auto key = [&](int frame, double x) {
        timeline.SetFrame(frame);
        static_cast<CKeyVector&>(tracks[1]->AddKeyAtCurrentTime(keys)).value = {x, 50, 0};
    };
    key(25, 100);
    key(50, 100);
    timeline.SetFrame(0);
    const QImage flat = Render();
    static_cast<CKeyVector&>(keys.GetKey(1)).value.x = 200;
    const QImage rising = Render();

    const GridRect band{window.GetTimeOrigin(), row.y, window.GetTimeRight(), row.y + window.GetRowHeight()};
    // The rows that differ in one column of the band.
    const auto lines = [&](double seconds) {
        std::vector<int> ys;
        const int x = band.left + window.TimeToPixel(seconds);
        for (int y = band.top; y < band.bottom; ++y)
            if (flat.pixel(x, y) != rising.pixel(x, y))
                ys.push_back(y);
        return ys;
    };
    const std::vector<int> before = lines(0.5), after = lines(2.5), between = lines(1.5);
    ASSERT_EQ(before.size(), 1u) << "one line: the second value does not change";
    ASSERT_EQ(after.size(), 1u);
    ASSERT_EQ(between.size(), 1u);
    EXPECT_GT(before[0], band.top + band.Height() / 2) << "the lowest value near the bottom";
    EXPECT_LT(after[0], band.top + band.Height() / 2) << "the highest near the top";
    EXPECT_LT(between[0], before[0]);
    EXPECT_GT(between[0], after[0]);
    EXPECT_TRUE(lines(1.5 + 8 / 25.0) != lines(1.5 - 8 / 25.0)) << "the line rises between the keys";

    // The line belongs to the row's band and to nothing else.
    const int x = band.left + window.TimeToPixel(1.5);
    for (int y = 0; y < window.height(); ++y) {
        if (y < band.top || y >= band.bottom) {
            EXPECT_EQ(flat.pixel(x, y), rising.pixel(x, y)) << y;
        }
    }
}

// The end of a loop follows the pointer, within the limits of the array's period; a press beside it still takes the
// keys.
TEST_F(KeyRows, TheEndOfALoopFollowsThePointerWithinThePeriodsLimits)
{
    KeyArrayRow& row = Row(1, KeyKind::Rotation);
    CKeyArray& keys = row.GetKeys();
    timeline.SetFrame(10);
    tracks[1]->AddKeyAtCurrentTime(keys);
    timeline.SetFrame(0);
    keys.loop = KeyLoop::Seconds;
    keys.loopPeriod = 1;
    window.repaint();
    const GridRect band{window.GetTimeOrigin(), row.y, window.GetTimeRight(), row.y + window.GetRowHeight()};
    const int y = row.y + window.GetRowHeight() / 2;
    const auto x = [&](double seconds) { return band.left + window.TimeToPixel(seconds); };
    const auto timeAt = [&](int px) { return window.TimeAtX(px - band.left + CTrackWnd::kMargin); };

    // The grab's distance from the end is kept, and the period is the time under the end, not a whole frame.
    QTest::mousePress(&window, Qt::LeftButton, {}, {row.GetLoopEndX(band) + 1, y});
    EXPECT_TRUE(window.IsLoopEndDragActive());
    QTest::mouseMove(&window, {x(2.01), y});
    QTest::mouseMove(&window, {x(2.4) + 1, y});
    EXPECT_DOUBLE_EQ(keys.loopPeriod, timeAt(x(2.4)));
    EXPECT_NEAR(keys.loopPeriod, 2.4, timeAt(band.left + 1) - timeAt(band.left));
    ASSERT_GT(std::abs(keys.loopPeriod * 25 - std::round(keys.loopPeriod * 25)), 1e-6) << "the case shows a snap";
    QTest::mouseRelease(&window, Qt::LeftButton, {}, {x(2.4) + 1, y});
    EXPECT_FALSE(window.IsLoopEndDragActive());
    EXPECT_FALSE(document.HasPendingUndo()) << "the release ends the step";

    const auto drag = [&](CKeyArray& array, const KeyArrayRow& at, int to) {
        const int from = at.GetLoopEndX(band);
        const int rowY = at.y + window.GetRowHeight() / 2;
        QTest::mousePress(&window, Qt::LeftButton, {}, {from, rowY});
        QTest::mouseMove(&window, {(from + to) / 2, rowY});
        QTest::mouseMove(&window, {to, rowY});
        QTest::mouseRelease(&window, Qt::LeftButton, {}, {to, rowY});
        return array.loopPeriod;
    };
    // A transform array's period runs as far as the current time may, past the timeline; never below a tenth of a
    // second.
    EXPECT_DOUBLE_EQ(drag(keys, row, band.right + 50), timeAt(band.right + 50));
    EXPECT_GT(keys.loopPeriod, 4);
    keys.loopPeriod = 2;
    EXPECT_DOUBLE_EQ(drag(keys, row, band.left - 50), 0.1);
    // Another array's period ends with the track's content.
    tracks[1]->offset = 0.5;
    const CKeyArray& opacity = Row(1, KeyKind::Opacity).GetKeys();
    EXPECT_EQ(window.GetLoopPeriodLimits(*tracks[1], opacity), std::pair(0.1, 0.5 + tracks[1]->GetDuration()));

    // Away from the end, a press takes the key under it.
    keys.loopPeriod = 2;
    window.repaint();
    QTest::mouseClick(&window, Qt::LeftButton, {}, {x(10 / 25.0), y});
    EXPECT_FALSE(window.IsLoopEndDragActive());
    EXPECT_TRUE(keys.GetKey(0).selected);
    EXPECT_DOUBLE_EQ(keys.loopPeriod, 2);
}

// Typed into, a value of a row opens its field over the height of its cell, reaching past the value to the right.
TEST_F(KeyRows, TheTypingFieldOfARowsValueFillsItsCell)
{
    KeyArrayRow& row = Row(1, KeyKind::Rotation);
    const CElementValuer& editor = *row.GetEditors().back();
    const GridRect painted = editor.GetPaintedRect();
    const QPoint at = painted.ToQRect().center();
    QTest::mousePress(&window, Qt::LeftButton, {}, at);
    QTest::mouseRelease(&window, Qt::LeftButton, {}, at, 20);
    auto* typing = window.findChild<QLineEdit*>("99");
    ASSERT_TRUE(typing && typing->isVisible());
    const GridRect cell = Cell(kColumnParent, row);
    EXPECT_EQ(typing->geometry().top(), cell.top + 1);
    EXPECT_EQ(typing->geometry().bottom(), cell.bottom - 1);
    EXPECT_LE(typing->geometry().left(), painted.left);
    EXPECT_GE(typing->geometry().right() + 1, painted.right + 12);
    QTest::keyClick(typing, Qt::Key_Escape);
}

// Held beyond the time column, the end of a loop scrolls the view and goes on with it, to the time under the pointer.
TEST_F(KeyRows, TheEndOfALoopHeldPastTheColumnScrollsTheView)
{
    KeyArrayRow& row = Row(1, KeyKind::Rotation);
    CKeyArray& keys = row.GetKeys();
    keys.loop = KeyLoop::Seconds;
    keys.loopPeriod = 0.8;
    window.SetView(4, 0);
    window.repaint();
    const GridRect band{window.GetTimeOrigin(), row.y, window.GetTimeRight(), row.y + window.GetRowHeight()};
    const int y = row.y + window.GetRowHeight() / 2;
    const int grab = row.GetLoopEndX(band);
    ASSERT_LT(grab, band.right);

    QCursor::setPos(window.mapToGlobal(QPoint(grab, y)));
    QTest::mousePress(&window, Qt::LeftButton, {}, {grab, y});
    ASSERT_TRUE(window.IsLoopEndDragActive());
    const QPoint beyond{window.GetTimeRight() + 30, y};
    QCursor::setPos(window.mapToGlobal(beyond));
    QTest::mouseMove(&window, beyond);
    const double reached = keys.loopPeriod;
    EXPECT_GT(reached, 0.8);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.GetViewStart() > 0.5; }, 3000)) << "the view scrolls";
    EXPECT_GT(keys.loopPeriod, reached + 0.4) << "and the end follows it";
    EXPECT_DOUBLE_EQ(keys.loopPeriod, window.TimeAtX(beyond.x() - band.left + CTrackWnd::kMargin));
    QTest::mouseRelease(&window, Qt::LeftButton, {}, beyond);
    EXPECT_FALSE(window.IsLoopEndDragActive());
    const double view = window.GetViewStart();
    QTest::qWait(150);
    EXPECT_EQ(window.GetViewStart(), view) << "the release stops the scroll";
    EXPECT_FALSE(document.HasPendingUndo());
}

// The valuers of a track's path, of a wind's direction and of a mask's feather, typed into as the user does.
TEST(KeyValuers, PathsWindDirectionsAndFeathersSetWhatTheirRowsShow)
{
    CParticlesDoc document;
    CTimeline timeline;
    timeline.GetProperties().framesPerSecond = 25;
    timeline.SetDuration(4);
    const std::unique_ptr<CTrack> track = timeline.CreateTrack(TrackType::Emitter);
    timeline.AddTrack(*track);
    CTrackWnd window{document};
    window.SetTimeline(&timeline);
    const auto editors = [&](CKeyArray& keys) { return MakeKeyValuers(window, *track, keys); };

    // The path that a track follows: its own identifiers, and its keys whatever their mode.
    CKeyArrayPosition path;
    track->AddPathProperty(path);
    path.modeEnabled = true;
    path.mode = KeyMode::Speed;
    PutKey(path, 0, {0, 0, 0});
    PutKey(path, 50, {100, 0, 0});
    auto pathValuers = editors(path);
    ASSERT_EQ(pathValuers.size(), 2u);
    EXPECT_EQ(pathValuers[0]->GetId(), kValuerPathX);
    EXPECT_EQ(pathValuers[1]->GetId(), kValuerPathY);
    timeline.SetTime(1);
    pathValuers[1]->SetText("30");
    ASSERT_EQ(path.GetKeyCount(), 3) << "a key at the current time";
    EXPECT_DOUBLE_EQ(path.GetKey(1).GetValue().y, 30);
    EXPECT_DOUBLE_EQ(path.value.y, 0) << "not the value of its speed mode";

    // A wind's direction without keys keeps whole turns and the angle within the turn apart; its keys hold the
    // whole angle.
    CKeyArrayWindDirection direction;
    auto directionValuers = editors(direction);
    ASSERT_EQ(directionValuers.size(), 2u);
    directionValuers[1]->SetText("400");
    EXPECT_DOUBLE_EQ(direction.value.x, 1);
    EXPECT_DOUBLE_EQ(direction.value.y, 40);
    EXPECT_DOUBLE_EQ(directionValuers[0]->GetValue(), 1);
    EXPECT_DOUBLE_EQ(directionValuers[1]->GetValue(), 40);
    directionValuers[0]->SetText("3");
    EXPECT_DOUBLE_EQ(direction.value.x, 3);
    EXPECT_DOUBLE_EQ(direction.value.y, 40);
    PutKey(direction, 25, {0, 0, 0});
    timeline.SetTime(1);
    directionValuers[0]->SetText("2");
    directionValuers[1]->SetText("15");
    EXPECT_DOUBLE_EQ(static_cast<const CKeyAngle&>(direction.GetKey(0)).angle, 735);

    // A feather kept in proportion takes its other component along, either way round.
    CKeyArrayMaskFeather feather;
    feather.componentCount = 2;
    feather.UpdateKeyRatio({20, 10, 0});
    auto featherValuers = editors(feather);
    ASSERT_EQ(featherValuers.size(), 2u);
    featherValuers[0]->SetText("8");
    EXPECT_DOUBLE_EQ(feather.value.y, 4);
    featherValuers[1]->SetText("6");
    EXPECT_DOUBLE_EQ(feather.value.x, 12);
    feather.UnlockProportion();
    featherValuers[0]->SetText("1");
    EXPECT_DOUBLE_EQ(feather.value.y, 6);
}

// Paused between two keys of a curved path, typing one coordinate makes a key there whose other coordinate is the
// one shown, and the track stands where it stood on that axis.
TEST(KeyValuers, TypingOneCoordinateBetweenKeysKeepsTheOtherAsShown)
{
    CParticlesDoc document;
    CTimeline timeline;
    timeline.GetProperties().framesPerSecond = 25;
    timeline.SetDuration(6);
    CTrackWnd window{document};
    window.SetTimeline(&timeline);
    for (const bool is3d : {false, true}) {
        const std::unique_ptr<CTrack> track = timeline.CreateTrack(TrackType::Emitter);
        track->is3d = is3d;
        CKeyArrayPosition& position = track->GetTransform().position;
        PutKey(position, 0, {0, 0, 0});
        PutKey(position, 125, {250, 120, 60});
        const CKeyArrayPosition untouched = position;
        const auto valuers = MakeKeyValuers(window, *track, position);
        ASSERT_EQ(valuers.size(), is3d ? 3u : 2u);
        timeline.SetFrame(80);

        for (std::size_t typed = 0; typed < valuers.size(); ++typed) {
            position = untouched;
            std::vector<double> shown;
            for (const auto& valuer : valuers)
                shown.push_back(valuer->GetValue());
            valuers[typed]->SetText("42");
            ASSERT_EQ(position.GetKeyCount(), 3) << "a key at the current frame";
            EXPECT_EQ(position.GetKey(1).frame, 80);
            for (std::size_t axis = 0; axis < valuers.size(); ++axis) {
                const KeyVector key = position.GetKey(1).GetValue();
                const double stored = axis == 0 ? key.x : axis == 1 ? key.y : key.z;
                EXPECT_EQ(stored, axis == typed ? 42 : shown[axis]) << "typed " << typed << ", axis " << axis;
                EXPECT_EQ(valuers[axis]->GetValue(), axis == typed ? 42 : shown[axis]);
            }
        }
    }
}

// Picture layers and the layers of materials show and take their angle with the other sign; emitters, empty tracks
// and obstacles show it as stored.
TEST(KeyValuers, ARotationReadsTheOtherWayOnLayersAndMaterials)
{
    CParticlesDoc document;
    CTimeline timeline;
    timeline.GetProperties().framesPerSecond = 25;
    timeline.SetDuration(4);
    CTimelineMaterial material;
    CTrackWnd window{document};
    window.SetTimeline(&timeline);
    struct Case {
        TrackType type;
        double shownSign;
    };
    for (const Case& c : {Case{TrackType::Emitter, 1}, Case{TrackType::Empty, 1}, Case{TrackType::Obstacle, 1},
                          Case{TrackType::Images, -1}, Case{TrackType::Text, -1}, Case{TrackType::Texture, -1},
                          Case{TrackType::Material, -1}}) {
        std::unique_ptr<CTrack> owned = c.type == TrackType::Material ? nullptr : timeline.CreateTrack(c.type);
        CTrack& track = owned ? *owned : material.AddLayer();
        CKeyArray& rotation = track.GetTransform().rotation;
        rotation.value.x = 30;
        auto valuers = MakeKeyValuers(window, track, rotation);
        ASSERT_GE(valuers.size(), 2u);
        CValuerTrackWnd& angle = *valuers[1];
        angle.Refresh();
        EXPECT_EQ(angle.GetText(), QString::number(30 * c.shownSign, 'f', 1)) << static_cast<int>(c.type);
        angle.SetText("-45");
        EXPECT_DOUBLE_EQ(rotation.value.x, -45 * c.shownSign) << static_cast<int>(c.type);
    }
}

}  // namespace
}  // namespace Zuverida
