// Where the columns, rows, cells and scroll bars of a grid lie.

#include "editor/grid/grid_pattern.h"

#include <algorithm>

namespace Zuverida {

int CGridPattern::LayoutColumns()
{
    const int start = layout.content.left - (nonScrolling == -1 ? scrollX : 0);
    const int gap = style & kColumnGaps ? GetColumnGap() : 0;
    int x = start;
    for (const auto& column : columns) {
        column->x = x;
        if (!column->visible)
            continue;
        if (column->fill) {
            column->width = client.right - x;
            x = client.right;
            break;
        }
        x += column->width + gap;
    }
    return x - start;
}

int CGridPattern::LayoutRows()
{
    const int start = layout.content.top - scrollY;
    int y = start + (HasHeader() ? GetHeaderHeight() - 1 : 0);
    const int step = GetRowHeight() + (style & kRowGaps ? GetRowGap() : 0);
    int number = 0;
    for (const auto& top : rows) {
        top->index = -1;
        for (GRID_ROW* row = top.get(); row; row = GRID_ROW::Next(row, top.get(), false))
            row->index = -1;
    }
    for (const auto& top : rows)
        ForEachVisibleRow(top.get(), [&](GRID_ROW* row) {
            row->y = y;
            row->index = number++;
            y += step;
        });
    rowCacheStale = true;
    return y - start;
}

void CGridPattern::RecalcLayout()
{
    rowCacheStale = true;
    GridRect inner = client;
    if (HasFrame())
        inner = inner.Inflated(-GetFrameWidth(), -GetFrameWidth());
    layout.client = client;
    layout.content.left = inner.left;
    layout.content.top = inner.top;
    totalWidth = LayoutColumns();
    totalHeight = LayoutRows();

    layout.content.right = std::min(inner.left + totalWidth, inner.right);
    layout.content.bottom = std::min(inner.top + totalHeight, inner.bottom);
    layout.header = HasHeader() ? GridRect{layout.content.left, layout.content.top, layout.content.right,
                                           layout.content.top + GetHeaderHeight()}
                                : GridRect{};
    layout.rightMargin = {layout.content.right, inner.top, inner.right, inner.bottom};
    layout.bottomMargin = {layout.content.left, layout.content.bottom, layout.content.right, inner.bottom};

    if (style & (kHorzScrollBar | kVertScrollBar))
        LayoutScrollBars(inner);

    layout.dataArea = inner;
    if (HasHeader())
        layout.dataArea.top = layout.header.bottom;
    if (style & kHorzScrollBar)
        layout.dataArea.bottom -= GetScrollBarSize();
    if (style & kVertScrollBar)
        layout.dataArea.right -= GetScrollBarSize();
    rowCacheStale = true;
}

void CGridPattern::LayoutScrollBars(const GridRect& inner)
{
    const int size = GetScrollBarSize();
    const int b = size + 1;
    const bool both = (style & kHorzScrollBar) && (style & kVertScrollBar);
    layout.horzStrip = {inner.left, inner.bottom - b, inner.right - (both ? b : 0), inner.bottom};
    layout.vertStrip = {inner.right - b, inner.top + (HasHeader() ? GetHeaderHeight() + 1 : 0), inner.right,
                        inner.bottom - (both ? b : 0)};
    layout.corner =
        both ? GridRect{layout.vertStrip.left, layout.horzStrip.top, layout.vertStrip.right, layout.horzStrip.bottom}
             : GridRect{};
    const int shortest = static_cast<int>(size / GetArrowRatio());

    // Horizontal.
    layout.horzBar = layout.horzStrip;
    layout.horzBar.left += GetFixedColumnWidth();
    layout.fixedPart = layout.horzStrip;
    layout.fixedPart.right = layout.fixedPart.left + GetFixedColumnWidth();
    int arrow = layout.horzBar.Width() < 2 * b + 1 ? layout.horzBar.Width() / 2 - 2 : size;
    layout.leftArrow = {layout.horzBar.left, layout.horzBar.top, layout.horzBar.left + arrow, layout.horzBar.bottom};
    layout.rightArrow = {layout.horzStrip.right - arrow, layout.horzBar.top, layout.horzStrip.right,
                         layout.horzBar.bottom};
    layout.horzTrack = {layout.leftArrow.right, layout.horzBar.top, layout.rightArrow.left, layout.horzBar.bottom};
    horzContent = GetContentWidth();
    horzVisible = GetVisibleWidth();
    if (horzVisible < horzContent && layout.leftArrow.Width() >= shortest) {
        int offset = scrollX;
        const Thumb thumb = ComputeScrollThumb(layout.horzTrack.Width(), offset, horzContent, horzVisible);
        if (offset != scrollX)
            SetScrollX(offset);
        layout.horzThumb = {layout.horzTrack.left + thumb.position, layout.horzTrack.top,
                            layout.horzTrack.left + thumb.position + thumb.length, layout.horzTrack.bottom};
        horzRatio = thumb.ratio;
    } else {
        SetScrollX(0);
        horzRatio = 0;
        horzContent = horzVisible = 0;
        layout.horzThumb = {};
    }

    // Vertical.
    layout.vertBar = layout.vertStrip;
    layout.vertBar.top += GetVertBarTopSpace();
    arrow = layout.vertBar.Height() < 2 * b + 1 ? layout.vertBar.Height() / 2 - 2 : size;
    layout.upArrow = {layout.vertBar.left, layout.vertBar.top, layout.vertBar.right, layout.vertBar.top + arrow};
    layout.downArrow = {layout.vertBar.left, layout.vertStrip.bottom - arrow, layout.vertBar.right,
                        layout.vertStrip.bottom};
    layout.vertTrack = {layout.vertBar.left, layout.upArrow.bottom, layout.vertBar.right, layout.downArrow.top};
    vertContent = GetContentHeight();
    vertVisible = GetVisibleHeight();
    if (vertVisible < vertContent && layout.upArrow.Height() >= shortest) {
        const int largest = vertContent - vertVisible;
        if (largest < scrollY) {
            ResetScrollY();
            ScrollVert(largest);
        }
        int offset = scrollY;
        const Thumb thumb = ComputeScrollThumb(layout.vertTrack.Height(), offset, vertContent, vertVisible);
        if (offset != scrollY)
            ScrollVert(offset - scrollY);
        layout.vertThumb = {layout.vertTrack.left, layout.vertTrack.top + thumb.position, layout.vertTrack.right,
                            layout.vertTrack.top + thumb.position + thumb.length};
        vertRatio = thumb.ratio;
    } else {
        ResetScrollY();
        vertRatio = 0;
        vertContent = vertVisible = 0;
        layout.vertThumb = {};
    }
}

GridRect CGridPattern::GetCellRect(int column, int topRow) const
{
    return GetCellRect(column, *rows[topRow]);
}

GridRect CGridPattern::GetCellRect(int column, const GRID_ROW& row) const
{
    const GRID_COLUMN& c = *columns[column];
    return {c.x, row.y, c.x + c.width, row.y + GetRowHeight()};
}

GridRect CGridPattern::GetCellItemRect(const COLUMN_ITEM& item, const GridRect& cell) const
{
    GridRect rect;
    rect.left = cell.left + item.x;
    rect.right = rect.left + item.width;
    rect.top = cell.top + (cell.Height() - item.width) / 2;
    rect.bottom = rect.top + item.width;
    return rect;
}

}  // namespace Zuverida
