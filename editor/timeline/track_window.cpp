#include "editor/timeline/track_window.h"

#include "editor/base/language.h"
#include "editor/base/options.h"
#include "editor/base/qt_text.h"
#include "editor/document/document.h"
#include "editor/grid/grid_list.h"
#include "editor/grid/grid_valuer.h"
#include "editor/sceneview/scene_window.h"
#include "editor/timeline/key_array_row.h"
#include "editor/timeline/track_glyphs.h"
#include "engine/curves/keys/property_tree.h"
#include "engine/model/items/physics_items.h"

#include <QHelpEvent>
#include <QResizeEvent>
#include <QTimer>
#include <QToolTip>

#include <array>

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
    objectElements = AddObjectElements(*this);
    cameraControls = {objectElements.cameraList, objectElements.emittersForCamera, objectElements.customCamera,
                      objectElements.viewportBackground};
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

double CTrackWnd::GetLatestFrameTime() const
{
    return frameValuer->GetRange().max;
}

void CTrackWnd::SetSceneWindow(CTV* scene)
{
    sceneWindow = scene;
}

TrackWindowLink CTrackWnd::LinkToScene()
{
    return {.isDraggingTime = [this] { return IsDraggingTime(); }, .update = [this] { update(); }};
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
        AddBitmap(av, MakeHeaderIcon(std::array{HeaderGlyph::Visibility, HeaderGlyph::Solo, HeaderGlyph::Lock}[i]));
        av.items.back().x = 3 + 20 * i;
    }
    // The first item of the label column opens a track and has no picture.
    GRID_COLUMN& label = GetColumn(kColumnLabel);
    AddBitmap(label, {});
    AddBitmap(label, MakeHeaderIcon(HeaderGlyph::Label));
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

void CTrackWnd::RefreshObjectElements()
{
    ObjectElements& e = objectElements;
    e.shapeList->Show(false);
    e.shapeList->Enable(false);
    e.physics3d->Show(false);
    e.physics3d->Enable(false);
    e.Refresh(*this);
    const CItem2* item = document.GetSelectedObject();
    const auto* obstacle = dynamic_cast<const CObstacle*>(item);
    if (obstacle || dynamic_cast<const CWind*>(item)) {
        for (ELEMENT* element : std::initializer_list<ELEMENT*>{e.shapeList, e.physics3d}) {
            element->Show(element == e.physics3d || obstacle);
            element->Enable(element == e.physics3d || obstacle);
        }
    }
    // A list under the frame moves it up.
    frameValuerLine = e.cameraList->IsVisible() || e.emittersForCamera->IsVisible() ? 12 : 20;
    update();
}

void CTrackWnd::PlaceObjectElements(int labelX)
{
    // Beside the frame, on the lines of the range and of the background, which an obstacle and a wind do not show.
    const ObjectElements& e = objectElements;
    const int y = 13;
    ELEMENT& meshStep = *headerCells.meshStep;
    if (e.shapeList->IsVisible() && e.physics3d->IsVisible()) {
        e.physics3d->SetPosition(labelX, y - 10);
        meshStep.SetPosition(e.physics3d->GetRect().right + 120, y - 10);
        e.shapeList->SetPosition(labelX, y + 10);
    } else if (e.physics3d->IsVisible()) {
        e.physics3d->SetPosition(labelX, y);
        meshStep.SetPosition(e.physics3d->GetRect().right + 120, y);
    } else if (e.shapeList->IsVisible()) {
        e.shapeList->SetPosition(labelX, y);
    }
    // A camera's check stands under its viewport's size; its list of emitters takes the place of the camera list,
    // which a camera does not show, as the viewport's size takes the line beside the frame.
    e.viewportBackground->SetPosition(labelX, 2 * y);
    e.emittersForCamera->SetPosition(e.cameraList->x, e.cameraList->y);
    e.emittersForCamera->cx = e.cameraList->cx;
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
                // So do a mask's blend mode and inverted box, with its label.
                if (row->kind == kPropertyRow &&
                    static_cast<CProperty*>(row->data)->GetPropertyType() == PropertyType::Mask) {
                    const int right = GetTreeRowParts(*row).invertedBox.right + 4 +
                                      QFontMetrics(font()).horizontalAdvance(Text("Mask Inverted"));
                    needed = std::max(needed, right - column->x + 8);
                }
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

}  // namespace Zuverida
