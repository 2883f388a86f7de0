// The mouse over a grid window: presses, moves and releases, column and thumb drags, hover hints, rectangle
// selection and row drags.

#include "editor/grid/grid_window.h"

#include "editor/grid/grid_valuer.h"

#include <QBitmap>
#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QToolTip>

#include <limits>

namespace Zuverida {
namespace {

constexpr int kDragThreshold = 2;

}  // namespace

// The mouse.

void CGridPatternWnd::mousePressEvent(QMouseEvent* event)
{
    eventTime = event->timestamp();
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        QToolTip::hideText();
        HandleLButtonDown(GetKeyFlags(*event), point.x(), point.y());
    } else if (event->button() == Qt::RightButton) {
        HandleRButtonDown(GetKeyFlags(*event), point.x(), point.y());
    }
}

void CGridPatternWnd::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A second press, as the grid sees it.
    mousePressEvent(event);
}

void CGridPatternWnd::HandleLButtonDown(int keyFlags, int x, int y)
{
    if (GetDragMode() != kNoDrag)
        return;
    // The press that closes the editor does nothing else, and neither does its release. The press may have taken
    // the focus, and with it closed the editor, already.
    bool closesEditor = editor->TakeClosedByClick();
    if (IsEditing()) {
        editor->CommitChanged();
        closesEditor = true;
    }
    if (closesEditor) {
        swallowRelease = true;
        return;
    }
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    const GRID_HIT& hit = HitTest(x, y);
    switch (hit.kind) {
    case kHitResizeGrip:
        pressHit = hit;
        break;
    case kHitHeader:
        pressHit = hit;
        OnHeaderClick(hit.columnId, hit.x, hit.y);
        break;
    case kHitEditableCell: {
        const GRID_HIT pressed = hit;
        SetSelectedRow(pressed.topRow);
        pressHit = pressed;
        dragPermission =
            OnCellPress(pressed.column, pressed.topRow, pressed.row, pressed.item, pressed.x, pressed.y, keyFlags);
        if (dragPermission != 0) {
            pressX = x;
            pressY = y;
        }
        break;
    }
    case kHitHorzThumb:
    case kHitVertThumb:
        pressHit = hit;
        SetPressedPart(hit.kind);
        break;
    case kHitLeftArrow:
    case kHitRightArrow:
    case kHitUpArrow:
    case kHitDownArrow: {
        const int kind = hit.kind;
        pressHit = hit;
        SetPressedPart(kind);
        heldArrow = kind;
        const bool moved = kind == kHitLeftArrow    ? ScrollHorz(-GetHorzScrollStep())
                           : kind == kHitRightArrow ? ScrollHorz(GetHorzScrollStep())
                           : kind == kHitUpArrow    ? ScrollVert(-GetVertScrollStep())
                                                    : ScrollVert(GetVertScrollStep());
        if (!moved)
            update();
        StartRepeatTimer(false);
        break;
    }
    case kHitRightMargin:
    case kHitBottomMargin:
        BeginRectSelection({x, y, x, y});
        break;
    case kHitElement: {
        pressHit = hit;
        const int index = hit.item;
        SetPressedElement(index);
        ELEMENT& element = *GetElement(index);
        if (!element.IsVisibleAndEnabled())
            break;
        const bool before = element.pressed;
        if (element.checkBehaviour)
            element.pressed = !element.pressed;
        else
            element.pressed = true;
        if (before == element.pressed && element.GetType() != kElementValuer)
            break;
        RepaintRect(element.GetRect());
        ElementPress(index, pressHit.x, pressHit.y);
        break;
    }
    default:
        break;
    }
}

void CGridPatternWnd::mouseMoveEvent(QMouseEvent* event)
{
    eventTime = event->timestamp();
    const QPoint point = event->position().toPoint();
    HandleMouseMove(GetKeyFlags(*event), point.x(), point.y());
}

void CGridPatternWnd::HandleMouseMove(int keyFlags, int x, int y)
{
    if (GetDragMode() == kRectSelection) {
        selectionX2 = x;
        selectionY2 = y;
        SelectRowsInRect(GetSelectionRect());
        update();
        lastMouse = {x, y};
        return;
    }
    if (GetDragMode() == kRowDrag) {
        UpdateDropTargets(mapToGlobal(QPoint(x, y)));
        lastMouse = {x, y};
        return;
    }
    if (dragPermission != 0 && (std::abs(x - pressX) > kDragThreshold || std::abs(y - pressY) > kDragThreshold)) {
        const GridRect start{pressX, pressY, x, y};
        if (dragPermission == 1)
            BeginRectSelection(start);
        else if (dragPermission == 2)
            BeginDrag(start);
        lastMouse = {x, y};
        return;
    }

    const GRID_HIT hit = HitTest(x, y);
    UpdateHoverStates();
    if (hit.kind == kHitEditableCell || hit.kind == kHitCell)
        OnCellMouseMove(hit.column, hit.topRow, hit.item, hit.x, hit.y, keyFlags);
    else if (hit.kind == kHitElement)
        GetElement(hit.item)->OnMouseMove(keyFlags, hit.x, hit.y);

    if (keyFlags & kLeftButton) {
        switch (pressHit.kind) {
        case kHitResizeGrip: {
            const GRID_COLUMN& column = GetColumn(pressHit.column);
            ResizeColumn(pressHit.column, x - (column.x + column.width));
            break;
        }
        case kHitHeader:
            MoveColumnHeader(x, y);
            break;
        case kHitHorzThumb:
            DragThumb(true, hit.x);
            break;
        case kHitVertThumb:
            DragThumb(false, hit.y);
            break;
        case kHitLeftArrow:
        case kHitRightArrow:
        case kHitUpArrow:
        case kHitDownArrow: {
            const Layout& layout = GetLayout();
            const GridRect& arrow = pressHit.kind == kHitLeftArrow    ? layout.leftArrow
                                    : pressHit.kind == kHitRightArrow ? layout.rightArrow
                                    : pressHit.kind == kHitUpArrow    ? layout.upArrow
                                                                      : layout.downArrow;
            const bool over = hit.x >= 0 && hit.y >= 0 && hit.x < arrow.Width() && hit.y < arrow.Height();
            const int held = over ? pressHit.kind : -1;
            if (std::exchange(heldArrow, held) != held)
                update();
            break;
        }
        default:
            break;
        }
    }
    lastMouse = {x, y};
    if (hit.kind == kHitResizeGrip)
        SetGridCursor(3);
    else if (hit.kind == kHitElement)
        SetGridCursor(GetElement(hit.item)->cursorKind);
    else if (hit.kind == kHitEditableCell && hit.item >= 0)
        SetGridCursor(1);
    else
        SetGridCursor(0);
}

void CGridPatternWnd::MoveColumnHeader(int x, int y)
{
    const int index = movingColumn >= 0 ? movingColumn : pressHit.column;
    GRID_COLUMN& pressed = GetColumn(index);
    if (movingColumn < 0) {
        const GRID_HIT& now = GetLastHit();
        const bool moved = std::abs(x - (pressed.x + pressHit.x)) > kDragThreshold ||
                           std::abs(y - (GetLayout().content.top + pressHit.y)) > kDragThreshold;
        if (!pressed.movable || now.kind != kHitHeader || now.column != pressHit.column || !moved)
            return;
        movingColumn = index;
    }
    movingX = x - GetClientRect().left - pressHit.x;
    const int centre = movingX + pressed.width / 2;
    const auto canSwap = [&](int other) { return other >= 0 && other < GetColumnCount() && GetColumn(other).movable; };
    const auto swap = [&](int other) {
        GRID_COLUMN& a = GetColumn(movingColumn);
        GRID_COLUMN& b = GetColumn(other);
        // The header items belong to the array positions.
        std::swap(a, b);
        std::swap(a.items, b.items);
        movingColumn = other;
        RecalcLayout();
    };
    if (canSwap(movingColumn - 1) && centre <= GetColumn(movingColumn - 1).x + GetColumn(movingColumn - 1).width / 2)
        swap(movingColumn - 1);
    else if (canSwap(movingColumn + 1) &&
             centre >= GetColumn(movingColumn + 1).x + GetColumn(movingColumn + 1).width / 2)
        swap(movingColumn + 1);
    update(GetLayout().header.ToQRect());
}

void CGridPatternWnd::DragThumb(bool horizontal, int local)
{
    const Layout& layout = GetLayout();
    const GridRect& track = horizontal ? layout.horzTrack : layout.vertTrack;
    const GridRect& thumb = horizontal ? layout.horzThumb : layout.vertThumb;
    const double ratio = horizontal ? GetHorzRatio() : GetVertRatio();
    if (ratio <= 0)
        return;
    const int grab = horizontal ? pressHit.x : pressHit.y;
    const int length = horizontal ? thumb.Width() : thumb.Height();
    const int trackStart = horizontal ? track.left : track.top;
    const int trackEnd = horizontal ? track.right : track.bottom;
    const int thumbStart = horizontal ? thumb.left : thumb.top;
    const int wantedStart = std::clamp(thumbStart + local - grab, trackStart, std::max(trackStart, trackEnd - length));
    if (wantedStart == thumbStart)
        return;
    const int target = static_cast<int>((wantedStart - trackStart) * ratio);
    const int offset = horizontal ? GetScrollX() : GetScrollY();
    if (target != offset) {
        if (horizontal)
            ScrollHorz(target - offset);
        else
            ScrollVert(target - offset);
    }
}

void CGridPatternWnd::UpdateHoverStates()
{
    const GRID_HIT& hit = GetLastHit();
    const int hovered = hit.kind == kHitElement ? hit.item : -1;
    const ELEMENT* hotOne = nullptr;
    for (int i = 0; i < GetElementCount(); ++i) {
        ELEMENT& element = *GetElement(i);
        bool changed = false;
        if (i == hovered && hit.x >= 0 && hit.y >= 0 && hit.x < element.cx && hit.y < element.cy) {
            changed |= !std::exchange(element.hot, true);
            changed |= element.OnHover(hit.x, hit.y);
        } else if (i == hovered) {
            changed |= std::exchange(element.hot, false);
            if (!element.checkBehaviour)
                changed |= std::exchange(element.pressed, false);
        } else {
            changed |= std::exchange(element.hot, false);
        }
        if (element.hot)
            hotOne = &element;
        if (changed) {
            OnElementChanged();
            RepaintRect(element.GetRect());
        }
    }
    ShowHint(hotOne);
}

void CGridPatternWnd::ShowHint(const ELEMENT* element)
{
    if (element == hintShown)
        return;
    hintShown = element;
    if (element && !element->hint.isEmpty())
        QToolTip::showText(QCursor::pos(), element->hint, this, element->GetRect().ToQRect());
    else
        QToolTip::hideText();
}

void CGridPatternWnd::mouseReleaseEvent(QMouseEvent* event)
{
    eventTime = event->timestamp();
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    HandleLButtonUp(GetKeyFlags(*event), point.x(), point.y());
}

void CGridPatternWnd::HandleLButtonUp(int, int x, int y)
{
    if (std::exchange(swallowRelease, false))
        return;
    bool repaint = false;
    if (IsRepeatTimerRunning()) {
        StopRepeatTimer();
        heldArrow = -1;
        repaint = true;
    }
    if (GetDragMode() != kNoDrag) {
        if (GetDragMode() == kRectSelection)
            EndRectSelection();
        if (GetDragMode() == kRowDrag)
            EndDrag();
        pressX = pressY = kNoPress;
        dragPermission = 0;
        repaint = true;
    } else {
        const GRID_HIT hit = HitTest(x, y);
        if (hit.kind == kHitEditableCell)
            OnCellClick(hit.column, hit.topRow, hit.row, hit.item, hit.x, hit.y);
    }
    pressX = pressY = kNoPress;
    dragPermission = 0;
    ReleaseCell();
    SetPressedPart(-1);

    bool clicked = false;
    if (GetPressedElement() != -1) {
        const GRID_HIT hit = HitTest(x, y);
        const int index = hit.item;
        SetPressedElement(-1);
        if (index >= 0 && index < GetElementCount()) {
            ELEMENT& element = *GetElement(index);
            if (element.GetType() == kElementValuer) {
                if (static_cast<CElementValuer&>(element).GetValuer().IsDragging()) {
                    ElementClick(index, hit.x, hit.y);
                    clicked = true;
                }
            } else if (hit.x >= 0 && hit.y >= 0 && hit.x < element.cx && hit.y < element.cy) {
                if (!element.checkBehaviour)
                    element.pressed = false;
                RepaintRect(element.GetRect());
                ElementClick(index, hit.x, hit.y);
                clicked = true;
            } else if (!element.checkBehaviour && element.pressed) {
                element.pressed = false;
                RepaintRect(element.GetRect());
            }
        }
    }
    if (!clicked)
        HitTest(x, y);
    pressHit = {};
    if (movingColumn >= 0) {
        movingColumn = movingX = -1;
        repaint = true;
    }
    if (repaint)
        update();
}

void CGridPatternWnd::HandleRButtonDown(int keyFlags, int x, int y)
{
    QToolTip::hideText();
    // As with the left button, the press that closes the editor does nothing else; it may have taken the focus, and
    // with it closed the editor, already.
    const bool closedEditor = editor->TakeClosedByClick();
    if (IsEditing()) {
        editor->CommitChanged();
        return;
    }
    if (closedEditor)
        return;
    const GRID_HIT hit = HitTest(x, y);
    if (hit.kind == kHitHeader)
        ShowColumnMenu(hit.column, hit.x, hit.y);
    else if (hit.kind == kHitEditableCell)
        OnCellRightClick(hit.column, hit.topRow, hit.row, hit.item, hit.x, hit.y, keyFlags);
}

void CGridPatternWnd::ShowColumnMenu(int column, int localX, int localY)
{
    std::vector<MenuEntry> entries;
    std::vector<int> columnOf;
    MenuEntry hide;
    hide.text = hideText;
    hide.enabled = !GetColumn(column).caption.isEmpty();
    hide.separatorAfter = true;
    entries.push_back(hide);
    columnOf.push_back(column);
    for (int i = 0; i < GetColumnCount(); ++i) {
        const GRID_COLUMN& each = GetColumn(i);
        if (each.caption.isEmpty())
            continue;
        MenuEntry entry;
        entry.text = each.caption;
        entry.checked = each.visible;
        entries.push_back(entry);
        columnOf.push_back(i);
    }
    const int chosen = PopUpMenu(entries, GetColumn(column).x + localX, localY);
    if (chosen < 0)
        return;
    GRID_COLUMN& toggled = GetColumn(columnOf[chosen]);
    toggled.visible = !toggled.visible;
    RecalcLayout();
}

void CGridPatternWnd::leaveEvent(QEvent* event)
{
    for (int i = 0; i < GetElementCount(); ++i) {
        ELEMENT& element = *GetElement(i);
        if (std::exchange(element.hot, false))
            RepaintRect(element.GetRect());
    }
    ShowHint(nullptr);
    QWidget::leaveEvent(event);
}

// Rectangle selection and row drags.

void CGridPatternWnd::BeginRectSelection(const GridRect& start)
{
    CGridPattern::BeginRectSelection(start);
    grabMouse();
    StartRepeatTimer(true);
    update();
}

void CGridPatternWnd::EndRectSelection()
{
    StopRepeatTimer();
    CGridPattern::EndRectSelection();
    releaseMouse();
    update();
}

void CGridPatternWnd::BeginDrag(const GridRect& start)
{
    CGridPattern::BeginDrag(start);
    dragSourceRow = RowFromY(start.top, false);
    if (dragSourceRow == -1 || dragSourceRow >= GetRowCount()) {
        dragSourceRow = -1;
        CGridPattern::EndDrag();
        return;
    }
    dropTargets = {this};
    BeginDragImage(pressHit.column);
    grabMouse();
    update();
}

bool CGridPatternWnd::BeginDragImage(int column)
{
    dragImage.reset();
    if (column < 0 || column >= GetColumnCount())
        return false;
    const GridRect& area = GetLayout().dataArea;
    const int height = GetRowHeight();
    int top = std::numeric_limits<int>::max(), bottom = std::numeric_limits<int>::min();
    std::vector<int> rowTops;
    for (int index = 0; index < GetRowCount(); ++index) {
        const GRID_ROW& row = *GetTopRow(index);
        if (!row.shown || !IsSelectedRow(index) || row.y + height <= area.top || row.y >= area.bottom)
            continue;
        rowTops.push_back(row.y);
        top = std::min(top, row.y);
        bottom = std::max(bottom, row.y + height);
    }
    const int width = GetColumn(column).width;
    if (rowTops.empty() || width <= 0)
        return false;

    // Only the frames show; the rest of the picture lets the window below through.
    QPixmap picture(width, bottom - top);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QColor(0, 160, 255));
    for (const int rowTop : rowTops)
        painter.drawRect(0, rowTop - top, width - 1, height - 1);
    painter.end();

    auto* label = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setAttribute(Qt::WA_ShowWithoutActivating);
    label->setPixmap(picture);
    label->resize(picture.size());
    // Without a compositing window manager the transparent pixels would show black; the mask leaves them out.
    label->setMask(picture.mask());
    dragImage.reset(label);
    const QPoint cursor = mapFromGlobal(QCursor::pos());
    dragHotSpot = {cursor.x() - GetColumn(column).x, cursor.y() - top};
    MoveDragImage(QCursor::pos());
    dragImage->show();
    return true;
}

void CGridPatternWnd::MoveDragImage(QPoint global)
{
    if (dragImage)
        dragImage->move(global - dragHotSpot);
}

void CGridPatternWnd::UpdateDropTargets(QPoint global)
{
    MoveDragImage(global);
    for (CGridPatternWnd* target : dropTargets) {
        const QPoint local = target->mapFromGlobal(global);
        if (!target->rect().contains(local))
            continue;
        int row = target->DropRowAt(local.y());
        if (target == this && row == dragSourceRow)
            row = -1;
        if (row != target->dropRow) {
            target->dropRow = row;
            target->update();
            break;
        }
    }
}

void CGridPatternWnd::EndDrag()
{
    dragImage.reset();
    CGridPattern::EndDrag();
    const QPoint global = QCursor::pos();
    for (CGridPatternWnd* target : dropTargets) {
        const QPoint local = target->mapFromGlobal(global);
        if (target->rect().contains(local)) {
            const int row = target->DropRowAt(local.y());
            if (row != -1 && !(target == this && row == dragSourceRow))
                target->OnDrop(*this, row);
        }
    }
    for (CGridPatternWnd* target : dropTargets) {
        target->dropRow = -1;
        target->update();
    }
    dragSourceRow = -1;
    dropTargets.clear();
    releaseMouse();
    update();
}

void CGridPatternWnd::PaintDragMarker(QPainter& painter)
{
    if (GetDragMode() == kRectSelection) {
        PaintSelectionOutline(painter);
        return;
    }
    // A window holds a drop row only while a row drag, its own or another window's, may drop into it.
    if (dropRow == -1)
        return;
    const GridRect& data = GetLayout().dataArea;
    int y = data.top + 1;
    if (dropRow < GetRowCount()) {
        y = GetTopRow(dropRow)->y;
    } else {
        for (int i = GetRowCount() - 1; i >= 0; --i)
            if (GetTopRow(i)->shown) {
                y = GetTopRow(i)->y + GetRowHeight();
                break;
            }
    }
    y += 2;
    painter.fillRect(QRect(data.left, y - 1, data.right - 2 - data.left, 3), Qt::black);
}

}  // namespace Zuverida
