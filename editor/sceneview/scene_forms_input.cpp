// The pointer on the forms: a press, a drag and its release, which writes each value that the drag changed as an
// undo step of its own, and the double click that opens the dialog of a point or a key.

#include "editor/sceneview/scene_forms.h"

#include "editor/document/document.h"
#include "editor/sceneview/key_dialogs.h"
#include "editor/sceneview/preview/scene_preview.h"
#include "editor/sceneview/scene_view.h"
#include "editor/shapes/forms/key_path_form.h"
#include "editor/shapes/point_dialog.h"
#include "engine/model/items/scene_item.h"
#include "engine/tracks/timeline.h"
#include "engine/tracks/track.h"

namespace Zuverida {

VECTOR2 SceneForms::ToViewUnits(QPoint point) const
{
    return VECTOR2{static_cast<float>(point.x()), static_cast<float>(point.y())} - centre;
}

int SceneForms::Flags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    return (buttons & Qt::LeftButton ? kLeftButton : 0) | (buttons & Qt::RightButton ? kRightButton : 0) |
           (modifiers & Qt::ShiftModifier ? kShiftKey : 0) | (modifiers & Qt::ControlModifier ? kCtrlKey : 0);
}

bool SceneForms::Press(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint point, QSize size)
{
    const VECTOR2 at = ToViewUnits(point);
    if (button == Qt::RightButton && dragging) {
        editor.OnRButtonDown(Flags(button, modifiers), at.x, at.y);
        return true;
    }
    if (button != Qt::LeftButton || (modifiers & Qt::AltModifier) || dragging)
        return false;
    Sync(SceneView(preview.GetScene(), size));
    const FORM_HIT hit = editor.HitAt(at.x, at.y);
    // Inside its square an emitter is moved by its marker, as a whole; the press selects the square, whose corners
    // then resize it. A square made for a window that only places the item moves by itself.
    if (hit.kind == FormHitKind::Inside && hit.form >= 0 && shown[hit.form].ownFrame && !ownFormMaker &&
        !preview.GetScene().GetOwner()->IsGraphics()) {
        editor.DeselectAll();
        editor.GetForm(hit.form).SetSelected(true);
        return false;
    }
    if (hit.kind == FormHitKind::None)
        return false;
    // What a form's drag changes goes into keys at the current time, which are set with the document standing still.
    preview.SetPlaying(false);
    // A press with Ctrl on a path's segment makes a point, and a key, at once: a step of its own.
    CParticlesDoc& document = preview.GetDocument();
    document.BeginUndo();
    editor.OnLButtonDown(Flags(button, modifiers), at.x, at.y);
    document.CommitUndo();
    if (editor.TakeEdited())
        preview.GetScene().Refresh();
    dragging = true;
    return true;
}

void SceneForms::PressOnNothing(Qt::KeyboardModifiers modifiers, QPoint point, QSize size)
{
    if (dragging || (modifiers & Qt::AltModifier))
        return;
    Sync(SceneView(preview.GetScene(), size));
    // The click waits: a release deselects, a drag draws a rubber band. Inside the shown emitter's square the press
    // only selected the square.
    const VECTOR2 at = ToViewUnits(point);
    if (editor.HitAt(at.x, at.y).kind != FormHitKind::None)
        return;
    editor.OnLButtonDown(Flags(Qt::LeftButton, modifiers), at.x, at.y);
    dragging = true;
}

bool SceneForms::DoubleClick(Qt::KeyboardModifiers modifiers, QPoint point, QSize size, QWidget* dialogParent)
{
    const VECTOR2 at = ToViewUnits(point);
    // The second press of the double click comes first on some systems; it ends here as a click.
    if (dragging)
        Release(Qt::LeftButton, modifiers, point, size);
    const SceneView view(preview.GetScene(), size);
    Sync(view);
    const FORM_HIT hit = editor.HitAt(at.x, at.y);
    const bool onPath =
        hit.kind == FormHitKind::Point || hit.kind == FormHitKind::Handle || hit.kind == FormHitKind::Segment;
    if (!onPath || hit.form < 0)
        return false;
    if (shown[hit.form].viewport || (shown[hit.form].track && !shown[hit.form].motionPath)) {
        // A point or a handle of any other form: its coordinates.
        CForm& form = editor.GetForm(hit.form);
        if (hit.kind == FormHitKind::Segment || !form.Editable() || !form.GetPoint(hit.point))
            return false;
        const CDialogPset::Mode mode = hit.kind == FormHitKind::Point ? CDialogPset::kPosition
                                       : hit.handleSide == 0          ? CDialogPset::kInHandle
                                                                      : CDialogPset::kOutHandle;
        CDialogPset dialog(preview.GetDocument(), form, hit.point, mode, dialogParent);
        dialog.exec();
        preview.GetScene().Refresh();
        return true;
    }
    auto& form = static_cast<CFormBezierKeyPosition&>(editor.GetForm(hit.form));
    if (!form.Editable())
        return false;
    CKeyArrayPosition& keys = form.GetKeys();
    CItem2* owner = preview.GetScene().GetOwner();
    // A track's path keeps the time and the handles of the track's timeline.
    CTrack* track = shown[hit.form].track;
    const CTimeline& timeline = track ? track->GetTimeline() : owner->timeline;
    const KeySpace space = track ? track->GetKeySpace() : KeySpace{view.is3d, owner->GetTrack(view.is3d).handleScale};
    CParticlesDoc& document = preview.GetDocument();
    int index = hit.point;
    CDialogKeyPset::Mode mode = CDialogKeyPset::kPosition;
    if (hit.kind == FormHitKind::Segment) {
        const int next = index + 1;
        if (next >= keys.GetKeyCount())
            return false;
        const int start = keys.GetKey(index).frame, end = keys.GetKey(next).frame;
        const int frame = keys.GetFrameAtParameter(index, hit.t, space);
        // Two keys never share a frame: the dialog is then that of the segment's start.
        if (frame > start && frame < end) {
            const UndoScope step(document);
            keys.AddKeyAt(frame, space);
            index = next;
        }
    } else if (hit.kind == FormHitKind::Handle) {
        mode = hit.handleSide == 0 ? CDialogKeyPset::kInHandle : CDialogKeyPset::kOutHandle;
    }
    if (index < 0 || index >= keys.GetKeyCount())
        return false;
    preview.GetScene().Refresh();
    CDialogKeyPset dialog(document, timeline, keys, index, mode, space.is3d, dialogParent);
    dialog.exec();
    preview.GetScene().Refresh();
    return true;
}

bool SceneForms::Move(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint point, QSize)
{
    const VECTOR2 at = ToViewUnits(point);
    if (!dragging) {
        if (buttons != Qt::NoButton)
            return false;
        const FORM_HIT before = editor.GetHighlight();
        editor.OnMouseMove(0, at.x, at.y);
        const FORM_HIT& after = editor.GetHighlight();
        return before.kind != after.kind || before.form != after.form || before.point != after.point ||
               before.handleSide != after.handleSide;
    }
    // The forms follow the pointer; what they stand for is written when the button is let go.
    editor.SetView(FrameOrigin(), centre, frameSize.width(), frameSize.height(), modifiers & Qt::ControlModifier,
                   modifiers & Qt::ShiftModifier);
    editor.OnMouseMove(Flags(buttons, modifiers), at.x, at.y);
    if (editor.TakeEdited())
        preview.GetScene().Refresh();
    return true;
}

bool SceneForms::Release(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint point, QSize)
{
    if (button != Qt::LeftButton || !dragging)
        return false;
    const VECTOR2 at = ToViewUnits(point);
    // Each form that the drag changed writes it back now, through the steps that the editor records; one called off
    // by the right button has gone back and writes nothing.
    editor.OnLButtonUp(Flags(Qt::NoButton, modifiers), at.x, at.y);
    dragging = false;
    editor.TakeEdited();
    preview.GetScene().Refresh();
    return true;
}

}  // namespace Zuverida