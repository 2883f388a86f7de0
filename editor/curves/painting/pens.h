#pragma once

#include "engine/base/colour.h"
#include "engine/curves/curve.h"

#include <QApplication>
#include <QPainter>

namespace Zuverida {

inline QColor GetLineColour(const CParamLib& curve, int line)
{
    return QColor::fromRgb(SwapRedAndBlue(curve.GetCurveColor(line)));
}

enum class GraphFont { Label = 9, PointLabel = 10, Caption = 11 };

inline QFont GetFont(GraphFont use)
{
    QFont font = QApplication::font();
    font.setPixelSize(static_cast<int>(use));
    return font;
}

/// The outermost pixels of a rectangle. Filled rather than stroked, which keeps them sharp at any scale.
inline void FrameRect(QPainter& painter, const QRect& rect, const QColor& colour)
{
    for (const int y : {rect.top(), rect.bottom()})
        painter.fillRect(rect.x(), y, rect.width(), 1, colour);
    for (const int x : {rect.left(), rect.right()})
        painter.fillRect(x, rect.y(), 1, rect.height(), colour);
}

/// A smooth line through the middles of the pixels given.
inline void DrawPolyline(QPainter& painter, const QPolygonF& line, const QPen& pen)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(pen);
    painter.drawPolyline(line.translated(0.5, 0.5));
    painter.restore();
}

inline void DrawDottedLine(QPainter& painter, QPoint from, QPoint to, const QColor& colour)
{
    DrawPolyline(painter, QList<QPointF>{from, to}, QPen(colour, 1, Qt::DotLine));
}

}  // namespace Zuverida
