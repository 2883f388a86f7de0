#include "editor/base/language.h"
#include "editor/base/qt_text.h"
#include "editor/grid/grid_list.h"
#include "editor/grid/grid_valuer.h"
#include "editor/sceneview/scene_forms.h"
#include "editor/sceneview/scene_window.h"
#include "editor/timeline/key_array_row.h"
#include "editor/timeline/track_colours.h"
#include "editor/timeline/track_glyphs.h"
#include "editor/timeline/track_window.h"
#include "editor/widgets/label_colours.h"
#include "editor/widgets/text_drawing.h"
#include "engine/curves/keys/key_value.h"
#include "engine/curves/keys/mask.h"
#include "engine/curves/keys/property_tree.h"
#include "engine/model/items/scene_item.h"
#include "engine/runtime/state/emitter.h"
#include "engine/runtime/state/emitter_timing.h"
#include "engine/tracks/resource.h"

#include <QPainter>

#include <cmath>
#include <cstdint>

namespace Zuverida {

void CTrackWnd::Paint(QPainter& painter)
{
    FollowViewSpan();
    FitValueColumn();
    const TimeGeometry g = GetTimeGeometry();
    // The zoom buttons stand at the ends of the zoom control.
    for (int i = 0; i < GetElementCount(); ++i)
        if (auto* button = dynamic_cast<CElementButtonText*>(GetElement(i)); button && !button->IsInCell())
            button->SetPosition(button->id == 1 ? g.zoomIn.left : g.zoomOut.left, ELEMENT::kCentred);
    painter.fillRect(rect(), kBandFill);
    CGridPattern::Paint(painter);

    const GridRect band{0, 0, width(), GetClientRect().top};
    FillRect(painter, band, kBandFill);
    const bool hasRows = UsesHeaderGrid() || GetRowCount() > 0;
    painter.setFont(font());
    if (hasRows)
        PaintTimeHeader(painter, g);
    PaintZoomSlider(painter, g);

    const GridRect& data = GetLayout().dataArea;
    const GridRect keyArea{GetColumn(kColumnTime).x - 1, data.top, g.keyArea.right - 1, data.bottom - 1};
    if (hasRows) {
        painter.save();
        painter.setClipRect(keyArea.ToQRect());
        if (ShowsWorkArea())
            ShadeOutsideWorkArea(painter, keyArea);
        PaintTrackLayer(painter);
        painter.restore();

        // The line between the time column and the columns left of it.
        painter.setPen(QPen(QColor(128, 128, 128), 0));
        const int x = GetColumn(kColumnTime).x - 1;
        DrawPixelLine(painter, x, g.overview.top + g.overview.Height() / 2, x, GetClientRect().bottom - 19);
    }

    if (isEnabled()) {
        painter.save();
        painter.setClipRect(data.ToQRect());
        PaintRowLayer(painter);
        painter.restore();
        PaintTimeMarker(painter, g);
    }
    // The labels of the band keep clear of the frame, whose font may be wider than the place it was given, and of
    // the frame rate after it.
    const int labelX = std::max(114, (HasHeader() ? GetRateBox(g).right : g.frameValuer.right) + 12);
    for (CElementValuer* cell : headerCells.all)
        if (!cell->anchor)
            cell->SetPosition(labelX, cell->y);
    PlaceObjectElements(labelX);
    PaintElements(painter, false);
    PaintFrameValuer(painter, g);
    PaintDragMarker(painter);
}

void CTrackWnd::PaintBackground(QPainter& painter, const GridRect& rect)
{
    FillRect(painter, rect, kBandFill);
    const auto [first, last] = GetVisibleRowRange();
    for (int i = std::max(first, 0); i <= last; ++i) {
        if (!IsSelectedRow(i))
            continue;
        ForEachVisibleRow(GetTopRow(i), [&](GRID_ROW* row) {
            PaintRowHighlight(painter, i, {rect.left, row->y, rect.right, row->y + GetRowHeight() - 1});
        });
    }
}

void CTrackWnd::PaintRowSeparator(QPainter& painter, const GridRect& gap)
{
    painter.save();
    painter.setPen(QPen(QColor(222, 222, 222), 0));
    DrawPixelLine(painter, gap.left, gap.top - 1, gap.right - 1, gap.top - 1);
    painter.restore();
}

void CTrackWnd::PaintExpandMark(QPainter& painter, const GridRect& rect, bool expanded, const QColor& colour) const
{
    const int cx = rect.left + rect.Width() / 2;
    const int cy = rect.top + rect.Height() / 2;
    // Rows of whole pixels, solid at any scale.
    for (int i = 0; i < 5; ++i) {
        if (expanded)
            painter.fillRect(QRect(cx - i, cy + 2 - i, 2 * i + 1, 1), colour);
        else
            painter.fillRect(QRect(cx + 2 - i, cy - i, 1, 2 * i + 1), colour);
    }
}

void CTrackWnd::PaintCell(QPainter& painter, int columnId, int topRow, GRID_ROW& row, const GridRect& cell)
{
    painter.save();
    painter.setClipRect(cell.ToQRect(), Qt::IntersectClip);
    switch (row.kind) {
    case kKeyArrayRow:
        static_cast<KeyArrayRow&>(row).Draw(painter, columnId, cell);
        break;
    case kGroupRow:
    case kPropertyRow:
        PaintTreeCell(painter, columnId, row, cell);
        if (columnId == kColumnName) {
            const std::string& name = static_cast<CNode*>(row.data)->name;
            auto* diagram = row.kind == kGroupRow
                                ? dynamic_cast<CPossibilityDiagram*>(static_cast<CPossibility*>(row.data))
                                : nullptr;
            // A diagram group's field reaches over the empty cells of its row up to the time column.
            if (diagram)
                painter.setClipRect(QRect(cell.left, cell.top, GetColumn(kColumnTime).x - cell.left, cell.Height())
                                        .intersected(GetLayout().dataArea.ToQRect()));
            const int indent = GetTreeIndent(row);
            if (row.GetChildCount() > 0)
                PaintExpandMark(painter, {cell.left + indent, cell.top, cell.left + indent + 14, cell.bottom},
                                row.expanded, QColor(40, 40, 40));
            painter.setPen(Qt::black);
            painter.setFont(font());
            const QString shown = GetLanguageManager().HasText(name) ? Text(name) : ToQt(name);
            // A diagram group's name is never cut: the value column widens to take the row.
            QRect nameArea = cell.ToQRect().adjusted(indent + 16, 0, 0, 0);
            if (diagram)
                nameArea.setRight(GetColumn(kColumnTime).x - 1);
            const QRect nameRect = DrawTextFitted(painter, shown, nameArea);
            if (diagram)
                diagram->Paint(painter, nameRect, shown, *this);
        }
        break;
    case kTrackRow:
        if (!compactMode)
            PaintTrackCell(painter, columnId, topRow, static_cast<TrackRow&>(row), cell);
        break;
    default:
        break;
    }
    painter.restore();
}

CTrackWnd::TreeRowParts CTrackWnd::GetTreeRowParts(GRID_ROW& row) const
{
    TreeRowParts parts;
    const int nameColumn = FindColumnIndexById(kColumnName);
    if (nameColumn < 0)
        return parts;
    const GridRect cell = GetCellRect(nameColumn, row);
    const int indent = GetTreeIndent(row);
    if (row.GetChildCount() > 0) {
        const int top = cell.top + (cell.Height() - 16) / 2;
        parts.expander = {cell.left + indent, top, cell.left + indent + 16, top + 16};
    }
    const QFontMetrics metrics(font());
    const std::string& caption = static_cast<CNode*>(row.data)->name;
    const QString shown = GetLanguageManager().HasText(caption) ? Text(caption) : ToQt(caption);
    const int textTop = cell.top + (cell.Height() - metrics.height()) / 2;
    parts.name = {cell.left + indent + 16, textTop, cell.left + indent + 16 + metrics.horizontalAdvance(shown),
                  textTop + metrics.height()};
    if (row.kind != kPropertyRow)
        return parts;
    parts.name = parts.name.Inflated(3, 0);
    ++parts.name.bottom;

    auto* property = static_cast<CProperty*>(row.data);
    if (property->HasLockBox()) {
        const int first = FindColumnIndexById(kColumnAV);
        if (first >= 0) {
            const GridRect box = GetCellRect(first, row);
            const int top = box.top + (box.Height() - 14) / 2 + 1;
            parts.lockBox = {box.left + 3, top, box.left + 17, top + 14};
        }
    }
    if (property->GetPropertyType() == PropertyType::Mask) {
        parts.modeSelector = {parts.name.right + 10, parts.name.top + 1, parts.name.right + 105, parts.name.bottom - 1};
        const int top = cell.top + (cell.Height() - 14) / 2 + 1;
        parts.invertedBox = {parts.modeSelector.right + 10, top, parts.modeSelector.right + 24, top + 14};
    } else {
        const int values = FindColumnIndexById(kColumnParent);
        if (values >= 0) {
            const GridRect box = GetCellRect(values, row);
            const int top = box.top + (box.Height() - metrics.height()) / 2;
            parts.reset = {box.left + 2, top, box.left + 2 + metrics.horizontalAdvance(Text("Reset")),
                           top + metrics.height()};
        }
    }
    return parts;
}

void CTrackWnd::PaintTreeCell(QPainter& painter, int columnId, GRID_ROW& row, const GridRect& cell)
{
    if (row.kind != kPropertyRow)
        return;
    auto* property = static_cast<CProperty*>(row.data);
    const TreeRowParts parts = GetTreeRowParts(row);
    painter.setFont(font());
    switch (columnId) {
    case kColumnAV:
        if (property->HasLockBox()) {
            if (property->IsLocked())
                DrawLockGlyph(painter, parts.lockBox);
            else
                DrawCheckGlyph(painter, parts.lockBox, false);
        }
        break;
    case kColumnName: {
        if (property->selected && property->IsSelectable())
            CGridPattern::FillRect(painter, parts.name, QColor(188, 223, 214));
        auto* mask = dynamic_cast<CPropertyMask*>(property);
        if (!mask)
            break;
        painter.save();
        painter.setClipRect(QRect(cell.left, cell.top, GetColumn(kColumnTime).x - cell.left, cell.Height())
                                .intersected(GetLayout().dataArea.ToQRect()));
        CElementList::DrawListCell(painter, parts.modeSelector, Text(GetMaskTypeName(mask->maskType)),
                                   CellState::Normal, Qt::black, font());
        DrawCheckGlyph(painter, parts.invertedBox, mask->inverted);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(parts.invertedBox.right + 4, parts.name.top + QFontMetrics(font()).ascent()),
                         Text("Mask Inverted"));
        painter.restore();
        break;
    }
    case kColumnParent:
        if (!parts.reset.IsEmpty()) {
            painter.setPen(kFrameText);
            painter.drawText(QPoint(parts.reset.left, parts.reset.top + QFontMetrics(font()).ascent()), Text("Reset"));
        }
        break;
    default:
        break;
    }
}

void CTrackWnd::PaintTrackCell(QPainter& painter, int columnId, int topRow, TrackRow& row, const GridRect& cell)
{
    CTrack& track = *row.track;
    const GRID_COLUMN* column = FindColumnById(columnId);
    painter.setFont(font());
    painter.setPen(Qt::black);
    switch (columnId) {
    case kColumnAV: {
        if (column && column->GetItemCount() >= 3) {
            if (HasHeader()) {
                // The three switches under their pictures in the header: shown, solo and locked.
                DrawVisibilityGlyph(painter, GetCellItemRect(column->items[0], cell), track.enabled);
                DrawSoloGlyph(painter, GetCellItemRect(column->items[1], cell), track.solo);
            } else if (row.GetChildCount() > 0) {
                PaintExpandMark(painter, GetCellItemRect(column->items[0], cell), row.expanded, QColor(40, 40, 40));
            }
            if (track.locked)
                DrawLockGlyph(painter, GetCellItemRect(column->items[2], cell), track.dimmed ? 128 : 255);
            else if (HasHeader())
                DrawEmptySwitchGlyph(painter, GetCellItemRect(column->items[2], cell));
        }
        break;
    }
    case kColumnLabel:
        // With a header band the first switch shows and hides the track, so a track opens here.
        if (column && HasHeader() && column->GetItemCount() >= 1 && row.GetChildCount() > 0)
            PaintExpandMark(painter, GetCellItemRect(column->items[0], cell), row.expanded, QColor(40, 40, 40));
        if (column && column->GetItemCount() >= 2) {
            const GridRect item = GetCellItemRect(column->items[1], cell);
            const GridRect box{item.left + 1, item.top + 2, item.right - 2, item.bottom - 1};
            FillRect(painter, box, GetLabelColour(track));
            painter.setPen(QPen(QColor(128, 128, 128), 0));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(box.left + 0.5, box.top + 0.5, box.Width() - 1, box.Height() - 1));
        }
        break;
    case kColumnNumber:
        DrawTextFitted(painter, QString("%1.").arg(topRow + 1), cell.ToQRect().adjusted(2, 0, 0, 0));
        break;
    case kColumnName: {
        const int side = 16;
        const int top = cell.top + (cell.Height() - side) / 2;
        TrackNameGlyphSource source;
        source.header = HasHeader();
        source.type = track.GetType();
        const CResource* resource = track.GetResource();
        source.frameCount = resource ? resource->GetFrameCount() : 0;
        std::vector<BindingKind> parts;
        source.groupParts = GetPlayingGroupParts(track, parts) ? &parts : nullptr;
        source.row = topRow;
        source.trackCount = GetRowCount();
        DrawTrackNameGlyph(painter, {cell.left + 2, top, cell.left + 2 + side, top + side},
                           ChooseTrackNameGlyph(source), track.GetType());
        painter.setPen(Qt::black);
        DrawTextFitted(painter, ToQt(track.GetName()), cell.ToQRect().adjusted(2 + 17, 0, 0, 0));
        break;
    }
    case kColumnComment:
        DrawTextFitted(painter, ToQt(track.note), cell.ToQRect().adjusted(2, 0, 0, 0));
        break;
    default:
        break;
    }
}

void CTrackWnd::ShadeOutsideWorkArea(QPainter& painter, const GridRect& area)
{
    const QColor shade(96, 96, 96, 128);
    const int start = GetTimeOrigin() + TimeToPixel(timeline->rangeStart);
    const int end = GetTimeOrigin() + TimeToPixel(timeline->rangeEnd);
    FillRect(painter, {area.left, area.top, std::min(start, area.right), area.bottom}, shade);
    FillRect(painter, {std::max(end, area.left), area.top, area.right, area.bottom}, shade);
}

void CTrackWnd::PaintTrackLayer(QPainter& painter)
{
    const auto [first, last] = GetVisibleRowRange();
    const int x0 = GetTimeOrigin();
    for (int i = std::max(first, 0); i <= last; ++i) {
        CTrack& track = GetTrack(i);
        // A window whose grid draws its own header band shows the bars without letting them be dragged.
        if (!compactMode && GetTopRow(i)->shown && (AllowsBarDrag() || HasHeader()))
            PaintTrackBar(painter, *GetRow(i));
        // A track of another item's timeline is dimmed outside that timeline's span, the own track of a single
        // emitter outside its working interval.
        double start = 0, end = 0;
        bool dimmed = true;
        if (const CDoruvEmitter* emitter = GetSpanEmitter(track, i)) {
            start = GetInterval1Time(*emitter) / 1000;
            end = GetInterval2Time(*emitter) / 1000;
        } else if (&track.GetTimeline() != timeline) {
            start = track.GetTimeline().properties.startTime;
            end = track.GetTimeline().properties.endTime;
        } else {
            dimmed = false;
        }
        ForEachVisibleRow(GetTopRow(i), [&](GRID_ROW* row) {
            const GridRect band{x0, row->y, GetTimeRight(), row->y + GetRowHeight()};
            if (dimmed) {
                const QColor shade(96, 96, 96, 128);
                FillRect(painter, {band.left, band.top, x0 + TimeToPixel(start), band.bottom}, shade);
                FillRect(painter, {x0 + TimeToPixel(end), band.top, band.right, band.bottom}, shade);
            }
            // The values run under the keys, which the row layer draws.
            if (row->kind == kKeyArrayRow)
                static_cast<const KeyArrayRow&>(*row).DrawCurve(painter, band);
        });
    }
}

const CDoruvEmitter* CTrackWnd::GetSpanEmitter(const CTrack& track, int index) const
{
    if (!sceneWindow)
        return nullptr;
    const ShownScene& scene = sceneWindow->GetPreview().GetScene();
    const CItem2* owner = scene.GetOwner();
    CDoruvEmitter& active = scene.GetActiveEmitter();
    // The track that the shown emitter follows, while that emitter plays one definition of its own.
    if (!owner || !owner->IsParticleSystem() || &track.GetTimeline() != &owner->timeline || active.IsGroup())
        return nullptr;
    return &active.GetEmitter(index);
}

bool CTrackWnd::GetPlayingGroupParts(const CTrack& track, std::vector<BindingKind>& parts) const
{
    if (!sceneWindow)
        return false;
    const ShownScene& scene = sceneWindow->GetPreview().GetScene();
    const CItem2* owner = scene.GetOwner();
    const CDoruvEmitter& active = scene.GetActiveEmitter();
    if (!owner || !owner->IsParticleSystem() || &track.GetTimeline() != &owner->timeline || !active.IsGroup())
        return false;
    for (const CDoruvEmitter* part : active.Parts())
        parts.push_back(part->GetBindingKind());
    return true;
}

void CTrackWnd::PaintRowLayer(QPainter& painter)
{
    const auto [first, last] = GetVisibleRowRange();
    const int x0 = GetTimeOrigin();
    painter.save();
    painter.setClipRect(QRect(GetColumn(kColumnTime).x, GetLayout().dataArea.top,
                              GetTimeRight() + kMargin - GetColumn(kColumnTime).x, GetLayout().dataArea.Height()),
                        Qt::IntersectClip);
    for (int i = std::max(first, 0); i <= last; ++i) {
        CTrack& track = GetTrack(i);
        const int lineX = x0 + TimeToPixel(track.GetTimeline().GetTime());
        ForEachVisibleRow(GetTopRow(i), [&](GRID_ROW* row) {
            const GridRect band{x0, row->y, GetTimeRight(), row->y + GetRowHeight()};
            if (DrawsTimeLineInRows()) {
                painter.setPen(QPen(kTimeLine, 0));
                DrawPixelLine(painter, lineX, band.top, lineX, band.bottom - 1);
            }
            if (row->kind == kKeyArrayRow) {
                auto& keyRow = static_cast<KeyArrayRow&>(*row);
                keyRow.DrawKeyIcons(painter, band);
                keyRow.DrawStripOverlay(painter, band);
            }
        });
    }
    painter.restore();
}

QColor CTrackWnd::GetLabelColour(const CTrack& track)
{
    return QColor::fromRgba(SceneForms::GetTrackColour(track));
}

}  // namespace Zuverida
