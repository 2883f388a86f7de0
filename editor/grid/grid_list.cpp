#include "editor/grid/grid_list.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>

namespace Zuverida {

CElementList::CElementList(int id, int x, int y, int cx, int cy, const QString& hint) : ELEMENT(id)
{
    this->x = x;
    this->y = y;
    this->cx = cx;
    this->cy = cy;
    this->hint = hint;
}

void CElementList::InsertItem(std::unique_ptr<EITEM> item, int position)
{
    if (position < 0 || position > GetItemCount())
        position = GetItemCount();
    items.insert(items.begin() + position, std::move(item));
    if (current >= position)
        ++current;
}

EITEM& CElementList::AddItem(const QString& text, double value, const QString& secondText)
{
    InsertItem(std::make_unique<EITEM>(text, value, secondText));
    return *items.back();
}

void CElementList::DeleteItem(int index)
{
    if (index < 0 || index >= GetItemCount())
        return;
    items.erase(items.begin() + index);
    if (current == index)
        current = -1;
    else if (current > index)
        --current;
}

int CElementList::FindItemByValue(double value, int start) const
{
    if (start < 0)
        return -1;
    for (int i = start; i < GetItemCount(); ++i)
        if (items[i]->value == value)
            return i;
    return -1;
}

void CElementList::SetCurSel(int index)
{
    for (const auto& item : items)
        item->selected = false;
    if (index < 0 || index >= GetItemCount()) {
        current = -1;
        currentText.clear();
        return;
    }
    current = index;
    EITEM& item = *items[index];
    currentText = item.text;
    currentValue = item.value;
    item.selected = true;
    if (!item.secondText.isEmpty())
        hint = item.secondText;
}

void CElementList::OpenMenu(bool withPictures)
{
    if (!owner)
        return;
    std::vector<CGridPattern::MenuEntry> entries;
    for (const auto& item : items) {
        CGridPattern::MenuEntry entry;
        entry.text = item->secondText.isEmpty() ? item->text : item->text + ' ' + item->secondText;
        if (withPictures)
            entry.icon = item->picture;
        entry.checked = item->selected;
        entry.enabled = item->enabled;
        entries.push_back(entry);
    }
    if (separatorAfterFirst && !entries.empty())
        entries.front().separatorAfter = true;
    const GridRect rect = GetRect();
    const int chosen = owner->PopUpMenu(entries, rect.left, rect.top + cy + 1);
    if (chosen < 0 || chosen >= GetItemCount())
        return;
    // Choosing again what is chosen begins no change, but is still applied.
    bool begun = false;
    for (ELEMENT* next = owner->NextEditTarget(this); next; next = owner->NextEditTarget(this)) {
        auto* target = dynamic_cast<CElementList*>(next);
        if (!target)
            continue;
        if (target->GetCurSel() != chosen && target->modelBound && !begun) {
            owner->BeginChange();
            begun = true;
        }
        target->SetCurSel(chosen);
    }
    if (begun)
        owner->EndChange();
    owner->OnElementChanged();
}

void CElementList::OnClick(int, int)
{
    SetHot(false);
    OpenMenu(false);
}

void CElementList::DrawListCell(QPainter& painter, const GridRect& rect, const QString& text, CellState state,
                                const QColor& textColour, const QFont& font)
{
    CGridPattern::DrawCutCornerBox(painter, rect, GetCellStateColour(state), textColour);
    const int h = rect.Height();
    const int button = rect.right - h - 2;
    painter.setPen(QPen(textColour, 0));
    CGridPattern::DrawPixelLine(painter, button, rect.top + 2, button, rect.bottom - 3);
    painter.setFont(font);
    painter.setPen(textColour);
    // A text longer than the cell ends in an ellipsis rather than losing both ends.
    const QString shown = painter.fontMetrics().elidedText(text, Qt::ElideRight, std::max(0, button - rect.left - 2));
    painter.drawText(QRect(rect.left, rect.top, button - rect.left, h), Qt::AlignCenter | Qt::TextSingleLine, shown);
    CGridPattern::DrawArrowGlyph(painter, button + (h + 2) / 2, rect.top + h / 2 + 2, 1, textColour, Qt::black);
}

void CElementList::Paint(QPainter& painter, const GridRect& rect)
{
    CellState state = CellState::Normal;
    if (!IsEnabled())
        state = CellState::Disabled;
    else if (pressed)
        state = CellState::Pressed;
    else if (hot)
        state = CellState::Hot;
    DrawListCell(painter, rect, currentText, state, textColour, owner ? owner->GetGridFont() : QApplication::font());
}

CElementPictureList::CElementPictureList(int id, int x, int y, int cx, int cy, const QString& hint)
    : CElementList(id, x, y, cx, cy, hint)
{
    separatorAfterFirst = false;
}

void CElementPictureList::SetCurSel(int index)
{
    CElementList::SetCurSel(index);
    if (current >= 0)
        hint = items[current]->text;
}

void CElementPictureList::OnClick(int, int)
{
    SetHot(false);
    SetPressed(false);
    if (owner)
        owner->RepaintRect(owner->GetClientRect());
    OpenMenu(true);
    if (owner)
        owner->RepaintRect(owner->GetClientRect());
}

void CElementPictureList::Paint(QPainter& painter, const GridRect& rect)
{
    if (current < 0)
        return;
    const EITEM& item = *items[current];
    const bool disabled = !IsEnabled();
    const bool on = !disabled && UsesAlternatePictures();
    const auto pick = [](const QIcon& wanted, const QIcon& fallback) { return wanted.isNull() ? fallback : wanted; };
    QRect area = rect.ToQRect();
    if (item.framed) {
        const bool plain = !disabled && !on && !pressed && !hot;
        const bool green = !disabled && hot && !pressed;
        CGridPattern::FillRect(painter, rect, green ? QColor(224, 255, 224) : item.background);
        const QIcon& icon = on ? item.onPicture : item.picture;
        painter.save();
        if (disabled)
            painter.setOpacity(0.35);
        icon.paint(&painter, area, Qt::AlignCenter);
        painter.restore();
        if (!plain) {
            painter.save();
            painter.setPen(QPen(Qt::black, 0));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5));
            painter.restore();
        }
        return;
    }
    // Four pictures: the pressed looks are the on pictures moved one pixel down and right.
    CGridPattern::FillRect(painter, rect, item.background);
    const QIcon onIcon = pick(item.onPicture, item.picture);
    QIcon icon = item.picture;
    if (pressed && !disabled) {
        icon = on ? pick(item.onHotPicture, onIcon) : onIcon;
        area.translate(1, 1);
    } else if (on) {
        icon = hot ? pick(item.onHotPicture, onIcon) : onIcon;
    } else if (hot && !disabled) {
        icon = pick(item.hotPicture, item.picture);
    }
    painter.save();
    if (disabled)
        painter.setOpacity(0.35);
    icon.paint(&painter, area, Qt::AlignLeft | Qt::AlignTop);
    painter.restore();
}

}  // namespace Zuverida
