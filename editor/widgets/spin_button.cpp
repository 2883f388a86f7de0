#include "editor/widgets/spin_button.h"

#include "editor/widgets/edit_ext.h"

#include <QMouseEvent>
#include <QStyleOption>
#include <QStylePainter>

namespace Zuverida {
namespace {

constexpr int kRepeatDelay = 400, kRepeatInterval = 60;  // milliseconds
constexpr int kMinDragDistance = 10;
constexpr double kPixelsPerDragStep = 20;
constexpr int kShiftFactor = 10;

}  // namespace

CSpinButtonCtrlExt::CSpinButtonCtrlExt(CEditExt& field) : QWidget(&field), field(field)
{
    setObjectName("spin");
    setCursor(Qt::ArrowCursor);
}

void CSpinButtonCtrlExt::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    for (const int arrow : {1, -1}) {
        option.rect = QRect(0, arrow > 0 ? 0 : height() / 2, width(), height() / 2);
        painter.fillRect(option.rect, arrow == heldArrow ? palette().mid() : palette().button());
        painter.drawPrimitive(arrow > 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown, option);
    }
}

void CSpinButtonCtrlExt::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    field.setFocus();
    heldArrow = event->pos().y() < height() / 2 ? 1 : -1;
    repeat.start(kRepeatDelay, this);
    Step();
    update();
}

void CSpinButtonCtrlExt::timerEvent(QTimerEvent*)
{
    repeat.start(kRepeatInterval, this);
    Step();
}

void CSpinButtonCtrlExt::Step()
{
    field.StepValue(static_cast<float>(heldArrow * field.clickStep));
}

void CSpinButtonCtrlExt::mouseMoveEvent(QMouseEvent* event)
{
    const int y = event->pos().y();
    if (heldArrow != 0 && !rect().contains(event->pos())) {
        ReleaseArrow();
        dragY = y;
    }
    if (!dragY || std::abs(*dragY - y) < kMinDragDistance)
        return;
    const int distance = (*std::exchange(dragY, y) - y) * (event->modifiers() & Qt::ShiftModifier ? kShiftFactor : 1);
    field.StepValue(static_cast<float>(field.dragStep * distance / kPixelsPerDragStep));
}

void CSpinButtonCtrlExt::mouseReleaseEvent(QMouseEvent*)
{
    ReleaseArrow();
    dragY.reset();
}

void CSpinButtonCtrlExt::ReleaseArrow()
{
    heldArrow = 0;
    repeat.stop();
    update();
}

}  // namespace Zuverida
