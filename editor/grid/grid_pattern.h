#pragma once

#include <QColor>
#include <QIcon>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

class QFont;
class QPainter;

namespace Zuverida {

class CValuer;
class ELEMENT;

/// A rectangle of client pixels whose right and bottom edges lie outside it, as the grid computes with them.
struct GridRect {
    int left = 0, top = 0, right = 0, bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool Intersects(const GridRect& other) const
    {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
    GridRect Intersected(const GridRect& other) const;
    GridRect Moved(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    GridRect Inflated(int dx, int dy) const { return {left - dx, top - dy, right + dx, bottom + dy}; }
    QRect ToQRect() const { return {left, top, Width(), Height()}; }
    bool operator==(const GridRect&) const = default;
};

/// A node of the grid's row tree. A row owns its children.
struct GRID_ROW {
    GRID_ROW() = default;
    GRID_ROW(const GRID_ROW&) = delete;
    GRID_ROW& operator=(const GRID_ROW&) = delete;
    virtual ~GRID_ROW() = default;

    /// Top in client pixels, and running number among the visible rows; both set by the layout.
    int y = 0;
    int index = -1;
    bool shown = true;
    bool enabled = true;
    /// Expanding or collapsing the parent shows or hides this row.
    bool followsParent = true;
    bool expanded = false;
    std::vector<std::unique_ptr<GRID_ROW>> children;
    GRID_ROW* next = nullptr;
    GRID_ROW* parent = nullptr;
    /// What the row shows, and a tag, both the subclass's own.
    void* data = nullptr;
    int kind = -1;

    int GetChildCount() const { return static_cast<int>(children.size()); }
    GRID_ROW* GetChild(int i) const { return children[i].get(); }
    /// A default row, or `row` when given; -1 appends.
    GRID_ROW* InsertChild(int position = -1, std::unique_ptr<GRID_ROW> row = nullptr);
    /// Ignores a bad index.
    void DeleteChild(int i);
    void DeleteChildren();
    /// Shows or hides the children that follow this row, down through those that are expanded.
    void SetExpanded(bool on);
    /// Whether `row` is this row or lies below it.
    bool Holds(const GRID_ROW* row) const;

    /// The walk of the rows below `root` in order; `expandedOnly` skips the children of collapsed rows.
    static GRID_ROW* Next(GRID_ROW* row, const GRID_ROW* root, bool expandedOnly);
    /// The next shown row of the walk through expanded rows.
    static GRID_ROW* NextVisible(GRID_ROW* row, const GRID_ROW* root);

private:
    void ApplyExpansion(bool on);
};

/// A picture or text in a column's header cell; clickable pictures also stand in the column's cells.
struct COLUMN_ITEM {
    /// From the cell's left edge.
    int x = 0;
    /// The side of the square; -1 for text, which is never hit.
    int width = 16;
    QIcon picture;
    QString text;
    bool shown = true;
};

struct GRID_COLUMN {
    std::vector<COLUMN_ITEM> items;
    /// The column's name in the column menu; an empty caption keeps it out of the menu.
    QString caption;
    int x = 0;
    bool visible = true;
    bool editable = true;
    bool movable = true;
    /// Takes the width up to the client's right edge.
    bool fill = false;
    int minWidth = 12;
    /// Only compared with `minWidth`: a column whose minimum is not below it cannot be resized.
    int maxWidth = 500;
    int width = 12;
    int id = 0;

    int GetItemCount() const { return static_cast<int>(items.size()); }
    bool CanResize() const { return minWidth < maxWidth; }
};

/// What lies under a point.
enum GridHitKind {
    kHitNothing = 0,
    kHitHeader = 1,
    kHitRowGap = 2,
    kHitResizeGrip = 3,
    kHitEditableCell = 4,
    kHitCell = 5,
    kHitRightMargin = 6,
    kHitBottomMargin = 7,
    kHitFrame = 8,
    kHitLeftArrow = 9,
    kHitRightArrow = 10,
    kHitHorzThumb = 11,
    kHitUpArrow = 12,
    kHitDownArrow = 13,
    kHitVertThumb = 14,
    kHitElement = 15,
};

/// The answer of `HitTest`. The local point is relative to the top-left corner of the part hit.
struct GRID_HIT {
    int kind = kHitNothing;
    int x = -1, y = -1;
    int column = -1;
    int topRow = -1;
    GRID_ROW* row = nullptr;
    int columnId = -1;
    /// Of the element, or of the column item.
    int item = -1;
};

/// The style bits of a grid.
enum GridStyle {
    kColumnGaps = 1,
    kRowGaps = 2,
    kGripsInHeaderOnly = 4,
    kHeaderBand = 8,
    kFrame = 16,
    kHorzScrollBar = 32,
    kVertScrollBar = 64,
};

enum GridDragMode { kNoDrag = 0, kRectSelection = 1, kRowDrag = 2 };

/// The model and painter of an owner-drawn grid: columns with an optional header band, a tree of rows, and elements,
/// free or bound to cells, laid out into rectangles, scrolled by bars that it draws itself, hit-tested and painted.
/// It owns no window: `CGridPatternWnd` turns a widget's events into calls here. Subclasses change the look and
/// behaviour by overriding the virtual operations.
///
/// All coordinates are client pixels. The grid owns its columns, rows and elements.
class CGridPattern {
public:
    static constexpr int kNoRow = -1;
    static constexpr int kNoPress = -1000000;

    CGridPattern();
    CGridPattern(const CGridPattern&) = delete;
    CGridPattern& operator=(const CGridPattern&) = delete;
    virtual ~CGridPattern();

    // Constants, which subclasses may answer otherwise.

    virtual int GetHeaderHeight() const { return 22; }
    virtual int GetRowHeight() const { return 18; }
    virtual int GetRowGap() const { return 0; }
    virtual int GetColumnGap() const { return 3; }
    virtual int GetFrameWidth() const { return 1; }
    virtual int GetScrollBarSize() const { return 18; }
    virtual int GetFixedColumnWidth() const { return 150; }
    virtual int GetVertBarTopSpace() const { return 0; }
    /// Of the bar's size to the shortest usable arrow: arrows under 13 pixels hide the bar's controls.
    virtual double GetArrowRatio() const { return 1.3; }
    virtual int GetHorzScrollStep() const { return 15; }
    virtual int GetVertScrollStep() const { return GetRowHeight(); }
    virtual QColor GetBackColor() const { return {240, 240, 240}; }

    // Set up.

    /// Creates that many default columns, whose ids are their indexes, and top-level rows.
    void Init(const GridRect& client, int columnCount, int rowCount, int style);
    int GetStyle() const { return style; }
    void SetStyle(int newStyle) { style = newStyle; }
    bool HasHeader() const { return style & kHeaderBand; }
    bool HasFrame() const { return style & kFrame; }
    void SetClientRect(const GridRect& client);
    const GridRect& GetClientRect() const { return client; }

    // Columns.

    int GetColumnCount() const { return static_cast<int>(columns.size()); }
    GRID_COLUMN& GetColumn(int index) const { return *columns[index]; }
    int FindColumnIndexById(int id) const;
    GRID_COLUMN* FindColumnById(int id) const;
    /// A picture item 16 pixels wide; a null icon adds an item without a picture.
    void AddBitmap(GRID_COLUMN& column, const QIcon& picture);
    /// A text item.
    void AddPictureFile(GRID_COLUMN& column, const QString& text);
    /// Changes the width, never below the nearest visible column's minimum; the maximum is not enforced.
    void ResizeColumn(int index, int delta);

    // Rows.

    int GetRowCount() const { return static_cast<int>(rows.size()); }
    GRID_ROW* GetTopRow(int index) const { return rows[index].get(); }
    /// A default row when none is given; -1 appends.
    GRID_ROW* InsertRow(std::unique_ptr<GRID_ROW> row = nullptr, int position = -1);
    /// Deletes the row with its subtree and its cell-bound elements. Any index brings the vertical offset to 0.
    void DeleteRow(int index);
    void DeleteAllRows();
    /// Exchanges two top-level rows with their subtrees and elements; the current row goes with its row. Ignores bad
    /// indices.
    void SwapRows(int first, int second);
    int GetCurrentRow() const { return currentRow; }
    virtual void SetSelectedRow(int index);
    virtual bool IsSelectedRow(int index) const { return index == currentRow; }
    /// The number of rows that a walk from a top-level row visits.
    static int CountVisibleRows(GRID_ROW* top);
    /// Calls `visit(row)` for the shown rows below a top-level row, in order. Walks must not nest.
    template <typename Visit>
    static void ForEachVisibleRow(GRID_ROW* top, Visit visit)
    {
        if (!top->shown)
            return;
        for (GRID_ROW* row = top; row; row = GRID_ROW::NextVisible(row, top))
            visit(row);
    }
    /// The first and last visible top-level indexes; -1 and -2 when none.
    std::pair<int, int> GetVisibleRowRange();
    std::pair<int, int> GetVisibleRowIndexRange();
    /// The top-level row under a point, -1 for none; at or below the content's bottom the row count. In insertion
    /// mode the upper half of a row, middle included, answers the row after it.
    virtual int RowFromY(int y, bool insertion) const;

    // Elements.

    int GetElementCount() const { return static_cast<int>(elements.size()); }
    ELEMENT* GetElement(int index) const { return elements[index].get(); }
    int IndexOfElement(const ELEMENT* element) const;
    virtual ELEMENT& InsertElement(std::unique_ptr<ELEMENT> element, int position = -1);
    /// Ignores a bad index.
    void DeleteElement(int index);
    virtual GridRect GetElementRect(int index) const;
    /// Where the typing field of a value element opens, from the rectangle in which its value was painted: a little
    /// wider than the value, so that a longer number fits.
    virtual GridRect GetTypingRect(const ELEMENT& element, const GridRect& painted) const;
    /// The elements that one edit reaches: the element itself once, then null. Call until null.
    virtual ELEMENT* NextEditTarget(ELEMENT* element);
    /// Around the changes that an edit makes to model-bound elements.
    virtual void BeginChange() {}
    virtual void EndChange() {}

    // What elements ask of the window that shows the grid. A grid without one answers these.

    virtual void OnElementChanged() {}
    virtual void RepaintRect(const GridRect& /*rect*/) {}
    virtual bool IsWindowEnabled() const { return true; }
    /// Frames per second of times shown in valuer cells.
    virtual int GetFrameRate() const { return 30; }
    virtual QFont GetGridFont() const;
    /// Opens the in-place editor; column -1 with a rectangle edits outside cells.
    virtual void BeginEdit(int /*column*/, int /*topRow*/, const QString& /*text*/, const GridRect* /*rect*/ = nullptr,
                           const QFont* /*font*/ = nullptr)
    {
    }
    /// The valuer whose text the in-place editor edits.
    CValuer* GetEditedValuer() const { return editedValuer; }
    void SetEditedValuer(CValuer* valuer) { editedValuer = valuer; }
    /// Pops a menu at a client point and answers the index of the chosen entry, -1 for none.
    struct MenuEntry {
        QString text;
        QIcon icon;
        bool checked = false;
        bool enabled = true;
        bool separatorAfter = false;
    };
    virtual int PopUpMenu(const std::vector<MenuEntry>& /*entries*/, int /*x*/, int /*y*/) { return -1; }
    /// Milliseconds of the mouse event being handled, which tell a click from a drag.
    virtual quint64 GetEventTime() const { return 0; }

    // Scrolling.

    int GetScrollX() const { return scrollX; }
    int GetScrollY() const { return scrollY; }
    virtual void SetScrollX(int x) { scrollX = x; }
    virtual void SetScrollY(int y) { scrollY = y; }
    virtual void ResetScrollY();
    virtual int GetContentWidth() const { return totalWidth; }
    virtual int GetVisibleWidth() const;
    virtual int GetContentHeight() const { return totalHeight; }
    virtual int GetVisibleHeight() const;
    virtual bool ScrollHorz(int delta);
    virtual bool ScrollVert(int delta);
    bool NeedsHorzScroll() const { return horzVisible < horzContent; }
    bool NeedsVertScroll() const { return vertVisible < vertContent; }
    int GetScrollRangeY() const { return vertContent - vertVisible; }
    /// Leaves the columns where they are when the horizontal bar scrolls something else; -1 lets them follow.
    void SetNonScrollingMarker(int marker) { nonScrolling = marker; }
    struct Thumb {
        int position = 0, length = 0;
        double ratio = 0;
    };
    /// The thumb grows as the range shrinks. May correct `offset` so that the thumb stays inside the track.
    Thumb ComputeScrollThumb(int track, int& offset, int content, int visible) const;

    // Layout.

    virtual int LayoutColumns();
    virtual int LayoutRows();
    virtual void RecalcLayout();
    GridRect GetCellRect(int column, int topRow) const;
    GridRect GetCellRect(int column, const GRID_ROW& row) const;
    /// A square centred vertically in the cell.
    GridRect GetCellItemRect(const COLUMN_ITEM& item, const GridRect& cell) const;

    struct Layout {
        GridRect client, content, dataArea, header, rightMargin, bottomMargin;
        GridRect horzStrip, vertStrip, corner, horzBar, vertBar, fixedPart;
        GridRect leftArrow, rightArrow, upArrow, downArrow, horzTrack, vertTrack, horzThumb, vertThumb;
    };
    const Layout& GetLayout() const { return layout; }
    double GetHorzRatio() const { return horzRatio; }
    double GetVertRatio() const { return vertRatio; }

    // Hit test and gestures.

    const GRID_HIT& HitTest(int x, int y);
    const GRID_HIT& GetLastHit() const { return hit; }
    void CaptureCell(int column, int topRow, GRID_ROW* row);
    void ReleaseCell() { CaptureCell(-1, -1, nullptr); }
    bool HasCapturedCell() const { return capturedRow != nullptr || capturedTopRow != -1; }
    /// Whether that part is pressed; -1 asks whether any is.
    bool IsPressedPart(int kind) const { return kind == -1 ? pressedPart != -1 : pressedPart == kind; }
    int GetPressedPart() const { return pressedPart; }
    int GetPressedElement() const { return pressedElement; }
    int GetDragMode() const { return dragMode; }

    virtual void BeginRectSelection(const GridRect& start);
    virtual void EndRectSelection();
    /// Ordered and clipped to the data area.
    GridRect GetSelectionRect() const;
    virtual void SelectRowsInRect(const GridRect& rect);
    /// What touching a row with the selection rectangle means.
    virtual void SelectRowInRect(int topRow, GRID_ROW& row) = 0;
    virtual void BeginDrag(const GridRect& start);
    virtual void EndDrag();

    // Painting.

    virtual void Paint(QPainter& painter);
    virtual void PaintBackground(QPainter& painter, const GridRect& rect);
    virtual void PaintMargins(QPainter& painter, const GridRect& right, const GridRect& bottom);
    virtual void PaintHeader(QPainter& painter, const GridRect& rect);
    virtual void PaintCell(QPainter& /*painter*/, int /*columnId*/, int /*topRow*/, GRID_ROW& /*row*/,
                           const GridRect& /*cell*/)
    {
    }
    virtual void PaintHeaderCell(QPainter& painter, int columnId, const GridRect& rect);
    virtual void PaintColumnSeparator(QPainter& painter, const GridRect& gap);
    virtual void PaintRowSeparator(QPainter& painter, const GridRect& gap);
    virtual void PaintFrame(QPainter& painter, const GridRect& rect);
    virtual void PaintHorzScrollBar(QPainter& painter, const GridRect& strip, bool fill);
    virtual void PaintVertScrollBar(QPainter& painter, const GridRect& strip, bool fill);
    virtual void PaintCorner(QPainter& painter, const GridRect& rect);
    virtual void PaintElements(QPainter& painter, bool inCell);
    void PaintRowHighlight(QPainter& painter, int topRow, const GridRect& rect);
    /// The outline of the selection rectangle.
    void PaintSelectionOutline(QPainter& painter) const;
    /// A box with its corners cut by 2 pixels.
    static void DrawCutCornerBox(QPainter& painter, const GridRect& rect, const QColor& fill, const QColor& outline);
    /// A box with cut left corners, and cut right ones unless `squareRight`.
    static void DrawCellBox(QPainter& painter, const GridRect& rect, const QColor& fill, const QColor& outline,
                            bool squareRight = false);
    /// A solid triangle of lines 1, 3, 5 and 7 long whose tip points in `direction` (0 up, 1 down, 2 left, 3 right).
    static void DrawArrowGlyph(QPainter& painter, int tipX, int tipY, int direction, const QColor& colour,
                               const QColor& tipColour);
    /// A line from one pixel to another, both drawn, whatever the pen width of the painter.
    static void DrawPixelLine(QPainter& painter, int x1, int y1, int x2, int y2);
    static void FillRect(QPainter& painter, const GridRect& rect, const QColor& colour);
    /// The part of the client that cells and their elements are clipped to.
    GridRect GetClipArea() const;
    /// Lets `Paint` draw the free elements.
    bool paintsFreeElements = true;

protected:
    /// While set, a hit test answers the captured cell or pressed part wherever the point is.
    void SetPressedPart(int kind) { pressedPart = kind; }
    void SetPressedElement(int index) { pressedElement = index; }
    int heldArrow = -1;

    // The column moved by its header, and where it is drawn.
    int movingColumn = -1;
    int movingX = -1;

    int dragMode = kNoDrag;
    /// The corner where the selection began, and the one that follows the mouse.
    int selectionX1 = -1, selectionY1 = -1, selectionX2 = -1, selectionY2 = -1;
    int pressX = kNoPress, pressY = kNoPress;
    int dragPermission = 0;

private:
    void HitCapturedCell(int x, int y);
    void HitColumnItem(const GRID_COLUMN& column, const GridRect& cell, int x, int y, bool topLevelOnly);
    bool HitScrollBars(int x, int y);
    bool HitElements(int x, int y);
    void HitContent(int x, int y);
    void LayoutScrollBars(const GridRect& inner);
    void PaintScrollBar(QPainter& painter, const GridRect& strip, bool fill, bool horizontal);

    int style = 0;
    GridRect client;
    Layout layout;

    int horzContent = 0, horzVisible = 0, vertContent = 0, vertVisible = 0;
    double horzRatio = 0, vertRatio = 0;
    int totalWidth = 0, totalHeight = 0;
    int scrollX = 0, scrollY = 0;
    int nonScrolling = -1;

    std::vector<std::unique_ptr<GRID_COLUMN>> columns;
    std::vector<std::unique_ptr<GRID_ROW>> rows;
    std::vector<std::unique_ptr<ELEMENT>> elements;

    GRID_HIT hit;
    int currentRow = kNoRow;
    int capturedColumn = -1, capturedTopRow = -1;
    GRID_ROW* capturedRow = nullptr;
    int pressedPart = -1;
    int pressedElement = -1;

    int firstVisibleRow = -1, lastVisibleRow = -2, firstVisibleTop = -1, lastVisibleTop = -2;
    bool rowCacheStale = true;

    CValuer* editedValuer = nullptr;
    bool editTargetGiven = false;
};

}  // namespace Zuverida
