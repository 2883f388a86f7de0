#include "editor/grid/grid_element.h"
#include "editor/grid/grid_list.h"
#include "editor/grid/grid_pattern.h"

#include <QImage>

#include <gtest/gtest.h>

namespace Zuverida {
namespace {

/// A grid without a window that remembers which rows a selection rectangle touched.
class PlainGrid : public CGridPattern {
public:
    void SelectRowInRect(int topRow, GRID_ROW&) override { touched.push_back(topRow); }
    std::vector<int> touched;
};

/// A free element of a given size.
class Box : public ELEMENT {
public:
    Box(int x, int y, int size)
    {
        this->x = x;
        this->y = y;
        cx = cy = size;
    }
    int GetType() const override { return kElementButton; }
    void Paint(QPainter&, const GridRect&) override {}
};

void SetColumns(CGridPattern& grid, int width)
{
    for (int i = 0; i < grid.GetColumnCount(); ++i)
        grid.GetColumn(i).width = width;
}

TEST(GridLayout, FollowsTheWorkedExample)
{
    PlainGrid grid;
    grid.Init({0, 0, 300, 200}, 3, 20, kHeaderBand | kHorzScrollBar | kVertScrollBar);
    SetColumns(grid, 100);
    grid.RecalcLayout();
    const CGridPattern::Layout& l = grid.GetLayout();

    const std::pair<const char*, std::pair<GridRect, GridRect>> cases[] = {
        {"content", {l.content, {0, 0, 300, 200}}},
        {"header", {l.header, {0, 0, 300, 22}}},
        {"horizontal strip", {l.horzStrip, {0, 181, 281, 200}}},
        {"vertical strip", {l.vertStrip, {281, 23, 300, 181}}},
        {"corner", {l.corner, {281, 181, 300, 200}}},
        {"horizontal bar", {l.horzBar, {150, 181, 281, 200}}},
        {"left arrow", {l.leftArrow, {150, 181, 168, 200}}},
        {"right arrow", {l.rightArrow, {263, 181, 281, 200}}},
        {"up arrow", {l.upArrow, {281, 23, 300, 41}}},
        {"down arrow", {l.downArrow, {281, 163, 300, 181}}},
        {"vertical track", {l.vertTrack, {281, 41, 300, 163}}},
        {"vertical thumb", {l.vertThumb, {281, 41, 300, 59}}},
        {"data area", {l.dataArea, {0, 22, 282, 182}}},
    };
    for (const auto& [name, rects] : cases)
        EXPECT_EQ(rects.first, rects.second) << name;
    EXPECT_EQ(grid.GetContentWidth(), 300);
    EXPECT_EQ(grid.GetContentHeight(), 381);
    EXPECT_FALSE(grid.NeedsHorzScroll()) << "with a header the bar's width does not count";
    EXPECT_TRUE(grid.NeedsVertScroll());
    EXPECT_DOUBLE_EQ(grid.GetVertRatio(), 199.0 / 104);
}

TEST(GridLayout, AnEmptyGridWithAHeaderIsTheHeaderLessItsLastLine)
{
    PlainGrid grid;
    grid.Init({0, 0, 300, 200}, 2, 0, kHeaderBand);
    grid.RecalcLayout();
    EXPECT_EQ(grid.GetContentHeight(), 21);
}

TEST(GridLayout, TheThumbGrowsAsTheRangeShrinks)
{
    PlainGrid grid;
    int offset = 0;
    const CGridPattern::Thumb near = grid.ComputeScrollThumb(60, offset, 100, 80);
    EXPECT_EQ(near.length, 40);
    EXPECT_DOUBLE_EQ(near.ratio, 1);
    EXPECT_EQ(grid.ComputeScrollThumb(60, offset, 1000, 80).length, 18);

    offset = 5000;
    const CGridPattern::Thumb clamped = grid.ComputeScrollThumb(60, offset, 1000, 80);
    EXPECT_EQ(clamped.position + clamped.length, 60);
    EXPECT_LE(offset, 1000 - 80) << "an offset beyond the range is brought back";
    EXPECT_EQ(grid.ComputeScrollThumb(60, offset, 80, 80).length, 0);
}

TEST(GridLayout, AFillColumnEndsTheLayout)
{
    PlainGrid grid;
    grid.Init({0, 0, 400, 100}, 3, 0, 0);
    SetColumns(grid, 50);
    grid.GetColumn(1).fill = true;
    grid.GetColumn(2).x = 777;
    grid.RecalcLayout();
    EXPECT_EQ(grid.GetColumn(1).x, 50);
    EXPECT_EQ(grid.GetColumn(1).width, 350);
    EXPECT_EQ(grid.GetColumn(2).x, 777) << "the columns after a fill column keep their place";
}

TEST(GridLayout, ShortArrowsHideTheBarsControls)
{
    PlainGrid grid;
    grid.Init({0, 0, 180, 200}, 1, 30, kHorzScrollBar | kVertScrollBar);
    grid.GetColumn(0).width = 1000;
    grid.RecalcLayout();
    EXPECT_LT(grid.GetLayout().leftArrow.Width(), 13);
    EXPECT_FALSE(grid.NeedsHorzScroll());
    EXPECT_FALSE(grid.ScrollHorz(10));
    EXPECT_TRUE(grid.ScrollVert(10));
    EXPECT_EQ(grid.GetTopRow(0)->y, -10);
}

TEST(GridHitTest, GripsAreTheGapsOfResizableColumns)
{
    PlainGrid grid;
    grid.Init({0, 0, 400, 200}, 3, 3, kHeaderBand | kColumnGaps);
    SetColumns(grid, 100);
    grid.GetColumn(1).minWidth = grid.GetColumn(1).maxWidth = 100;
    grid.RecalcLayout();

    EXPECT_EQ(grid.HitTest(101, 5).kind, kHitResizeGrip);
    EXPECT_EQ(grid.GetLastHit().column, 0);
    EXPECT_EQ(grid.HitTest(204, 5).kind, kHitNothing) << "a fixed column's gap is no grip";
    EXPECT_EQ(grid.HitTest(101, 30).kind, kHitResizeGrip);

    grid.SetStyle(kHeaderBand | kColumnGaps | kGripsInHeaderOnly);
    grid.RecalcLayout();
    EXPECT_EQ(grid.HitTest(101, 30).kind, kHitEditableCell) << "below the header the gap is the column's";
    EXPECT_EQ(grid.GetLastHit().column, 0);
    EXPECT_EQ(grid.HitTest(50, 5).kind, kHitHeader);
    EXPECT_EQ(grid.HitTest(50, 380).kind, kHitNothing);

    grid.ResizeColumn(0, -95);
    EXPECT_EQ(grid.GetColumn(0).width, 12) << "never below the minimum";
}

TEST(GridHitTest, AnswersCellsMarginsAndElements)
{
    PlainGrid grid;
    grid.Init({0, 0, 400, 200}, 2, 3, kHeaderBand);
    SetColumns(grid, 100);
    grid.GetColumn(1).editable = false;
    grid.GetTopRow(2)->enabled = false;
    grid.InsertElement(std::make_unique<Box>(300, 100, 10));
    grid.RecalcLayout();

    struct Case {
        int x, y, kind, topRow;
    };
    const Case cases[] = {
        {10, 22, kHitEditableCell, 0},   {10, 38, kHitEditableCell, 0}, {10, 39, kHitEditableCell, 1},
        {150, 30, kHitCell, 0},          {10, 60, kHitCell, 2},         {250, 30, kHitRightMargin, -1},
        {10, 150, kHitBottomMargin, -1}, {305, 105, kHitElement, -1},
    };
    for (const Case& c : cases) {
        const GRID_HIT& hit = grid.HitTest(c.x, c.y);
        EXPECT_EQ(hit.kind, c.kind) << c.x << "," << c.y;
        EXPECT_EQ(hit.topRow, c.topRow) << c.x << "," << c.y;
    }
    EXPECT_EQ(grid.HitTest(305, 105).item, 0);
    EXPECT_EQ(grid.GetLastHit().x, 5);

    grid.CaptureCell(0, 1, grid.GetTopRow(1));
    EXPECT_EQ(grid.HitTest(390, 190).kind, kHitEditableCell) << "a captured cell answers wherever the mouse is";
    EXPECT_EQ(grid.GetLastHit().topRow, 1);
}

TEST(GridRows, RowFromYTakesTheUpperHalfAsTheRowAfter)
{
    PlainGrid grid;
    grid.Init({0, 0, 200, 400}, 1, 3, 0);
    grid.GetColumn(0).width = 100;
    grid.RecalcLayout();
    EXPECT_EQ(grid.RowFromY(20, false), 1);
    EXPECT_EQ(grid.RowFromY(18, true), 1) << "the upper half of row 1 holds nothing of its middle";
    EXPECT_EQ(grid.RowFromY(27, true), 2) << "from the middle line on";
    EXPECT_EQ(grid.RowFromY(26, true), 1);
    EXPECT_EQ(grid.RowFromY(54, false), 3) << "at the content's bottom";
    EXPECT_EQ(grid.RowFromY(-5, false), -1);
}

TEST(GridRows, WalksExpandedRowsAndShownChildrenOfHiddenOnes)
{
    PlainGrid grid;
    grid.Init({0, 0, 200, 400}, 1, 1, 0);
    GRID_ROW& top = *grid.GetTopRow(0);
    GRID_ROW* hiddenGroup = top.InsertChild();
    GRID_ROW* second = top.InsertChild();
    GRID_ROW* inner = hiddenGroup->InsertChild();
    inner->followsParent = false;
    top.SetExpanded(true);
    hiddenGroup->SetExpanded(true);
    hiddenGroup->shown = false;
    hiddenGroup->followsParent = false;

    std::vector<GRID_ROW*> walked;
    CGridPattern::ForEachVisibleRow(&top, [&](GRID_ROW* row) { walked.push_back(row); });
    EXPECT_EQ(walked, (std::vector<GRID_ROW*>{&top, inner, second}));

    top.SetExpanded(false);
    EXPECT_FALSE(second->shown);
    EXPECT_EQ(CGridPattern::CountVisibleRows(&top), 1);
    EXPECT_EQ(hiddenGroup->next, second);
    top.DeleteChild(0);
    EXPECT_EQ(top.GetChildCount(), 1);
    top.DeleteChild(5);
}

TEST(GridRows, DeletingARowTakesItsElementsAndResetsTheScroll)
{
    PlainGrid grid;
    grid.Init({0, 0, 200, 60}, 1, 10, kVertScrollBar);
    grid.GetColumn(0).width = 100;
    auto bound = std::make_unique<Box>(0, 0, 10);
    bound->SetCell(nullptr, grid.GetTopRow(3)->InsertChild());
    grid.InsertElement(std::move(bound));
    grid.InsertElement(std::make_unique<Box>(5, 5, 5));
    grid.SetSelectedRow(5);
    grid.RecalcLayout();
    ASSERT_TRUE(grid.ScrollVert(40));

    grid.DeleteRow(3);
    EXPECT_EQ(grid.GetElementCount(), 1);
    EXPECT_EQ(grid.GetCurrentRow(), 4);
    EXPECT_EQ(grid.GetScrollY(), 0);
    grid.DeleteRow(99);
    EXPECT_EQ(grid.GetRowCount(), 9);
}

TEST(GridSelection, TouchesTheRowsOfTheRectangle)
{
    PlainGrid grid;
    grid.Init({0, 0, 200, 200}, 1, 6, 0);
    grid.GetColumn(0).width = 200;
    grid.RecalcLayout();
    grid.BeginRectSelection({5, 20, 60, 40});
    EXPECT_EQ(grid.touched, (std::vector<int>{1, 2}));
    EXPECT_EQ(grid.GetSelectionRect(), (GridRect{5, 20, 60, 40}));
    grid.EndRectSelection();
    EXPECT_EQ(grid.GetDragMode(), kNoDrag);
}

TEST(GridElements, DeletingAnElementRenumbersThePressedOne)
{
    class PressGrid : public PlainGrid {
    public:
        void Press(int index) { SetPressedElement(index); }
    } grid;
    grid.Init({0, 0, 200, 200}, 1, 0, 0);
    for (int i = 0; i < 3; ++i)
        grid.InsertElement(std::make_unique<Box>(10 + 20 * i, 10, 10));
    grid.RecalcLayout();
    grid.Press(2);
    grid.DeleteElement(0);
    EXPECT_EQ(grid.GetPressedElement(), 1);
    EXPECT_EQ(grid.HitTest(0, 0).item, 1) << "the release still reaches the element pressed";
    grid.DeleteElement(1);
    EXPECT_EQ(grid.GetPressedElement(), -1);
    grid.DeleteElement(7);
    EXPECT_EQ(grid.GetElementCount(), 1);
}

TEST(GridElements, CentredElementsNeedTheirBar)
{
    PlainGrid grid;
    grid.Init({0, 0, 200, 200}, 1, 0, 0);
    ELEMENT& free = grid.InsertElement(std::make_unique<Box>(ELEMENT::kCentred, 10, 10));
    grid.RecalcLayout();
    EXPECT_EQ(free.GetRect().left, ELEMENT::kCentred) << "far left of the window without a vertical bar";
    grid.SetStyle(kVertScrollBar);
    grid.RecalcLayout();
    EXPECT_EQ(free.GetRect().left, grid.GetLayout().vertStrip.left + (19 - 10) / 2 + 1);
}

TEST(GridElements, StateChangesAreReportedOnce)
{
    class CountingGrid : public PlainGrid {
    public:
        void OnElementChanged() override { ++changes; }
        int changes = 0;
    } grid;
    ELEMENT& box = grid.InsertElement(std::make_unique<Box>(0, 0, 10));
    box.SetHot(true);
    box.SetPressed(true);
    grid.changes = 0;
    box.Enable(false);
    EXPECT_EQ(grid.changes, 1);
    EXPECT_FALSE(box.hot || box.pressed);
    box.Enable(false);
    box.Show(true);
    EXPECT_EQ(grid.changes, 1) << "a state set to what it is calls nothing";
}

// The four faces of a picture button: a 2 x 1 picture of a light and a dark pixel, half transparent, on 8 x 6.
TEST(GridElements, AButtonsFacesFollowItsState)
{
    QImage picture(2, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(200, 190, 180, 128));
    picture.setPixel(1, 0, qRgba(30, 60, 90, 120));
    struct Case {
        CellState state;
        QRgb ground, light, dark;
        bool framed;
    };
    for (const auto& [state, ground, light, dark, framed] :
         {Case{CellState::Normal, 0, qRgba(100, 95, 90, 128), qRgba(14, 28, 42, 120), false},
          Case{CellState::Pressed, 0xFFF0F0F0, qRgba(100, 95, 90, 128), qRgba(14, 28, 42, 120), true},
          // Light pixels go; a dark one becomes grey (30 + 60 + 90) / 10 at a third of its alpha.
          Case{CellState::Disabled, 0, 0, qPremultiply(qRgba(18, 18, 18, 40)), false},
          Case{CellState::Hot, 0, qRgba(100, 95, 90, 128), qRgba(14, 28, 42, 120), true}}) {
        const QImage face = ComposeButtonImage(picture, {8, 6}, state);
        const int name = static_cast<int>(state);
        ASSERT_EQ(face.size(), QSize(8, 6));
        EXPECT_EQ(face.pixel(3, 2), light) << name;
        EXPECT_EQ(face.pixel(4, 2), dark) << name;
        EXPECT_EQ(face.pixel(2, 2), ground) << name;
        EXPECT_EQ(face.pixel(3, 0), framed ? 0x80000000 : ground) << name;
        EXPECT_EQ(face.pixel(0, 3), framed ? 0x80000000 : ground) << name;
        EXPECT_EQ(face.pixel(1, 1), framed ? 0xFF000000 : ground) << name;
        EXPECT_EQ(face.pixel(6, 4), framed ? 0xFF000000 : ground) << name;
        EXPECT_EQ(face.pixel(0, 0), framed ? 0u : ground) << name;
        EXPECT_EQ(face.pixel(7, 4), framed ? 0u : ground) << name;
    }
}

TEST(GridList, ChoosesOnlyItemsItHas)
{
    CElementList list(1, 0, 0, 80, 16, "hint");
    list.AddItem("none", 0);
    list.AddItem("half", 0.5, "of it");
    list.AddItem("again", 0.5);
    EXPECT_EQ(list.FindItemByValue(0.5), 1);
    EXPECT_EQ(list.FindItemByValue(0.5, 2), 2);
    EXPECT_EQ(list.FindItemByValue(0.50001), -1);
    EXPECT_EQ(list.FindItemByValue(0.5, -1), -1);

    list.SetCurSel(1);
    EXPECT_EQ(list.GetCurText(), "half");
    EXPECT_EQ(list.hint, "of it");
    list.SetCurSel(2);
    EXPECT_EQ(list.hint, "of it") << "an empty second text leaves the hint";
    EXPECT_TRUE(list.GetItem(2).selected && !list.GetItem(1).selected);

    // Stored values may lie outside the list: they show no choice.
    for (const int outside : {-1, 3, 140}) {
        list.SetCurSel(outside);
        EXPECT_EQ(list.GetCurSel(), -1);
        EXPECT_TRUE(list.GetCurText().isEmpty());
        EXPECT_FALSE(list.GetItem(2).selected);
    }
    list.DeleteItem(9);
    EXPECT_EQ(list.GetItemCount(), 3);
}

}  // namespace
}  // namespace Zuverida
