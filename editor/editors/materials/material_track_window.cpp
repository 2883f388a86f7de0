#include "editor/editors/materials/material_track_window.h"

#include "editor/base/language.h"
#include "editor/document/document.h"
#include "editor/grid/grid_valuer.h"
#include "editor/sceneview/key_dialogs.h"
#include "editor/timeline/key_array_row.h"
#include "engine/graphics/materials/material.h"

#include <QDropEvent>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace Zuverida {
namespace {

constexpr int kTextureColumnWidth = 410;
constexpr int kBlendingColumnWidth = 470;
/// The pictures of the first column that show whether the layer is shown (drawn, and in the preview) and whether it
/// plays solo; as in every track window with a header band, a layer opens by the first picture of the label column.
constexpr int kShownItem = 0;
constexpr int kSoloItem = 1;

/// The texture-index cell, which every base layer shows, and the UV-set cell, which takes room only while the particles
/// are 3D models.
constexpr int kTextureIndexWidth = 150;
constexpr int kUvSetWidth = 140;

}  // namespace

CTrackMaterialWnd::CTrackMaterialWnd(CParticlesDoc& document, QWidget* parent) : CTrackWnd(document, parent)
{
    setObjectName("4");
    AcceptDroppedFiles({"tga", "png", "bmp", "jpg", "dds", "psd"});
    // The header band shows the columns' captions as they are named here.
    const auto name = [this](int column, const QString& caption) {
        GRID_COLUMN& shown = GetColumn(column);
        shown.caption = caption;
        for (COLUMN_ITEM& item : shown.items)
            if (item.width < 0)
                item.text = caption;
    };
    for (int column = kColumnComment; column <= kColumnStretch; ++column) {
        GetColumn(column).visible = false;
        name(column, {});
    }
    GRID_COLUMN& texture = GetColumn(kColumnParent);
    name(kColumnParent, Text("Column_Texture"));
    texture.width = kTextureColumnWidth;
    texture.minWidth = texture.width;
    GRID_COLUMN& blending = GetColumn(kColumnComment);
    blending.visible = true;
    name(kColumnComment, Text("Column_Blending"));
    blending.width = blending.minWidth = kBlendingColumnWidth + kTextureIndexWidth;
    GetColumn(kColumnLabel).visible = true;
    // The grid draws its own header band, with the switches above the rows; rows are built after it has it.
    ApplyHeaderGridStyle();
    // The band's values of the scene's selection (the emitter's visibility range, a background) stand right of the
    // frame rate; the camera's and the obstacle's have no use here.
    HideHeaderElements();
    GetHeaderCells().meshStep->Show(false);
    // A double click on a key opens its dialog, in per cent of the particle's life for layers that run over it.
    openKeyDialog = [this](CTrack& track, CKeyArray& keys, int index) {
        if (!OpenKeyDialog(GetDocument(), GetTimeline(), track, keys, index, this))
            return;
        static_cast<CTrackMaterial&>(track).MarkStepsForRebuild();
        Changed();
    };
    FitMinimumWidth();
    RecalcLayout();
}

int CTrackMaterialWnd::GetLayoutWidth() const
{
    // The columns of the layers' cells keep their widths; the time column takes the rest, and needs room too.
    int width = kMinTimeWidth;
    for (int i = 0; i < GetColumnCount(); ++i)
        if (const GRID_COLUMN& column = GetColumn(i); column.visible && column.id != kColumnTime)
            width += column.width;
    return width;
}

void CTrackMaterialWnd::FitMinimumWidth()
{
    setMinimumWidth(GetLayoutWidth());
}

void CTrackMaterialWnd::ShowMaterial(CMaterial* shown)
{
    material = shown;
    GRID_COLUMN& blending = GetColumn(kColumnComment);
    blending.width = blending.minWidth =
        kBlendingColumnWidth + kTextureIndexWidth + (HasModelCells() ? kUvSetWidth : 0);
    FitMinimumWidth();
    SetTimeline(nullptr);
    if (material) {
        SetTimeline(&material->composition);
        if (GetRowCount() != material->GetLayerCount()) {
            // The window built no rows for a timeline that it showed before.
            ResetRowState();
            for (int i = 0; i < material->GetLayerCount(); ++i)
                AddTrackRow(material->GetLayer(i));
        }
    }
    RecalcLayout();
    update();
}

bool CTrackMaterialWnd::ShowsPlacesInPercent() const
{
    return material && material->uvInPercent;
}

int CTrackMaterialWnd::FindLayerRow(const CTrackMaterial& layer) const
{
    for (int i = 0; i < GetRowCount(); ++i)
        if (GetRow(i)->track == &layer)
            return i;
    return -1;
}

int CTrackMaterialWnd::OnCellPress(int column, int topRow, GRID_ROW* row, int item, int localX, int localY,
                                   int keyFlags)
{
    if (GetColumn(column).id == kColumnComment)
        return 0;
    if (GetColumn(column).id == kColumnAV && (item == kShownItem || item == kSoloItem) && row &&
        row->kind == kTrackRow) {
        // The eye shows and hides the layer, the circle plays it alone, and the selected layers with it, as one step.
        CTrack& track = *static_cast<TrackRow*>(row)->track;
        {
            const UndoScope scope(GetDocument());
            bool CTrack::*flag = item == kShownItem ? &CTrack::enabled : &CTrack::solo;
            const bool on = !(track.*flag);
            for (CTrack* each : GetTimeline().GetTracks())
                if (track.selected ? each->selected : each == &track)
                    each->*flag = on;
            if (material)
                material->RefreshLayers();
        }
        Changed();
        return 0;
    }
    return CTrackWnd::OnCellPress(column, topRow, row, item, localX, localY, keyFlags);
}

void CTrackMaterialWnd::OnDropFiles(const GRID_HIT& hit, const QStringList& files)
{
    if (!material || !onDropFiles)
        return;
    CTrackMaterial* layer = nullptr;
    for (GRID_ROW* row = hit.row; row && !layer; row = row->parent)
        if (row->kind == kTrackRow)
            layer = static_cast<CTrackMaterial*>(static_cast<TrackRow*>(row)->track);
    onDropFiles(layer, files);
}

void CTrackMaterialWnd::dropEvent(QDropEvent* event)
{
    const QPoint point = event->position().toPoint();
    const GRID_HIT hit = HitTest(point.x(), point.y());
    if (hit.kind != kHitNothing || !GetLayout().dataArea.Contains(point.x(), point.y())) {
        CTrackWnd::dropEvent(event);
        return;
    }
    const QStringList files = DroppedFiles(*event);
    if (!files.isEmpty())
        OnDropFiles(hit, files);
}

void CTrackMaterialWnd::OnDrop(CGridPatternWnd& source, int onto)
{
    if (&source != this || !material || material->GetLayerCount() < 2)
        return;
    const int count = GetRowCount();
    onto = std::clamp(onto, 0, count);
    std::vector<CTrack*> order;
    std::vector<CTrack*> moved;
    int firstMoved = -1;
    int place = 0;
    for (int i = 0; i < count; ++i) {
        CTrack& track = GetTrack(i);
        if (track.selected) {
            if (firstMoved < 0)
                firstMoved = i;
            moved.push_back(&track);
            continue;
        }
        // The layers that stay before the place: those above the target row, and the target's own layer when the
        // moved ones come down from above it.
        if (i < onto || (i == onto && firstMoved >= 0))
            ++place;
        order.push_back(&track);
    }
    if (moved.empty())
        return;
    order.insert(order.begin() + place, moved.begin(), moved.end());
    const auto& tracks = GetTimeline().GetTracks();
    if (std::ranges::equal(order, tracks))
        return;
    {
        const UndoScope scope(GetDocument());
        for (int target = 0; target < std::ssize(order); ++target) {
            const int from = static_cast<int>(std::ranges::find(tracks, order[target]) - tracks.begin());
            GetTimeline().MoveTrack(from, target);
        }
        material->RefreshLayers();
    }
    ShowMaterial(material);
    Changed();
}

void CTrackMaterialWnd::PaintDragMarker(QPainter& painter)
{
    const int onto = GetDropRow();
    if (GetDragMode() != kRowDrag || onto < 0 || onto >= GetRowCount()) {
        CTrackWnd::PaintDragMarker(painter);
        return;
    }
    const GridRect& data = GetLayout().dataArea;
    const QRect row(data.left, GetTopRow(onto)->y, data.right - 2 - data.left, GetRowHeight());
    painter.save();
    painter.setPen(QPen(Qt::black, 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(row.adjusted(1, 1, -1, -1));
    painter.restore();
}

void CTrackMaterialWnd::EndChange()
{
    if (material)
        material->RefreshLayers();
    CTrackWnd::EndChange();
    Changed();
}

void CTrackMaterialWnd::Changed()
{
    update();
    if (onChanged)
        onChanged();
}

}  // namespace Zuverida
