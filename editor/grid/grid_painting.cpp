// How a grid paints itself: cells, header, separators, scroll bars and elements.

#include "editor/grid/grid_pattern.h"

#include "editor/grid/grid_element.h"

#include <QPainter>

#include <algorithm>

namespace Zuverida {
namespace {

const QColor kButtonOutline(48, 48, 48);

}  // namespace

void CGridPattern::FillRect(QPainter& painter, const GridRect& rect, const QColor& colour)
{
    if (!rect.IsEmpty())
        painter.fillRect(rect.ToQRect(), colour);
}

void CGridPattern::DrawPixelLine(QPainter& painter, int x1, int y1, int x2, int y2)
{
    // A cosmetic pen of one pixel covers the pixels of both ends, also when the painter is scaled.
    painter.drawLine(QLineF(x1 + 0.5, y1 + 0.5, x2 + 0.5, y2 + 0.5));
}

void CGridPattern::DrawCutCornerBox(QPainter& painter, const GridRect& r, const QColor& fill, const QColor& outline)
{
    DrawCellBox(painter, r, fill, outline, false);
}

void CGridPattern::DrawCellBox(QPainter& painter, const GridRect& r, const QColor& fill, const QColor& outline,
                               bool squareRight)
{
    FillRect(painter, r.Inflated(-1, -1), fill);
    painter.save();
    painter.setPen(QPen(outline, 0));
    painter.setBrush(Qt::NoBrush);
    QPolygonF outlinePoints;
    const auto point = [&](int x, int y) { outlinePoints << QPointF(x + 0.5, y + 0.5); };
    point(r.left + 2, r.top);
    if (squareRight) {
        point(r.right - 1, r.top);
        point(r.right - 1, r.bottom - 1);
    } else {
        point(r.right - 3, r.top);
        point(r.right - 1, r.top + 2);
        point(r.right - 1, r.bottom - 3);
        point(r.right - 3, r.bottom - 1);
    }
    point(r.left + 2, r.bottom - 1);
    point(r.left, r.bottom - 3);
    point(r.left, r.top + 2);
    point(r.left + 2, r.top);
    painter.drawPolyline(outlinePoints);
    painter.restore();
}

// Rows of whole pixels, so that the glyph stays solid at any scale.
void CGridPattern::DrawArrowGlyph(QPainter& painter, int tipX, int tipY, int direction, const QColor& colour,
                                  const QColor& tipColour)
{
    painter.fillRect(QRect(tipX, tipY, 1, 1), tipColour);
    for (int step = 1; step <= 3; ++step) {
        // Lines of 3, 5 and 7 pixels, each one further behind the tip.
        switch (direction) {
        case 0:
            painter.fillRect(QRect(tipX - step, tipY + step, 2 * step + 1, 1), colour);
            break;
        case 1:
            painter.fillRect(QRect(tipX - step, tipY - step, 2 * step + 1, 1), colour);
            break;
        case 2:
            painter.fillRect(QRect(tipX + step, tipY - step, 1, 2 * step + 1), colour);
            break;
        default:
            painter.fillRect(QRect(tipX - step, tipY - step, 1, 2 * step + 1), colour);
            break;
        }
    }
}

void CGridPattern::Paint(QPainter& painter)
{
    const bool clipping = style & (kHorzScrollBar | kVertScrollBar);
    const GridRect clipArea = GetClipArea();
    painter.save();
    if (HasFrame())
        PaintFrame(painter, client);
    if (HasHeader())
        PaintHeader(painter, layout.header);

    GridRect background = layout.content;
    if (HasHeader())
        background.top = layout.header.bottom;
    painter.save();
    if (clipping)
        painter.setClipRect(clipArea.ToQRect());
    PaintBackground(painter, background);
    PaintMargins(painter, layout.rightMargin, layout.bottomMargin);
    painter.restore();

    const int gap = style & kColumnGaps ? GetColumnGap() : 0;
    if (HasHeader())
        for (const auto& column : columns) {
            if (!column->visible)
                continue;
            PaintHeaderCell(painter, column->id,
                            {column->x, layout.header.top, column->x + column->width, layout.header.bottom});
            if (style & kColumnGaps)
                PaintColumnSeparator(painter,
                                     {column->x + column->width, layout.content.top, column->x + column->width + gap,
                                      style & kGripsInHeaderOnly ? layout.header.bottom : layout.content.bottom});
        }

    painter.save();
    if (clipping)
        painter.setClipRect(clipArea.ToQRect());
    const auto [first, last] = GetVisibleRowRange();
    const int height = GetRowHeight();
    for (const auto& column : columns) {
        if (!column->visible)
            continue;
        for (int i = std::max(first, 0); i <= last; ++i)
            ForEachVisibleRow(rows[i].get(), [&](GRID_ROW* row) {
                PaintCell(painter, column->id, i, *row,
                          {column->x, row->y, column->x + column->width, row->y + height});
            });
    }
    PaintElements(painter, true);
    if (style & kRowGaps)
        for (int i = std::max(first, 0); i <= last; ++i)
            ForEachVisibleRow(rows[i].get(), [&](GRID_ROW* row) {
                PaintRowSeparator(painter, {layout.content.left, row->y + height, layout.content.right,
                                            row->y + height + GetRowGap()});
            });
    painter.restore();

    const bool both = (style & kHorzScrollBar) && (style & kVertScrollBar);
    if (both)
        PaintCorner(painter, layout.corner);
    if (style & kHorzScrollBar)
        PaintHorzScrollBar(painter, layout.horzStrip, true);
    if (style & kVertScrollBar)
        PaintVertScrollBar(painter, layout.vertStrip, true);

    if (movingColumn >= 0 && HasHeader()) {
        const GRID_COLUMN& column = *columns[movingColumn];
        painter.setPen(QPen(Qt::black, 0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(movingX + 0.5, layout.header.top + 0.5, column.width, layout.header.Height() - 1));
        PaintHeaderCell(painter, column.id,
                        {movingX, layout.header.top, movingX + column.width, layout.header.bottom + 1});
    }
    if (paintsFreeElements)
        PaintElements(painter, false);
    if (dragMode == kRectSelection)
        PaintSelectionOutline(painter);
    painter.restore();
}

void CGridPattern::PaintSelectionOutline(QPainter& painter) const
{
    const GridRect rect = GetSelectionRect();
    if (rect.IsEmpty())
        return;
    painter.save();
    painter.setPen(QPen(QColor(255, 0, 0), 0, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect.left + 0.5, rect.top + 0.5, rect.Width() - 1, rect.Height() - 1));
    painter.restore();
}

void CGridPattern::PaintBackground(QPainter& painter, const GridRect& rect)
{
    FillRect(painter, rect, Qt::white);
    if (currentRow >= 0 && currentRow < GetRowCount() && rows[currentRow]->shown) {
        const GRID_ROW& row = *rows[currentRow];
        PaintRowHighlight(painter, currentRow,
                          {layout.content.left, row.y, layout.content.right, row.y + GetRowHeight()});
    }
}

void CGridPattern::PaintRowHighlight(QPainter& painter, int, const GridRect& rect)
{
    FillRect(painter, {rect.left, rect.top + 2, rect.right, rect.bottom}, QColor(220, 227, 255));
}

void CGridPattern::PaintMargins(QPainter& painter, const GridRect& right, const GridRect& bottom)
{
    FillRect(painter, right, GetBackColor());
    FillRect(painter, bottom, GetBackColor());
}

void CGridPattern::PaintHeader(QPainter& painter, const GridRect& rect)
{
    FillRect(painter, rect, QColor(211, 211, 211));
    FillRect(painter, {rect.right, client.top, client.right, rect.bottom}, QColor(240, 240, 240));
    painter.save();
    const QPen before = painter.pen();
    painter.setPen(QPen(QColor(243, 243, 243), 0));
    DrawPixelLine(painter, rect.left + 1, rect.top, rect.right - 1, rect.top);
    // The bottom line is in the colour the caller painted with (a window's painter starts with its text colour).
    painter.setPen(QPen(before.color(), 0));
    DrawPixelLine(painter, rect.left, rect.bottom - 1, rect.right - 1, rect.bottom - 1);
    painter.restore();
}

void CGridPattern::PaintHeaderCell(QPainter& painter, int columnId, const GridRect& rect)
{
    if (columnId < 0 || columnId >= GetColumnCount())
        return;
    const GRID_COLUMN& column = *columns[columnId];
    painter.save();
    painter.setFont(GetGridFont());
    painter.setPen(Qt::black);
    for (const COLUMN_ITEM& item : column.items) {
        if (item.width < 0) {
            painter.drawText(
                QRect(rect.left + item.x, rect.top, std::max(0, rect.right - rect.left - item.x), rect.Height()),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, item.text);
        } else if (!item.picture.isNull()) {
            item.picture.paint(&painter, GetCellItemRect(item, rect).ToQRect());
        }
    }
    painter.restore();
}

void CGridPattern::PaintColumnSeparator(QPainter& painter, const GridRect& gap)
{
    painter.save();
    painter.setPen(QPen(QColor(245, 245, 245), 0));
    DrawPixelLine(painter, gap.left, gap.top, gap.left, gap.bottom - 2);
    painter.setPen(QPen(QColor(128, 128, 128), 0));
    DrawPixelLine(painter, gap.left + 1, gap.top, gap.left + 1, gap.bottom - 2);
    painter.restore();
}

void CGridPattern::PaintRowSeparator(QPainter& painter, const GridRect& gap)
{
    DrawPixelLine(painter, gap.left, gap.top, gap.right - 1, gap.top);
}

void CGridPattern::PaintFrame(QPainter& painter, const GridRect& rect)
{
    painter.save();
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect.left + 0.5, rect.top + 0.5, rect.Width() - 1, rect.Height() - 1));
    painter.restore();
}

void CGridPattern::PaintCorner(QPainter& painter, const GridRect& rect)
{
    FillRect(painter, {rect.left - 2, rect.top - 2, rect.right, rect.bottom}, QColor(240, 240, 240));
}

void CGridPattern::PaintHorzScrollBar(QPainter& painter, const GridRect& strip, bool fill)
{
    PaintScrollBar(painter, strip, fill, true);
}

void CGridPattern::PaintVertScrollBar(QPainter& painter, const GridRect& strip, bool fill)
{
    PaintScrollBar(painter, strip, fill, false);
}

void CGridPattern::PaintScrollBar(QPainter& painter, const GridRect& strip, bool fill, bool horizontal)
{
    painter.save();
    if (fill)
        FillRect(painter,
                 horizontal ? GridRect{strip.left, strip.top, strip.right - 2, strip.bottom}
                            : GridRect{strip.left, strip.top, strip.right, strip.bottom - 2},
                 QColor(211, 211, 211));
    const GridRect& first = horizontal ? layout.leftArrow : layout.upArrow;
    const GridRect& second = horizontal ? layout.rightArrow : layout.downArrow;
    const GridRect& track = horizontal ? layout.horzTrack : layout.vertTrack;
    const GridRect& thumb = horizontal ? layout.horzThumb : layout.vertThumb;
    const bool canScroll = horizontal ? NeedsHorzScroll() : NeedsVertScroll();
    const int shortest = static_cast<int>(GetScrollBarSize() / GetArrowRatio());
    if ((horizontal ? first.Width() : first.Height()) >= shortest) {
        FillRect(painter, horizontal ? track.Inflated(2, 0) : track.Inflated(0, 2), QColor(192, 192, 192));
        const int kinds[2] = {horizontal ? kHitLeftArrow : kHitUpArrow, horizontal ? kHitRightArrow : kHitDownArrow};
        const GridRect* arrows[2] = {&first, &second};
        for (int i = 0; i < 2; ++i) {
            const GridRect& arrow = *arrows[i];
            const bool held = heldArrow == kinds[i];
            DrawCutCornerBox(painter, arrow,
                             !canScroll ? QColor(204, 204, 204)
                             : held     ? QColor(255, 255, 255)
                                        : QColor(240, 240, 240),
                             kButtonOutline);
            const int cx = arrow.left + arrow.Width() / 2;
            const int cy = arrow.top + arrow.Height() / 2;
            if (horizontal)
                DrawArrowGlyph(painter, i == 0 ? cx - 2 : cx + 2, cy, i == 0 ? 2 : 3, Qt::black, Qt::black);
            else
                DrawArrowGlyph(painter, cx, i == 0 ? cy - 2 : cy + 2, i == 0 ? 0 : 1, Qt::black, Qt::black);
        }
        if (canScroll && thumb.Width() >= GetScrollBarSize() && thumb.Height() >= GetScrollBarSize())
            DrawCutCornerBox(painter, thumb, QColor(240, 240, 240), kButtonOutline);
    }
    painter.setPen(QPen(Qt::black, 0));
    if (horizontal)
        DrawPixelLine(painter, strip.left, strip.top, strip.right - 3, strip.top);
    else
        DrawPixelLine(painter, strip.left, strip.top, strip.left, strip.bottom - 3);
    painter.restore();
}

void CGridPattern::PaintElements(QPainter& painter, bool inCell)
{
    for (int i = 0; i < GetElementCount(); ++i) {
        ELEMENT& element = *elements[i];
        if (element.IsVisible() && element.IsInCell() == inCell) {
            painter.save();
            element.Paint(painter, GetElementRect(i));
            painter.restore();
        }
    }
}

}  // namespace Zuverida
