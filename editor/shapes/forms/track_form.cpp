#include "editor/shapes/forms/track_form.h"

#include "engine/tracks/timeline.h"
#include "engine/tracks/track.h"

#include <cmath>

namespace Zuverida {

void SetValueAtCurrentFrame(CTrack& track, CKeyArray& keys, const KeyVector& value)
{
    if (!keys.HasKeys()) {
        keys.value = value;
        return;
    }
    const int frame = track.GetTimeline().GetFrame(&keys);
    CKey* key = nullptr;
    for (int i = 0; i < keys.GetKeyCount() && !key; ++i)
        if (keys.GetKey(i).frame == frame)
            key = &keys.GetKey(i);
    if (!key)
        key = &track.AddKeyAtCurrentTime(keys);
    if (auto* vector = dynamic_cast<CKeyVector*>(key))
        vector->value = value;
    else if (auto* angle = dynamic_cast<CKeyAngle*>(key))
        angle->angle = value.x;
}

CFormRectangleTrack::CFormRectangleTrack(CTrack& shownTrack) : CForm(false), track(shownTrack)
{
    data.curved = false;
    data.transformed = true;
    data.kind = 5;
    data.noSideMarkers = false;
    Rebuild();
}

VECTOR2 CFormRectangleTrack::GetSize() const
{
    const TrackSize size = track.GetSize();
    const TRACK_STATE& state = track.state;
    return {static_cast<float>(size.width * state.scale.x / 100),
            static_cast<float>(size.height * state.scale.y / 100)};
}

void CFormRectangleTrack::Rebuild()
{
    CTimeline& timeline = track.GetTimeline();
    const TRACK_STATE& state = track.Evaluate(timeline.GetFrame(&track.GetTransform().position));
    const VECTOR2 size = GetSize();
    const float w = size.x / 2, h = size.y / 2;
    PlaceCorners({{{-w, -h}, {w, -h}, {w, h}, {-w, h}}});
    data.pivot = {static_cast<float>(state.position.x), static_cast<float>(state.position.y)};
    data.pivotOffset = {-static_cast<float>(state.anchor.x), -static_cast<float>(state.anchor.y)};
    data.angle = state.angle;
    data.scale = 1;
}

void CFormRectangleTrack::Draw(int dx, int dy)
{
    // What can be changed follows the keys: a track that is locked offers nothing.
    const bool free = !track.locked;
    SetViewFlags(free, free, free, free);
    // While a drag holds the form it keeps the copy that it started from; the user's shape wins until the release.
    if (!GetReferenceCopy())
        Rebuild();
    CForm::Draw(dx, dy);
}

void CFormRectangleTrack::OnSelected()
{
    track.selected = true;
    for (CKeyArray* keys : track.GetPropertyTree().GetKeyArrays()) {
        keys->selected = false;
        for (int i = 0; i < keys->GetKeyCount(); ++i)
            keys->GetKey(i).selected = false;
    }
}

void CFormRectangleTrack::OnDeselected()
{
    for (const CKeyArray* keys : track.GetPropertyTree().GetKeyArrays()) {
        if (keys->selected)
            return;
        for (int i = 0; i < keys->GetKeyCount(); ++i)
            if (keys->GetKey(i).selected)
                return;
    }
    track.selected = false;
}

void CFormRectangleTrack::OnEdited(int code)
{
    CPropertyTransform& transform = track.GetTransform();
    switch (code) {
    case 0:
    case 1:
        SetValueAtCurrentFrame(track, transform.position, {data.pivot.x, data.pivot.y, track.state.position.z});
        break;
    case 2:
        SetValueAtCurrentFrame(track, transform.rotation, {data.angle, 0, 0});
        break;
    case 3: {
        const FRECT bounds = GetBounds();
        const TrackSize size = track.GetSize();
        if (size.width > 0 && size.height > 0)
            SetValueAtCurrentFrame(
                track, transform.scale,
                {Width(bounds) * 100.0 / size.width, Height(bounds) * 100.0 / size.height, track.state.scale.z});
        // The frame resize keeps the rectangle's centre where it was drawn; so does the position.
        const VECTOR2 centre{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
        if (centre.x != 0 || centre.y != 0) {
            const VECTOR2 moved = ToView(centre) - ToView({0, 0});
            const float zx = GetOwner() ? GetOwner()->GetScaleX() : 1, zy = GetOwner() ? GetOwner()->GetScaleY() : 1;
            SetValueAtCurrentFrame(track, transform.position,
                                   {data.pivot.x + moved.x / zx, data.pivot.y + moved.y / zy, track.state.position.z});
        }
        break;
    }
    default:
        break;
    }
}

}  // namespace Zuverida
