#include "editor/tree/drag_badge.h"

#include "editor/tree/icons/icon_pairs.h"

#include <QPainter>

namespace Zuverida {
namespace {

constexpr QPoint kCursorOffset(15, 15);
constexpr int kMarkSide = 11;
constexpr int kTextMargin = 4;
constexpr double kOpacity = 0.8;

/// The strokes count from the corner of the box.
void DrawMark(QPainter& painter, QPoint corner, QColor colour, const QList<QLine>& strokes)
{
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawRect(corner.x(), corner.y(), kMarkSide - 1, kMarkSide - 1);
    painter.setPen(colour);
    for (const QLine& stroke : strokes)
        painter.drawLine(stroke.translated(corner));
}

}  // namespace

DragBadge::DragBadge(QIcon icon, QString name, QWidget& window)
    : QWidget(&window), icon(std::move(icon)), name(std::move(name))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(kIconSize + QSize(fontMetrics().horizontalAdvance(this->name) + 2 * kTextMargin, 0));
}

void DragBadge::Follow(QPoint globalCursor, DragMarks newMarks)
{
    marks = newMarks;
    move(parentWidget()->mapFromGlobal(globalCursor) + kCursorOffset);
    show();
    update();
}

void DragBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setOpacity(kOpacity);
    painter.fillRect(rect(), palette().base());
    icon.paint(&painter, QRect(QPoint(), kIconSize));
    painter.drawText(rect().adjusted(kIconSize.width(), 0, 0, 0), Qt::AlignCenter, name);

    painter.setOpacity(1);
    const int far = height() - kMarkSide;
    if (marks.copy)
        DrawMark(painter, {0, 0}, Qt::black, {{2, 5, 8, 5}, {5, 2, 5, 8}});
    if (marks.inside)
        DrawMark(painter, {0, far}, Qt::black, {{3, 3, 8, 8}, {8, 8, 8, 5}, {8, 8, 5, 8}});
    if (marks.refused)
        DrawMark(painter, {far, far}, Qt::red, {{3, 3, 8, 8}, {3, 8, 8, 3}});
}

}  // namespace Zuverida
