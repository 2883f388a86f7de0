#include "editor/grid/grid_valuer.h"

#include <QPainter>

#include <limits>
#include <utility>

namespace Zuverida {
namespace {

/// Between the typing field and what stands beside it.
constexpr int kTypingGap = 2;

}  // namespace

CValuerElement::CValuerElement(const ValuerRange& range, ValueBinding binding) : CValuer(range, std::move(binding))
{
    hide();
    connect(this, &CValuer::ChangeBegan, [this] {
        if (element && element->modelBound && element->owner)
            element->owner->BeginChange();
    });
    connect(this, &CValuer::ChangeEnded, [this] {
        if (element && element->modelBound && element->owner)
            element->owner->EndChange();
    });
}

CElementValuer::CElementValuer(std::unique_ptr<CValuerElement> ownValuer) : valuer(std::move(ownValuer))
{
    valuer->element = this;
    x = y = 0;
    cursorKind = 2;
}

CElementValuer::~CElementValuer()
{
    valuer->element = nullptr;
}

void CElementValuer::SetCaption(const QString& text, const QFont* font)
{
    caption = text;
    captionFont = font ? *font : valuer->font();
    const QFontMetrics metrics(captionFont);
    captionSize = {metrics.horizontalAdvance(caption), metrics.height()};
    digitHeight = QFontMetrics(valuer->font()).height();
    valueX = captionSize.width() + captionGap;
    valueY = (captionSize.height() - digitHeight) / 2;
}

void CElementValuer::SetPosition(int newX, int newY)
{
    ELEMENT::SetPosition(newX, newY);
}

bool CElementValuer::IsVisible() const
{
    return ELEMENT::IsVisible() && valuer->IsValuerVisible();
}

bool CElementValuer::IsEnabled() const
{
    return ELEMENT::IsEnabled() && valuer->IsValuerEnabled();
}

GridRect CElementValuer::GetScreenRect(const GridRect& rect) const
{
    valuer->Refresh();
    const QSize size = valuer->sizeHint();
    auto& self = const_cast<CElementValuer&>(*this);
    self.cx = size.width();
    self.cy = size.height();
    const GridRect moved = rect.Moved(valueX, valueY);
    return ELEMENT::GetScreenRect({moved.left, moved.top, moved.left + cx, moved.top + cy});
}

void CElementValuer::Paint(QPainter& painter, const GridRect& rect)
{
    paintedRect = rect;
    valuer->Refresh();
    const bool enabledNow = IsEnabled();
    painter.setFont(valuer->font());
    painter.setPen(enabledNow ? textColour : QColor(208, 208, 208));
    painter.drawText(QRect(rect.left, rect.top, valuer->sizeHint().width() + 2, rect.Height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     valuer->HasTrailingComma() ? valuer->GetText() + ',' : valuer->GetText());
    if (!caption.isEmpty()) {
        painter.setFont(captionFont);
        painter.setPen(enabledNow ? captionColour : QColor(208, 208, 208));
        painter.drawText(QRect(rect.left - captionSize.width() - captionGap,
                               rect.top - (captionSize.height() - digitHeight) / 2, captionSize.width() + 1,
                               captionSize.height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
    }
}

void CElementValuer::LinkEditTargets()
{
    valuer->Unlink();
    if (!owner)
        return;
    for (ELEMENT* next = owner->NextEditTarget(this); next; next = owner->NextEditTarget(this)) {
        auto* other = dynamic_cast<CElementValuer*>(next);
        if (other && other->valuer.get() != valuer.get())
            valuer->Link(*other->valuer);
    }
}

void CElementValuer::OnPress(int localX, int)
{
    // The cell is never drawn pressed.
    pressed = false;
    LinkEditTargets();
    valuer->BeginDrag(localX, owner ? owner->GetEventTime() : 0);
}

void CElementValuer::OnMouseMove(int keyFlags, int localX, int)
{
    if (!(keyFlags & 1) || !valuer->IsDragging())
        return;
    valuer->DragTo(localX, keyFlags & 4, owner ? owner->GetEventTime() : 0);
    // A free value may stand for anything the window shows, so all of it is painted again; a cell's value is
    // painted by its row.
    if (!IsInCell() && owner) {
        NotifyChanged();
        owner->RepaintRect(owner->GetClientRect());
    }
}

void CElementValuer::OnClick(int, int)
{
    const bool click = valuer->IsClick();
    if (valuer->IsDragging())
        valuer->EndDrag();
    if (!owner)
        return;
    if (!click || valuer->onClick) {
        owner->SetEditedValuer(nullptr);
        if (click)
            valuer->onClick();
        return;
    }
    BeginTyping();
}

std::pair<int, int> CElementValuer::GetRoom() const
{
    // Another value that shares the cell, or another free value of the window, begins with its caption.
    const auto extent = [](const ELEMENT& other) {
        GridRect place = other.GetRect();
        if (const auto* value = dynamic_cast<const CElementValuer*>(&other); value && !value->caption.isEmpty())
            place.left -= value->valueX;
        return place;
    };
    const GridRect own = extent(*this);
    int left = column ? column->x : std::numeric_limits<int>::min();
    int right = column ? column->x + column->width : std::numeric_limits<int>::max();
    for (int i = 0; i < owner->GetElementCount(); ++i) {
        const ELEMENT& other = *owner->GetElement(i);
        if (&other == this || !other.IsVisible() || other.column != column || other.row != row)
            continue;
        const GridRect place = extent(other);
        if (place.top >= paintedRect.bottom || place.bottom <= paintedRect.top)
            continue;
        if (place.left >= own.right)
            right = std::min(right, place.left - kTypingGap);
        else if (place.right <= own.left)
            left = std::max(left, place.right + kTypingGap);
    }
    // Its own caption stays in sight.
    if (!caption.isEmpty())
        left = std::max(left, paintedRect.left - 2);
    return {left, right};
}

void CElementValuer::BeginTyping()
{
    if (!owner)
        return;
    // Typed after a press or after Tab, the value goes to the fields that the grid names now.
    LinkEditTargets();
    owner->SetEditedValuer(valuer.get());
    // Within the value's own cell: the field covers neither the next value there nor its caption. What it may not
    // take on the right it takes on the left, where there is room.
    const auto [leftmost, rightmost] = GetRoom();
    GridRect editRect = owner->GetTypingRect(*this, paintedRect);
    const int width = editRect.Width();
    editRect.right = std::min(editRect.right, rightmost);
    editRect.left = std::max(std::min(editRect.left, editRect.right - width), leftmost);
    const QFont font = valuer->font();
    // The typing field shows the text as the valuer shows it, display delta included, which `SetText` takes off.
    owner->BeginEdit(-1, -1, valuer->GetText(), &editRect, &font);
}

}  // namespace Zuverida
