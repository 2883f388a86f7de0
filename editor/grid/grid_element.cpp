#include "editor/grid/grid_element.h"

#include "editor/widgets/text_drawing.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace Zuverida {
namespace {

const QColor kDisabledText(208, 208, 208);

}  // namespace

QColor GetCellStateColour(CellState state)
{
    switch (state) {
    case CellState::Pressed:
        return {240, 240, 240};
    case CellState::Disabled:
        return {208, 208, 208};
    case CellState::Hot:
        return {224, 224, 255};
    default:
        return {227, 227, 227};
    }
}

// The base.

bool ELEMENT::IsVisible() const
{
    if (!shown)
        return false;
    if (column && !column->visible)
        return false;
    if (!row)
        return true;
    if (!row->shown)
        return false;
    const GRID_ROW* laidOut = row;
    while (laidOut && laidOut->index == -1)
        laidOut = laidOut->parent;
    if (!laidOut || !owner)
        return false;
    const auto [first, last] = owner->GetVisibleRowIndexRange();
    return laidOut->index >= first && laidOut->index <= last;
}

void ELEMENT::Show(bool on)
{
    if (std::exchange(shown, on) != on)
        NotifyChanged();
}

bool ELEMENT::IsEnabled() const
{
    return enabled && (!owner || owner->IsWindowEnabled()) && (!row || row->enabled);
}

void ELEMENT::Enable(bool on)
{
    bool changed = std::exchange(enabled, on) != on;
    if (!on) {
        changed |= std::exchange(hot, false);
        changed |= std::exchange(pressed, false);
    }
    if (changed)
        NotifyChanged();
}

void ELEMENT::SetPressed(bool on)
{
    if (std::exchange(pressed, on) != on)
        NotifyChanged();
}

void ELEMENT::SetHot(bool on)
{
    if (std::exchange(hot, on) != on)
        NotifyChanged();
}

void ELEMENT::SetChecked(bool on)
{
    if (std::exchange(checkBehaviour, on) != on)
        NotifyChanged();
}

GridRect ELEMENT::GetRect() const
{
    int left = x;
    int top = y;
    if (owner) {
        const CGridPattern::Layout& layout = owner->GetLayout();
        if (left == kCentred && (owner->GetStyle() & kVertScrollBar))
            left = layout.vertStrip.left + (layout.vertStrip.Width() - cx) / 2 + 1;
        if (top == kCentred && (owner->GetStyle() & kHorzScrollBar))
            top = layout.horzStrip.top + (layout.horzStrip.Height() - cy) / 2 + 1;
    }
    return GetScreenRect({left, top, left + cx, top + cy});
}

GridRect ELEMENT::GetScreenRect(const GridRect& rect) const
{
    GridRect result = rect;
    const bool anchored = anchor && anchor->IsVisible();
    if (IsInCell()) {
        if (column)
            result = result.Moved(column->x, 0);
        if (row)
            result = result.Moved(0, row->y);
        if (anchored) {
            result.left = anchor->GetRect().right + x;
            result.right = result.left + rect.Width();
        }
    } else if (anchored) {
        const GridRect anchorRect = anchor->GetRect();
        result.left = anchorRect.right + x;
        result.top = anchorRect.top + y;
        result.right = result.left + rect.Width();
        result.bottom = result.top + rect.Height();
    }
    return result;
}

CellState ELEMENT::GetBoxState() const
{
    if (!IsEnabled())
        return CellState::Disabled;
    if (pressed)
        return CellState::Pressed;
    return hot ? CellState::Hot : CellState::Normal;
}

// Picture buttons.

CElementButton::CElementButton(int id, int x, int y, int cx, int cy, const QString& hint, const QIcon& picture)
    : ELEMENT(id), picture(picture)
{
    this->x = x;
    this->y = y;
    this->cx = cx;
    this->cy = cy;
    this->hint = hint;
}

QImage ComposeButtonImage(const QImage& source, QSize size, CellState state)
{
    constexpr QRgb kPressedGround = 0xFFF0F0F0;
    QImage face(size, QImage::Format_ARGB32_Premultiplied);
    if (face.isNull())
        return face;
    face.fill(state == CellState::Pressed ? kPressedGround : 0);
    const QImage picture = source.convertToFormat(QImage::Format_ARGB32);
    const QPoint offset((size.width() - picture.width()) / 2, (size.height() - picture.height()) / 2);
    for (int y = 0; y < picture.height(); ++y) {
        const int ty = offset.y() + y;
        if (ty < 0 || ty >= size.height())
            continue;
        const auto* from = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(face.scanLine(ty));
        for (int x = 0; x < picture.width(); ++x) {
            const int tx = offset.x() + x;
            if (tx < 0 || tx >= size.width())
                continue;
            const QRgb pixel = from[x];
            const int red = qRed(pixel), green = qGreen(pixel), blue = qBlue(pixel), alpha = qAlpha(pixel);
            if (state == CellState::Disabled) {
                // Light pixels go; the rest turn dim grey, faint.
                const int grey = (red + green + blue) / 10, faint = alpha / 3;
                to[tx] = std::min({red, green, blue}) >= 180 ? 0 : qPremultiply(qRgba(grey, grey, grey, faint));
            } else if (pixel != 0) {
                to[tx] = qRgba(red * alpha / 255, green * alpha / 255, blue * alpha / 255, alpha);
            } else {
                to[tx] = state == CellState::Pressed ? kPressedGround : 0;
            }
        }
    }
    // The pressed and the hot face have a frame with cut corners.
    const int w = size.width(), h = size.height();
    if ((state == CellState::Pressed || state == CellState::Hot) && w >= 4 && h >= 4) {
        for (int x = 2; x <= w - 3; ++x)
            face.setPixel(x, 0, 0x80000000), face.setPixel(x, h - 1, 0x80000000);
        for (int y = 2; y <= h - 3; ++y)
            face.setPixel(0, y, 0x80000000), face.setPixel(w - 1, y, 0x80000000);
        for (const QPoint corner : {QPoint(1, 1), QPoint(w - 2, 1), QPoint(w - 2, h - 2), QPoint(1, h - 2)})
            face.setPixel(corner, 0xFF000000);
        for (const QPoint cut : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(w - 1, 0), QPoint(w - 2, 0),
                                 QPoint(w - 1, 1), QPoint(w - 1, h - 1), QPoint(w - 2, h - 1), QPoint(w - 1, h - 2),
                                 QPoint(0, h - 1), QPoint(1, h - 1), QPoint(0, h - 2)})
            face.setPixel(cut, 0);
    }
    return face;
}

void CElementButton::PaintPicture(QPainter& painter, const GridRect& rect, const QIcon& icon, CellState state) const
{
    const QRect area = rect.ToQRect();
    if (area.isEmpty())
        return;
    // At its own size: the face is made in the cell's pixels, and the painter scales it with the window.
    const QImage source = icon.pixmap(icon.actualSize(area.size()), 1.0).toImage();
    painter.drawImage(area.topLeft(), ComposeButtonImage(source, area.size(), state));
}

void CElementButton::Paint(QPainter& painter, const GridRect& rect)
{
    CellState state = GetBoxState();
    PaintPicture(painter, rect, picture, state);
}

CElementButtonFixed::CElementButtonFixed(int id, int x, int y, int cx, int cy, const QString& hint,
                                         const QIcon& picture, const QIcon& pressedPicture)
    : CElementButton(id, x, y, cx, cy, hint, picture), pressedPicture(pressedPicture)
{
    checkBehaviour = true;
}

void CElementButtonFixed::Paint(QPainter& painter, const GridRect& rect)
{
    const bool second = !pressedPicture.isNull();
    if (!IsEnabled())
        PaintPicture(painter, rect, picture, CellState::Disabled);
    else if (pressed && hot)
        // Without a picture of its own for down, a held button under the mouse looks as any button under it does.
        PaintPicture(painter, rect, second ? pressedPicture : picture, CellState::Hot);
    else if (pressed)
        PaintPicture(painter, rect, second ? pressedPicture : picture, second ? CellState::Normal : CellState::Pressed);
    else
        PaintPicture(painter, rect, picture, hot ? CellState::Hot : CellState::Normal);
}

CElementButton7::CElementButton7(int id, int x, int y, int cx, int cy, const QString& hint, const Pictures& pictures,
                                 const QColor& background)
    : ELEMENT(id), pictures(pictures), background(background)
{
    this->x = x;
    this->y = y;
    this->cx = cx;
    this->cy = cy;
    this->hint = hint;
}

void CElementButton7::Paint(QPainter& painter, const GridRect& rect)
{
    CGridPattern::FillRect(painter, rect, background);
    QRect area = rect.ToQRect();
    painter.save();
    const QIcon* icon = &pictures.normal;
    if (!IsEnabled()) {
        painter.setOpacity(0.35);
    } else if (IsAlternate()) {
        icon = hot || pressed ? &pictures.onHot : &pictures.on;
    } else if (pressed) {
        // Pressed while off shows the on picture on its way down.
        icon = &pictures.on;
    } else if (hot) {
        icon = &pictures.hot;
    }
    if (pressed && IsEnabled())
        area.translate(1, 1);
    icon->paint(&painter, area, Qt::AlignLeft | Qt::AlignTop);
    painter.restore();
}

// Text controls.

CElementButtonText::CElementButtonText(int id, int x, int y, int cx, int cy, const QString& text, const QFont& font,
                                       const QString& hint)
    : ELEMENT(id), font(font), text(text)
{
    this->x = x;
    this->y = y;
    this->cx = cx;
    this->cy = cy;
    this->hint = hint;
}

void CElementButtonText::Paint(QPainter& painter, const GridRect& rect)
{
    CGridPattern::DrawCutCornerBox(painter, rect, GetCellStateColour(GetBoxState()), Qt::black);
    painter.setFont(font);
    painter.setPen(textColour);
    painter.drawText(rect.ToQRect(), Qt::AlignCenter | Qt::TextSingleLine, text);
}

CElementCheckBox::CElementCheckBox(int id, int x, int y, int side, const QString& label, const QFont& font,
                                   const QString& hint)
    : ELEMENT(id), font(font), label(label)
{
    this->x = x;
    this->y = y;
    cx = cy = side;
    this->hint = hint;
    checkBehaviour = true;
}

void CElementCheckBox::Paint(QPainter& painter, const GridRect& rect)
{
    const bool enabledNow = IsEnabled();
    const CellState state = !enabledNow ? CellState::Disabled
                            : hot       ? CellState::Hot
                            : pressed   ? CellState::Pressed
                                        : CellState::Normal;
    const QColor outline = enabledNow ? QColor(Qt::black) : QColor(144, 144, 144);
    CGridPattern::FillRect(painter, rect, GetCellStateColour(state));
    painter.setPen(QPen(outline, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect.left + 0.5, rect.top + 0.5, rect.Width() - 1, rect.Height() - 1));
    if (pressed) {
        CGridPattern::DrawPixelLine(painter, rect.left + 4, rect.top + 4, rect.right - 4, rect.bottom - 4);
        CGridPattern::DrawPixelLine(painter, rect.left + 4, rect.bottom - 5, rect.right - 4, rect.top + 3);
    }
    painter.setFont(font);
    const QFontMetrics metrics(font);
    painter.drawText(QRect(rect.right + 3, rect.top + (cy - metrics.height()) / 2, metrics.horizontalAdvance(label) + 2,
                           metrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label);
}

CElementLink::CElementLink(int id, int x, int y, const QString& text, const QFont& font, const QString& hint)
    : ELEMENT(id), font(font)
{
    this->x = x;
    this->y = y;
    this->hint = hint;
    SetText(text);
}

void CElementLink::SetText(const QString& newText)
{
    text = newText;
    const QFontMetrics metrics(font);
    cx = textWidth = metrics.horizontalAdvance(text);
    cy = metrics.height();
}

GridRect CElementLink::GetScreenRect(const GridRect& rect) const
{
    GridRect result = ELEMENT::GetScreenRect(rect);
    if (IsInCell() && column) {
        result.right = std::min(result.left + textWidth, column->x + column->width);
    }
    return result;
}

void CElementLink::Paint(QPainter& painter, const GridRect& rect)
{
    const QColor shown = enabled ? colour : kDisabledText;
    painter.setFont(font);
    painter.setPen(shown);
    const QRect drawn = DrawTextFitted(painter, text, rect.ToQRect());
    if (underline) {
        // What shows of the text is what can be pointed at.
        cx = drawn.width();
        cy = drawn.height();
        painter.setPen(QPen(shown, 0));
        CGridPattern::DrawPixelLine(painter, rect.left, rect.bottom - 1, rect.left + drawn.width() - 1,
                                    rect.bottom - 1);
    }
}

// The selector.

CElementSelector::CElementSelector(int id, bool textChooses, int x, int y, int cx, int cy, const QString& hint)
    : ELEMENT(id), textChooses(textChooses)
{
    this->x = x;
    this->y = y;
    this->cx = cx;
    this->cy = cy;
    this->hint = hint;
}

GridRect CElementSelector::GetPart(int part) const
{
    switch (part) {
    case kTextPart:
        return {0, 0, cx - 2 * cy, cy};
    case kChooseButton:
        return {cx - 2 * cy, 0, cx - cy, cy};
    default:
        return {cx - cy, 0, cx, cy};
    }
}

void CElementSelector::SetHot(bool on)
{
    for (bool& part : hotParts)
        part = false;
    ELEMENT::SetHot(on);
}

bool CElementSelector::OnHover(int localX, int localY)
{
    bool changed = false;
    bool found = false;
    for (int part = 0; part < kPartCount; ++part) {
        const bool now = !found && GetPart(part).Contains(localX, localY);
        found |= now;
        changed |= std::exchange(hotParts[part], now) != now;
    }
    return changed;
}

void CElementSelector::Reset()
{
    text.clear();
    secondText.clear();
    value = 0;
}

void CElementSelector::SetText(const QString& newText)
{
    text = newText;
    secondText.clear();
}

void CElementSelector::OnClick(int, int)
{
    if (hotParts[kTextPart] && !textChooses) {
        QString answer;
        if (AskText(answer))
            ApplyToEditTargets(
                *this, [&](CElementSelector& target) { return target.TextDiffers(answer); },
                [&](CElementSelector& target) { target.SetText(answer); });
    } else if (hotParts[kTextPart] || hotParts[kChooseButton]) {
        if (const int choice = Choose())
            ApplyToEditTargets(
                *this, [&](CElementSelector& target) { return target.ChoiceDiffers(choice); },
                [&](CElementSelector& target) { target.SetChoice(choice); });
    } else if (hotParts[kClearButton] && CanClear()) {
        ApplyToEditTargets(
            *this, [](CElementSelector& target) { return target.HasText(); },
            [](CElementSelector& target) { target.Clear(); });
    }
    NotifyChanged();
}

void CElementSelector::Paint(QPainter& painter, const GridRect& rect)
{
    CGridPattern::DrawCellBox(painter, rect, GetCellStateColour(GetBoxState()), Qt::black, true);
    const GridRect textPart = GetPart(kTextPart).Moved(rect.left, rect.top);
    const GridRect choose = GetPart(kChooseButton).Moved(rect.left, rect.top);
    const GridRect clear = GetPart(kClearButton).Moved(rect.left, rect.top);
    painter.setFont(owner ? owner->GetGridFont() : QApplication::font());
    painter.setPen(Qt::black);
    DrawTextFitted(painter, text, textPart.ToQRect().adjusted(3, 0, 0, 0));
    painter.setPen(QPen(Qt::black, 0));
    CGridPattern::DrawPixelLine(painter, clear.left, clear.top + 2, clear.left, clear.bottom - 3);
    CGridPattern::DrawPixelLine(painter, choose.left, choose.top + 2, choose.left, choose.bottom - 3);
    painter.setPen(QPen(hotParts[kClearButton] ? QColor(255, 0, 0) : QColor(Qt::black), 0));
    CGridPattern::DrawPixelLine(painter, clear.left + 4, clear.top + 4, clear.right - 4, clear.bottom - 4);
    CGridPattern::DrawPixelLine(painter, clear.left + 4, clear.bottom - 5, clear.right - 4, clear.top + 3);
    const bool chooseHot = hotParts[kChooseButton] || (hotParts[kTextPart] && textChooses);
    const QColor glyph = chooseHot ? QColor(255, 0, 0) : QColor(Qt::black);
    CGridPattern::DrawArrowGlyph(painter, choose.left + choose.Width() / 2, choose.bottom - choose.Height() / 2 - 2, 0,
                                 glyph, glyph);
}

// The in-place editor.

CEditGrid::CEditGrid(QWidget* parent, Result result) : QLineEdit(parent), result(std::move(result))
{
    setObjectName("99");
    setContextMenuPolicy(Qt::NoContextMenu);
    hide();
}

CEditGrid::~CEditGrid()
{
    if (open)
        qApp->removeEventFilter(this);
}

void CEditGrid::Open(int column, int row, const QString& text, const QRect& rect, const QFont& font)
{
    closedByClick = false;
    editColumn = column;
    editRow = row;
    textBefore = text;
    setFont(font);
    setText(text);
    setGeometry(rect);
    selectAll();
    open = true;
    show();
    raise();
    setFocus();
    // A click anywhere else ends the edit.
    qApp->installEventFilter(this);
}

void CEditGrid::Commit(bool accepted)
{
    if (!open)
        return;
    open = false;
    qApp->removeEventFilter(this);
    const QString typed = text();
    if (hasFocus() && parentWidget())
        parentWidget()->setFocus();
    hide();
    if (result)
        result(editColumn, editRow, accepted, typed);
}

void CEditGrid::keyPressEvent(QKeyEvent* event)
{
    if (open && event->key() == Qt::Key_Escape)
        return Commit(false);
    if (open && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter))
        return CommitChanged();
    QLineEdit::keyPressEvent(event);
}

bool CEditGrid::focusNextPrevChild(bool next)
{
    if (!open || !onTab)
        return QLineEdit::focusNextPrevChild(next);
    onTab(next);
    return true;
}

void CEditGrid::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A menu or a tooltip that takes the focus for a moment leaves the edit open.
    if (open && event->reason() != Qt::PopupFocusReason) {
        closedByClick = event->reason() == Qt::MouseFocusReason && QApplication::focusWidget() == parentWidget();
        CommitChanged();
    }
}

bool CEditGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (open && event->type() == QEvent::MouseButtonPress && watched != this && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (!widget->isWindow() || widget == window()) {
            CommitChanged();
            // The press that closed the edit does nothing else on the grid.
            if (widget == parentWidget())
                return true;
        }
    }
    return false;
}

}  // namespace Zuverida
