#include "editor/grid/grid_pattern.h"

#include "editor/grid/grid_element.h"

#include <QApplication>

#include <algorithm>
#include <cmath>

namespace Zuverida {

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

GridRect CGridPattern::GetTypingRect(const ELEMENT&, const GridRect& painted) const
{
    return {painted.left - 2, painted.top - 1, painted.right + 10, painted.bottom + 2};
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

void CGridPattern::SwapRows(int first, int second)
{
    if (first < 0 || second < 0 || first >= GetRowCount() || second >= GetRowCount() || first == second)
        return;
    std::swap(rows[first], rows[second]);
    if (currentRow == first)
        currentRow = second;
    else if (currentRow == second)
        currentRow = first;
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

}  // namespace Zuverida
