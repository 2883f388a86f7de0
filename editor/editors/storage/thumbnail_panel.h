#pragma once

#include "editor/widgets/decorated_bitmap.h"

#include <QAbstractScrollArea>

#include <memory>
#include <vector>

class QLineEdit;

namespace Zuverida {

class Group;

/// One grid of thumbnails, cell i showing entry i of its group.
class ABlankSection {
public:
    struct Cell {
        ABitmap picture;
        bool selected = false;
    };

    ABlankSection(Group& group, QSize cellSize) : group(group), cellSize(cellSize) {}

    Group& GetGroup() const { return group; }
    QSize GetCellSize() const { return cellSize; }
    int GetCount() const { return static_cast<int>(cells.size()); }
    Cell* GetAt(int index) { return index >= 0 && index < GetCount() ? &cells[index] : nullptr; }

    /// In the panel's pixels, with the scroll offset taken off.
    QRect GetCellRect(int index) const;
    /// -1 over no cell.
    int HitTest(QPoint point) const;
    std::vector<int> CellsInRect(const QRect& area) const;
    /// The cell before which a drop at `point` goes: that of the nearest cell, or the next when the point lies right
    /// of its middle; -1 for the end.
    int FindInsertPosition(QPoint point) const;
    int GetSelectedCount() const;
    /// The index of the k-th selected cell, -1 when there is none.
    int GetSelected(int k) const;
    int GetFirstSelected() const { return GetSelected(0); }

    void FitColumns(int viewWidth);
    int GetContentWidth() const;
    int GetContentHeight() const;

private:
    friend class ATreeBlank;

    Group& group;
    QSize cellSize;
    std::vector<Cell> cells;
    int scrollX = 0, scrollY = 0;
    int columns = 1;
    bool filled = false;
};

/// Shows the entries of groups as thumbnails, one group at a time. Cells are selected by clicks (Ctrl toggles, Shift
/// extends from the outermost selected cells) and by a rubber band; selected cells can be dragged onto another cell,
/// and animate on the owner's tick.
class ATreeBlank : public QAbstractScrollArea {
    Q_OBJECT

public:
    static constexpr int kPadding = 3;
    static constexpr int kMargin = 3;
    static constexpr int kGap = 3;

    explicit ATreeBlank(QWidget* parent = nullptr);

    /// Cells show `cellSize` of picture inside their border.
    int AddSection(Group& group, QSize cellSize);
    bool ShowSection(int index);
    int GetSectionCount() const { return static_cast<int>(sections.size()); }
    ABlankSection* GetSection(int index) const;
    ABlankSection* GetCurrentSection() const { return GetSection(current); }
    Group* GetCurrentGroup() const;
    /// The first selected cell, -1 when none.
    int GetCurrentCell() const;

    /// Shows the caption of the entry under the mouse.
    void SetCaptionWindow(QLineEdit* window) { captionWindow = window; }
    void SetSelectOnPress(bool on) { selectOnPress = on; }
    void SetAnimate(bool on) { animate = on; }
    /// Said in the middle of a section that has no cells.
    void SetEmptyText(QString text);
    bool IsDragging() const { return dragging; }
    /// The window of the picture that follows the pointer while cells are dragged; null while none are.
    QWidget* GetDragImage() const { return dragImage.get(); }

    /// A cell for entry `index` of the shown group, which must exist; -1 appends.
    void AddCell(int index = -1);
    /// Renders the cell's entry again at `frame`. False for a bad index, a deleted entry, or an unselected cell when
    /// only selected ones are asked for.
    bool RefreshCell(int index, int frame, bool onlySelected = false);
    /// Replaces the labels of a cell.
    void SetLabel(int index, const QString& text);
    /// Takes the cell away; its entry is the caller's.
    void RemoveCell(int index);
    void SetSelected(int index, bool on);
    void SelectAll(bool on);

    /// Auto-scrolls a rubber band, or shows the next frame of the selected cells.
    virtual void OnTick();

Q_SIGNALS:
    void SelectionChanged();

protected:
    /// The selected cells were dropped on `target`; -1 over no cell.
    virtual void OnDropOnCell(int target, bool copy);
    virtual bool CanDrag() const { return true; }
    /// The drag ended at `point` of the viewport: by default a drop on the cell there.
    virtual void OnDragEnd(QPoint point, bool copy);
    enum DragState { kOverNothing = 0, kOutside = 1, kOverCell = 2, kCopyOverCell = 3, kMoveThere = 4, kCopyThere = 5 };
    virtual int GetDragState(QPoint point, bool copy) const;
    /// Ends the drag's state, and answers the cell that it started from.
    int FinishDrag();
    /// `press` is of another button while the left one is still down on the panel, banding or dragging.
    bool IsLeftGestureRunning(const QMouseEvent& press) const;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void Layout();
    void UpdateCaption(QPoint point);
    void SelectTouched(const QRect& area, Qt::KeyboardModifiers modifiers);
    /// The dragged cell's picture, marked for what a drop in `state` would do.
    QImage MakeDragImage(int state) const;
    /// Puts the drag image under the pointer, in the look of what a drop there would do.
    void ShowDragImage();

    std::vector<std::unique_ptr<ABlankSection>> sections;
    int current = -1;
    QLineEdit* captionWindow = nullptr;
    bool selectOnPress = true;
    bool animate = true;
    /// One for every panel while the program runs: an entry selected in a storage opened again goes on from there.
    static inline int animationFrame = 0;
    QString emptyText;

    bool buttonDown = false;
    bool banding = false;
    /// In content coordinates.
    QPoint pressPoint;
    QPoint currentPoint;
    bool pressedOnSelected = false;
    bool dragging = false;
    int dragSource = -1;
    QPoint dragHotSpot;
    QPoint dragPoint;
    bool dragCopies = false;
    /// A window of its own, so that the picture follows the pointer over the other panels of the dialog as well.
    std::unique_ptr<QWidget> dragImage;
    int dragImageState = -1;
};

}  // namespace Zuverida
