#include "editor/shapes/forms/emitter_form.h"

#include "engine/tracks/timeline.h"
#include "engine/tracks/track.h"

#include <algorithm>
#include <cmath>

namespace Zuverida {
namespace {

constexpr std::uint32_t kCircleColour = 0xFFE0E0E0;

bool IsAxis(int id)
{
    return id >= kAxisX && id <= kAxisZ;
}

}  // namespace

CFormEmitter::CFormEmitter(CTrack& shownTrack, bool is3d) : CFormRectangleTrack(shownTrack, is3d)
{
    // A side would make it oblong.
    data.noSideMarkers = true;
    Rebuild();
}

void CFormEmitter::Rebuild()
{
    if (!Is3d()) {
        CFormRectangleTrack::Rebuild();
        const TRACK_STATE& state = GetTrack().state;
        const VECTOR2 size = GetSize();
        // An obstacle's scale is its size on all three axes; an emitter's is as wide as high.
        const float depth = GetTrack().GetType() == TrackType::Obstacle ? static_cast<float>(state.scale.z) : 0;
        const float h = std::max({size.x, size.y, depth}) / 2;
        PlaceCorners({{{-h, -h}, {h, -h}, {h, h}, {-h, h}}});
        // Emitters and obstacles turn the other way round on the screen than a form does.
        data.angle = -state.angle;
        return;
    }
    const TRACK_STATE& state = Evaluate();
    Contours().clear();
    data.pivot3d = state.position.ToVector3();
    data.orientation = state.orientation;
}

void CFormEmitter::Draw(int dx, int dy)
{
    CFormRectangleTrack::Draw(dx, dy);
    if (movesOnly)
        SetViewFlags(PivotMovable(), Editable(), false, false);
    liner.Reset();
    const auto project = [this](const VECTOR3& p) {
        return GetOwner() ? GetOwner()->ProjectPoint(p) : VECTOR2{p.x, p.y};
    };
    if (!Is3d()) {
        // The circle around the track's position, which turns and scales with nothing.
        const VECTOR2 centre = ToView({0, 0});
        const float r = kCircleRadius * (GetOwner() ? GetOwner()->GetZoom() : 1);
        for (int i = 0; i < 16; ++i) {
            const float a = static_cast<float>(i) * PI_F / 8, b = static_cast<float>(i + 1) * PI_F / 8;
            LINE_ITEM& item = liner.AddItem();
            item.colour = item.activeColour = kCircleColour;
            item.p0 = centre + VECTOR2{std::cos(a), std::sin(a)} * r;
            item.p1 = centre + VECTOR2{std::cos(b), std::sin(b)} * r;
        }
        // A selected square that may turn has the ring in the screen's plane, with a pointer at its direction.
        if (turnsOnScreen && IsSelected() && Rotatable() && !IsLocked()) {
            const bool turning = activeItem == kScreenRing;
            // It grows and shrinks with the square that it turns.
            liner.BuildScreenRing(centre, turning ? liner.GetRotationValue() : static_cast<float>(-data.angle), turning,
                                  GetOwner() ? GetOwner()->GetZoom() : 1);
        }
        return;
    }
    if (!Editable())
        return;
    const VECTOR3 position = GetPivot3d();
    const float radius = GetOwner() ? GetOwner()->ScreenDeltaTo3D({kRingRadius, 0}, position).Length() : kRingRadius;
    // While a ring turns the track, the rings stay as they were at the press, where the pointer's way is measured.
    const bool turning = activeItem >= kRingX && activeItem <= kRingZ;
    // A camera looks at its anchor and rolls by its angle: turning it about its own axes would change nothing.
    if (radius > 0 && Rotatable() && GetTrack().GetType() != TrackType::Camera)
        liner.BuildRotationRings(position, turning ? startOrientation : GetOrientation(), radius, project);
    // Over the rings' ticks and pointer.
    liner.BuildAxes(position, kAxisX, kAxisLength, project, activeItem);
}

void CFormEmitter::HitTest(float x, float y, FORM_HIT& hit)
{
    if (hit.kind != FormHitKind::None)
        return;
    if (!Is3d()) {
        // The ring lies partly over the square, and is hit first.
        if (liner.HitTest(x, y) == kScreenRing) {
            hit.kind = FormHitKind::Manipulator;
            hit.manipulatorId = kScreenRing;
            hit.grabX = x;
            hit.grabY = y;
            hitPoint = {x, y};
            return;
        }
        CFormRectangleTrack::HitTest(x, y, hit);
        return;
    }
    if (const int id = liner.HitTest(x, y)) {
        hit.kind = FormHitKind::Manipulator;
        hit.manipulatorId = id;
        hit.grabX = x;
        hit.grabY = y;
        hitPoint = {x, y};
    }
}

void CFormEmitter::BeginManipulatorDrag(int id)
{
    activeItem = id;
    startPosition = GetPivot3d();
    startOrientation = GetOrientation();
    if (id == kScreenRing)
        liner.BeginRotation(id, hitPoint.x, hitPoint.y, static_cast<float>(-data.angle));
    else if (!IsAxis(id))
        liner.BeginRotation(id, hitPoint.x, hitPoint.y, 0);
}

std::optional<int> CFormEmitter::DragManipulator(int id, VECTOR2 pixels)
{
    if (IsAxis(id)) {
        const VECTOR3 moved = CLiner::DragAlongAxis(id, pixels, startPosition, [this](const VECTOR3& p) {
            return GetOwner() ? GetOwner()->ProjectPoint(p) : VECTOR2{p.x, p.y};
        });
        if (startPosition + moved == GetPivot3d())
            return std::nullopt;
        SetPivot3d(startPosition + moved);
        return 0;
    }
    const VECTOR2 at = hitPoint + pixels;
    const float change = liner.DragRotation(at.x, at.y);
    if (change == 0)
        return std::nullopt;
    if (id == kScreenRing) {
        data.angle = -liner.GetRotationValue();
        return 4;
    }
    SetOrientation(CLiner::TurnAboutRing(startOrientation, id, liner.GetRotationValue()));
    return 4;
}

void CFormEmitter::EndManipulatorDrag()
{
    activeItem = 0;
    liner.EndRotation();
}

void CFormEmitter::OnEdited(int code)
{
    CTrack& track = GetTrack();
    CPropertyTransform& transform = track.GetTransform();
    if (!Is3d()) {
        if (code == 2 || code == 4) {
            // A turn that ends where it began writes nothing, and so makes no key.
            if (-data.angle != Evaluate().angle)
                RecordStep([&] { SetValueAtCurrentFrame(track, transform.rotation, {-data.angle, 0, 0}); });
        } else
            CFormRectangleTrack::OnEdited(code);
        return;
    }
    if (code == 0) {
        const KeyVector shown = Evaluate().position;
        const VECTOR3 at = GetPivot3d(), was = shown.ToVector3();
        WriteComponents(transform.position, shown, KeyVector::From(at), {at.x != was.x, at.y != was.y, at.z != was.z});
    } else if (code == 4) {
        // The orientation is the value of a rotation in space: the key at the current frame holds it, or the
        // rotation itself while it has no keys.
        CKeyArrayRotation& rotation = transform.rotation;
        if (!rotation.HasKeys()) {
            if (!(rotation.orientation == GetOrientation()))
                RecordStep([&] { rotation.orientation = GetOrientation(); });
            return;
        }
        const int frame = track.GetTimeline().GetFrame(&rotation);
        CKeyRotation* key = nullptr;
        for (int i = 0; i < rotation.GetKeyCount() && !key; ++i)
            if (rotation.GetKey(i).frame == frame)
                key = &rotation.GetKey(i);
        if (key && key->orientation == GetOrientation())
            return;
        RecordStep([&] {
            if (!key)
                key = &static_cast<CKeyRotation&>(track.AddKeyAtCurrentTime(rotation));
            key->orientation = GetOrientation();
        });
    }
}

}  // namespace Zuverida
