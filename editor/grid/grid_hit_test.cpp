// What lies under a point of a grid, and the selections and drags that start there.

#include "editor/grid/grid_pattern.h"

#include "editor/grid/grid_element.h"

#include <algorithm>

namespace Zuverida {
namespace {

GridRect Ordered(int x1, int y1, int x2, int y2)
{
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

}  // namespace

void CGridPattern::CaptureCell(int column, int topRow, GRID_ROW* row)
{
    capturedColumn = column;
    capturedTopRow = topRow;
    capturedRow = row;
}

GridRect CGridPattern::GetClipArea() const
{
    GridRect area = client;
    if (HasHeader())
        area.top = layout.header.bottom;
    if (style & kHorzScrollBar)
        area.bottom -= GetScrollBarSize();
    if (style & kVertScrollBar)
        area.right -= GetScrollBarSize();
    return area;
}

const GRID_HIT& CGridPattern::HitTest(int x, int y)
{
    hit = {};
    if (HasCapturedCell()) {
        HitCapturedCell(x, y);
        return hit;
    }
    if (pressedPart != -1) {
        static constexpr int kParts[] = {kHitHorzThumb, kHitVertThumb, kHitLeftArrow, kHitRightArrow, kHitUpArrow};
        const GridRect* rects[] = {&layout.horzThumb, &layout.vertThumb, &layout.leftArrow, &layout.rightArrow,
                                   &layout.upArrow};
        const GridRect* part = &layout.downArrow;
        for (int i = 0; i < 5; ++i)
            if (pressedPart == kParts[i])
                part = rects[i];
        hit.kind = pressedPart;
        hit.x = x - part->left;
        hit.y = y - part->top;
        return hit;
    }
    if (pressedElement != -1) {
        const GridRect rect = GetElementRect(pressedElement);
        hit.kind = kHitElement;
        hit.item = pressedElement;
        hit.x = x - rect.left;
        hit.y = y - rect.top;
        return hit;
    }
    if (HitElements(x, y))
        return hit;
    if (!client.Contains(x, y))
        return hit;
    if (HasFrame() && !client.Inflated(-GetFrameWidth(), -GetFrameWidth()).Contains(x, y)) {
        hit.kind = kHitFrame;
        return hit;
    }
    if (HitScrollBars(x, y))
        return hit;
    HitContent(x, y);
    return hit;
}

void CGridPattern::HitCapturedCell(int x, int y)
{
    GRID_ROW* row = capturedRow ? capturedRow : rows[capturedTopRow].get();
    const GRID_COLUMN& column = *columns[capturedColumn];
    const bool editable = (capturedTopRow < 0 || rows[capturedTopRow]->enabled) && column.editable;
    hit.kind = editable ? kHitEditableCell : kHitCell;
    hit.x = x - column.x;
    hit.y = y - row->y;
    hit.column = capturedColumn;
    hit.topRow = capturedTopRow;
    hit.row = row;
    hit.columnId = column.id;
    const GridRect cell{column.x, row->y, column.x + column.width, row->y + GetRowHeight()};
    HitColumnItem(column, cell, x, y, false);
}

void CGridPattern::HitColumnItem(const GRID_COLUMN& cellColumn, const GridRect& cell, int x, int y, bool shownOnly)
{
    const GRID_COLUMN* column =
        shownOnly ? (hit.columnId >= 0 && hit.columnId < GetColumnCount() ? columns[hit.columnId].get() : nullptr)
                  : &cellColumn;
    if (!column || column->GetItemCount() < 2)
        return;
    for (int i = 0; i < column->GetItemCount(); ++i) {
        const COLUMN_ITEM& item = column->items[i];
        if (item.width < 0 || (shownOnly && !item.shown))
            continue;
        if (GetCellItemRect(item, cell).Contains(x, y)) {
            hit.item = i;
            return;
        }
    }
}

bool CGridPattern::HitElements(int x, int y)
{
    const GridRect clip = GetClipArea();
    for (int i = 0; i < GetElementCount(); ++i) {
        const ELEMENT& element = *elements[i];
        if (!element.IsVisible() || !element.IsEnabled())
            continue;
        GridRect rect = GetElementRect(i);
        if (element.IsInCell())
            rect = rect.Intersected(clip);
        if (rect.Contains(x, y)) {
            hit.kind = kHitElement;
            hit.item = i;
            hit.x = x - rect.left;
            hit.y = y - rect.top;
            return true;
        }
    }
    return false;
}

bool CGridPattern::HitScrollBars(int x, int y)
{
    const auto partAt = [&](std::initializer_list<std::pair<int, const GridRect*>> parts) {
        for (const auto& [kind, rect] : parts)
            if (rect->Contains(x, y)) {
                hit.kind = kind;
                hit.x = x - rect->left;
                hit.y = y - rect->top;
                return;
            }
    };
    if ((style & kHorzScrollBar) && NeedsHorzScroll() && layout.horzBar.Contains(x, y)) {
        partAt({{kHitLeftArrow, &layout.leftArrow},
                {kHitRightArrow, &layout.rightArrow},
                {kHitHorzThumb, &layout.horzThumb}});
        return true;
    }
    if ((style & kVertScrollBar) && NeedsVertScroll() && layout.vertBar.Contains(x, y)) {
        partAt(
            {{kHitUpArrow, &layout.upArrow}, {kHitDownArrow, &layout.downArrow}, {kHitVertThumb, &layout.vertThumb}});
        return true;
    }
    return false;
}

void CGridPattern::HitContent(int x, int y)
{
    const GridRect& data = layout.dataArea;
    if (layout.content.Contains(x, y)) {
        const int gap = style & kColumnGaps ? GetColumnGap() : 0;
        int found = -1;
        for (int i = 0; i < GetColumnCount() && found < 0; ++i) {
            const GRID_COLUMN& column = *columns[i];
            if (!column.visible)
                continue;
            if (x >= column.x && x < column.x + column.width) {
                found = i;
            } else if (column.CanResize() && x >= column.x + column.width && x < column.x + column.width + gap) {
                if (!(style & kGripsInHeaderOnly) || y < layout.header.bottom) {
                    hit.kind = kHitResizeGrip;
                    hit.x = x - (column.x + column.width);
                    hit.y = y - layout.content.top;
                    hit.column = i;
                    hit.columnId = column.id;
                    return;
                }
                found = i;
            }
        }
        if (found >= 0) {
            const GRID_COLUMN& column = *columns[found];
            if (HasHeader() && layout.header.Contains(x, y)) {
                hit.kind = kHitHeader;
                hit.x = x - column.x;
                hit.y = y - layout.content.top;
                hit.column = found;
                hit.columnId = column.id;
                return;
            }
            if (data.Contains(x, y)) {
                const int height = GetRowHeight();
                const int rowGap = style & kRowGaps ? GetRowGap() : 0;
                const auto [first, last] = GetVisibleRowRange();
                for (int i = std::max(first, 0); i <= last && hit.kind == kHitNothing; ++i) {
                    ForEachVisibleRow(rows[i].get(), [&](GRID_ROW* row) {
                        if (hit.kind != kHitNothing)
                            return;
                        if (y >= row->y && y < row->y + height) {
                            hit.kind = row->enabled && column.editable ? kHitEditableCell : kHitCell;
                            hit.x = x - column.x;
                            hit.y = y - row->y;
                            hit.column = found;
                            hit.topRow = i;
                            hit.row = row;
                            hit.columnId = column.id;
                            if (!row->parent)
                                HitColumnItem(column, {column.x, row->y, column.x + column.width, row->y + height}, x,
                                              y, true);
                        } else if (rowGap > 0 && y >= row->y + height && y < row->y + height + rowGap) {
                            hit.kind = kHitRowGap;
                            hit.topRow = i;
                            hit.x = x - layout.content.left;
                            hit.y = y - (row->y + height);
                        }
                    });
                }
                if (hit.kind != kHitNothing)
                    return;
            }
        }
        return;
    }
    if (data.Contains(x, y)) {
        const bool right = layout.rightMargin.Contains(x, y);
        const GridRect& margin = right ? layout.rightMargin : layout.bottomMargin;
        hit.kind = right ? kHitRightMargin : kHitBottomMargin;
        hit.x = x - margin.left;
        hit.y = y - margin.top;
    }
}

// Gestures.

void CGridPattern::BeginRectSelection(const GridRect& start)
{
    dragMode = kRectSelection;
    selectionX1 = start.left;
    selectionY1 = start.top;
    selectionX2 = start.right;
    selectionY2 = start.bottom;
    pressX = pressY = kNoPress;
    dragPermission = 0;
    SelectRowsInRect(GetSelectionRect());
}

void CGridPattern::EndRectSelection()
{
    selectionX1 = selectionY1 = selectionX2 = selectionY2 = 0;
    dragMode = kNoDrag;
}

// Clamped rather than intersected, so that a drag straight down still touches what lies under it.
GridRect CGridPattern::GetSelectionRect() const
{
    const GridRect ordered = Ordered(selectionX1, selectionY1, selectionX2, selectionY2);
    const GridRect& area = layout.dataArea;
    const auto clampX = [&](int x) { return std::clamp(x, area.left, std::max(area.left, area.right)); };
    const auto clampY = [&](int y) { return std::clamp(y, area.top, std::max(area.top, area.bottom)); };
    return {clampX(ordered.left), clampY(ordered.top), clampX(ordered.right), clampY(ordered.bottom)};
}

void CGridPattern::SelectRowsInRect(const GridRect& rect)
{
    const auto [first, last] = GetVisibleRowRange();
    const int height = GetRowHeight();
    for (int i = std::max(first, 0); i <= last; ++i)
        ForEachVisibleRow(rows[i].get(), [&](GRID_ROW* row) {
            const bool touches = row->y < rect.top ? row->y + height >= rect.top : rect.bottom >= row->y;
            if (touches)
                SelectRowInRect(i, *row);
        });
}

void CGridPattern::BeginDrag(const GridRect&)
{
    dragMode = kRowDrag;
    pressX = pressY = kNoPress;
    dragPermission = 0;
}

void CGridPattern::EndDrag()
{
    dragMode = kNoDrag;
}

}  // namespace Zuverida
