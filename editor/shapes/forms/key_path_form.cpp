#include "editor/shapes/forms/key_path_form.h"

#include "editor/shapes/forms/track_form.h"
#include "editor/shapes/forms/vector_editor.h"

#include <cmath>

namespace Zuverida {
namespace {

constexpr float kHandleAxisLength = 25;

}  // namespace

CFormBezierKeyPosition::CFormBezierKeyPosition(CKeyArrayPosition& keyArray, const KeySpace& keySpace, const VECTOR3& at)
    : CForm(keySpace.is3d), keys(keyArray), space(keySpace)
{
    data.curved = keys.curved;
    data.hasFrame = false;
    data.anchorShown = false;
    data.transformed = !data.is3d;
    data.selected = true;
    data.kind = 1;
    SetOrigin(at);
    Rebuild();
}

void CFormBezierKeyPosition::SetOrigin(const VECTOR3& at)
{
    origin = at;
    sourceOrigin = at;
    if (!data.is3d)
        data.pivot = {at.x, at.y};
}

void CFormBezierKeyPosition::Rebuild()
{
    const bool saved = IsSourceSwitch();
    SetSourceSwitch(data.is3d);
    const bool reshaped = data.curved != keys.curved || GetPointCount() != keys.GetKeyCount();
    data.curved = keys.curved;
    if (reshaped) {
        Contours().clear();
        if (keys.HasKeys())
            AddContour();
    }
    for (int i = 0; i < keys.GetKeyCount(); ++i) {
        const CKeyPosition& key = keys.GetKey(i);
        CPset point(data.is3d);
        point.SetPosition3d(ToForm(key.value).ToVector3());
        point.SetInHandle3d(ToForm(key.inHandle).ToVector3());
        point.SetOutHandle3d(ToForm(key.outHandle).ToVector3());
        if (!data.is3d)
            point.positionZ = point.inHandleZ = point.outHandleZ = 0;
        point.factor = space.handleScale;
        point.selected = key.selected;
        // The key's flag says whether its handles are kept opposite each other.
        point.smooth = key.viewFlag;
        if (reshaped) {
            Contours().front().points.push_back(std::move(point));
        } else {
            CPset& existing = *GetPoint(i);
            static_cast<CBezierPoint&>(existing) = point;
            existing.factor = point.factor;
            existing.selected = point.selected;
            existing.smooth = point.smooth;
        }
    }
    UpdateContours();
    SetSourceSwitch(saved);
}

KeyVector CFormBezierKeyPosition::ToForm(const KeyVector& value) const
{
    if (data.is3d || !materialSize)
        return value;
    return {materialSize->x * value.x * 0.01, materialSize->y * value.y * 0.01, value.z};
}

KeyVector CFormBezierKeyPosition::FromForm(const KeyVector& value) const
{
    if (data.is3d || !materialSize)
        return value;
    const auto percent = [](double units, float size) { return size > 0 ? units * 100 / size : 0; };
    return {percent(value.x, materialSize->x), percent(value.y, materialSize->y), value.z};
}

int CFormBezierKeyPosition::GetHoveredPoint() const
{
    const auto* editor = dynamic_cast<const CVectorEditor*>(GetOwner());
    if (!editor)
        return -1;
    const FORM_HIT& hit = editor->GetHighlight();
    if (hit.form < 0 || hit.form >= editor->GetFormCount() || &editor->GetForm(hit.form) != this)
        return -1;
    if (hit.kind == FormHitKind::Point)
        return hit.point;
    if (hit.kind == FormHitKind::Manipulator && DecodePathItem(hit.manipulatorId).type == 0)
        return DecodePathItem(hit.manipulatorId).point;
    return -1;
}

VECTOR2 CFormBezierKeyPosition::Project(const VECTOR3& point) const
{
    return GetOwner() ? GetOwner()->ProjectPoint(point) : VECTOR2{point.x, point.y};
}

void CFormBezierKeyPosition::Draw(int dx, int dy)
{
    // Keys that the value does not follow, as when it runs at a rate, draw a path that nothing moves along: it is
    // shown, but not offered for dragging.
    const bool free = FollowsOwnKeys(keys);
    SetViewFlags(free, free, free, free);
    // While a drag holds the path, its points are where the pointer took them; the keys follow on the release.
    if (!GetReferenceCopy())
        Rebuild();
    CForm::Draw(dx, dy);
    liner.Reset();
    if (!data.is3d || !free)
        return;
    const int hovered = GetHoveredPoint();
    SetSourceSwitch(true);
    const auto project = [this](const VECTOR3& p) { return Project(p); };
    // The point under the pointer shows its axes before it is selected, smaller, so that they can be taken at once.
    if (const CPset* point = GetPoint(hovered); point && !point->selected)
        liner.BuildAxes(point->Position3d() + origin, EncodePathItem(hovered, 0, kAxisX), kHoverAxisLength, project,
                        activeItem);
    for (int i = 0; i < GetPointCount(); ++i) {
        const CPset& point = *GetPoint(i);
        if (!point.selected)
            continue;
        liner.BuildAxes(point.Position3d() + origin, EncodePathItem(i, 0, kAxisX), kAxisLength, project, activeItem);
        // The handles of a curved path have axes of their own, toward the neighbours that they shape.
        if (!data.curved || HandlesOff())
            continue;
        if (HasPreviousPoint(i))
            liner.BuildAxes(point.Position3d() + point.InHandle3d() + origin, EncodePathItem(i, 1, kAxisX),
                            kHandleAxisLength, project, activeItem);
        if (HasNextPoint(i))
            liner.BuildAxes(point.Position3d() + point.OutHandle3d() + origin, EncodePathItem(i, 2, kAxisX),
                            kHandleAxisLength, project, activeItem);
    }
    SetSourceSwitch(false);
}

void CFormBezierKeyPosition::HitTest(float x, float y, FORM_HIT& hit)
{
    if (hit.kind != FormHitKind::None)
        return;
    // A point, a handle or the curve comes before the axes that start on them, so that a selected point can still be
    // dragged freely; the axes take the press beyond the point's own square.
    CForm::HitTest(x, y, hit);
    if (hit.kind != FormHitKind::None)
        return;
    if (const int id = liner.HitTest(x, y)) {
        hit.kind = FormHitKind::Manipulator;
        hit.manipulatorId = id;
        hit.point = DecodePathItem(id).point;
        hit.grabX = x;
        hit.grabY = y;
    }
}

void CFormBezierKeyPosition::HitTestUnselected(float x, float y, FORM_HIT& hit)
{
    // A path that a click elsewhere left unselected has no inside to be taken by: its points and its curve stay
    // within reach, so that a press on them takes it again.
    data.selected = true;
    CForm::HitTest(x, y, hit);
    data.selected = false;
}

void CFormBezierKeyPosition::OnPointSelected(int index)
{
    if (index < keys.GetKeyCount())
        keys.GetKey(index).selected = true;
}

void CFormBezierKeyPosition::OnPointDeselected(int index)
{
    if (index < keys.GetKeyCount())
        keys.GetKey(index).selected = false;
}

void CFormBezierKeyPosition::OnEdited(int)
{
    // Every key in one step, whatever the gesture changed.
    RecordStep([this] { WriteKeys(); });
}

void CFormBezierKeyPosition::WriteKeys()
{
    const bool saved = IsSourceSwitch();
    SetSourceSwitch(data.is3d);
    const int count = std::min(GetPointCount(), keys.GetKeyCount());
    for (int i = 0; i < count; ++i) {
        const CPset& point = *GetPoint(i);
        CKeyPosition& key = keys.GetKey(i);
        key.selected = point.selected;
        key.viewFlag = point.smooth;
        if (data.is3d) {
            key.value = KeyVector::From(point.Position3d());
            key.inHandle = KeyVector::From(point.InHandle3d());
            key.outHandle = KeyVector::From(point.OutHandle3d());
        } else {
            const auto write = [this](KeyVector& target, VECTOR2 units) {
                const KeyVector value = FromForm({units.x, units.y, 0});
                target.x = value.x;
                target.y = value.y;
            };
            write(key.value, point.position);
            write(key.inHandle, point.inHandle);
            write(key.outHandle, point.outHandle);
        }
    }
    SetSourceSwitch(saved);
}

void CFormBezierKeyPosition::OnPointInserted(int index, double t)
{
    // A new key between two others, at the time when the path passes the point.
    if (index >= 1 && index < keys.GetKeyCount()) {
        const int start = keys.GetKey(index - 1).frame, end = keys.GetKey(index).frame;
        const int frame = keys.GetFrameAtParameter(index - 1, t, space);
        if (frame > start && frame < end)
            keys.AddKeyAt(frame, space);
    }
    // The form follows the keys, with or without a new one.
    for (int i = 0; i < keys.GetKeyCount(); ++i)
        keys.GetKey(i).selected = false;
    Contours().clear();
    data.contours.clear();
    Rebuild();
}

void CFormBezierKeyPosition::BeginManipulatorDrag(int id)
{
    activeItem = id;
    const PATH_ITEM item = DecodePathItem(id);
    const bool saved = IsSourceSwitch();
    SetSourceSwitch(true);
    if (const CPset* point = GetPoint(item.point))
        dragStart = point->Position3d() + (item.type == 1   ? point->InHandle3d()
                                           : item.type == 2 ? point->OutHandle3d()
                                                            : VECTOR3{});
    SetSourceSwitch(saved);
}

std::optional<int> CFormBezierKeyPosition::DragManipulator(int id, VECTOR2 pixels)
{
    const PATH_ITEM item = DecodePathItem(id);
    const VECTOR3 moved =
        CLiner::DragAlongAxis(item.axis, pixels, dragStart + origin, [this](const VECTOR3& p) { return Project(p); });
    SetSourceSwitch(true);
    CPset* point = GetPoint(item.point);
    if (!point) {
        SetSourceSwitch(false);
        return std::nullopt;
    }
    if (item.type != 0) {
        // The handle is placed so that its end lies where the axis took it; linked handles follow.
        const bool out = item.type == 2;
        const VECTOR3 handle = dragStart + moved - point->Position3d();
        if (out)
            point->SetOutHandle3d(handle);
        else
            point->SetInHandle3d(handle);
        point->AlignHandles(out);
        UpdatePoint(item.point);
        if (HasPreviousPoint(item.point))
            UpdatePoint(GetPreviousPointIndex(item.point));
        SetSourceSwitch(false);
        return -1;
    }
    const VECTOR3 step = dragStart + moved - point->Position3d();
    MoveSelectedPoints3D(step.x, step.y, step.z, item.point);
    UpdateContours();
    SetSourceSwitch(false);
    return 3;
}

}  // namespace Zuverida
