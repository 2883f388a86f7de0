#pragma once

#include "editor/tree/drag_badge.h"
#include "editor/tree/model/transfer.h"
#include "editor/tree/tree_rows.h"

#include <QTimer>

namespace Zuverida {

/// The project tree with its gestures: dragging nodes, Ctrl+click on a particle type's picture, the right button, and
/// dropped effect files, which Shift merges. What they do to the document is in editor/tree/model.
class CTreeParticleSystem : public TreeRows {
public:
    explicit CTreeParticleSystem(CParticlesDoc& document, QWidget* parent = nullptr);

    /// Where a row's picture is, in the viewport.
    QRect GetIconRect(const QTreeWidgetItem* row) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    /// The selected node is the one that is dragged.
    struct Drag {
        std::unique_ptr<DragBadge> badge;
        QPoint cursor;
        Qt::KeyboardModifiers keys;
    };

    bool ToggleMarkAt(const QMouseEvent& event);
    void BeginDrag();
    void EndDrag();
    void UpdateDragFeedback();
    void FollowDragKey(const QKeyEvent& event, bool down);
    void ScrollTowardsCursor();
    /// Nothing while the cursor is outside the tree.
    std::optional<NodeDrop> GetDrop() const;

    /// Where the left button went down on a row, until it is released.
    std::optional<QPoint> pressedAt;
    std::optional<Drag> drag;
    QTimer dragScrolling;
};

}  // namespace Zuverida
