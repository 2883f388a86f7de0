// The pointer and the wheel over a scene window: the item's marker and its frame's edges take a press first, then the
// forms, then the emitter's manipulator, then the window's own ways to look around; the wheel zooms.
#include "editor/sceneview/scene_window.h"

#include "editor/sceneview/scene_view.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>

namespace Zuverida {
namespace {

/// One notch of the wheel, 120 units, zooms by 7.5 %.
constexpr float kWheelUnitsPerZoom = 1600;

}  // namespace

void CTV::SetZoom(float zoom, bool keepPan)
{
    Zuverida::SetZoom(preview.GetScene(), size(), std::min(zoom, zoomLimit), keepPan);
    update();
}

void CTV::OnWheelZoom(Qt::KeyboardModifiers modifiers, int delta)
{
    SetZoom(GetView().zoom * (1 - static_cast<float>(delta) / kWheelUnitsPerZoom), modifiers & Qt::ShiftModifier);
}

void CTV::wheelEvent(QWheelEvent* event)
{
    OnWheelZoom(event->modifiers(), -event->angleDelta().y());
}

void CTV::mousePressEvent(QMouseEvent* event)
{
    const bool shapes = ShowsTrackShapes();
    const bool edits = EditsShownItem();
    input.AllowEdits(edits);
    // A plain left press takes the item's marker, or the edges of its frame where the manipulator does not lie,
    // before the forms.
    if (event->button() == Qt::LeftButton && !(event->modifiers() & (Qt::ShiftModifier | Qt::AltModifier))) {
        const QPoint point = event->pos();
        if (input.HitsMarker(point, size()) ||
            (!(edits && manipulator.HitAt(point, size())) && input.HitsEdges(point, size()))) {
            input.Press(event->button(), event->modifiers(), point, size());
            update();
            return;
        }
    }
    // The manipulator's axes and rings come before the forms, as they do before the frame's edges.
    if (edits && manipulator.Press(event->button(), event->modifiers(), event->pos(), size())) {
        update();
        return;
    }
    if (shapes && forms.Press(event->button(), event->modifiers(), event->pos(), size())) {
        update();
        return;
    }
    // The press may have deselected the forms.
    UpdateTrackWindow();
    input.Press(event->button(), event->modifiers(), event->pos(), size());
    // What neither the forms nor the window's own marks took is a click on nothing, or a rubber band.
    if (shapes && event->button() == Qt::LeftButton && !input.IsDragging()) {
        forms.PressOnNothing(event->modifiers(), event->pos(), size());
        update();
    }
}

void CTV::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (ShowsTrackShapes() && event->button() == Qt::LeftButton &&
        forms.DoubleClick(event->modifiers(), event->pos(), size(), this))
        update();
    else
        mousePressEvent(event);
}

void CTV::mouseMoveEvent(QMouseEvent* event)
{
    const bool editing = forms.IsDragging();
    // The forms follow the pointer; the keys, and the track window, take what a drag did when it ends.
    if (ShowsTrackShapes() && forms.Move(event->buttons(), event->modifiers(), event->pos(), size()))
        update();
    if (editing)
        return;
    if (manipulator.IsDragging()) {
        // It too writes the keys at each move.
        if (manipulator.Move(event->pos(), size())) {
            update();
            UpdateTrackWindow();
        }
        return;
    }
    if (event->buttons() == Qt::NoButton) {
        input.Cancel();
        input.AllowEdits(EditsShownItem());
        // An axis or a ring of the manipulator can be taken hold of, and lights up.
        if (EditsShownItem() && manipulator.Hover(event->pos(), size()))
            update();
        setCursor(manipulator.GetHovered() ? Qt::PointingHandCursor : input.GetCursor(event->pos(), size()));
    } else if (input.Move(event->pos(), size())) {
        update();
    }
}

void CTV::mouseReleaseEvent(QMouseEvent* event)
{
    if (ShowsTrackShapes() && forms.Release(event->button(), event->modifiers(), event->pos(), size())) {
        update();
        // What a click selected in the scene is selected in the track window too.
        UpdateTrackWindow();
    } else if (manipulator.Release(event->button())) {
        update();
        // The keys that it moved or turned show there.
        UpdateTrackWindow();
    } else
        input.Release(event->button());
}

}  // namespace Zuverida
