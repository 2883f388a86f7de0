// The mouse in a vector editor: presses, drags with their snapping, and releases.

#include "editor/shapes/forms/vector_editor.h"

#include "engine/curves/keys/bezier_split.h"

#include <algorithm>
#include <cmath>

namespace Zuverida {
namespace {

/// Turns a model displacement into the frame of a form turned by `degrees`.
VECTOR2 IntoFrame(VECTOR2 d, double degrees)
{
    const double length = std::hypot(d.x, d.y);
    const double direction = std::atan2(d.y, d.x) - degrees * PI_D / 180;
    return {static_cast<float>(std::cos(direction) * length), static_cast<float>(std::sin(direction) * length)};
}

/// A model displacement in the units of a transformed form's points.
VECTOR2 IntoFormUnits(VECTOR2 d, const CForm& form)
{
    const VECTOR2 turned = IntoFrame(d, form.GetAngle());
    return {turned.x / form.GetScaleX(), turned.y / form.GetScaleY()};
}

double WrapTurn(double degrees)
{
    return degrees - 360 * std::trunc(degrees / 360);
}

}  // namespace

VECTOR2 CVectorEditor::ToModel(VECTOR2 view) const
{
    const CForm* form = IsPressed() ? forms[pressed.form].get() : nullptr;
    if (form && !form->PerAxisZoom())
        return view / zoom;
    return {view.x / GetScaleX(), view.y / GetScaleY()};
}

void CVectorEditor::SnapToGrid(VECTOR2& point) const
{
    if (!snapToGrid)
        return;
    const float stepX = static_cast<float>(gridCell[0]) * zoom, stepY = static_cast<float>(gridCell[1]) * zoom;
    const float gx = std::round((point.x + viewCentre.x - frameOrigin.x) / stepX);
    const float gy = std::round((point.y + viewCentre.y - frameOrigin.y) / stepY);
    point = {gx * stepX + frameOrigin.x - viewCentre.x, gy * stepY + frameOrigin.y - viewCentre.y};
}

void CVectorEditor::SnapAngle(VECTOR2& point) const
{
    if (!ctrlDown || !hasLastPoint)
        return;
    const VECTOR2 from{lastPoint.x * GetScaleX(), lastPoint.y * GetScaleY()};
    const VECTOR2 d = point - from;
    constexpr double kStep = PI_D / 4;
    const double direction = std::round(std::atan2(d.y, d.x) / kStep) * kStep;
    const float length = d.Length();
    point = from + VECTOR2{static_cast<float>(std::cos(direction)), static_cast<float>(std::sin(direction))} * length;
}

VECTOR2 CVectorEditor::GetDragDelta(float x, float y, bool snap)
{
    VECTOR2 point{x, y};
    if (snap) {
        SnapToGrid(point);
        SnapAngle(point);
    }
    HitTest(point.x, point.y);
    return ToModel({hover.grabX - pressed.grabX, hover.grabY - pressed.grabY});
}

bool CVectorEditor::InsertPointOnSegment(float x, float y)
{
    CForm& form = *forms[hover.form];
    if (!form.HasEditablePoints() || !form.Editable())
        return false;
    const int next = form.GetNextPointIndex(hover.point);
    CPset* p0 = form.GetPoint(hover.point);
    CPset* p1 = next >= 0 ? form.GetPoint(next) : nullptr;
    if (!p0 || !p1)
        return false;
    CBezierPoint start = *p0, end = *p1;
    const CBezierPoint middle = BezierInterpolateKeys3d(static_cast<float>(hover.t), start, end, p0->factor);
    p0->outHandle = start.outHandle;
    p0->outHandleZ = start.outHandleZ;
    p1->inHandle = end.inHandle;
    p1->inHandleZ = end.inHandleZ;
    CPset point(p0->is3d);
    static_cast<CBezierPoint&>(point) = middle;
    point.factor = p0->factor;
    form.InsertPointAfter(point, hover.point);
    form.UpdateContours();
    form.OnPointInserted(hover.point + 1, hover.t);
    Edited(form, -1);
    HitTest(x, y);
    return true;
}

VECTOR3 CVectorEditor::GetPressAnchor3D(CForm& form, const FORM_HIT& hit)
{
    if (hit.kind == FormHitKind::Inside || hit.kind == FormHitKind::Manipulator)
        return form.GetPivot3d();
    if (hit.kind != FormHitKind::Point && hit.kind != FormHitKind::Handle && hit.kind != FormHitKind::Segment)
        return {};
    const bool saved = form.IsSourceSwitch();
    form.SetSourceSwitch(true);
    VECTOR3 at;
    if (const CPset* point = form.GetPoint(hit.point)) {
        at = point->Position3d() + form.GetSourceOrigin();
        if (hit.kind == FormHitKind::Handle)
            at += hit.handleSide ? point->OutHandle3d() : point->InHandle3d();
        else if (hit.kind == FormHitKind::Segment)
            if (const CPset* next = form.GetPoint(form.GetNextPointIndex(hit.point)))
                at += point->Bezier3DPoint(static_cast<float>(hit.t), *next);
    }
    form.SetSourceSwitch(saved);
    return at;
}

void CVectorEditor::OnLButtonDown(int flags, float x, float y)
{
    pressTime = clock();
    mousePoint = {x, y};
    cancelDrag = false;
    lastPoint = {x / GetScaleX(), y / GetScaleY()};
    hasLastPoint = true;
    clickPending = true;
    pressPoint = {x, y};
    ResetPress();
    HitTest(x, y);
    if (hover.kind == FormHitKind::None)
        return;
    if ((flags & kCtrlKey) && hover.kind == FormHitKind::Segment) {
        InsertPointOnSegment(x, y);
        if (hover.kind == FormHitKind::None)
            return;
    }
    CForm& form = *forms[hover.form];
    if (hover.kind == FormHitKind::Manipulator)
        form.BeginManipulatorDrag(hover.manipulatorId);
    pressed = hover;
}

void CVectorEditor::OnMouseMove(int flags, float x, float y)
{
    highlight = {};
    mousePoint = {x, y};
    if (flags & kLeftButton) {
        if (clickPending) {
            if (IsPressed()) {
                const bool near =
                    std::abs(x - pressPoint.x) < kClickTravel && std::abs(y - pressPoint.y) < kClickTravel;
                if (pressed.kind == FormHitKind::Inside && near && clock() - pressTime < kClickMs)
                    return;
                clickPending = false;
                ApplyClickSelection(false, flags & kCtrlKey, flags & kShiftKey);
            } else if (std::abs(x - pressPoint.x) >= 2 || std::abs(y - pressPoint.y) >= 2) {
                clickPending = false;
                band[0] = static_cast<int>(pressPoint.x);
                band[1] = static_cast<int>(pressPoint.y);
                band[2] = static_cast<int>(x);
                band[3] = static_cast<int>(y);
            }
        }
        if (IsPressed()) {
            if (!clickPending)
                Drag(flags, x, y);
        } else if (IsRubberBandActive()) {
            band[2] = static_cast<int>(x);
            band[3] = static_cast<int>(y);
        }
    } else if (!(flags & kRightButton)) {
        HitTest(x, y);
        highlight = hover;
    }
    if (IsPressed())
        highlight = pressed;
}

void CVectorEditor::Edited(CForm& form, int code)
{
    form.OnEdited(code);
    edited = true;
}

void CVectorEditor::Dragged(CForm& form, int code)
{
    const std::pair<CForm*, int> entry{&form, code};
    if (std::ranges::find(dragged, entry) == dragged.end())
        dragged.push_back(entry);
    edited = true;
}

void CVectorEditor::Drag(int flags, float x, float y)
{
    // Only the forms with the tag of the pressed one take part.
    const int tag = forms[pressed.form]->GetTag();
    CForm& held = *forms[pressed.form];
    VECTOR2 d = GetDragDelta(x, y, true);
    const VECTOR2 pix = VECTOR2{x, y} - pressPoint;
    const bool ctrl = flags & kCtrlKey, shift = flags & kShiftKey;

    std::vector<CForm*> candidates;
    for (auto& form : forms)
        if (form->GetTag() == tag && form->IsSelected() && form->GetKind() == held.GetKind() && form->IsVisible() &&
            !form->IsLocked())
            candidates.push_back(form.get());
    if (std::ranges::find(candidates, &held) == candidates.end())
        candidates.push_back(&held);

    // A 3D form moves by what the pointer's move means at the depth of the held element.
    const auto delta3 = [&](CForm& form) {
        const FormOwner& owner = *this;
        return owner.ScreenDeltaTo3D(d * zoom, GetPressAnchor3D(form, pressed));
    };

    switch (pressed.kind) {
    case FormHitKind::Inside:
        for (CForm* form : candidates) {
            if (form->Is3d() != held.Is3d() || !form->Editable())
                continue;
            form->MakeReferenceCopy();
            if (form->IsEditMode() && form->IsTransformed() && form->IsAnchorShown()) {
                const VECTOR2 turned = IntoFrame(d, form->GetAngle());
                form->MovePivotOffset(turned.x, turned.y);
                Dragged(*form, 1);
            } else {
                if (held.Is3d())
                    form->Offset3D(delta3(*form));
                else
                    form->Offset(d.x, d.y);
                Dragged(*form, 0);
            }
        }
        break;
    case FormHitKind::Point: {
        if (held.IsTransformed() && !held.Is3d())
            d = IntoFormUnits(d, held);
        const VECTOR3 d3 = held.Is3d() ? delta3(held) : VECTOR3{};
        // Selected points of every form of the tag move together, whatever kind of form holds them.
        for (auto& form : forms) {
            if (form->GetTag() != tag || !form->IsSelected() || !form->Editable() || form->IsLocked() ||
                !form->IsVisible())
                continue;
            form->MakeReferenceCopy();
            if (held.Is3d() && form->Is3d()) {
                form->SetSourceSwitch(true);
                form->MoveSelectedPoints3D(d3.x, d3.y, d3.z, pressed.point);
                form->UpdateContours();
                form->SetSourceSwitch(false);
                form->ReprojectContours();
            } else if (!form->Is3d()) {
                form->MoveSelectedPoints(d.x, d.y, pressed.point);
                form->UpdateContours();
            }
            Dragged(*form, 3);
        }
        break;
    }
    case FormHitKind::Handle: {
        if (!held.Editable())
            break;
        held.MakeReferenceCopy();
        if (held.IsTransformed() && !held.Is3d())
            d = IntoFormUnits(d, held);
        const bool out = pressed.handleSide == 1;
        const VECTOR3 d3 = held.Is3d() ? delta3(held) : VECTOR3{d.x, d.y, 0};
        held.SetSourceSwitch(held.Is3d());
        if (CPset* point = held.GetPoint(pressed.point)) {
            // The tip is drawn at the point plus the handle, so it takes the whole delta to stay under the pointer.
            if (out)
                point->SetOutHandle3d(point->OutHandle3d() + d3);
            else
                point->SetInHandle3d(point->InHandle3d() + d3);
            point->AlignHandles(out);
            held.UpdatePoint(pressed.point);
            held.UpdatePoint(held.GetPreviousPointIndex(pressed.point));
        }
        held.SetSourceSwitch(false);
        held.ReprojectContours();
        Dragged(held, -1);
        break;
    }
    case FormHitKind::Segment:
        if (!held.Editable())
            break;
        held.MakeReferenceCopy();
        if (held.Is3d()) {
            const VECTOR3 d3 = delta3(held);
            held.SetSourceSwitch(true);
            held.DragSegment3D(d3, pressed.point, pressed.t);
            held.SetSourceSwitch(false);
            pressed.grabX = hover.grabX;
            pressed.grabY = hover.grabY;
        } else {
            held.DragSegment(d.x, d.y, pressed.point, pressed.t);
            pressed.grabX = hover.grabX;
            pressed.grabY = hover.grabY;
        }
        Dragged(held, 0);
        break;
    case FormHitKind::Anchor: {
        std::array<VECTOR2, 9> snaps{};
        int snapIndex = -1;
        if (shift) {
            snaps = held.GetSnapPoints();
            const VECTOR2 target = held.GetPivot() + d;
            float nearest = std::numeric_limits<float>::max();
            for (int i = 0; i < 9; ++i)
                if ((snaps[i] - target).Length() < nearest) {
                    nearest = (snaps[i] - target).Length();
                    snapIndex = i;
                }
        }
        for (CForm* form : candidates) {
            if (!form->PivotMovable())
                continue;
            form->MakeReferenceCopy();
            const VECTOR2 delta = snapIndex >= 0 ? form->GetSnapPoints()[snapIndex] - form->GetPivot() : d;
            const VECTOR2 firstBefore = form->GetPointPosition(0);
            form->SetPivot(form->GetPivot() + delta);
            const VECTOR2 turned = IntoFrame(delta, form->GetAngle());
            form->BeginTransform(form->GetPivotOffset().x - turned.x / form->GetScaleX(),
                                 form->GetPivotOffset().y - turned.y / form->GetScaleY());
            // The outline stays where it was: what the first point still moved, in view units, goes back off the
            // pivot in model units.
            for (int round = 0; round < 5; ++round) {
                const VECTOR2 moved = form->GetPointPosition(0) - firstBefore;
                if (moved.x == 0 && moved.y == 0)
                    break;
                const float sx = form->PerAxisZoom() ? GetScaleX() : zoom;
                const float sy = form->PerAxisZoom() ? GetScaleY() : zoom;
                form->SetPivot(form->GetPivot() - VECTOR2{moved.x / sx, moved.y / sy});
            }
            Dragged(*form, 1);
        }
        break;
    }
    case FormHitKind::Corner:
        if (held.IsEditMode()) {
            const FRECT view = held.GetViewRect();
            const VECTOR2 centre = held.IsTransformed()
                                       ? VECTOR2{held.GetPivot().x * GetScaleX(), held.GetPivot().y * GetScaleY()}
                                       : VECTOR2{(view.left + view.right) / 2, (view.top + view.bottom) / 2};
            const FRECT marker = held.GetCornerMarkerRect(pressed.corner);
            const VECTOR2 corner{(marker.left + marker.right) / 2, (marker.top + marker.bottom) / 2};
            const VECTOR2 moved = corner + VECTOR2{d.x * GetScaleX(), d.y * GetScaleY()};
            const double turn = WrapTurn((std::atan2(moved.y - centre.y, moved.x - centre.x) -
                                          std::atan2(corner.y - centre.y, corner.x - centre.x)) *
                                         RAD_TO_DEG);
            for (CForm* form : candidates) {
                if (!form->Rotatable())
                    continue;
                form->MakeReferenceCopy();
                // The short way round: where the pointer crosses the far side of the centre, its direction jumps
                // by a whole turn, which the form's angle (and so the keys it is written into) must not take.
                double change = turn;
                if (change > 180)
                    change -= 360;
                else if (change < -180)
                    change += 360;
                if (ctrl) {
                    const double target = std::round((form->GetAngle() + change) / 45) * 45;
                    change = target - form->GetAngle();
                }
                form->Rotate(change);
                Dragged(*form, 2);
            }
        } else {
            for (CForm* form : candidates) {
                if (!form->Resizable())
                    continue;
                form->MakeReferenceCopy();
                form->BeginResize();
                form->ResizeByCorner(d.x, pressed.corner == 1 || pressed.corner == 2, d.y,
                                     pressed.corner == 2 || pressed.corner == 3, shift || form->ResizesAboutPivot(),
                                     ctrl, keepProportions || form->KeepsProportions(),
                                     form == &held ? &pressed : nullptr);
                form->EndResize();
                Dragged(*form, 3);
            }
        }
        break;
    case FormHitKind::Side: {
        if (pressed.side == 1 || pressed.side == 3)
            d.x = 0;
        else
            d.y = 0;
        for (CForm* form : candidates) {
            if (!form->Resizable())
                continue;
            form->MakeReferenceCopy();
            form->BeginResize();
            form->ResizeBySide(pressed.side, d.x, pressed.side == 2, d.y, pressed.side == 3, shift, ctrl);
            form->EndResize();
            Dragged(*form, 3);
        }
        break;
    }
    case FormHitKind::Manipulator: {
        held.MakeReferenceCopy();
        const double angleBefore = held.GetAngle();
        const float extraBefore = held.GetManipulatorAngle();
        const VECTOR3 pivotBefore = held.GetPivot3d();
        const QUATERNION orientationBefore = held.GetOrientation();
        const std::optional<int> code = held.DragManipulator(pressed.manipulatorId, pix);
        if (!code)
            break;
        Dragged(held, *code);
        // The other selected forms of its kind move and turn with it, by the same amounts.
        const double turned = held.GetAngle() - angleBefore;
        const float extraTurned = held.GetManipulatorAngle() - extraBefore;
        const VECTOR3 moved = held.GetPivot3d() - pivotBefore;
        const bool reoriented = !(held.GetOrientation() == orientationBefore);
        // As the held form turned in its own frame, so each of the others turns in its own.
        const MATRIX4 turn =
            MatrixFromQuaternion(held.GetOrientation()) * MatrixFromQuaternion(QuaternionInverse(orientationBefore));
        for (CForm* form : candidates) {
            if (form == &held || !form->Editable())
                continue;
            form->MakeReferenceCopy();
            if (held.Is3d() && moved != VECTOR3{}) {
                form->SetPivot3d(form->GetPivot3d() + moved);
                Dragged(*form, 0);
            }
            if (held.Is3d() && reoriented) {
                form->SetOrientation(
                    QuaternionNormalize(QuaternionFromMatrix(turn * MatrixFromQuaternion(form->GetOrientation()))));
                Dragged(*form, 4);
            }
            if (!held.Is3d() && (turned != 0 || extraTurned != 0)) {
                form->Rotate(turned);
                form->SetManipulatorAngle(form->GetManipulatorAngle() + extraTurned);
                Dragged(*form, 4);
            }
        }
        break;
    }
    case FormHitKind::None:
        break;
    }
}

void CVectorEditor::OnLButtonUp(int flags, float x, float y)
{
    pressTime = 0;
    mousePoint = {x, y};
    // The manipulation ends: each form writes back what it changed, while it still holds the shape that it was
    // dragged to. A drag called off writes nothing.
    WriteBackDrag();
    for (auto& form : forms) {
        if (!form->GetReferenceCopy())
            continue;
        if (cancelDrag) {
            const CForm copy = *form->GetReferenceCopy();
            form->CopyFrom(copy);
            form->SetOwner(this);
            edited = true;
        } else {
            form->NormalizeBounds();
        }
        form->DropReferenceCopy();
    }
    cancelDrag = false;
    hasLastPoint = false;
    if (clickPending) {
        clickPending = false;
        ApplyClickSelection(true, flags & kCtrlKey, flags & kShiftKey);
    }
    if (pressed.kind == FormHitKind::Manipulator && pressed.form >= 0 && pressed.form < GetFormCount())
        forms[pressed.form]->EndManipulatorDrag();
    ResetPress();
    if (IsRubberBandActive()) {
        SelectInRect(GetRubberBandRect(), flags & kCtrlKey, flags & kShiftKey);
        std::ranges::fill(band, kNoBand);
    }
}

void CVectorEditor::WriteBackDrag()
{
    const auto changes = std::exchange(dragged, {});
    if (cancelDrag)
        return;
    for (const auto& [form, code] : changes)
        Edited(*form, code);
}

void CVectorEditor::OnRButtonDown(int, float x, float y)
{
    pressTime = clock();
    mousePoint = {x, y};
    for (int i = 0; i < GetFormCount(); ++i) {
        if (!forms[i]->GetReferenceCopy())
            continue;
        cancelDrag = true;
        // A copy of what is dragged stays where it is now; the dragged form goes back on release. A form that
        // stands for keys, a track or a mask mirrors the document: a loose copy of it would not be stored, nothing
        // could delete it, and the scene, which keeps its forms in step with what they stand for, has no place for it.
        if (forms[i]->IsSavedWithEditor()) {
            auto copy = std::make_unique<CForm>(false);
            copy->CopyFrom(*forms[i]);
            copy->SetSelectedFlag(false);
            InsertForm(std::move(copy), i + 1);
            ++i;
            if (pressed.form >= i)
                ++pressed.form;
        }
    }
}

}  // namespace Zuverida
