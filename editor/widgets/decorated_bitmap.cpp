#include "editor/widgets/decorated_bitmap.h"

#include <QPainter>

namespace Zuverida {
namespace {

/// One pixel wide, `inset` pixels inside the edge of `area`.
void DrawFrame(QPainter& painter, const QRect& area, int inset, const QColor& colour)
{
    painter.setPen(colour);
    painter.drawRect(area.adjusted(inset, inset, -inset - 1, -inset - 1));
}

QString Shorten(QString text, const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    while (!text.isEmpty() && metrics.horizontalAdvance(text) > width)
        text.chop(1);
    text.chop(1);
    return text + "..";
}

void DrawLabel(QPainter& painter, const QRect& picture, const ABITMAP_LABEL& label)
{
    const QFontMetrics metrics = painter.fontMetrics();
    const QString text = Shorten(label.text, metrics, picture.width());
    const int x = label.centred ? std::max((picture.width() - metrics.horizontalAdvance(text)) / 2, 1) : 1;
    const int y = std::min(std::max(label.y, 0), picture.height() - metrics.height() - 1);
    painter.setPen(label.colour);
    painter.drawText(picture.topLeft() + QPoint(x, y + metrics.ascent()), text);
}

}  // namespace

void BitmapDecoration::AddLabel(ABITMAP_LABEL label)
{
    if (labels.size() < kMaxLabels)
        labels.push_back(std::move(label));
}

void ABitmap::Draw(QPainter& painter, QPoint position) const
{
    const QRect picture(position + QPoint(decoration.borderWidth, decoration.borderWidth), GetSize());
    painter.save();
    painter.drawImage(picture, image);

    painter.setBrush(Qt::NoBrush);
    for (int line = 1; line <= decoration.borderWidth; ++line)
        DrawFrame(painter, picture, -line, decoration.borderColour);
    const QColor frameColours[] = {decoration.frameColour,
                                   decoration.secondFrameColour.value_or(decoration.frameColour)};
    for (int line = 0; line < decoration.frameCount; ++line)
        DrawFrame(painter, picture, line, frameColours[line % 2]);

    if (decoration.font)
        painter.setFont(*decoration.font);
    painter.setBackgroundMode(decoration.textBackground ? Qt::OpaqueMode : Qt::TransparentMode);
    painter.setBackground(decoration.textBackground.value_or(Qt::black));
    for (const ABITMAP_LABEL& label : decoration.labels)
        DrawLabel(painter, picture, label);
    painter.restore();
}

}  // namespace Zuverida
