#pragma once

#include "editor/grid/grid_window.h"
#include "editor/sceneview/track_window_link.h"
#include "editor/timeline/diagram_groups.h"
#include "editor/timeline/header_valuers.h"
#include "editor/timeline/object_elements.h"
#include "engine/tracks/timeline.h"

#include <QPointer>

#include <functional>
#include <map>
#include <vector>

namespace Zuverida {

class CDoruvEmitter;
enum class BindingKind;
class CElementValuer;
class CKey;
class CKeyArray;
class CParticleSystemLib;
class CParticlesDoc;
class CPossibility;
class CProperty;
class CPropertyMask;
class CTV;
class CValuer;
class CValuerElement;
class KeyArrayRow;

/// The kinds of the track window's rows.
enum TrackRowKind { kTrackRow = 0, kGroupRow = 10, kPropertyRow = 20, kKeyArrayRow = 30 };

/// The columns of the track window, by id.
enum TrackColumn {
    kColumnAV = 0,
    kColumnLabel = 1,
    kColumnNumber = 2,
    kColumnName = 3,
    kColumnParent = 4,
    kColumnComment = 5,
    kColumnIn = 6,
    kColumnOut = 7,
    kColumnDuration = 8,
    kColumnStretch = 9,
    kColumnTime = 10,
    kTrackColumnCount = 11,
};

/// The row of a track, with its timing valuers.
struct TrackRow : GRID_ROW {
    CTrack* track = nullptr;
    CElementValuer* in = nullptr;
    CElementValuer* out = nullptr;
    CElementValuer* duration = nullptr;
    CElementValuer* stretch = nullptr;
};

/// The parts of the band above the rows, as `HitTestHeader` answers them.
enum HeaderPart {
    kHeaderNone = -1,
    kZoomKnob = 1,
    kOverviewLeftEdge = 4,
    kOverviewRightEdge = 5,
    kOverviewThumb = 6,
    kRuler = 7,
    kOverviewTime = 8,
    kWorkStart = 9,
    kWorkEnd = 10,
    kWorkBar = 11,
    kFrameValuer = 12,
    kBackgroundScaleValuer = 13,
    kIntervalStartValuer = 14,
    kIntervalEndValuer = 15,
    kVideoStartValuer = 16,
    kNearValuer = 17,
    kFarValuer = 18,
};

/// The window in which the tracks of one timeline are seen and edited: a row for each track with rows below it for
/// its groups, properties and key arrays, a column in which every key stands at its time, a band above with the
/// overview and the ruler, and a strip below with the zoom control.
///
/// It holds pointers into the document's model only while the model lives: on `ModelReplaced` it shows an empty
/// timeline until its owner binds another one. Each gesture is one undo step.
class CTrackWnd : public CGridPatternWnd {
    Q_OBJECT

public:
    static constexpr int kHeaderBandHeight = 40;
    static constexpr int kMargin = 8;
    /// Milliseconds between two copies of the current time into the timeline's display time.
    static constexpr int kDisplayPeriod = 333;
    /// Seconds.
    static constexpr double kLeastLoopPeriod = 0.1;

    explicit CTrackWnd(CParticlesDoc& document, QWidget* parent = nullptr);
    ~CTrackWnd() override;

    CParticlesDoc& GetDocument() const { return document; }
    /// The scene window whose play state the window shows, and over which its paths are drawn.
    void SetSceneWindow(CTV* scene);
    CTV* GetSceneWindow() const;
    /// What a scene window asks of this window (see `CTV::SetTrackWindow`); the layer it draws is the caller's.
    TrackWindowLink LinkToScene();

    // Rows.

    /// Shows a timeline; null shows an empty one of the window's own. Nothing when it is shown already.
    void SetTimeline(CTimeline* timeline);
    CTimeline& GetTimeline() const { return *timeline; }
    bool ShowsOwnTimeline() const { return timeline == &ownTimeline; }
    TrackRow* AddTrackRow(CTrack& track, int index = -1, bool insert = false);
    void AddGroupRows(CPossibility& group, GRID_ROW* parent, int index);
    void AddPropertyRows(CProperty& property, CPossibility& group, GRID_ROW* parent, GRID_ROW* groupRow, int index);
    TrackRow* GetRow(int index) const { return static_cast<TrackRow*>(GetTopRow(index)); }
    CTrack& GetTrack(int index) const { return timeline->GetTrack(index); }
    /// Drops every row, and with them every pointer into the model.
    void ResetRowState();
    /// Puts the emitter tracks that play the named emitters into their order, and their rows with them (see
    /// `CTimeline::MatchEmitterOrder`).
    void MatchEmitterOrder(std::span<const std::string> children, bool keepFirst);
    /// Lists the curves of an emitter below the first track, as an emitter track's special effects list those of the
    /// emitter that it plays: for an emitter item, whose own track plays none. The groups are the window's, no part
    /// of the track, so nothing of them is stored. Null lists none. When the groups must change, the rows go first,
    /// and `SetTimeline` builds them again; answers whether they went.
    bool SetItemDiagrams(CParticleSystemLib* emitter);

    // The time axis.

    /// The length of the time axis: the timeline's duration, unless the view has been given another.
    double GetViewSpan() const { return viewSpan > 0 ? viewSpan : timeline->GetDuration(); }
    /// Lays the time axis over `seconds` without changing the timeline; 0 goes back to its duration.
    void SetViewSpan(double seconds);
    double GetFrameTime() const { return 1.0 / GetFrameRateOf(); }
    int GetFrameRateOf() const { return std::max(1, timeline->GetProperties().framesPerSecond); }
    int GetFrameRate() const override { return GetFrameRateOf(); }
    double GetMaxZoom() const;
    double GetZoom() const { return zoom; }
    double GetViewStart() const { return viewStart; }
    double GetViewEnd() const { return viewEnd; }
    /// The pixel offset of a time from the time axis' origin, the key column's left edge + 8.
    int TimeToPixel(double t) const;
    /// A time relative to the view start.
    double PixelToTime(int x) const;
    /// The time at an offset from the key column's left edge.
    double TimeAtX(int dx) const;
    void UpdateViewEnd();
    /// The x of a key from the key column's left edge.
    int KeyToPixel(const CKey& key) const;

    /// Nothing in compact mode.
    bool ScrollVert(int delta) override;
    /// Shows the view with a zoom and a start, as far as the timeline allows.
    void SetView(double newZoom, double start);
    void ZoomIn();
    void ZoomOut();
    void ToggleZoom();
    void ResetView();
    void EnsureTimeVisible();
    void GoToAdjacentKey(bool next);
    void GoToFirstFrame();
    void GoToLastFrame();
    void GoToNextFrame();
    void GoToPreviousFrame();
    /// Sets the current time, and tells whoever follows it.
    void SetCurrentTime(double seconds);
    /// The latest time, in seconds, that the current-frame value takes.
    double GetLatestFrameTime() const;

    /// The rectangles of the time column and the band above it.
    struct TimeGeometry {
        GridRect keyArea, bottomStrip, topBand, zoomArea, zoomOut, zoomIn, zoomTrack, zoomKnob;
        GridRect overview, overviewRange, overviewLeftEdge, overviewRightEdge, overviewWork, overviewTime;
        GridRect ruler, timeMarker, frameValuer;
        /// In the grid's own header band; empty without one.
        GridRect workBand, workBar, workLeftHandle, workRightHandle;
    };
    TimeGeometry GetTimeGeometry() const;
    int HitTestHeader(int x, int y);
    int GetHeaderHit() const { return headerHit; }

    /// Where the parts of a group's or a property's row stand, found from the layout as painting places them.
    struct TreeRowParts {
        /// The square that opens and closes the row; empty without children.
        GridRect expander;
        /// The name's extent; a property's is widened for its selection.
        GridRect name;
        /// A mask's blend mode and inverted box; empty for other rows.
        GridRect modeSelector, invertedBox;
        /// In the first column: a mask's lock box. In the value column: a transform's Reset.
        GridRect lockBox, reset;
    };
    TreeRowParts GetTreeRowParts(GRID_ROW& row) const;

    // Commands.

    void SetPlaying(bool on);
    bool IsPlaying() const;
    void TogglePlay() { SetPlaying(!IsPlaying()); }
    /// Stops playback and adds a key to `keys` at the track's current frame. A camera's new place, while the scene
    /// is seen from its own orbit and not through a camera, is where the scene's eye stands.
    CKey& AddKeyAtCurrentTime(CTrack& track, CKeyArray& keys);
    void ToggleRepeat();
    virtual void ToggleExpanded(int row);
    /// With `deselect`, as Shift does, every track and key is deselected instead.
    void SelectAll(bool deselect = false);
    /// Of every track; answers whether any went.
    bool DeleteSelectedKeys();
    /// One undo step; false and no step when nothing was selected.
    bool DeleteSelectedKeysAsStep();
    int GetHoldMode() const { return holdMode; }
    void SetHoldMode(int mode) { holdMode = mode; }
    /// For a click on a track's Stretch value: the stretch dialog, whose OK sets the value and keeps the hold mode.
    void OpenStretchDialog(CTrack& track, CValuer& stretch);
    bool UsesCompactRows() const { return compactMode; }
    /// Compact rows hold the grid one row down, so that the first track's own row stays above the rows and the rows
    /// below it show; nothing stands left of the time column in a track's row, and the rows do not scroll.
    void SetCompactMode(bool on);
    /// Hides the controls of the band that belong to one kind of object: the clip planes, the viewport and the
    /// camera controls. Whoever binds the window to a selection shows the ones that apply again.
    void HideHeaderElements();
    /// Shows, fills and places the controls of the selected obstacle, wind or camera, and places the frame above them.
    void RefreshObjectElements();
    const ObjectElements& GetObjectElements() const { return objectElements; }
    const HeaderCells& GetHeaderCells() const { return headerCells; }
    /// The valuer cell at a point of a row's cell: the In, Out, Duration or Stretch of a track row, or the value
    /// editor of a key array row; null elsewhere. `rect` takes its rectangle.
    ELEMENT* GetCellElement(int columnId, const GRID_ROW& row, int x, int y, GridRect* rect = nullptr) const;
    bool DrawsTimeLineInRows() const { return !UsesCompactRows(); }
    virtual bool ShowsWorkArea() const { return true; }
    virtual bool AllowsBarDrag() const { return true; }
    virtual bool UsesHeaderGrid() const { return false; }
    virtual bool OffersLabelColourMenu() const { return true; }
    /// The colour of an unlocked track's bar; its label colour unless a window knows better.
    virtual QColor GetBarColour(const CTrack& track) const { return GetLabelColour(track); }
    /// Whether the x and y of positions and anchors read as per cent (a material's layers, while it says so).
    virtual bool ShowsPlacesInPercent() const { return false; }
    /// Whether a press on a track's name may start a drag of its row; a window that reorders its tracks answers yes.
    virtual bool AllowsRowDrag() const { return false; }
    /// Whether position rows show and take the button that chooses between a curved and a straight path.
    virtual bool ShowsKeyRowButtons() const { return true; }

    // Keys.

    void BeginKeyDrag(double grabTime, int grabFrame, CKey& key);
    void EndKeyDrag();
    bool IsKeyDragActive() const { return draggedKey != nullptr; }
    /// A drag of the end of an array's loop, which sets its period to the time under the pointer within the limits
    /// of its period cell; `grabOffset` is the press's distance from the end. Beyond the time column the view
    /// scrolls, and the end goes with it.
    void BeginLoopEndDrag(CTrack& track, CKeyArray& keys, int grabOffset = 0);
    /// The least and the greatest repeat period, in seconds, of one of a track's arrays.
    virtual std::pair<double, double> GetLoopPeriodLimits(const CTrack& track, const CKeyArray& keys) const;
    /// Stores a repeat period set by a drag.
    virtual void SetLoopPeriod(CTrack& track, CKeyArray& keys, double seconds);
    bool IsLoopEndDragActive() const { return loopEndKeys != nullptr; }
    void BeginBarDrag(int mode, int grabOffset, int row);
    void EndBarDrag();
    bool IsBarDragActive() const { return barDragMode != -1; }
    /// Whether a press moves the current time: on the ruler, the overview's time mark or the frame value.
    bool IsDraggingTime() const
    {
        return capturedHeader == kRuler || capturedHeader == kOverviewTime || capturedHeader == kFrameValuer;
    }
    /// The key found by the last press, with its row; null when it hit none.
    CKey* GetLastPressedKey() const { return lastPressedKey; }
    void SetLastPressedKey(CKey* key, KeyArrayRow* row)
    {
        lastPressedKey = key;
        lastPressedRow = row;
    }
    /// Offers a rectangle to every key array: selects the keys in it, or answers the first one with `single`.
    CKey* HitTestKeys(const GridRect& rect, bool single);
    void StartKeyRectSelection(int mode, const GridRect& start);
    /// Adds or removes the keys of the key arrays whose toggle the rectangle touches.
    void SweepKeyToggles(const GridRect& rect, bool remove);

    /// The emitter whose curves an emitter track's special effects list, read whenever the track's rows are built.
    DiagramSource diagramSource = GetResourceEmitter;
    /// Runs for a double click on a key: the key's dialog opens here. Without it a double click only selects.
    std::function<void(CTrack& track, CKeyArray& keys, int keyIndex)> openKeyDialog;
    /// The rows left of the time column, by the row and its cell, for arrays of subclasses.
    GridRect GetKeyColumnRect() const;
    /// The x of the time axis' origin.
    int GetTimeOrigin() const { return GetColumn(kColumnTime).x + kMargin; }
    int GetTimeRight() const;

Q_SIGNALS:
    /// The current time was set from the window: by the ruler, a frame step or a key button.
    void TimeChanged(double seconds);
    /// The rows were built again for another timeline.
    void TimelineShown();
    /// The document's model is being replaced: the timeline shown until now still lives, and is dropped next.
    void LeavingModel();

protected:
    /// The camera list, the list of emitters for the camera, the custom camera check and the viewport background
    /// check, once made: `HideHeaderElements` hides them with the rest.
    std::vector<ELEMENT*> cameraControls;

    /// Where the transport buttons go; the base makes the zoom buttons only.
    virtual void CreateToolbar();

    // The grid.
    int GetFixedColumnWidth() const override;
    int GetContentWidth() const override;
    int GetVisibleWidth() const override;
    void SetScrollX(int x) override;
    void ResetScrollY() override;
    void RecalcLayout() override;
    /// Gives the shape array of every mask shown the place of its row's label.
    void NoteMaskLabels();
    bool IsSelectedRow(int index) const override;
    ELEMENT* NextEditTarget(ELEMENT* element) override;
    /// An edit of model-bound cells is one undo step, and none when it changes nothing.
    void BeginChange() override;
    void EndChange() override;
    void SelectRowsInRect(const GridRect& rect) override;
    void SelectRowInRect(int topRow, GRID_ROW& row) override;
    void BeginRectSelection(const GridRect& start) override;
    void EndRectSelection() override;
    void OnElementChanged() override { update(); }
    /// In a row, the field fills the height of the value's cell and reaches past the value to the right.
    GridRect GetTypingRect(const ELEMENT& element, const GridRect& painted) const override;
    void OnRepeatTimer() override;

    // Painting.
    void Paint(QPainter& painter) override;
    void PaintBackground(QPainter& painter, const GridRect& rect) override;
    void PaintCell(QPainter& painter, int columnId, int topRow, GRID_ROW& row, const GridRect& cell) override;
    void PaintRowSeparator(QPainter& painter, const GridRect& gap) override;
    virtual void PaintExpandMark(QPainter& painter, const GridRect& rect, bool expanded, const QColor& colour) const;
    void PaintTreeCell(QPainter& painter, int columnId, GRID_ROW& row, const GridRect& cell);
    /// How a new track's rows open: the track's own flag, or all open in compact mode; nothing with a header band.
    virtual void InitTrackRow(TrackRow& row, CTrack& track);

    // The mouse and the keys.
    int OnCellPress(int column, int topRow, GRID_ROW* row, int item, int localX, int localY, int keyFlags) override;
    /// A press on a property's row at a point of the window, whichever column its parts reach into; false when
    /// nothing took it.
    bool PressProperty(GRID_ROW& row, int x, int y, int keyFlags);
    /// Opens the menu of blend modes for `mask`, and gives the chosen one to it or to every selected sibling.
    void ChooseMaskType(CPropertyMask& mask, const GridRect& selector);
    void HandleLButtonUp(int keyFlags, int x, int y) override;
    void OnEditResult(int column, int row, bool accepted, const QString& text) override;
    void HandleMouseMove(int keyFlags, int x, int y) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    /// A window whose grid draws its own header band takes its style when it first shows.
    void showEvent(QShowEvent* event) override;
    /// Gives the grid its header band when `UsesHeaderGrid` asks for one. A subclass calls it from its constructor,
    /// before it builds rows, since how a new track's rows open depends on the band.
    void ApplyHeaderGridStyle();

private:
    void CreateColumns();
    void SetViewFrom(double start);
    /// Lays the view out again, with its zoom, when the length of the time axis has changed since it was laid out, as
    /// when the emitter has been given another duration.
    void FollowViewSpan();
    void ApplyZoom(double newZoom, double start, double end);
    /// The time that a zoom keeps in place: the current time where the view shows it, else the view's middle.
    double GetZoomCentre() const;
    /// Zooms about that time, the view kept inside the timeline.
    void ZoomAboutCentre(double newZoom);
    void PressHeader(int x, int y);
    void DragHeader(int x, int y);
    void ReleaseHeader();
    void OnCellDrag(int x, int keyFlags);
    void DragBar(int x, int keyFlags);
    void DragLoopEnd(int dx);
    int PressTrackCell(int column, int topRow, TrackRow& row, int item, int x, int y, int keyFlags);
    void ShowParentMenu(CTrack& track);
    void SelectTrackByClick(int index, int keyFlags);
    void ForEachKeyRow(const std::function<void(int row, KeyArrayRow& keys)>& visit);
    void DeselectAll();

    void PaintTimeHeader(QPainter& painter, const TimeGeometry& g);
    void PaintRuler(QPainter& painter, const TimeGeometry& g);
    void PaintZoomSlider(QPainter& painter, const TimeGeometry& g);
    void PaintTimeMarker(QPainter& painter, const TimeGeometry& g);
    /// Widens the value column where the value cells of a shown row reach past it (three components of a 3D item,
    /// long numbers), so that none runs into the time column.
    void FitValueColumn();
    /// Places the controls of the selected item after the frame, whose right end `labelX` keeps clear of.
    void PlaceObjectElements(int labelX);
    /// Stores the value column's width in the settings when the user has changed it.
    void KeepValueColumnWidth();
    /// Tells what the small buttons of the key rows do.
    bool event(QEvent* event) override;
    /// Where the box of the current time is drawn on the ruler; top -1 when it is not.
    GridRect GetTimeMarkerBox(const TimeGeometry& g) const;
    /// The ruler's labels that the current-time box meets, drawn after it.
    struct RulerLabel {
        QRect rect;
        QString text;
    };
    std::vector<RulerLabel> rulerLabels;
    void PaintWorkBar(QPainter& painter, const TimeGeometry& g);
    /// Moves the work area's start, end or both by a time, within the timeline and never turned round.
    void MoveWorkArea(int part, double dt);
    /// Seconds per pixel of the time column.
    double GetWorkDragScale() const;
    void ShadeOutsideWorkArea(QPainter& painter, const GridRect& area);
    void PaintTrackLayer(QPainter& painter);
    /// The emitter whose working interval bounds a track's span: that of a single shown emitter for its own track;
    /// null for any other track.
    const CDoruvEmitter* GetSpanEmitter(const CTrack& track, int index) const;
    /// Whether the track's timeline is played by a group with no definition of its own; `parts` gets how each of
    /// its members is bound.
    bool GetPlayingGroupParts(const CTrack& track, std::vector<BindingKind>& parts) const;
    void PaintRowLayer(QPainter& painter);
    void PaintTrackCell(QPainter& painter, int columnId, int topRow, TrackRow& row, const GridRect& cell);
    void PaintFrameValuer(QPainter& painter, const TimeGeometry& g);
    /// "(N fps)", which a window with a header band shows after the current frame, and where.
    QString GetRateText() const;
    GridRect GetRateBox(const TimeGeometry& g) const;
    void PaintTrackBar(QPainter& painter, const TrackRow& row);
    /// The parts of a track's bar in its row: the In..Out bar, its two handles and the span of the content.
    struct BarParts {
        GridRect bar, leftHandle, rightHandle, content;
    };
    BarParts GetBarParts(const TrackRow& row) const;

    CParticlesDoc& document;
    QPointer<CTV> sceneWindow;
    QTimer displayTimer;
    /// The special effects group of `SetItemDiagrams`, under a root of its own.
    std::unique_ptr<CPossibilityList> itemDiagrams;
    CTimeline ownTimeline;
    CTimeline* timeline = &ownTimeline;

    double viewStart = 0;
    double viewEnd = 30;
    double zoom = 1;
    double viewSpan = 0;
    /// The length of the time axis when the view was last laid out.
    double laidSpan = 0;

    int headerHit = kHeaderNone;
    QPoint headerGrab{-1, -1};
    int capturedHeader = kHeaderNone;
    QPoint capturedGrab{-1, -1};
    bool headerPressHandled = false;
    std::unique_ptr<CValuerElement> frameValuer;
    HeaderCells headerCells;
    ObjectElements objectElements;
    /// The middle of the frame valuer's line in the band.
    int frameValuerLine = 20;
    bool frameValuerPressed = false;

    int rectMode = -1;
    CKey* draggedKey = nullptr;
    CKeyArray* loopEndKeys = nullptr;
    CTrack* loopEndTrack = nullptr;
    int loopEndGrab = 0;
    double keyGrabTime = 0;
    int keyGrabFrame = 0;
    int barDragMode = -1;
    int barGrabOffset = 0;
    int barDragRow = -1;
    bool cellPressed = false;
    CKey* lastPressedKey = nullptr;
    KeyArrayRow* lastPressedRow = nullptr;
    bool compactMode = false;
    int holdMode = 0;
    int editTargetPosition = 0;
    int commentRow = -1;
    bool editTargetSelfGiven = false;
    /// The value column's width as the settings have it.
    int keptValueWidth = 0;
    /// Whether each track's rotation had keys or was selected at the last press.
    std::vector<bool> rotationStates;
    static bool HasRotationState(const CTrack& track);
    /// The colour of the track's label and bar: its entry of the label colours. A material layer shows its
    /// multitexture group's, and white without one.
    static QColor GetLabelColour(const CTrack& track);
};

}  // namespace Zuverida
