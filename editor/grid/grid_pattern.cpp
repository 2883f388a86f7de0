#include "editor/grid/grid_pattern.h"

#include "editor/grid/grid_element.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Zuverida {
namespace {

const QColor kButtonOutline(48, 48, 48);

GridRect Ordered(int x1, int y1, int x2, int y2)
{
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

}  // namespace

GridRect GridRect::Intersected(const GridRect& other) const
{
    GridRect result{std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                    std::min(bottom, other.bottom)};
    if (result.IsEmpty())
        return {};
    return result;
}

// Rows.

GRID_ROW* GRID_ROW::InsertChild(int position, std::unique_ptr<GRID_ROW> row)
{
    if (!row)
        row = std::make_unique<GRID_ROW>();
    if (position < 0 || position > GetChildCount())
        position = GetChildCount();
    row->parent = this;
    row->next = position < GetChildCount() ? children[position].get() : nullptr;
    if (position > 0)
        children[position - 1]->next = row.get();
    return children.insert(children.begin() + position, std::move(row))->get();
}

void GRID_ROW::DeleteChild(int i)
{
    if (i < 0 || i >= GetChildCount())
        return;
    GRID_ROW* following = children[i]->next;
    if (i > 0)
        children[i - 1]->next = following;
    children.erase(children.begin() + i);
}

void GRID_ROW::DeleteChildren()
{
    children.clear();
}

void GRID_ROW::SetExpanded(bool on)
{
    expanded = on;
    for (const auto& child : children)
        child->ApplyExpansion(on);
}

void GRID_ROW::ApplyExpansion(bool on)
{
    if (followsParent)
        shown = on;
    if (expanded || (!followsParent && !shown))
        for (const auto& child : children)
            child->ApplyExpansion(on);
}

bool GRID_ROW::Holds(const GRID_ROW* row) const
{
    for (; row; row = row->parent)
        if (row == this)
            return true;
    return false;
}

GRID_ROW* GRID_ROW::Next(GRID_ROW* row, const GRID_ROW* root, bool expandedOnly)
{
    if (!row->children.empty() && (!expandedOnly || row->expanded))
        return row->children.front().get();
    if (row == root)
        return nullptr;
    if (row->next)
        return row->next;
    for (GRID_ROW* up = row->parent; up && up != root; up = up->parent)
        if (up->next)
            return up->next;
    return nullptr;
}

GRID_ROW* GRID_ROW::NextVisible(GRID_ROW* row, const GRID_ROW* root)
{
    do
        row = Next(row, root, true);
    while (row && !row->shown);
    return row;
}

// Set up.

CGridPattern::CGridPattern() = default;

// The elements go first, since they refer to rows and columns.
CGridPattern::~CGridPattern()
{
    elements.clear();
}

void CGridPattern::Init(const GridRect& newClient, int columnCount, int rowCount, int newStyle)
{
    client = newClient;
    style = newStyle;
    scrollX = scrollY = 0;
    hit.kind = kHitNothing;
    for (int i = 0; i < columnCount; ++i) {
        auto column = std::make_unique<GRID_COLUMN>();
        column->id = GetColumnCount();
        columns.push_back(std::move(column));
    }
    for (int i = 0; i < rowCount; ++i)
        rows.push_back(std::make_unique<GRID_ROW>());
    rowCacheStale = true;
}

void CGridPattern::SetClientRect(const GridRect& newClient)
{
    client = newClient;
    RecalcLayout();
}

// Columns.

int CGridPattern::FindColumnIndexById(int id) const
{
    for (int i = 0; i < GetColumnCount(); ++i)
        if (columns[i]->id == id)
            return i;
    return -1;
}

GRID_COLUMN* CGridPattern::FindColumnById(int id) const
{
    const int index = FindColumnIndexById(id);
    return index < 0 ? nullptr : columns[index].get();
}

void CGridPattern::AddBitmap(GRID_COLUMN& column, const QIcon& picture)
{
    COLUMN_ITEM item;
    item.picture = picture;
    column.items.push_back(item);
}

void CGridPattern::AddPictureFile(GRID_COLUMN& column, const QString& text)
{
    COLUMN_ITEM item;
    item.width = -1;
    item.text = text;
    column.items.push_back(item);
}

void CGridPattern::ResizeColumn(int index, int delta)
{
    int nearest = index;
    while (nearest > 0 && !columns[nearest]->visible)
        --nearest;
    const GRID_COLUMN& limit = *columns[nearest];
    GRID_COLUMN& resized = *columns[index];
    const int right = std::max(resized.x + resized.width + delta, limit.x + limit.minWidth);
    if (right == resized.x + resized.width)
        return;
    resized.width = right - resized.x;
    RecalcLayout();
}

// Rows.

GRID_ROW* CGridPattern::InsertRow(std::unique_ptr<GRID_ROW> row, int position)
{
    if (!row)
        row = std::make_unique<GRID_ROW>();
    if (position < 0 || position > GetRowCount())
        position = GetRowCount();
    rowCacheStale = true;
    return rows.insert(rows.begin() + position, std::move(row))->get();
}

void CGridPattern::DeleteRow(int index)
{
    if (index >= 0 && index < GetRowCount()) {
        rowCacheStale = true;
        if (currentRow == index)
            currentRow = kNoRow;
        else if (currentRow > index)
            --currentRow;
        GRID_ROW* deleted = rows[index].get();
        if (capturedRow && deleted->Holds(capturedRow))
            ReleaseCell();
        for (int i = GetElementCount() - 1; i >= 0; --i)
            if (elements[i]->row && deleted->Holds(elements[i]->row))
                DeleteElement(i);
        rows.erase(rows.begin() + index);
    }
    scrollY = 0;
    rowCacheStale = true;
}

void CGridPattern::DeleteAllRows()
{
    for (int i = GetElementCount() - 1; i >= 0; --i)
        if (elements[i]->row)
            DeleteElement(i);
    ReleaseCell();
    rows.clear();
    currentRow = kNoRow;
    rowCacheStale = true;
    RecalcLayout();
}

void CGridPattern::SetSelectedRow(int index)
{
    if (index != currentRow)
        currentRow = index;
}

int CGridPattern::CountVisibleRows(GRID_ROW* top)
{
    int count = 0;
    ForEachVisibleRow(top, [&](GRID_ROW*) { ++count; });
    return count;
}

std::pair<int, int> CGridPattern::GetVisibleRowRange()
{
    if (rowCacheStale) {
        rowCacheStale = false;
        firstVisibleRow = firstVisibleTop = -1;
        lastVisibleRow = lastVisibleTop = -2;
        const int offset = scrollY;
        const int height = layout.dataArea.Height();
        const int rowHeight = std::max(1, GetRowHeight());
        int top = 0;
        for (int i = 0; i < GetRowCount(); ++i) {
            GRID_ROW* row = rows[i].get();
            if (!row->shown)
                continue;
            const int count = CountVisibleRows(row);
            const int end = top + rowHeight * count;
            if ((top < offset && end >= offset) || (top >= offset && top < offset + height)) {
                if (firstVisibleTop == -1) {
                    firstVisibleTop = i;
                    firstVisibleRow = row->index + ((offset - top) / rowHeight) % std::max(1, count);
                }
                lastVisibleTop = i;
                lastVisibleRow = row->index + std::min((offset + height - top) / rowHeight, count - 1);
            }
            top = end;
        }
    }
    return {firstVisibleTop, lastVisibleTop};
}

std::pair<int, int> CGridPattern::GetVisibleRowIndexRange()
{
    GetVisibleRowRange();
    return {firstVisibleRow, lastVisibleRow};
}

int CGridPattern::RowFromY(int y, bool insertion) const
{
    if (y >= layout.content.bottom)
        return GetRowCount();
    const int height = GetRowHeight();
    for (int i = 0; i < GetRowCount(); ++i) {
        const GRID_ROW& row = *rows[i];
        if (!row.shown || y < row.y || y >= row.y + height)
            continue;
        return insertion && y >= row.y + height / 2 ? i + 1 : i;
    }
    return -1;
}

// Elements.

int CGridPattern::IndexOfElement(const ELEMENT* element) const
{
    for (int i = 0; i < GetElementCount(); ++i)
        if (elements[i].get() == element)
            return i;
    return -1;
}

ELEMENT& CGridPattern::InsertElement(std::unique_ptr<ELEMENT> element, int position)
{
    if (position < 0 || position > GetElementCount())
        position = GetElementCount();
    element->owner = this;
    return **elements.insert(elements.begin() + position, std::move(element));
}

void CGridPattern::DeleteElement(int index)
{
    if (index < 0 || index >= GetElementCount())
        return;
    // The press of a later element must still reach that element.
    if (pressedElement == index)
        pressedElement = -1;
    else if (pressedElement > index)
        --pressedElement;
    if (hit.kind == kHitElement && hit.item == index)
        hit = {};
    else if (hit.kind == kHitElement && hit.item > index)
        --hit.item;
    elements.erase(elements.begin() + index);
}

GridRect CGridPattern::GetElementRect(int index) const
{
    return elements[index]->GetRect();
}

ELEMENT* CGridPattern::NextEditTarget(ELEMENT* element)
{
    editTargetGiven = !editTargetGiven;
    return editTargetGiven ? element : nullptr;
}

QFont CGridPattern::GetGridFont() const
{
    return QApplication::font();
}

// Scrolling.

void CGridPattern::ResetScrollY()
{
    if (scrollY == 0)
        return;
    SetScrollY(0);
    LayoutRows();
}

int CGridPattern::GetVisibleWidth() const
{
    return client.Width() - ((style & kVertScrollBar) && !HasHeader() ? GetScrollBarSize() : 0);
}

int CGridPattern::GetVisibleHeight() const
{
    return client.Height() - (style & kHorzScrollBar ? GetScrollBarSize() : 0);
}

bool CGridPattern::ScrollHorz(int delta)
{
    const int old = scrollX;
    const int wanted = std::clamp(old + delta, 0, std::max(0, horzContent - horzVisible));
    if (wanted == old)
        return false;
    SetScrollX(wanted);
    if (nonScrolling == -1) {
        for (const auto& column : columns)
            column->x += old - wanted;
        if (dragMode == kRectSelection)
            selectionX1 += old - wanted;
    }
    if (horzRatio > 0) {
        const int width = layout.horzThumb.Width();
        layout.horzThumb.left = static_cast<int>(wanted / horzRatio) + layout.horzTrack.left;
        layout.horzThumb.right = layout.horzThumb.left + width;
    }
    return true;
}

bool CGridPattern::ScrollVert(int delta)
{
    const int old = scrollY;
    const int wanted = std::clamp(old + delta, 0, std::max(0, GetScrollRangeY()));
    if (wanted == old)
        return false;
    SetScrollY(wanted);
    rowCacheStale = true;
    for (const auto& top : rows)
        ForEachVisibleRow(top.get(), [&](GRID_ROW* row) { row->y += old - wanted; });
    if (dragMode == kRectSelection)
        selectionY1 += old - wanted;
    if (vertRatio > 0) {
        const int height = layout.vertThumb.Height();
        layout.vertThumb.top = static_cast<int>(wanted / vertRatio) + layout.vertTrack.top;
        layout.vertThumb.bottom = layout.vertThumb.top + height;
    }
    return true;
}

CGridPattern::Thumb CGridPattern::ComputeScrollThumb(int track, int& offset, int content, int visible) const
{
    Thumb thumb;
    const int range = content - visible;
    if (range <= 0)
        return thumb;
    thumb.length = std::max(track - range, GetScrollBarSize());
    const int free = track - thumb.length;
    if (free <= 0) {
        thumb.length = 0;
        return thumb;
    }
    thumb.ratio = static_cast<double>(range) / free;
    thumb.position = static_cast<int>(offset / thumb.ratio);
    if (thumb.position + thumb.length > track) {
        thumb.position = free;
        offset = static_cast<int>(free * thumb.ratio);
    }
    return thumb;
}

// Layout.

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

// Hit test.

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

// Painting.

void CGridPattern::FillRect(QPainter& painter, const GridRect& rect, const QColor& colour)
{
    if (!rect.IsEmpty())
        painter.fillRect(rect.ToQRect(), colour);
}

void CGridPattern::DrawPixelLine(QPainter& painter, int x1, int y1, int x2, int y2)
{
    // A cosmetic pen of one pixel covers the pixels of both ends, also when the painter is scaled.
    painter.drawLine(QLineF(x1 + 0.5, y1 + 0.5, x2 + 0.5, y2 + 0.5));
}

void CGridPattern::DrawCutCornerBox(QPainter& painter, const GridRect& r, const QColor& fill, const QColor& outline)
{
    DrawCellBox(painter, r, fill, outline, false);
}

void CGridPattern::DrawCellBox(QPainter& painter, const GridRect& r, const QColor& fill, const QColor& outline,
                               bool squareRight)
{
    FillRect(painter, r.Inflated(-1, -1), fill);
    painter.save();
    painter.setPen(QPen(outline, 0));
    painter.setBrush(Qt::NoBrush);
    QPolygonF outlinePoints;
    const auto point = [&](int x, int y) { outlinePoints << QPointF(x + 0.5, y + 0.5); };
    point(r.left + 2, r.top);
    if (squareRight) {
        point(r.right - 1, r.top);
        point(r.right - 1, r.bottom - 1);
    } else {
        point(r.right - 3, r.top);
        point(r.right - 1, r.top + 2);
        point(r.right - 1, r.bottom - 3);
        point(r.right - 3, r.bottom - 1);
    }
    point(r.left + 2, r.bottom - 1);
    point(r.left, r.bottom - 3);
    point(r.left, r.top + 2);
    point(r.left + 2, r.top);
    painter.drawPolyline(outlinePoints);
    painter.restore();
}

// Rows of whole pixels, so that the glyph stays solid at any scale.
void CGridPattern::DrawArrowGlyph(QPainter& painter, int tipX, int tipY, int direction, const QColor& colour,
                                  const QColor& tipColour)
{
    painter.fillRect(QRect(tipX, tipY, 1, 1), tipColour);
    for (int step = 1; step <= 3; ++step) {
        // Lines of 3, 5 and 7 pixels, each one further behind the tip.
        switch (direction) {
        case 0:
            painter.fillRect(QRect(tipX - step, tipY + step, 2 * step + 1, 1), colour);
            break;
        case 1:
            painter.fillRect(QRect(tipX - step, tipY - step, 2 * step + 1, 1), colour);
            break;
        case 2:
            painter.fillRect(QRect(tipX + step, tipY - step, 1, 2 * step + 1), colour);
            break;
        default:
            painter.fillRect(QRect(tipX - step, tipY - step, 1, 2 * step + 1), colour);
            break;
        }
    }
}

void CGridPattern::Paint(QPainter& painter)
{
    const bool clipping = style & (kHorzScrollBar | kVertScrollBar);
    const GridRect clipArea = GetClipArea();
    painter.save();
    if (HasFrame())
        PaintFrame(painter, client);
    if (HasHeader())
        PaintHeader(painter, layout.header);

    GridRect background = layout.content;
    if (HasHeader())
        background.top = layout.header.bottom;
    painter.save();
    if (clipping)
        painter.setClipRect(clipArea.ToQRect());
    PaintBackground(painter, background);
    PaintMargins(painter, layout.rightMargin, layout.bottomMargin);
    painter.restore();

    const int gap = style & kColumnGaps ? GetColumnGap() : 0;
    if (HasHeader())
        for (const auto& column : columns) {
            if (!column->visible)
                continue;
            PaintHeaderCell(painter, column->id,
                            {column->x, layout.header.top, column->x + column->width, layout.header.bottom});
            if (style & kColumnGaps)
                PaintColumnSeparator(painter,
                                     {column->x + column->width, layout.content.top, column->x + column->width + gap,
                                      style & kGripsInHeaderOnly ? layout.header.bottom : layout.content.bottom});
        }

    painter.save();
    if (clipping)
        painter.setClipRect(clipArea.ToQRect());
    const auto [first, last] = GetVisibleRowRange();
    const int height = GetRowHeight();
    for (const auto& column : columns) {
        if (!column->visible)
            continue;
        for (int i = std::max(first, 0); i <= last; ++i)
            ForEachVisibleRow(rows[i].get(), [&](GRID_ROW* row) {
                PaintCell(painter, column->id, i, *row,
                          {column->x, row->y, column->x + column->width, row->y + height});
            });
    }
    PaintElements(painter, true);
    if (style & kRowGaps)
        for (int i = std::max(first, 0); i <= last; ++i)
            ForEachVisibleRow(rows[i].get(), [&](GRID_ROW* row) {
                PaintRowSeparator(painter, {layout.content.left, row->y + height, layout.content.right,
                                            row->y + height + GetRowGap()});
            });
    painter.restore();

    const bool both = (style & kHorzScrollBar) && (style & kVertScrollBar);
    if (both)
        PaintCorner(painter, layout.corner);
    if (style & kHorzScrollBar)
        PaintHorzScrollBar(painter, layout.horzStrip, true);
    if (style & kVertScrollBar)
        PaintVertScrollBar(painter, layout.vertStrip, true);

    if (movingColumn >= 0 && HasHeader()) {
        const GRID_COLUMN& column = *columns[movingColumn];
        painter.setPen(QPen(Qt::black, 0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(movingX + 0.5, layout.header.top + 0.5, column.width - 1, layout.header.Height() - 1));
        PaintHeaderCell(painter, column.id,
                        {movingX, layout.header.top, movingX + column.width, layout.header.bottom + 1});
    }
    if (paintsFreeElements)
        PaintElements(painter, false);
    if (dragMode == kRectSelection)
        PaintSelectionOutline(painter);
    painter.restore();
}

void CGridPattern::PaintSelectionOutline(QPainter& painter) const
{
    const GridRect rect = GetSelectionRect();
    if (rect.IsEmpty())
        return;
    painter.save();
    painter.setPen(QPen(QColor(255, 0, 0), 0, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect.left + 0.5, rect.top + 0.5, rect.Width() - 1, rect.Height() - 1));
    painter.restore();
}

void CGridPattern::PaintBackground(QPainter& painter, const GridRect& rect)
{
    FillRect(painter, rect, Qt::white);
    if (currentRow >= 0 && currentRow < GetRowCount() && rows[currentRow]->shown) {
        const GRID_ROW& row = *rows[currentRow];
        PaintRowHighlight(painter, currentRow,
                          {layout.content.left, row.y, layout.content.right, row.y + GetRowHeight()});
    }
}

void CGridPattern::PaintRowHighlight(QPainter& painter, int, const GridRect& rect)
{
    FillRect(painter, {rect.left, rect.top + 2, rect.right, rect.bottom}, QColor(220, 227, 255));
}

void CGridPattern::PaintMargins(QPainter& painter, const GridRect& right, const GridRect& bottom)
{
    FillRect(painter, right, GetBackColor());
    FillRect(painter, bottom, GetBackColor());
}

void CGridPattern::PaintHeader(QPainter& painter, const GridRect& rect)
{
    FillRect(painter, rect, QColor(211, 211, 211));
    FillRect(painter, {rect.right, client.top, client.right, rect.bottom}, QColor(240, 240, 240));
    painter.save();
    painter.setPen(QPen(QColor(243, 243, 243), 0));
    DrawPixelLine(painter, rect.left + 1, rect.top, rect.right - 1, rect.top);
    painter.setPen(QPen(QColor(128, 128, 128), 0));
    DrawPixelLine(painter, rect.left, rect.bottom - 1, rect.right - 1, rect.bottom - 1);
    painter.restore();
}

void CGridPattern::PaintHeaderCell(QPainter& painter, int columnId, const GridRect& rect)
{
    if (columnId < 0 || columnId >= GetColumnCount())
        return;
    const GRID_COLUMN& column = *columns[columnId];
    painter.save();
    painter.setFont(GetGridFont());
    painter.setPen(Qt::black);
    for (const COLUMN_ITEM& item : column.items) {
        if (item.width < 0) {
            painter.drawText(
                QRect(rect.left + item.x, rect.top, std::max(0, rect.right - rect.left - item.x), rect.Height()),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, item.text);
        } else if (!item.picture.isNull()) {
            item.picture.paint(&painter, GetCellItemRect(item, rect).ToQRect());
        }
    }
    painter.restore();
}

void CGridPattern::PaintColumnSeparator(QPainter& painter, const GridRect& gap)
{
    painter.save();
    painter.setPen(QPen(QColor(245, 245, 245), 0));
    DrawPixelLine(painter, gap.left, gap.top, gap.left, gap.bottom - 2);
    painter.setPen(QPen(QColor(128, 128, 128), 0));
    DrawPixelLine(painter, gap.left + 1, gap.top, gap.left + 1, gap.bottom - 2);
    painter.restore();
}

void CGridPattern::PaintRowSeparator(QPainter& painter, const GridRect& gap)
{
    DrawPixelLine(painter, gap.left, gap.top, gap.right - 1, gap.top);
}

void CGridPattern::PaintFrame(QPainter& painter, const GridRect& rect)
{
    painter.save();
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect.left + 0.5, rect.top + 0.5, rect.Width() - 1, rect.Height() - 1));
    painter.restore();
}

void CGridPattern::PaintCorner(QPainter& painter, const GridRect& rect)
{
    FillRect(painter, {rect.left - 2, rect.top - 2, rect.right, rect.bottom}, QColor(240, 240, 240));
}

void CGridPattern::PaintHorzScrollBar(QPainter& painter, const GridRect& strip, bool fill)
{
    PaintScrollBar(painter, strip, fill, true);
}

void CGridPattern::PaintVertScrollBar(QPainter& painter, const GridRect& strip, bool fill)
{
    PaintScrollBar(painter, strip, fill, false);
}

void CGridPattern::PaintScrollBar(QPainter& painter, const GridRect& strip, bool fill, bool horizontal)
{
    painter.save();
    if (fill)
        FillRect(painter,
                 horizontal ? GridRect{strip.left, strip.top, strip.right - 2, strip.bottom}
                            : GridRect{strip.left, strip.top, strip.right, strip.bottom - 2},
                 QColor(211, 211, 211));
    const GridRect& first = horizontal ? layout.leftArrow : layout.upArrow;
    const GridRect& second = horizontal ? layout.rightArrow : layout.downArrow;
    const GridRect& track = horizontal ? layout.horzTrack : layout.vertTrack;
    const GridRect& thumb = horizontal ? layout.horzThumb : layout.vertThumb;
    const bool canScroll = horizontal ? NeedsHorzScroll() : NeedsVertScroll();
    const int shortest = static_cast<int>(GetScrollBarSize() / GetArrowRatio());
    if ((horizontal ? first.Width() : first.Height()) >= shortest) {
        FillRect(painter, horizontal ? track.Inflated(2, 0) : track.Inflated(0, 2), QColor(192, 192, 192));
        const int kinds[2] = {horizontal ? kHitLeftArrow : kHitUpArrow, horizontal ? kHitRightArrow : kHitDownArrow};
        const GridRect* arrows[2] = {&first, &second};
        for (int i = 0; i < 2; ++i) {
            const GridRect& arrow = *arrows[i];
            const bool held = heldArrow == kinds[i];
            DrawCutCornerBox(painter, arrow,
                             !canScroll ? QColor(204, 204, 204)
                             : held     ? QColor(255, 255, 255)
                                        : QColor(240, 240, 240),
                             kButtonOutline);
            const int cx = arrow.left + arrow.Width() / 2;
            const int cy = arrow.top + arrow.Height() / 2;
            if (horizontal)
                DrawArrowGlyph(painter, i == 0 ? cx - 2 : cx + 2, cy, i == 0 ? 2 : 3, Qt::black, Qt::black);
            else
                DrawArrowGlyph(painter, cx, i == 0 ? cy - 2 : cy + 2, i == 0 ? 0 : 1, Qt::black, Qt::black);
        }
        if (canScroll && thumb.Width() >= GetScrollBarSize() && thumb.Height() >= GetScrollBarSize())
            DrawCutCornerBox(painter, thumb, QColor(240, 240, 240), kButtonOutline);
    }
    painter.setPen(QPen(Qt::black, 0));
    if (horizontal)
        DrawPixelLine(painter, strip.left, strip.top, strip.right - 3, strip.top);
    else
        DrawPixelLine(painter, strip.left, strip.top, strip.left, strip.bottom - 3);
    painter.restore();
}

void CGridPattern::PaintElements(QPainter& painter, bool inCell)
{
    for (int i = 0; i < GetElementCount(); ++i) {
        ELEMENT& element = *elements[i];
        if (element.IsVisible() && element.IsInCell() == inCell) {
            painter.save();
            element.Paint(painter, GetElementRect(i));
            painter.restore();
        }
    }
}

}  // namespace Zuverida
