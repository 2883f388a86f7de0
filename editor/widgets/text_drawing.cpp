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
        // Whole characters only: half a letter behind the dots reads as another one.
        qsizetype start = 0;
        while (start < text.size() && metrics.horizontalAdvance(text.mid(start)) > rest.width())
            ++start;
        painter.drawText(rest, kFormat | Qt::AlignRight, text.mid(start));
    }
    return {area.left(), area.top() + (area.height() - metrics.height()) / 2, std::min(width, area.width()),
            metrics.height()};
}

}  // namespace Zuverida
