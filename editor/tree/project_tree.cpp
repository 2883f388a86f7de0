#include "editor/tree/project_tree.h"

#include "editor/base/dropped_files.h"
#include "editor/base/tee_file_mode.h"
#include "editor/document/document_files.h"
#include "editor/tree/model/editing.h"
#include "editor/tree/model/merge.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>

namespace Zuverida {
namespace {

/// A drag this near the top or the bottom scrolls by a row at each interval.
constexpr int kScrollMargin = 10;
constexpr int kScrollInterval = 80;
constexpr int kHighlightAlpha = 70;

QStringList GetDroppedEffects(const QDropEvent& event)
{
    QStringList paths = GetDroppedFiles(event);
    paths.removeIf([](const QString& path) { return !path.endsWith(".ptc", Qt::CaseInsensitive); });
    return paths;
}

bool IsMerge(const QDropEvent& event)
{
    return event.modifiers().testFlag(Qt::ShiftModifier);
}

/// Any number of effects can be merged, but only one that comes alone can be opened.
bool CanTake(const QDropEvent& event)
{
    return !GetDroppedEffects(event).isEmpty() && (IsMerge(event) || GetDroppedFiles(event).size() == 1);
}

/// Shift proposes a move, after which the other program would delete its files.
void AcceptAsCopy(QDropEvent& event, bool accepted)
{
    event.setDropAction(Qt::CopyAction);
    event.setAccepted(accepted);
}

}  // namespace

CTreeParticleSystem::CTreeParticleSystem(CParticlesDoc& document, QWidget* parent) : TreeRows(document, parent)
{
    setAcceptDrops(true);
    dragScrolling.setInterval(kScrollInterval);
    connect(&dragScrolling, &QTimer::timeout, this, &CTreeParticleSystem::ScrollTowardsCursor);
    connect(&document, &CParticlesDoc::ViewsOutdated, this, &CTreeParticleSystem::EndDrag);
}

QRect CTreeParticleSystem::GetIconRect(const QTreeWidgetItem* row) const
{
    const QRect area = visualItemRect(row);
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    return {area.left() + margin, area.top(), iconSize().width(), area.height()};
}

bool CTreeParticleSystem::ToggleMarkAt(const QMouseEvent& event)
{
    const QTreeWidgetItem* row = itemAt(event.pos());
    CParticlesLib* type = GetNode(row).type;
    const bool isCtrlClick = event.button() == Qt::LeftButton && event.modifiers().testFlag(Qt::ControlModifier);
    if (!isCtrlClick || !type || !GetIconRect(row).contains(event.pos()))
        return false;
    ToggleMark(document, *type);
    return true;
}

void CTreeParticleSystem::mousePressEvent(QMouseEvent* event)
{
    EndDrag();
    if (event->button() == Qt::RightButton) {
        FinishRename();
        document.Select(GetNode(itemAt(event->pos())));
    } else if (!ToggleMarkAt(*event)) {
        TreeRows::mousePressEvent(event);
        if (event->button() == Qt::LeftButton && visualItemRect(itemAt(event->pos())).contains(event->pos())) {
            pressedAt = event->pos();
            // A click on the selected row selects it again, which the views may show afresh.
            if (GetNode(itemAt(event->pos())) == document.GetSelection())
                document.Select(GetNode(itemAt(event->pos())));
        }
    }
}

void CTreeParticleSystem::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!ToggleMarkAt(*event))
        TreeRows::mouseDoubleClickEvent(event);
}

void CTreeParticleSystem::mouseMoveEvent(QMouseEvent* event)
{
    // With a button down, the base class would move the selection along.
    if (event->buttons() == Qt::NoButton) {
        EndDrag();
        TreeRows::mouseMoveEvent(event);
    } else if (!drag && pressedAt &&
               (event->pos() - *pressedAt).manhattanLength() >= QApplication::startDragDistance()) {
        BeginDrag();
    }
    if (drag) {
        drag->cursor = event->pos();
        drag->keys = event->modifiers();
        UpdateDragFeedback();
    }
}

void CTreeParticleSystem::mouseReleaseEvent(QMouseEvent* event)
{
    if (!drag) {
        if (std::exchange(pressedAt, std::nullopt))
            TreeRows::mouseReleaseEvent(event);
        return;
    }
    drag->cursor = event->pos();
    drag->keys = event->modifiers();
    const std::optional<NodeDrop> drop = GetDrop();
    EndDrag();
    if (drop)
        Drop(document, *drop);
}

void CTreeParticleSystem::keyPressEvent(QKeyEvent* event)
{
    if (!drag)
        TreeRows::keyPressEvent(event);
    else if (event->key() == Qt::Key_Escape)
        EndDrag();
    else
        FollowDragKey(*event, true);
}

void CTreeParticleSystem::keyReleaseEvent(QKeyEvent* event)
{
    if (drag)
        FollowDragKey(*event, false);
    else
        TreeRows::keyReleaseEvent(event);
}

void CTreeParticleSystem::FollowDragKey(const QKeyEvent& event, bool down)
{
    if (event.key() == Qt::Key_Control)
        drag->keys.setFlag(Qt::ControlModifier, down);
    else if (event.key() == Qt::Key_Shift)
        drag->keys.setFlag(Qt::ShiftModifier, down);
    UpdateDragFeedback();
}

void CTreeParticleSystem::BeginDrag()
{
    // Started from a program with a timeline, the tree moves particle types only.
    if (IsTeeFileMode() && !document.GetSelection().type)
        return;
    if (const QTreeWidgetItem* row = FindRow(document.GetSelection())) {
        drag = Drag{std::make_unique<DragBadge>(row->icon(0), row->text(0), *window()), {}, {}};
        dragScrolling.start();
    }
}

void CTreeParticleSystem::EndDrag()
{
    pressedAt.reset();
    if (drag) {
        drag.reset();
        dragScrolling.stop();
        viewport()->update();
    }
}

std::optional<NodeDrop> CTreeParticleSystem::GetDrop() const
{
    if (!drag || !viewport()->rect().contains(drag->cursor))
        return std::nullopt;
    const QTreeWidgetItem* target = itemAt(drag->cursor);
    return NodeDrop{.dragged = document.GetSelection(),
                    .target = GetNode(target),
                    .copy = drag->keys.testFlag(Qt::ControlModifier),
                    .insideKey = drag->keys.testFlag(Qt::ShiftModifier),
                    .fromAbove = visualItemRect(currentItem()).top() < visualItemRect(target).top()};
}

void CTreeParticleSystem::UpdateDragFeedback()
{
    const std::optional<NodeDrop> drop = GetDrop();
    drag->badge->Follow(viewport()->mapToGlobal(drag->cursor), {.copy = drag->keys.testFlag(Qt::ControlModifier),
                                                                .inside = drop && drop->GoesInside(),
                                                                .refused = !drop || !drop->CanDrop()});
    viewport()->update();
}

void CTreeParticleSystem::ScrollTowardsCursor()
{
    if (drag->cursor.y() < kScrollMargin)
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (drag->cursor.y() >= viewport()->height() - kScrollMargin)
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    UpdateDragFeedback();
}

void CTreeParticleSystem::paintEvent(QPaintEvent* event)
{
    TreeRows::paintEvent(event);
    if (const std::optional<NodeDrop> drop = GetDrop(); drop && drop->target.item) {
        QColor highlight = palette().highlight().color();
        highlight.setAlpha(kHighlightAlpha);
        QPainter(viewport()).fillRect(visualItemRect(itemAt(drag->cursor)), highlight);
    }
}

void CTreeParticleSystem::dragEnterEvent(QDragEnterEvent* event)
{
    AcceptAsCopy(*event, !GetDroppedEffects(*event).isEmpty());
}

void CTreeParticleSystem::dragMoveEvent(QDragMoveEvent* event)
{
    AcceptAsCopy(*event, CanTake(*event));
}

void CTreeParticleSystem::dropEvent(QDropEvent* event)
{
    AcceptAsCopy(*event, CanTake(*event));
    if (!event->isAccepted())
        return;
    // Later, so that the program that the files came from does not wait for the answer to a question of ours.
    QTimer::singleShot(0, this, [this, merge = IsMerge(*event), paths = GetDroppedEffects(*event)] {
        if (merge)
            MergeFiles(document, paths);
        else if (OpenDocumentFile(document, paths[0]))
            SelectFirstEffect(document);
    });
}

}  // namespace Zuverida
