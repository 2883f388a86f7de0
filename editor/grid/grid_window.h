#pragma once

#include "editor/grid/grid_element.h"

#include <QTimer>
#include <QWidget>

namespace Zuverida {

/// The widget of a grid: it turns the mouse, keyboard, timer, paint and drop events into hit tests, scrolling,
/// column resizing and moving, rectangle selection, row drags between grid windows, element presses and clicks and
/// in-place editing, and tells its subclasses of clicks on cells and headers, drops and edits.
class CGridPatternWnd : public QWidget, public CGridPattern {
public:
    /// Mouse key flags, as elements and cells get them.
    static constexpr int kLeftButton = 1, kRightButton = 2, kShift = 4, kCtrl = 8;

    explicit CGridPatternWnd(QWidget* parent = nullptr);
    ~CGridPatternWnd() override;

    /// Without a rectangle the grid takes the whole widget.
    virtual void CreateGrid(const GridRect* rect, int columnCount, int rowCount, int style);
    void BeginEdit(int column, int topRow, const QString& text, const GridRect* rect = nullptr,
                   const QFont* font = nullptr) override;
    /// Closes the in-place editor and gives an accepted text to the edited valuer.
    virtual void OnEditResult(int column, int row, bool accepted, const QString& text);
    /// Tab in the typing field of a value: applies the text, then types into the next value, or with `forward` false
    /// the one before.
    void TypeIntoNextValue(bool forward);
    bool IsEditing() const;
    CEditGrid& GetEditor() const { return *editor; }

    // What subclasses learn.

    virtual void OnHeaderClick(int /*columnId*/, int /*localX*/, int /*localY*/) {}
    virtual void ShowColumnMenu(int column, int localX, int localY);
    /// Answers the drag permission: 0 nothing, 1 a rectangle selection, 2 a row drag.
    virtual int OnCellPress(int /*column*/, int /*topRow*/, GRID_ROW* /*row*/, int /*item*/, int /*localX*/,
                            int /*localY*/, int /*keyFlags*/)
    {
        return 1;
    }
    virtual void OnCellRightClick(int /*column*/, int /*topRow*/, GRID_ROW* /*row*/, int /*item*/, int /*localX*/,
                                  int /*localY*/, int /*keyFlags*/)
    {
    }
    /// On release over an editable cell.
    virtual void OnCellClick(int /*column*/, int /*topRow*/, GRID_ROW* /*row*/, int /*item*/, int /*localX*/,
                             int /*localY*/)
    {
    }
    virtual void OnCellMouseMove(int /*column*/, int /*topRow*/, int /*item*/, int /*localX*/, int /*localY*/,
                                 int /*keyFlags*/)
    {
    }
    virtual void ElementPress(int index, int localX, int localY);
    virtual void ElementClick(int index, int localX, int localY);
    /// On the target of a row drag, with the row that `DropRowAt` gave.
    virtual void OnDrop(CGridPatternWnd& /*source*/, int /*insertionRow*/) {}
    /// The row that a row drag released at `y` drops on: by default the gap between rows nearest to it.
    virtual int DropRowAt(int y) const { return RowFromY(y, true); }
    virtual void OnDropFiles(const GRID_HIT& /*hit*/, const QStringList& /*files*/) {}
    /// Around an accepted in-place edit of a valuer.
    virtual void BeforeEditValue() {}
    virtual void AfterEditValue() {}
    virtual void OnRepeatTimer();
    virtual void PaintDragMarker(QPainter& painter);
    /// 3 over a column resize grip, 1 over an item of an editable cell, else the element's cursor kind.
    virtual void SetGridCursor(int kind);

    // Overrides of the grid.

    void OnElementChanged() override {}
    void RepaintRect(const GridRect& rect) override { update(rect.ToQRect()); }
    bool IsWindowEnabled() const override { return isEnabled(); }
    QFont GetGridFont() const override { return font(); }
    int PopUpMenu(const std::vector<MenuEntry>& entries, int x, int y) override;
    quint64 GetEventTime() const override { return eventTime; }
    ELEMENT& InsertElement(std::unique_ptr<ELEMENT> element, int position = -1) override;
    void SetSelectedRow(int index) override;
    bool ScrollHorz(int delta) override;
    bool ScrollVert(int delta) override;
    void BeginRectSelection(const GridRect& start) override;
    void EndRectSelection() override;
    void BeginDrag(const GridRect& start) override;
    void EndDrag() override;
    void RecalcLayout() override;

    // Helpers.

    /// Lets a frame of each selected top-level row in view, as wide as column `column`, follow the mouse until the
    /// row drag ends; false, with no picture, when no selected row is in view.
    bool BeginDragImage(int column);
    /// The picture that follows the mouse during a row drag, or null.
    const QWidget* GetDragImage() const { return dragImage.get(); }

    void StartRepeatTimer(bool fast, int period = 0);
    void StopRepeatTimer();
    bool IsRepeatTimerRunning() const { return repeatTimer.isActive(); }
    /// Files of these extensions (lower case, without the point) may be dropped on the window; none turns it off.
    void AcceptDroppedFiles(const QStringList& extensions);
    void HandleLButtonDown(int keyFlags, int x, int y);
    /// The first entry of the column menu.
    QString hideText = "X";
    /// Grid windows into which a row drag of this one may drop, itself first.
    std::vector<CGridPatternWnd*> dropTargets;
    int GetDropRow() const { return dropRow; }
    /// Presses or releases the element whose hot key this is; other windows pass their keys here too.
    void HandleHotKey(QKeyEvent& event, bool down);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    /// The accepted local files of a drop, sorted; the drop is accepted.
    QStringList DroppedFiles(QDropEvent& event) const;

    virtual void HandleLButtonUp(int keyFlags, int x, int y);
    virtual void HandleMouseMove(int keyFlags, int x, int y);
    virtual void HandleRButtonDown(int keyFlags, int x, int y);

    static int GetKeyFlags(const QMouseEvent& event);
    /// The copy of the hit taken when the left button went down.
    GRID_HIT pressHit;
    QPoint lastMouse{-1, -1};

private:
    void UpdateHoverStates();
    void ShowHint(const ELEMENT* element);
    void MoveColumnHeader(int x, int y);
    void DragThumb(bool horizontal, int local);
    void UpdateDropTargets(QPoint global);
    QStringList FilterDroppedFiles(const QStringList& paths) const;

    void MoveDragImage(QPoint global);

    std::unique_ptr<CEditGrid> editor;
    std::unique_ptr<QWidget> dragImage;
    /// The point of the picture that stays under the mouse.
    QPoint dragHotSpot;
    QTimer repeatTimer;
    bool firstPeriod = false;
    int dropRow = -1;
    int dragSourceRow = -1;
    QStringList acceptedKinds;
    quint64 eventTime = 0;
    const ELEMENT* hintShown = nullptr;
    bool swallowRelease = false;
};

/// A grid window that adds nothing, for grids that select no rows.
class CGridEmpty : public CGridPatternWnd {
public:
    using CGridPatternWnd::CGridPatternWnd;

    QColor GetBackColor() const override { return {237, 233, 235}; }
    void SelectRowInRect(int, GRID_ROW&) override {}
};

}  // namespace Zuverida
