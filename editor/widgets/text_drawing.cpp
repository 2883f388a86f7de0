#include "editor/widgets/text_drawing.h"

#include <QPainter>

namespace Zuverida {

QRect DrawTextFitted(QPainter& painter, const QString& text, const QRect& area)
{
    constexpr int kHeadLength = 7;
    constexpr int kFormat = Qt::TextSingleLine | Qt::AlignVCenter;

    const QFontMetrics metrics = painter.fontMetrics();
    const int width = metrics.horizontalAdvance(text);
    if (width <= area.width()) {
        painter.drawText(area, kFormat, text);
    } else {
        const QString head = text.left(kHeadLength) + "...";
        QRect rest = area;
        if (const int headWidth = metrics.horizontalAdvance(head); headWidth <= area.width()) {
            painter.drawText(area, kFormat, head);
            rest.setLeft(area.left() + headWidth);
        }
        // The whole text, cut off where the rest begins, so that its end stays in view.
        painter.save();
        painter.setClipRect(rest, Qt::IntersectClip);
        painter.drawText(rest, kFormat | Qt::AlignRight | Qt::TextDontClip, text);
        painter.restore();
    }
    return {area.left(), area.top() + (area.height() - metrics.height()) / 2, std::min(width, area.width()),
            metrics.height()};
}

}  // namespace Zuverida
