#include "editor/widgets/valuer.h"

#include "editor/base/qt_text.h"
#include "editor/document/document.h"
#include "editor/widgets/number_text.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>

namespace Zuverida {
namespace {

/// The focus goes to a menu for a while; the field keeps its text meanwhile.
bool IsMenuFocusReason(Qt::FocusReason reason)
{
    return reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason;
}

/// A press that is shorter, in milliseconds, is a click even if the hand slips.
constexpr quint64 kClickTime = 250;
constexpr int kShiftFactor = 10;
constexpr int kMinTypingWidth = 64;
constexpr QMargins kTypingMargins(4, 4, 16, 4);
/// Between the typing field and the controls beside it.
constexpr int kTypingGap = 2;
/// What the typing field's frame and margins take of its width.
constexpr int kTypingFrame = 8;

int AlignedOffset(int length, bool centred, bool atEnd)
{
    return centred ? length / 2 : atEnd ? length : 0;
}

}  // namespace

CValuer::CValuer(const ValuerRange& range, ValueBinding binding, QWidget* parent)
    : QWidget(parent), range(range), binding(std::move(binding))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::SizeHorCursor);
    SetDisplayValue(0);
}

void CValuer::RecordUndoIn(CParticlesDoc& target)
{
    document = &target;
    connect(document, &CParticlesDoc::ModelReplaced, this, &CValuer::CancelGesture);
}

void CValuer::SetRange(const ValuerRange& newRange)
{
    range = newRange;
    SetDisplayValue(shownValue);
    // The room that a layout gives follows the limits.
    FitToText();
}

void CValuer::SetTextColour(const QColor& colour)
{
    if (std::exchange(textColour, colour) != colour)
        update();
}

void CValuer::SetTrailingComma()
{
    trailingComma = true;
    FitToText();
}

void CValuer::PlaceAt(QPoint anchor, Qt::Alignment corner)
{
    placement = {anchor, corner};
    const QSize size = sizeHint();
    const QPoint offset(AlignedOffset(size.width(), corner & Qt::AlignHCenter, corner & Qt::AlignRight),
                        AlignedOffset(size.height(), corner & Qt::AlignVCenter, corner & Qt::AlignBottom));
    setGeometry({anchor - offset, size});
}

QSize CValuer::sizeHint() const
{
    return {MeasureText(text), fontMetrics().height()};
}

int CValuer::MeasureText(const QString& shown) const
{
    return fontMetrics().horizontalAdvance(trailingComma ? shown + ',' : shown) + 1;
}

void CValuer::KeepRoomForTyping()
{
    keepsRoomForTyping = true;
    FitToText();
}

void CValuer::FitToText()
{
    if (keepsRoomForTyping) {
        int widest = 0;
        for (const double limit : {range.min, range.max})
            widest = std::max(widest, MeasureText(ToQt(FormatValue(limit, range.kind, GetFps()))));
        setMinimumWidth(widest + kTypingFrame);
    }
    if (placement)
        PlaceAt(placement->anchor, placement->corner);
    else
        updateGeometry();
    update();
}

void CValuer::SetDisplayValue(double value)
{
    shownValue = value;
    const double delta = getDisplayDelta ? getDisplayDelta(value, false) : 0;
    const QString newText = ToQt(FormatValue(value + delta, range.kind, GetFps()));
    if (std::exchange(text, newText) != newText)
        FitToText();
}

double CValuer::SetValue(double value)
{
    const double oldValue = GetValue();
    const double stored = Store(value);
    for (CValuer* follower : followers)
        if (follower)
            follower->Store(drag ? follower->GetValue() + stored - oldValue : stored);
    if (!drag)
        EndChange();
    return stored;
}

double CValuer::Store(double value)
{
    value = std::min(value >= range.min ? value : range.min, range.max);
    if (value == GetValue())
        return value;

    if (!std::exchange(changeAnnounced, true))
        Q_EMIT ChangeBegan();
    if (document)
        document->BeginUndo();
    binding.set(value);
    Refresh();
    Q_EMIT ValueChanged(value);
    return value;
}

void CValuer::EndChange()
{
    for (CValuer* follower : followers)
        if (follower && std::exchange(follower->changeAnnounced, false))
            Q_EMIT follower->ChangeEnded();
    if (!std::exchange(changeAnnounced, false))
        return;
    Q_EMIT ChangeEnded();
    if (document)
        document->CommitUndo();
}

void CValuer::SetText(const QString& typed)
{
    const std::optional<double> value = EvaluateExpression(ToUtf8(typed), typedKind.value_or(range.kind), GetFps());
    if (!value) {
        // What is no number must not pass for one: the value stays, and the user hears that it did.
        QApplication::beep();
        return;
    }
    SetValue(*value - (getDisplayDelta ? getDisplayDelta(*value, true) : 0));
}

void CValuer::BeginDrag(int x, quint64 pressTime)
{
    drag = Drag{x, GetValue(), pressTime};
}

void CValuer::DragTo(int x, bool fast, quint64 time)
{
    // A bracket begun at position 0 stands for a change made on the user's behalf, which no click can be.
    if (!drag || (drag->pressX != 0 && time - drag->pressTime < kClickTime))
        return;
    // Once the click time is over, any move of the held button makes the press a drag, even one straight down.
    drag->isClick = false;
    const double value = drag->startValue + (x - drag->pressX) * (fast ? kShiftFactor : 1) * range.step;
    if (value != GetValue())
        SetValue(value);
}

void CValuer::EndDrag()
{
    drag.reset();
    EndChange();
}

void CValuer::CancelGesture()
{
    EndTyping(false);
    if (drag)
        EndDrag();
}

int CValuer::GetTypingReach()
{
    return kMinTypingWidth - kTypingMargins.left();
}

void CValuer::BeginTyping()
{
    if (typingField)
        return;

    // A child of the whole window, because the valuer's parent may be too small to show it. It stays within the
    // valuer's own cell, the room between the controls beside it, so that it covers none of them.
    QRect area = QRect(mapTo(window(), QPoint()), size()) + kTypingMargins;
    area.setWidth(std::max(area.width(), kMinTypingWidth));
    const QRect cell = GetCell(area);
    area.setLeft(std::max(area.left(), cell.left()));
    area.setRight(std::min(area.right(), cell.right()));
    typingField = new QLineEdit(text, window());
    typingField->setObjectName("99");
    typingField->setFont(font());
    typingField->setGeometry(area);
    typingField->setContextMenuPolicy(Qt::NoContextMenu);
    typingField->selectAll();
    typingField->show();
    typingField->setFocus();
    connect(this, &QObject::destroyed, typingField, &QObject::deleteLater);
    // A click or a turn of the wheel anywhere else ends the typing, also where it moves no focus.
    qApp->installEventFilter(this);
}

QRect CValuer::GetCell(const QRect& band) const
{
    const QRect shown(mapTo(window(), QPoint()), size());
    QRect cell(0, band.top(), window()->width(), band.height());
    for (const QWidget* other : window()->findChildren<QWidget*>()) {
        if (other == this || other == typingField || !other->isVisible() || other->isAncestorOf(this))
            continue;
        const QRect place(other->mapTo(window(), QPoint()), other->size());
        if (place.isEmpty() || place.bottom() < band.top() || place.top() > band.bottom())
            continue;
        if (place.left() > shown.right())
            cell.setRight(std::min(cell.right(), place.left() - kTypingGap));
        else if (place.right() < shown.left())
            cell.setLeft(std::max(cell.left(), place.right() + kTypingGap));
    }
    return cell;
}

void CValuer::EndTyping(bool accept)
{
    QLineEdit* field = std::exchange(typingField, nullptr);
    if (!field)
        return;
    qApp->removeEventFilter(this);
    if (field->hasFocus())
        setFocus();
    field->hide();
    field->setObjectName({});
    field->deleteLater();
    // The shown text is rounded, so an untouched one must not replace the value.
    if (accept && field->isModified())
        SetText(field->text());
}

bool CValuer::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched != typingField) {
        // The menus stay out of it, so that the Edit menu can reach the typed text.
        const bool isMenu = qobject_cast<QMenuBar*>(watched) || qobject_cast<QMenu*>(watched);
        if (watched->isWidgetType() && !isMenu && (type == QEvent::MouseButtonPress || type == QEvent::Wheel))
            EndTyping(true);
    } else if (type == QEvent::FocusOut && !IsMenuFocusReason(static_cast<QFocusEvent*>(event)->reason()) &&
               !QApplication::activePopupWidget()) {
        EndTyping(true);
    } else if (type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            EndTyping(key != Qt::Key_Escape);
            return true;
        }
    }
    return false;
}

void CValuer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(isEnabled() ? textColour : palette().color(QPalette::Disabled, QPalette::Text));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, trailingComma ? text + ',' : text);
    if (dottedUnderline) {
        painter.setPen(*dottedUnderline);
        for (int x = 1; x < width(); x += 3)
            painter.drawPoint(x, height() - 2);
    }
}

// Positions are taken on the screen, since the valuer itself may move as its text grows.

void CValuer::mousePressEvent(QMouseEvent* event)
{
    // The trailing comma only separates the valuer from the next one of its row: it takes no press.
    const int textEnd = fontMetrics().horizontalAdvance(text) + 1;
    if (event->button() != Qt::LeftButton || (trailingComma && event->position().x() >= textEnd))
        return event->ignore();
    setFocus();
    BeginDrag(event->globalPosition().toPoint().x(), event->timestamp());
}

void CValuer::mouseMoveEvent(QMouseEvent* event)
{
    DragTo(event->globalPosition().toPoint().x(), event->modifiers() & Qt::ShiftModifier, event->timestamp());
}

void CValuer::mouseReleaseEvent(QMouseEvent* event)
{
    if (!drag || event->button() != Qt::LeftButton)
        return;
    const bool isClick = drag->isClick;
    EndDrag();
    if (isClick && onClick)
        onClick();
    else if (isClick)
        BeginTyping();
}

void CValuer::hideEvent(QHideEvent*)
{
    EndTyping(false);
}

void CValuer::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        FitToText();
    else if (event->type() == QEvent::EnabledChange && !isEnabled())
        CancelGesture();
    QWidget::changeEvent(event);
}

CValuerDialog::CValuerDialog(const ValuerRange& range, double value, QWidget* parent)
    : CValuer(range, BindField([this]() -> double& { return this->value; }), parent)
{
    SetStoredValue(value);
}

void CValuerDialog::SetStoredValue(double newValue)
{
    value = newValue;
    Refresh();
}

}  // namespace Zuverida

#include "moc_valuer.cpp"
