// The mouse and the keys of a graph window.

#include "editor/curves/painting/glyphs.h"
#include "editor/curves/parametr_wnd.h"

#include <QMouseEvent>
#include <QToolTip>

namespace Zuverida {
namespace {

constexpr int kBorderReach = 3;
/// A right press that is shorter, in milliseconds, asks for the menu.
constexpr quint64 kMenuClickTime = 450;
constexpr int kWheelNotch = 120;
constexpr float kZoomPerNotch = 1.5f;
constexpr int kNudge = 2, kLongNudge = 10;
constexpr int kSwatchBands = 3;

QPoint GetArrowDirection(int key)
{
    return {(key == Qt::Key_Right) - (key == Qt::Key_Left), (key == Qt::Key_Down) - (key == Qt::Key_Up)};
}

bool IsMarker(HitKind kind)
{
    return kind == HitKind::FirstMarker || kind == HitKind::SecondMarker;
}

}  // namespace

const GraphButton* CParametrWnd::HitTestControls(QPoint pixel) const
{
    if (!GetParam())
        return nullptr;
    const auto found = std::ranges::find_if(buttons, [&](const GraphButton& button) {
        if (!button.rect.contains(pixel) || (button.command == GraphCommand::GoToPartner && IsAlwaysExpanded()))
            return false;
        // A point on the strip's top edge reaches into the caption.
        return button.command != GraphCommand::Help ||
               (FitCaption(graph, button).contains(pixel) && graph.HitTestGraph(pixel).kind != HitKind::Point);
    });
    if (found == buttons.end() || (found->command == GraphCommand::Collapse && IsAlwaysExpanded()))
        return nullptr;
    return &*found;
}

bool CParametrWnd::IsOnBorder(QPoint pixel) const
{
    return host && GetSizeState() == SizeState::Normal &&
           (pixel.y() < kBorderReach || pixel.y() >= height() - kBorderReach);
}

Qt::CursorShape CParametrWnd::GetCursorAt(QPoint pixel) const
{
    if (IsOnBorder(pixel))
        return Qt::SplitVCursor;
    if (const GraphButton* button = HitTestControls(pixel))
        return button->command == GraphCommand::Help ? Qt::PointingHandCursor : Qt::ArrowCursor;
    const HitKind kind = graph.HitTestGraph(pixel).kind;
    if (kind == HitKind::Separator)
        return graph.IsStacked() ? Qt::SizeVerCursor : Qt::SizeHorCursor;
    return IsMarker(kind) ? Qt::SplitHCursor : kind == HitKind::Segment ? Qt::CrossCursor : Qt::ArrowCursor;
}

bool CParametrWnd::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return GraphWindow::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    if (const GraphButton* button = HitTestControls(help->pos())) {
        const QString text = button->command == GraphCommand::Help ? GetCurveCaption(graph, button->entry)
                                                                   : GetCommandText(button->command);
        QToolTip::showText(help->globalPos(), text, this, button->rect);
    }
    return true;
}

void CParametrWnd::mousePressEvent(QMouseEvent* event)
{
    setFocus();
    if (event->buttons() == Qt::LeftButton)
        OnLButtonDown(*event);
    else if (event->buttons() == Qt::RightButton && !IsFixedHeight())
        OnRButtonDown(*event);
}

void CParametrWnd::OnLButtonDown(const QMouseEvent& event)
{
    const QPoint pixel = event.position().toPoint();
    if (IsOnBorder(pixel)) {
        borderDrag = {pixel.y() < kBorderReach, event.globalPosition().toPoint().y(), height()};
    } else if (const GraphButton* button = HitTestControls(pixel)) {
        graph.SetCurrentCurve(button->entry);
        ExecuteCommand(button->command, (pixel.y() - button->rect.y()) * kSwatchBands / button->rect.height());
    } else {
        gestures.Press(pixel, event.modifiers());
        AfterEdit();
    }
}

void CParametrWnd::OnRButtonDown(const QMouseEvent& event)
{
    const QPoint pixel = event.position().toPoint();
    rightPress = {pixel, pixel.y(), event.timestamp()};
    if (const GraphHit hit = graph.HitTestGraph(pixel); hit.kind != HitKind::Nothing)
        graph.SetCurrentCurve(hit.entry);
    setCursor(Qt::SizeVerCursor);
    LayOut();
}

void CParametrWnd::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pixel = event->position().toPoint();
    if (borderDrag) {
        const int moved = event->globalPosition().toPoint().y() - borderDrag->pressScreenY;
        const int before = GetExpandedHeight();
        host->SetExpandedHeight(*this, borderDrag->startHeight + (borderDrag->top ? -moved : moved), borderDrag->top);
        // The values move with the top border as they do with the bottom one.
        if (borderDrag->top)
            graph.ScrollVisibleValues(before - GetExpandedHeight());
    } else if (rightPress) {
        const QPoint moved = pixel - rightPress->pixel;
        rightPress->still = rightPress->still && std::abs(moved.x()) <= 1 && std::abs(moved.y()) <= 1;
        if (!rightPress->still && GetSizeState() != SizeState::Collapsed)
            graph.ScrollValues(pixel.y() - std::exchange(rightPress->lastY, pixel.y()));
        LayOut();
    } else if (gestures.GetKind() != HitKind::Nothing) {
        gestures.Drag(pixel);
        if (host && IsMarker(gestures.GetKind()))
            host->InvalidateWindows();
        AfterEdit();
    } else {
        if (gestures.UpdateHoverPoint(pixel))
            update();
        setCursor(GetCursorAt(pixel));
    }
}

void CParametrWnd::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pixel = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        borderDrag.reset();
        gestures.Release(pixel);
        AfterEdit();
    } else if (event->button() == Qt::RightButton) {
        const std::optional<RightPress> press = std::exchange(rightPress, std::nullopt);
        if (press && press->still && event->timestamp() - press->time < kMenuClickTime)
            ShowContextMenu(event->globalPosition().toPoint());
    }
    setCursor(GetCursorAt(pixel));
}

void CParametrWnd::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint pixel = event->position().toPoint();
    if (event->button() != Qt::LeftButton || IsFixedHeight() || IsOnBorder(pixel) || HitTestControls(pixel))
        return mousePressEvent(event);
    // The press that came just before may have begun a gesture, whose release a dialog would swallow.
    gestures.Abandon();
    if (const GraphHit hit = graph.HitTestGraph(pixel); hit.kind == HitKind::Point) {
        graph.SetCurrentCurve(hit.entry);
        EditCoordinates(hit.point);
    } else {
        ExecuteCommand(GetSizeState() == SizeState::Normal ? GraphCommand::Maximise : GraphCommand::Restore);
    }
}

void CParametrWnd::leaveEvent(QEvent*)
{
    if (gestures.GetKind() == HitKind::Nothing) {
        gestures.Abandon();
        update();
    }
}

void CParametrWnd::wheelEvent(QWheelEvent* event)
{
    if (GetSizeState() != SizeState::Maximised)
        return event->ignore();
    wheelTurn += event->angleDelta().y();
    const int notches = wheelTurn / kWheelNotch;
    wheelTurn %= kWheelNotch;
    if (notches != 0 && gestures.GetKind() == HitKind::Nothing) {
        graph.ZoomValues(std::pow(kZoomPerNotch, static_cast<float>(notches)));
        LayOut();
    }
}

void CParametrWnd::keyPressEvent(QKeyEvent* event)
{
    // With Shift the two commands do something else, and their shortcuts do not match.
    const bool shifted = event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
    if (shifted && event->key() == Qt::Key_V) {
        OnEditPaste(true);
    } else if (shifted && event->key() == Qt::Key_A) {
        graphCommands.SelectAll(false);
    } else if (!GetArrowDirection(event->key()).isNull()) {
        heldArrows.insert(event->key());
        QPoint direction;
        for (const int key : heldArrows)
            direction += GetArrowDirection(key);
        gestures.Nudge(direction * (event->modifiers() & Qt::ShiftModifier ? kLongNudge : kNudge));
    } else {
        return GraphWindow::keyPressEvent(event);
    }
    AfterEdit();
}

void CParametrWnd::keyReleaseEvent(QKeyEvent* event)
{
    if (!event->isAutoRepeat() && heldArrows.erase(event->key()) > 0 && heldArrows.empty())
        gestures.EndNudge();
    GraphWindow::keyReleaseEvent(event);
}

}  // namespace Zuverida
