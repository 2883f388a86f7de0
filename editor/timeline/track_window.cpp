#include "editor/timeline/track_window.h"

#include "editor/base/language.h"
#include "editor/base/options.h"
#include "editor/base/qt_text.h"
#include "editor/document/document.h"
#include "editor/grid/grid_valuer.h"
#include "editor/sceneview/scene_window.h"
#include "editor/timeline/header_valuers.h"
#include "editor/timeline/key_array_row.h"
#include "editor/timeline/key_captions.h"
#include "editor/timeline/time_stretch_dialog.h"
#include "editor/timeline/track_valuers.h"
#include "engine/curves/keys/property_kinds.h"
#include "engine/curves/keys/property_tree.h"
#include "engine/tracks/track_kinds.h"

#include <QHelpEvent>
#include <QResizeEvent>
#include <QTimer>
#include <QToolTip>

#include <cmath>

namespace Zuverida {
namespace {

/// The gaps between the columns are the grips by which the user widens them.
constexpr int kGridStyle = kColumnGaps | kRowGaps | kHorzScrollBar | kVertScrollBar;
/// Where the width that the user gave the value column is kept.
constexpr const char* kValueWidthKey = "Timeline/ValueColumnWidth";

struct ColumnSetup {
    const char* caption;
    int width, minWidth, maxWidth;
    bool shown;
};

constexpr ColumnSetup kColumns[kTrackColumnCount] = {
    {"Column_AV", 62, 62, 62, true},        {nullptr, 42, 42, 42, false},
    {"Column_#", 20, 20, 500, true},        {"Column_Name", 120, 120, 500, true},
    {"Column_Parent", 120, 120, 500, true}, {"Column_Comment", 120, 120, 500, false},
    {"Column_In", 80, 80, 80, false},       {"Column_Out", 80, 80, 80, false},
    {"Column_Duration", 80, 80, 80, false}, {"Column_Stretch", 80, 80, 80, false},
    {nullptr, 200, 200, 500, true},
};

/// Zoom buttons at the ends of the zoom control; the paint moves them there.
class CButtonZoom : public CElementButtonText {
public:
    CButtonZoom(CTrackWnd& window, bool in)
        : CElementButtonText(in ? 1 : 0, 0, ELEMENT::kCentred, 14, 14, in ? "+" : "-", window.font(),
                             Text(in ? "ToolTip ZoomIn" : "ToolTip ZoomOut")),
          window(window), in(in)
    {
        // The plus and minus keys zoom as the buttons do.
        hotKey = in ? Qt::Key_Plus : Qt::Key_Minus;
    }

    void OnClick(int, int) override { in ? window.ZoomIn() : window.ZoomOut(); }

private:
    CTrackWnd& window;
    bool in;
};

}  // namespace

CTrackWnd::CTrackWnd(CParticlesDoc& document, QWidget* parent) : CGridPatternWnd(parent), document(document)
{
    setObjectName("Timeline");
    hideText = Text("Hide column");
    CreateGrid(nullptr, kTrackColumnCount, 0, kGridStyle);
    CreateColumns();
    SetNonScrollingMarker(kColumnTime);

    // The current frame, in the band above the rows.
    frameValuer = std::make_unique<CValuerElement>(
        ValuerRange{ValueKind::TimeFrames, 0, 100000, 1.0 / 25},
        ValueBinding{[this] { return timeline->GetTime(); }, [this](double value) { SetCurrentTime(value); }});
    frameValuer->getFps = [this] { return GetFrameRateOf(); };
    frameValuer->getDisplayDelta = [this](double, bool) { return timeline->GetProperties().videoOffset; };
    QFont frameFont = font();
    if (frameFont.pointSizeF() > 0)
        frameFont.setPointSizeF(frameFont.pointSizeF() * 1.25);
    else
        frameFont.setPixelSize(frameFont.pixelSize() * 5 / 4);
    frameFont.setBold(true);
    frameValuer->setFont(frameFont);

    // Pictures and video frames of the tracks follow the current time three times a second. The display time is
    // stored in the file, so it waits while an edit is open, whose step it would otherwise join or make.
    displayTimer.setInterval(kDisplayPeriod);
    connect(&displayTimer, &QTimer::timeout, this, [this] {
        if (!this->document.HasPendingUndo())
            timeline->displayTime = timeline->GetTime();
    });
    displayTimer.start();

    CreateToolbar();
    // The band above the rows is painted over the grid, and its cells after it.
    paintsFreeElements = false;
    headerCells = AddHeaderValuers(*this);
    UpdateViewEnd();

    // Undo and opening replace the model under the rows.
    connect(&document, &CParticlesDoc::ModelReplaced, this, [this] {
        Q_EMIT LeavingModel();
        SetTimeline(nullptr);
        itemDiagrams.reset();
    });
}

CTrackWnd::~CTrackWnd()
{
    ResetRowState();
}

void CTrackWnd::SetSceneWindow(CTV* scene)
{
    sceneWindow = scene;
}

CTV* CTrackWnd::GetSceneWindow() const
{
    return sceneWindow;
}

void CTrackWnd::CreateColumns()
{
    for (int i = 0; i < kTrackColumnCount; ++i) {
        GRID_COLUMN& column = GetColumn(i);
        const ColumnSetup& setup = kColumns[i];
        if (setup.caption)
            column.caption = Text(setup.caption);
        column.width = setup.width;
        column.minWidth = setup.minWidth;
        column.maxWidth = setup.maxWidth;
        column.visible = setup.shown;
        if (i >= kColumnNumber && i <= kColumnStretch)
            AddPictureFile(column, column.caption);
    }
    GRID_COLUMN& av = GetColumn(kColumnAV);
    for (int i = 0; i < 3; ++i) {
        AddBitmap(av, {});
        av.items.back().x = 3 + 20 * i;
    }
    GRID_COLUMN& label = GetColumn(kColumnLabel);
    AddBitmap(label, {});
    AddBitmap(label, {});
    label.items[1].x = 20;
    // The value column keeps the width that the user gave it.
    GRID_COLUMN& values = GetColumn(kColumnParent);
    values.width = std::clamp(Settings().value(kValueWidthKey, values.width).toInt(), values.minWidth, values.maxWidth);
    keptValueWidth = values.width;
    GetColumn(kColumnTime).fill = true;
    // Its header, where a header band is drawn, holds the work area.
    GetColumn(kColumnTime).movable = false;
}

void CTrackWnd::CreateToolbar()
{
    InsertElement(std::make_unique<CButtonZoom>(*this, false));
    InsertElement(std::make_unique<CButtonZoom>(*this, true));
}

void CTrackWnd::showEvent(QShowEvent* event)
{
    CGridPatternWnd::showEvent(event);
    ApplyHeaderGridStyle();
}

void CTrackWnd::ApplyHeaderGridStyle()
{
    constexpr int kHeaderGridStyle = kColumnGaps | kGripsInHeaderOnly | kHeaderBand | kVertScrollBar;
    if (UsesHeaderGrid() && (GetStyle() & kHeaderGridStyle) != kHeaderGridStyle) {
        SetStyle(GetStyle() | kHeaderGridStyle);
        RecalcLayout();
    }
}

void CTrackWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    SetClientRect({0, kHeaderBandHeight, width(), std::max(kHeaderBandHeight, height())});
}

// Rows.

void CTrackWnd::ResetRowState()
{
    EndKeyDrag();
    loopEndKeys = nullptr;
    EndBarDrag();
    lastPressedKey = nullptr;
    if (IsEditing())
        GetEditor().Commit(false);
    SetEditedValuer(nullptr);
    DeleteAllRows();
}

void CTrackWnd::SetTimeline(CTimeline* shown)
{
    if (!shown)
        shown = &ownTimeline;
    if (shown == timeline && GetRowCount() == timeline->GetTrackCount())
        return;
    ResetRowState();
    timeline = shown;
    frameValuer->SetRange({ValueKind::TimeFrames, 0, 100000, GetFrameTime()});
    // A timeline is shown from its start, the whole of it.
    ResetView();
    for (int i = 0; i < timeline->GetTrackCount(); ++i)
        AddTrackRow(timeline->GetTrack(i), i, false);
    UpdateViewEnd();
    RecalcLayout();
    Q_EMIT TimelineShown();
}

TrackRow* CTrackWnd::AddTrackRow(CTrack& track, int index, bool insert)
{
    if (index < 0)
        index = timeline->GetTrackCount();
    if (insert)
        timeline->AddTrack(track, index);
    auto owned = std::make_unique<TrackRow>();
    owned->kind = kTrackRow;
    owned->data = &track;
    owned->track = &track;
    TrackRow& row = *static_cast<TrackRow*>(InsertRow(std::move(owned), index));

    const auto addValuer = [&](int column, std::unique_ptr<CValuerTrackWnd> valuer) {
        auto cell = std::make_unique<CElementValuer>(std::move(valuer));
        cell->SetCell(FindColumnById(column), &row);
        cell->modelBound = true;
        cell->SetPosition(6, (GetRowHeight() - QFontMetrics(font()).height()) / 2);
        return static_cast<CElementValuer*>(&InsertElement(std::move(cell)));
    };
    row.in = addValuer(kColumnIn, MakeInValuer(*this, track));
    row.out = addValuer(kColumnOut, MakeOutValuer(*this, track));
    row.duration = addValuer(kColumnDuration, MakeDurationValuer(*this, track));
    row.stretch = addValuer(kColumnStretch, MakeStretchValuer(*this, track));
    CValuerElement& stretch = row.stretch->GetValuer();
    stretch.onClick = [this, &track, &stretch] { OpenStretchDialog(track, stretch); };

    if (track.GetType() == TrackType::Emitter)
        FillDiagramGroups(static_cast<CTrackEmitter&>(track), diagramSource);
    CPossibilityList& tree = track.GetPropertyTree();
    for (int i = 0; i < tree.GetChildCount(); ++i)
        if (auto* group = dynamic_cast<CPossibility*>(&tree.GetChild(i)))
            AddGroupRows(*group, &row, -1);
    if (itemDiagrams && index == 0 && track.GetType() != TrackType::Emitter)
        AddGroupRows(static_cast<CPossibility&>(itemDiagrams->GetChild(0)), &row, -1);
    InitTrackRow(row, track);
    return &row;
}

bool CTrackWnd::SetItemDiagrams(CParticleSystemLib* emitter)
{
    if (!itemDiagrams) {
        if (!emitter)
            return false;
        itemDiagrams = std::make_unique<CPossibilityList>();
        itemDiagrams->Insert(std::make_unique<CPossibilitySpecialEffect>());
    }
    auto& effects = static_cast<CPossibility&>(itemDiagrams->GetChild(0));
    if (DiagramGroupsShow(effects, emitter))
        return false;
    // The rows point to the groups that go.
    ResetRowState();
    if (emitter)
        FillDiagramGroups(effects, emitter);
    else
        itemDiagrams.reset();
    return true;
}

void CTrackWnd::OpenStretchDialog(CTrack& track, CValuer& stretch)
{
    if (track.locked)
        return;
    CDialogTimeStretch dialog(track, GetFrameRateOf(), static_cast<CDialogTimeStretch::HoldMode>(holdMode), true, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    holdMode = dialog.GetHoldMode();
    if (dialog.GetStretch() != stretch.GetValue())
        stretch.SetValue(dialog.GetStretch());
    update();
}

void CTrackWnd::AddGroupRows(CPossibility& group, GRID_ROW* parent, int index)
{
    GRID_ROW* groupRow = nullptr;
    if (group.HasRow()) {
        groupRow = parent->InsertChild(index);
        groupRow->kind = kGroupRow;
        groupRow->data = &group;
    }
    for (int i = 0; i < group.GetChildCount(); ++i) {
        CNode& child = group.GetChild(i);
        if (auto* inner = dynamic_cast<CPossibility*>(&child))
            AddGroupRows(*inner, groupRow ? groupRow : parent, -1);
        else if (auto* property = dynamic_cast<CProperty*>(&child))
            AddPropertyRows(*property, group, parent, groupRow, index);
    }
}

void CTrackWnd::AddPropertyRows(CProperty& property, CPossibility&, GRID_ROW* parent, GRID_ROW* groupRow, int index)
{
    GRID_ROW* propertyRow = groupRow ? groupRow->InsertChild() : parent->InsertChild(index);
    propertyRow->kind = kPropertyRow;
    propertyRow->data = &property;
    CTrack& track = *property.GetTrack();
    std::vector<CKeyArray*> arrays = property.GetKeyArrays();
    // A camera's angle of view follows its turn, after its target and position.
    if (track.GetType() == TrackType::Camera && &property == &track.GetTransform() && arrays.size() >= 4)
        std::swap(arrays[2], arrays[3]);
    for (CKeyArray* keys : arrays) {
        if (&property == &track.GetTransform())
            keys->keyable = IsKeyRowUsed(track, *keys);
        auto row = std::make_unique<KeyArrayRow>(*this, track, property, *keys);
        auto* added = static_cast<KeyArrayRow*>(propertyRow->InsertChild(-1, std::move(row)));
        added->CreateEditors();
    }
}

void CTrackWnd::InitTrackRow(TrackRow& row, CTrack& track)
{
    // A window with a header band shows every row as it is.
    if (HasHeader())
        return;
    row.SetExpanded(compactMode || track.expanded);
    // The transform's own row and its anchor keys stay hidden: position, scale, rotation and opacity show directly
    // under the track. So does the row of a path, whose keys show under the track.
    const CKeyArray* pathKeys = track.GetPathKeys();
    for (int i = 0; i < row.GetChildCount(); ++i) {
        GRID_ROW* child = row.GetChild(i);
        const bool transform = child->data == &track.GetTransform();
        const bool path = pathKeys && child->kind == kPropertyRow && child->GetChildCount() > 0 &&
                          child->GetChild(0)->data == pathKeys;
        if (!transform && !path)
            continue;
        child->SetExpanded(true);
        child->shown = false;
        child->followsParent = false;
        // A camera's anchor is the point it looks at, and shows.
        const bool showsAnchor = track.GetType() == TrackType::Camera;
        if (transform && !showsAnchor && child->GetChildCount() > 0) {
            child->GetChild(0)->shown = false;
            child->GetChild(0)->followsParent = false;
        }
        for (int k = transform && !showsAnchor ? 1 : 0; k < child->GetChildCount(); ++k)
            child->GetChild(k)->shown = row.expanded;
        // Obstacles and winds are not drawn, and have no opacity.
        const bool physics = track.GetType() == TrackType::Obstacle || track.GetType() == TrackType::Wind;
        for (int k = 0; transform && physics && k < child->GetChildCount(); ++k) {
            GRID_ROW* keys = child->GetChild(k);
            if (keys->kind == kKeyArrayRow &&
                static_cast<KeyArrayRow*>(keys)->GetKeys().GetKind() == KeyKind::Opacity) {
                keys->shown = false;
                keys->followsParent = false;
            }
        }
    }
    SetScrollY(compactMode ? GetRowHeight() : 0);
}

void CTrackWnd::SetCompactMode(bool on)
{
    if (on == compactMode)
        return;
    compactMode = on;
    // Rows that cannot scroll need no bar.
    SetStyle(on ? GetStyle() & ~kVertScrollBar : GetStyle() | kVertScrollBar);
    for (int i = 0; i < GetRowCount(); ++i)
        InitTrackRow(*GetRow(i), GetTrack(i));
    RecalcLayout();
    update();
}

bool CTrackWnd::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return CGridPatternWnd::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const GRID_HIT hit = HitTest(help->pos().x(), help->pos().y());
    if (hit.row && hit.row->kind == kKeyArrayRow && hit.column >= 0) {
        const GridRect cell = GetCellRect(hit.column, *hit.row);
        const auto& row = static_cast<const KeyArrayRow&>(*hit.row);
        if (const char* key = row.GetTipKey(help->pos().x(), help->pos().y(), GetColumn(hit.column).id, cell)) {
            QToolTip::showText(help->globalPos(), Text(key), this, cell.ToQRect());
            return true;
        }
    }
    // Elements show their own hints as the mouse moves over them.
    return CGridPatternWnd::event(event);
}

void CTrackWnd::HideHeaderElements()
{
    headerCells.nearPlane->Show(false);
    headerCells.viewportWidth->Show(false);
    headerCells.viewportHeight->Show(false);
    for (ELEMENT* control : cameraControls)
        control->Show(false);
}

ELEMENT* CTrackWnd::GetCellElement(int columnId, const GRID_ROW& row, int x, int y, GridRect* rect) const
{
    ELEMENT* found = nullptr;
    if (row.kind == kTrackRow) {
        const auto& track = static_cast<const TrackRow&>(row);
        CElementValuer* const cells[] = {track.in, track.out, track.duration, track.stretch};
        if (columnId >= kColumnIn && columnId <= kColumnStretch)
            found = cells[columnId - kColumnIn];
    } else if (row.kind == kKeyArrayRow && columnId == kColumnParent) {
        for (CElementValuer* editor : static_cast<const KeyArrayRow&>(row).GetEditors())
            if (editor->IsVisible() && editor->GetRect().Contains(x, y))
                found = editor;
    }
    if (found && rect)
        *rect = found->GetRect();
    return found;
}

template <typename Visit>
void CTrackWnd::ForEachKeyRow(Visit visit)
{
    for (int i = 0; i < GetRowCount(); ++i) {
        GRID_ROW* top = GetTopRow(i);
        for (GRID_ROW* row = top; row; row = GRID_ROW::Next(row, top, false))
            if (row->kind == kKeyArrayRow)
                visit(i, static_cast<KeyArrayRow&>(*row));
    }
}

void CTrackWnd::FitValueColumn()
{
    GRID_COLUMN* column = FindColumnById(kColumnParent);
    if (!column || !column->visible || column->width >= column->maxWidth)
        return;
    int needed = 0;
    ForEachKeyRow([&](int, KeyArrayRow& row) {
        if (!row.shown)
            return;
        for (const CElementValuer* editor : row.GetEditors())
            if (editor->IsVisible())
                needed = std::max(needed, editor->GetRect().right - column->x + 8);
    });
    // The field of a diagram group reaches into this column.
    if (const GRID_COLUMN* names = FindColumnById(kColumnName); names && names->visible)
        for (int i = 0; i < GetRowCount(); ++i)
            ForEachVisibleRow(GetTopRow(i), [&](GRID_ROW* row) {
                if (row->kind != kGroupRow)
                    return;
                auto* diagram = dynamic_cast<CPossibilityDiagram*>(static_cast<CPossibility*>(row->data));
                if (!diagram)
                    return;
                const QString shown =
                    GetLanguageManager().HasText(diagram->name) ? Text(diagram->name) : ToQt(diagram->name);
                const int right = names->x + GetDiagramIndent(*row) + 16 + diagram->GetPaintedWidth(shown, font());
                needed = std::max(needed, right - column->x + 8);
            });
    if (needed <= column->width)
        return;
    column->width = std::min(needed, column->maxWidth);
    RecalcLayout();
}

void CTrackWnd::KeepValueColumnWidth()
{
    const GRID_COLUMN* column = FindColumnById(kColumnParent);
    if (!column || column->width == keptValueWidth)
        return;
    keptValueWidth = column->width;
    Settings().setValue(kValueWidthKey, keptValueWidth);
}

// The time axis.

double CTrackWnd::GetMaxZoom() const
{
    return std::max(1.0, GetViewSpan() * GetFrameRateOf() / 5);
}

GridRect CTrackWnd::GetKeyColumnRect() const
{
    const GRID_COLUMN& column = GetColumn(kColumnTime);
    return {column.x, GetLayout().header.bottom, GetTimeRight() + kMargin, GetClientRect().bottom - 18};
}

int CTrackWnd::GetTimeRight() const
{
    const GRID_COLUMN& column = GetColumn(kColumnTime);
    return column.x + column.width - (GetStyle() & kVertScrollBar ? GetScrollBarSize() : 0) - kMargin;
}

int CTrackWnd::TimeToPixel(double t) const
{
    const double usable = GetTimeRight() - GetTimeOrigin();
    const double span = GetViewSpan() / zoom;
    if (usable <= 0 || span <= 0)
        return 0;
    return static_cast<int>(usable * (t - viewStart) / span);
}

double CTrackWnd::PixelToTime(int x) const
{
    const double usable = GetTimeRight() - GetTimeOrigin();
    if (usable <= 0)
        return 0;
    return (x - GetTimeOrigin()) * (GetViewSpan() / zoom) / usable;
}

double CTrackWnd::TimeAtX(int dx) const
{
    const double usable = GetTimeRight() - GetTimeOrigin();
    if (usable <= 0)
        return viewStart;
    return (dx - kMargin) * (GetViewSpan() / zoom) / usable + viewStart;
}

void CTrackWnd::UpdateViewEnd()
{
    viewEnd = PixelToTime(GetTimeRight()) + viewStart;
}

int CTrackWnd::KeyToPixel(const CKey& key) const
{
    return kMargin + TimeToPixel(key.frame * GetFrameTime());
}

int CTrackWnd::GetContentWidth() const
{
    return static_cast<int>((GetTimeRight() - GetTimeOrigin()) * zoom);
}

int CTrackWnd::GetVisibleWidth() const
{
    return GetTimeRight() - GetTimeOrigin();
}

int CTrackWnd::GetFixedColumnWidth() const
{
    return GetTimeGeometry().zoomIn.right + 10;
}

void CTrackWnd::SetScrollX(int x)
{
    CGridPattern::SetScrollX(x);
    const double usable = GetTimeRight() - GetTimeOrigin();
    viewStart = usable > 0 ? x * (GetViewSpan() / zoom) / usable : 0;
    UpdateViewEnd();
}

void CTrackWnd::ResetScrollY()
{
    if (!compactMode)
        CGridPattern::ResetScrollY();
}

bool CTrackWnd::ScrollVert(int delta)
{
    if (compactMode)
        return false;
    return CGridPatternWnd::ScrollVert(delta);
}

void CTrackWnd::RecalcLayout()
{
    CGridPatternWnd::RecalcLayout();
    if (compactMode)
        SetScrollY(GetRowHeight());
    UpdateViewEnd();
}

void CTrackWnd::SetViewFrom(double start)
{
    viewStart = start;
    const double usable = GetTimeRight() - GetTimeOrigin();
    const double span = GetViewSpan() / zoom;
    CGridPattern::SetScrollX(span > 0 ? static_cast<int>(usable * start / span) : 0);
    RecalcLayout();
}

void CTrackWnd::ApplyZoom(double newZoom, double start, double end)
{
    if (newZoom == zoom)
        return;
    zoom = newZoom;
    viewEnd = end;
    SetViewFrom(start);
}

void CTrackWnd::SetView(double newZoom, double start)
{
    zoom = std::clamp(newZoom, 1.0, GetMaxZoom());
    const double span = GetViewSpan() / zoom;
    start = std::clamp(start, 0.0, std::max(0.0, GetViewSpan() - span));
    viewEnd = start + span;
    SetViewFrom(start);
}

void CTrackWnd::ZoomOut()
{
    const double duration = GetViewSpan();
    const double now = timeline->GetTime();
    const double c = now >= viewStart && now <= viewEnd ? now : (viewStart + viewEnd) / 2;
    double a = std::max(0.0, c - 2 * (c - viewStart));
    double b = std::min(duration, c + 2 * (viewEnd - c));
    double z = b > a ? duration / (b - a) : 1;
    if (z < 1) {
        z = 1;
        a = std::max(0.0, c - duration / 2);
        b = a + duration;
    }
    ApplyZoom(z, a, b);
}

void CTrackWnd::ZoomIn()
{
    const double duration = GetViewSpan();
    const double now = timeline->GetTime();
    const double c = now >= viewStart && now <= viewEnd ? now : (viewStart + viewEnd) / 2;
    double b = c + (viewEnd - c) / 2;
    double a = c - (c - viewStart) / 2;
    double z = b > a ? duration / (b - a) : GetMaxZoom();
    if (z > GetMaxZoom()) {
        z = GetMaxZoom();
        const double span = duration / z;
        a = std::max(0.0, c - span / 2);
        b = a + span;
    }
    ApplyZoom(z, a, b);
}

void CTrackWnd::ToggleZoom()
{
    const double duration = GetViewSpan();
    const double now = timeline->GetTime();
    const double c = now >= viewStart && now <= viewEnd ? now : (viewStart + viewEnd) / 2;
    zoom = GetMaxZoom() > zoom ? GetMaxZoom() : 1.0;
    const double span = duration / zoom;
    double start = std::max(0.0, c - span / 2);
    viewEnd = start + span;
    if (viewEnd > duration) {
        viewEnd = duration;
        start = duration - span;
    }
    SetViewFrom(start);
}

void CTrackWnd::ResetView()
{
    timeline->SetTime(0);
    viewStart = 0;
    zoom = 1;
    CGridPattern::SetScrollX(0);
    UpdateViewEnd();
    update();
}

void CTrackWnd::EnsureTimeVisible()
{
    const TimeGeometry g = GetTimeGeometry();
    const int x = g.timeMarker.left + g.timeMarker.Width() / 2;
    const double now = timeline->GetTime();
    if (x < g.ruler.left) {
        viewEnd -= viewStart - now;
        viewStart = now;
    } else if (x >= g.ruler.right) {
        viewStart = now - viewEnd + viewStart;
        viewEnd = now;
    } else {
        return;
    }
    const double span = GetViewSpan() / zoom;
    const int range = GetContentWidth() - GetVisibleWidth();
    const int wanted =
        GetViewSpan() > span ? static_cast<int>(std::floor(range * viewStart / (GetViewSpan() - span) + 0.5)) : 0;
    ScrollHorz(wanted - GetScrollX());
    SetScrollX(GetScrollX());
    update();
}

void CTrackWnd::SetViewSpan(double seconds)
{
    if (seconds == viewSpan)
        return;
    viewSpan = seconds;
    SetView(zoom, viewStart);
    update();
}

void CTrackWnd::SetCurrentTime(double seconds)
{
    seconds = std::clamp(seconds, 0.0, GetViewSpan());
    if (seconds == timeline->GetTime())
        return;
    timeline->SetTime(seconds);
    update();
    Q_EMIT TimeChanged(seconds);
}

void CTrackWnd::GoToFirstFrame()
{
    if (timeline->GetFrame() <= 0)
        return;
    SetCurrentTime(0);
    EnsureTimeVisible();
}

void CTrackWnd::GoToLastFrame()
{
    const int last = timeline->GetLastFrame();
    if (timeline->GetFrame() >= last)
        return;
    SetCurrentTime(timeline->FrameToTime(last));
    EnsureTimeVisible();
    SetPlaying(false);
}

void CTrackWnd::GoToNextFrame()
{
    const int frame = timeline->GetFrame();
    if (frame >= timeline->GetLastFrame())
        return;
    SetCurrentTime(timeline->FrameToTime(frame + 1));
    EnsureTimeVisible();
    SetPlaying(false);
}

void CTrackWnd::GoToPreviousFrame()
{
    const int frame = timeline->GetFrame();
    if (frame <= 0)
        return;
    SetCurrentTime(timeline->FrameToTime(frame - 1));
    EnsureTimeVisible();
    SetPlaying(false);
}

// Every array is searched around the time at the start: setting the time from one key would move the search of the
// arrays after it.
void CTrackWnd::GoToAdjacentKey(bool next)
{
    double bestPrevious = 0;
    double bestNext = GetViewSpan();
    const int frame = timeline->GetFrame();
    ForEachKeyRow([&](int, KeyArrayRow& row) {
        if (!row.shown)
            return;
        const CKeyArray& keys = row.GetKeys();
        const KeyIndices around = keys.FindKeyIndices(frame);
        if (around.before >= 0)
            bestPrevious = std::max(bestPrevious, timeline->FrameToTime(keys.GetKey(around.before).frame));
        if (around.after >= 0)
            bestNext = std::min(bestNext, timeline->FrameToTime(keys.GetKey(around.after).frame));
    });
    SetCurrentTime(next ? bestNext : bestPrevious);
    EnsureTimeVisible();
    SetPlaying(false);
}

CTrackWnd::TimeGeometry CTrackWnd::GetTimeGeometry() const
{
    TimeGeometry g;
    const GridRect& client = GetClientRect();
    const GRID_COLUMN& column = GetColumn(kColumnTime);
    const int right = column.x + column.width - (GetStyle() & kVertScrollBar ? GetScrollBarSize() : 0);
    g.keyArea = {column.x, GetLayout().header.bottom, right, client.bottom - 18};
    g.bottomStrip = {column.x, client.bottom - 18, right, client.bottom};
    g.topBand = {column.x, 0, right, client.top};
    g.zoomArea = {column.x - 107, client.bottom - 18, column.x - 7, client.bottom};
    g.zoomOut = {g.zoomArea.left + 2, g.zoomArea.top + 2, g.zoomArea.left + 16, g.zoomArea.bottom - 2};
    g.zoomIn = {g.zoomArea.right - 16, g.zoomArea.top + 2, g.zoomArea.right - 2, g.zoomArea.bottom - 2};
    const int middle = g.zoomOut.top + g.zoomOut.Height() / 2;
    g.zoomTrack = {g.zoomOut.right + 5, middle - 2, g.zoomIn.left - 5, middle + 3};
    const int knob = g.zoomTrack.right - static_cast<int>(g.zoomTrack.Width() / zoom);
    g.zoomKnob = {knob - 4, g.zoomTrack.top - 4, knob + 4, g.zoomTrack.bottom + 4};
    g.overview = {g.topBand.left + kMargin, 8, g.topBand.right - kMargin, 16};
    const double duration = GetViewSpan() > 0 ? GetViewSpan() : 1;
    const auto overviewX = [&](double t) {
        return g.overview.left + static_cast<int>(g.overview.Width() * t / duration);
    };
    g.overviewRange = {overviewX(viewStart), g.overview.top, overviewX(viewEnd), g.overview.bottom};
    g.overviewLeftEdge = {g.overviewRange.left - 5, g.overview.top, g.overviewRange.left, g.overview.bottom};
    g.overviewRightEdge = {g.overviewRange.right, g.overview.top, g.overviewRange.right + 5, g.overview.bottom};
    g.overviewWork = {overviewX(timeline->rangeStart), g.overview.top, overviewX(timeline->rangeEnd),
                      g.overview.bottom};
    g.ruler = {g.overview.left, 21, g.overview.right, 37};
    const int now = g.ruler.left + static_cast<int>(g.ruler.Width() * timeline->GetTime() / duration);
    g.overviewTime = {now - 6, g.overview.top, now + 6, g.overview.bottom};
    const int marker = g.ruler.left + TimeToPixel(timeline->GetTime());
    g.timeMarker = {marker - 4, 21, marker + 4, client.bottom - 18};
    const QSize size = frameValuer->sizeHint();
    g.frameValuer = {50, 20 - size.height() / 2 + 2, 50 + size.width(), 20 + size.height() / 2 + 2};
    const GridRect& header = GetLayout().header;
    if (HasHeader() && !header.IsEmpty()) {
        g.workBand = {g.overview.left, header.top + 1, g.overview.right, header.top + 1 + header.Height() - 6};
        g.workBar = {g.workBand.left + TimeToPixel(timeline->rangeStart), g.workBand.top,
                     g.workBand.left + TimeToPixel(timeline->rangeEnd), g.workBand.bottom};
        g.workLeftHandle = {g.workBar.left - 6, g.workBar.top, g.workBar.left, g.workBar.bottom};
        g.workRightHandle = {g.workBar.right, g.workBar.top, g.workBar.right + 6, g.workBar.bottom};
    }
    return g;
}

int CTrackWnd::HitTestHeader(int x, int y)
{
    headerHit = kHeaderNone;
    headerGrab = {-1, -1};
    if (IsPressedPart(-1) || (HasCapturedCell() && capturedHeader == kHeaderNone))
        return headerHit;
    const TimeGeometry g = GetTimeGeometry();
    const GridRect widenedRuler = g.ruler.Inflated(kMargin, 0);
    const GridRect* found = nullptr;
    const auto test = [&](int kind, const GridRect& rect) {
        if (!found && rect.Contains(x, y)) {
            headerHit = kind;
            found = &rect;
        }
    };
    if (capturedHeader != kHeaderNone) {
        headerHit = capturedHeader;
        static const GridRect none;
        switch (capturedHeader) {
        case kZoomKnob:
            found = &g.zoomKnob;
            break;
        case kOverviewLeftEdge:
            found = &g.overviewLeftEdge;
            break;
        case kOverviewRightEdge:
            found = &g.overviewRightEdge;
            break;
        case kOverviewThumb:
            found = &g.overviewRange;
            break;
        case kOverviewTime:
            found = &g.overviewTime;
            break;
        case kFrameValuer:
            found = &g.frameValuer;
            break;
        case kRuler:
            found = &widenedRuler;
            break;
        case kWorkStart:
            found = &g.workLeftHandle;
            break;
        case kWorkEnd:
            found = &g.workRightHandle;
            break;
        case kWorkBar:
            found = &g.workBar;
            break;
        default:
            found = &none;
            break;
        }
    } else if (g.zoomArea.Contains(x, y)) {
        test(kZoomKnob, g.zoomKnob);
    } else if (g.topBand.Contains(x, y)) {
        test(kRuler, widenedRuler);
        test(kOverviewTime, g.overviewTime);
        test(kOverviewThumb, g.overviewRange);
        test(kOverviewLeftEdge, g.overviewLeftEdge);
        test(kOverviewRightEdge, g.overviewRightEdge);
    } else if (ShowsWorkArea() && g.workBand.Inflated(kMargin, 0).Contains(x, y)) {
        test(kWorkBar, g.workBar);
        test(kWorkStart, g.workLeftHandle);
        test(kWorkEnd, g.workRightHandle);
    }
    if (!found)
        test(kFrameValuer, g.frameValuer);
    // The band's valuers, as their cells show them; a cell that is not enabled is passed over.
    GridRect valuerBox;
    const auto testCell = [&](int kind, const CElementValuer* cell, bool needsEnabled) {
        if (found || !cell || !cell->IsVisible() || (needsEnabled && !cell->IsEnabled()))
            return;
        valuerBox = cell->GetPaintedRect();
        test(kind, valuerBox);
    };
    testCell(kBackgroundScaleValuer, headerCells.backgroundScale, true);
    testCell(kVideoStartValuer, headerCells.videoStart, true);
    testCell(kIntervalStartValuer, headerCells.intervalStart, true);
    testCell(kIntervalEndValuer, headerCells.intervalEnd, true);
    testCell(kNearValuer, headerCells.nearPlane, false);
    if (headerCells.nearPlane && headerCells.nearPlane->IsVisible())
        testCell(kFarValuer, headerCells.farPlane, false);
    if (found && headerHit != kHeaderNone) {
        const GridRect& rect =
            headerHit == kRuler && capturedHeader == kHeaderNone ? g.ruler.Inflated(kMargin, 0) : *found;
        headerGrab = {x - rect.left, y - rect.top};
    }
    return headerHit;
}

// Commands.

void CTrackWnd::SetPlaying(bool on)
{
    if (sceneWindow)
        sceneWindow->GetPreview().SetPlaying(on);
}

bool CTrackWnd::IsPlaying() const
{
    return sceneWindow && sceneWindow->GetPreview().IsPlaying();
}

void CTrackWnd::ToggleRepeat()
{
    bool& repeat = GetEditorOptions().repeat;
    repeat = !repeat;
    // Turned on while the scene holds at the end of play, playing goes on from the start.
    if (repeat && sceneWindow && sceneWindow->GetPreview().GetEndOfPlayHold())
        sceneWindow->Restart();
    update();
}

void CTrackWnd::ToggleExpanded(int index)
{
    CTrack& track = GetTrack(index);
    const bool expanded = !track.expanded;
    for (int i = 0; i < GetRowCount(); ++i) {
        CTrack& each = GetTrack(i);
        const bool affected = track.selected ? each.selected : i == index;
        if (affected && each.expanded != expanded) {
            each.expanded = expanded;
            GetRow(i)->SetExpanded(expanded);
        }
    }
    if (!track.selected) {
        track.expanded = expanded;
        GetRow(index)->SetExpanded(expanded);
    }
    RecalcLayout();
}

void CTrackWnd::DeselectAll()
{
    timeline->ClearSelection();
}

void CTrackWnd::SelectAll(bool deselect)
{
    if (deselect) {
        DeselectAll();
    } else {
        for (CTrack* track : timeline->GetTracks()) {
            if (track->locked)
                continue;
            track->selected = true;
            for (CKeyArray* keys : track->GetPropertyTree().GetKeyArrays())
                keys->SelectAll();
        }
    }
    update();
}

bool CTrackWnd::DeleteSelectedKeys()
{
    bool removed = false;
    for (CTrack* track : timeline->GetTracks())
        for (CKeyArray* keys : track->GetPropertyTree().GetKeyArrays()) {
            bool any = false;
            for (int i = 0; i < keys->GetKeyCount(); ++i)
                any |= keys->GetKey(i).selected;
            if (any) {
                keys->DeleteSelected();
                removed = true;
            }
        }
    return removed;
}

bool CTrackWnd::DeleteSelectedKeysAsStep()
{
    document.BeginUndo();
    if (!DeleteSelectedKeys()) {
        document.CancelUndo();
        return false;
    }
    document.CommitUndo();
    update();
    return true;
}

// Selection.

bool CTrackWnd::IsSelectedRow(int index) const
{
    return index >= 0 && index < timeline->GetTrackCount() && timeline->GetTrack(index).selected;
}

void CTrackWnd::SelectTrackByClick(int index, int keyFlags)
{
    const SelectMode mode = keyFlags & kCtrl    ? SelectMode::Toggle
                            : keyFlags & kShift ? SelectMode::Extend
                                                : SelectMode::Replace;
    timeline->SelectTrack(index, mode);
    update();
}

ELEMENT* CTrackWnd::NextEditTarget(ELEMENT* element)
{
    const auto* cell = dynamic_cast<CElementValuer*>(element);
    const auto* valuer = cell ? dynamic_cast<CValuerTrackWnd*>(&cell->GetValuer()) : nullptr;
    CTrack* track = valuer ? valuer->GetTrack() : nullptr;
    if (!track || !track->selected) {
        editTargetSelfGiven = !editTargetSelfGiven;
        return editTargetSelfGiven ? element : nullptr;
    }
    // The same field in every selected track, this one's included, in the order of the elements.
    for (; editTargetPosition < GetElementCount(); ++editTargetPosition) {
        auto* other = dynamic_cast<CElementValuer*>(GetElement(editTargetPosition));
        auto* otherValuer = other ? dynamic_cast<CValuerTrackWnd*>(&other->GetValuer()) : nullptr;
        if (!otherValuer || !otherValuer->GetTrack() || !otherValuer->GetTrack()->selected)
            continue;
        if (otherValuer->GetId() != valuer->GetId() || other->column != cell->column || !other->IsVisibleAndEnabled())
            continue;
        ++editTargetPosition;
        return other;
    }
    editTargetPosition = 0;
    return nullptr;
}

void CTrackWnd::BeginChange()
{
    document.BeginUndo();
}

void CTrackWnd::EndChange()
{
    document.CommitUndo();
}

void CTrackWnd::BeginRectSelection(const GridRect& start)
{
    if (rectMode < 2) {
        DeselectAll();
        rectMode = start.left < GetColumn(kColumnTime).x ? 1 : 0;
    }
    CGridPatternWnd::BeginRectSelection(start);
}

void CTrackWnd::StartKeyRectSelection(int mode, const GridRect& start)
{
    rectMode = mode;
    CGridPatternWnd::BeginRectSelection(start);
}

void CTrackWnd::EndRectSelection()
{
    CGridPatternWnd::EndRectSelection();
    rectMode = -1;
}

void CTrackWnd::SelectRowsInRect(const GridRect& rect)
{
    switch (rectMode) {
    case 1:
        DeselectAll();
        CGridPattern::SelectRowsInRect(rect);
        break;
    case 0:
        DeselectAll();
        HitTestKeys(rect, false);
        break;
    case 2:
    case 3:
        SweepKeyToggles(rect, rectMode == 3);
        break;
    default:
        break;
    }
    update();
}

void CTrackWnd::SelectRowInRect(int topRow, GRID_ROW& row)
{
    CTrack& track = GetTrack(topRow);
    if (track.locked)
        return;
    track.selected = true;
    if (row.kind == kKeyArrayRow)
        static_cast<KeyArrayRow&>(row).GetKeys().SelectAll();
}

CKey* CTrackWnd::HitTestKeys(const GridRect& rect, bool single)
{
    lastPressedKey = nullptr;
    CKey* found = nullptr;
    for (int i = 0; i < GetRowCount() && !found; ++i) {
        if (GetTrack(i).locked)
            continue;
        ForEachVisibleRow(GetTopRow(i), [&](GRID_ROW* row) {
            if (found || row->kind != kKeyArrayRow)
                return;
            const GridRect band{GetTimeOrigin(), row->y, GetTimeRight(), row->y + GetRowHeight()};
            found = static_cast<KeyArrayRow*>(row)->HitTestKey(&rect, true, single, band);
        });
    }
    lastPressedKey = found;
    return found;
}

void CTrackWnd::SweepKeyToggles(const GridRect& rect, bool remove)
{
    const GRID_COLUMN& number = GetColumn(kColumnNumber);
    bool changed = false;
    for (int i = 0; i < GetRowCount(); ++i)
        ForEachVisibleRow(GetTopRow(i), [&](GRID_ROW* row) {
            if (row->kind != kKeyArrayRow)
                return;
            auto& keyRow = static_cast<KeyArrayRow&>(*row);
            CKeyArray& keys = keyRow.GetKeys();
            const GridRect toggle =
                KeyArrayRow::GetToggleRect({number.x, row->y, number.x + number.width, row->y + GetRowHeight()});
            const bool meets = rect.left <= toggle.right && toggle.left <= rect.right && rect.top <= toggle.bottom &&
                               toggle.top <= rect.bottom;
            if (!meets || !keys.keyable)
                return;
            if (remove && keys.HasKeys()) {
                if (!changed)
                    document.BeginUndo();
                changed = true;
                while (keys.HasKeys())
                    keys.DeleteKey(0);
            } else if (!remove && !keys.HasKeys()) {
                if (!changed)
                    document.BeginUndo();
                changed = true;
                keyRow.GetTrack().AddKeyAtCurrentTime(keys);
            }
        });
    if (changed)
        document.CommitUndo();
}

// Drags of keys and bars.

void CTrackWnd::BeginKeyDrag(double grabTime, int grabFrame, CKey& key)
{
    draggedKey = &key;
    keyGrabTime = grabTime;
    keyGrabFrame = grabFrame;
}

void CTrackWnd::EndKeyDrag()
{
    draggedKey = nullptr;
}

void CTrackWnd::BeginBarDrag(int mode, int grabOffset, int row)
{
    barDragMode = mode;
    barGrabOffset = grabOffset;
    barDragRow = row;
    StartRepeatTimer(true, 50);
}

void CTrackWnd::EndBarDrag()
{
    barDragMode = -1;
    barDragRow = -1;
    StopRepeatTimer();
}

}  // namespace Zuverida
