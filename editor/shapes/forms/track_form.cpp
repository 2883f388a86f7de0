#include "editor/shapes/forms/track_form.h"

#include "editor/shapes/forms/key_path_form.h"
#include "editor/shapes/forms/mask_form.h"
#include "editor/shapes/forms/vector_editor.h"

#include "engine/graphics/materials/material_composition.h"
#include "engine/tracks/timeline.h"
#include "engine/tracks/track.h"

#include <algorithm>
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

CFormRectangleTrack::CFormRectangleTrack(CTrack& shownTrack, bool is3d) : CForm(is3d), track(shownTrack)
{
    data.curved = false;
    data.transformed = true;
    data.kind = 5;
    data.noSideMarkers = false;
    Rebuild();
}

VECTOR2 CFormRectangleTrack::GetBaseSize() const
{
    // At a scale of 100 a layer's picture covers the whole material.
    if (const std::optional<VECTOR2> material = GetMaterialSize())
        return *material;
    const TrackSize size = track.GetSize();
    return {static_cast<float>(size.width), static_cast<float>(size.height)};
}

VECTOR2 CFormRectangleTrack::GetSize() const
{
    const VECTOR2 size = GetBaseSize();
    const TRACK_STATE& state = track.state;
    return {static_cast<float>(size.x * state.scale.x / 100), static_cast<float>(size.y * state.scale.y / 100)};
}

const TRACK_STATE& CFormRectangleTrack::Evaluate() const
{
    // Each property at its own key time: in a material an array that follows the particle's life keeps its own.
    CTrack& owner = track;
    CTimeline& timeline = owner.GetTimeline();
    CPropertyTransform& transform = owner.GetTransform();
    const auto at = [&owner, &timeline](const CKeyArray& keys, const TRACK_STATE& (CTrack::*evaluate)(int, double)) {
        const int frame = timeline.GetFrame(&keys);
        (owner.*evaluate)(frame, timeline.FrameToTime(frame));
    };
    at(transform.anchor, &CTrack::EvaluateAnchor);
    at(transform.scale, &CTrack::EvaluateScale);
    at(transform.rotation, &CTrack::EvaluateRotation);
    // Last, so that the track's current frame is that of its position, as a whole evaluation leaves it.
    at(transform.position, &CTrack::EvaluatePosition);
    const int frame = timeline.GetFrame(&transform.opacity);
    track.state.opacity = transform.opacity.GetValueAt(frame).x;
    track.state.colour = transform.opacity.GetColourAt(frame);
    return track.state;
}

std::uint32_t CFormRectangleTrack::GetPictureColour() const
{
    // The opacity in per cent gives the alpha, clamped to a byte; the tint its colour.
    const CKeyArrayOpacity& keys = track.GetTransform().opacity;
    const int frame = track.GetTimeline().GetFrame(&keys);
    const int alpha = std::clamp(static_cast<int>(static_cast<float>(keys.GetValueAt(frame).x) * 2.55f), 0, 255);
    return static_cast<std::uint32_t>(alpha) << 24 |
           (static_cast<std::uint32_t>(keys.GetColourAt(frame)) & CKeyOpacity::kColourMask);
}

bool FollowsOwnKeys(const CKeyArray& keys)
{
    return keys.GetMode() == KeyMode::Keys;
}

std::optional<VECTOR2> CFormRectangleTrack::GetMaterialSize() const
{
    const CTimeline& timeline = track.GetTimeline();
    if (!dynamic_cast<const CTimelineMaterial*>(&timeline))
        return std::nullopt;
    if (materialSize)
        return materialSize;
    return VECTOR2{static_cast<float>(timeline.GetProperties().width),
                   static_cast<float>(timeline.GetProperties().height)};
}

VECTOR2 CFormRectangleTrack::ToUnits(const KeyVector& value) const
{
    const VECTOR2 v{static_cast<float>(value.x), static_cast<float>(value.y)};
    const std::optional<VECTOR2> size = GetPositionHundred();
    return size ? VECTOR2{v.x * size->x * 0.01f, v.y * size->y * 0.01f} : v;
}

std::optional<VECTOR2> CFormRectangleTrack::GetPositionHundred() const
{
    const std::optional<VECTOR2> size = GetMaterialSize();
    return size && positionHundred ? positionHundred : size;
}

VECTOR2 CFormRectangleTrack::FromUnits(VECTOR2 units) const
{
    const std::optional<VECTOR2> size = GetPositionHundred();
    if (!size)
        return units;
    return {size->x > 0 ? units.x * 100 / size->x : 0, size->y > 0 ? units.y * 100 / size->y : 0};
}

VECTOR2 CFormRectangleTrack::AnchorScale() const
{
    // A material's layer grows about its anchor, which moves out with it; elsewhere the anchor keeps its place.
    if (!GetMaterialSize())
        return {1, 1};
    constexpr double kLeast = 0.0001;
    const auto factor = [](double percent) {
        const double fraction = percent / 100;
        return static_cast<float>(std::abs(fraction) < kLeast ? std::copysign(kLeast, fraction) : fraction);
    };
    return {factor(track.state.scale.x), factor(track.state.scale.y)};
}

void CFormRectangleTrack::Rebuild()
{
    const TRACK_STATE& state = Evaluate();
    const VECTOR2 size = GetSize();
    const float w = size.x / 2, h = size.y / 2;
    PlaceCorners({{{-w, -h}, {w, -h}, {w, h}, {-w, h}}});
    data.pivot = ToUnits(state.position);
    const VECTOR2 anchor = ToUnits(state.anchor), grown = AnchorScale();
    data.pivotOffset = {-anchor.x * grown.x, -anchor.y * grown.y};
    data.angle = state.angle;
    data.scale = 1;
}

bool CFormRectangleTrack::IsHiddenByParent() const
{
    return GetMaterialSize() && track.parentId != CTrack::kNoParent && track.parentId != track.id &&
           track.GetTimeline().FindTrackById(track.parentId) >= 0;
}

void CFormRectangleTrack::Draw(int dx, int dy)
{
    // While a material is edited, a layer that follows another shows nothing of its own: the picture lies where its
    // parent's transform puts it.
    SetVisible(!IsHiddenByParent());
    // What can be changed follows the keys: a track that is locked offers nothing, and a property whose value is
    // held by something other than its keys cannot be dragged, as the drag would not show.
    const CPropertyTransform& transform = track.GetTransform();
    const bool free = !track.locked;
    const bool position = free && FollowsOwnKeys(transform.position);
    SetViewFlags(position, position && FollowsOwnKeys(transform.anchor), free && FollowsOwnKeys(transform.scale),
                 free && FollowsOwnKeys(transform.rotation));
    // While a drag holds the form it keeps the copy that it started from; the user's shape wins until the release.
    if (!GetReferenceCopy())
        Rebuild();
    CForm::Draw(dx, dy);
}

namespace {

bool HasSelectedPoint(const CForm& form)
{
    for (const CContour& contour : form.Contours())
        for (const CPset& point : contour.points)
            if (point.selected)
                return true;
    return false;
}

/// The masks of the track, and the paths through its key arrays, that the same editor shows.
bool IsFormOf(const CForm& form, const CTrack& track)
{
    if (const auto* mask = dynamic_cast<const CFormMask*>(&form))
        return &mask->GetTrack() == &track;
    if (const auto* frame = dynamic_cast<const CFormRectangleTrack*>(&form))
        return &frame->GetTrack() == &track;
    if (const auto* path = dynamic_cast<const CFormBezierKeyPosition*>(&form)) {
        const std::vector<CKeyArray*> arrays = track.GetPropertyTree().GetKeyArrays();
        return std::ranges::find(arrays, &path->GetKeys()) != arrays.end();
    }
    return false;
}

}  // namespace

void CFormRectangleTrack::OnSelected()
{
    track.sceneSelected = true;
    for (CKeyArray* keys : track.GetPropertyTree().GetKeyArrays())
        keys->DeselectAll();
    if (updateTrackWindow)
        updateTrackWindow();
}

void CFormRectangleTrack::OnDeselected()
{
    if (const auto* editor = dynamic_cast<const CVectorEditor*>(GetOwner()))
        for (int i = 0; i < editor->GetFormCount(); ++i) {
            const CForm& form = editor->GetForm(i);
            if (&form != this && IsFormOf(form, track) && HasSelectedPoint(form))
                return;
        }
    for (const CKeyArray* keys : track.GetPropertyTree().GetKeyArrays())
        if (keys->selected)
            return;
    track.sceneSelected = false;
    for (CProperty* property : track.GetPropertyTree().GetProperties()) {
        property->selected = false;
        property->DeselectKeys();
    }
    if (updateTrackWindow)
        updateTrackWindow();
}

void CFormRectangleTrack::WriteComponents(CKeyArray& keys, KeyVector value, const KeyVector& wanted,
                                          std::array<bool, 3> changed) const
{
    // Each changed component is a gesture of its own on the value: one undo step, which makes the key at the current
    // frame when the first of them finds none there.
    constexpr double KeyVector::*kComponents[] = {&KeyVector::x, &KeyVector::y, &KeyVector::z};
    for (int i = 0; i < 3; ++i) {
        if (!changed[i])
            continue;
        value.*kComponents[i] = wanted.*kComponents[i];
        RecordStep([&] { SetValueAtCurrentFrame(track, keys, value); });
    }
}

void CFormRectangleTrack::OnEdited(int code)
{
    CPropertyTransform& transform = track.GetTransform();
    // Each value is compared with what its keys give at the current frame: one that did not change is not written,
    // so a gesture that moves only the anchor leaves the position, and its keys, as they were.
    Evaluate();
    const TRACK_STATE state = track.state;
    const auto writePosition = [&](VECTOR2 units) {
        const VECTOR2 shown = ToUnits(state.position);
        const VECTOR2 value = FromUnits(units);
        WriteComponents(transform.position, state.position, {value.x, value.y, state.position.z},
                        {units.x != shown.x, units.y != shown.y, false});
    };
    switch (code) {
    case 0:
        writePosition(data.pivot);
        break;
    case 1: {
        writePosition(data.pivot);
        const VECTOR2 grown = AnchorScale();
        const VECTOR2 shown = ToUnits(state.anchor);
        const VECTOR2 offset{-shown.x * grown.x, -shown.y * grown.y};
        const VECTOR2 anchor = FromUnits({-data.pivotOffset.x / grown.x, -data.pivotOffset.y / grown.y});
        WriteComponents(transform.anchor, state.anchor, {anchor.x, anchor.y, state.anchor.z},
                        {data.pivotOffset.x != offset.x, data.pivotOffset.y != offset.y, false});
        break;
    }
    case 2:
        WriteComponents(transform.rotation, {state.angle, 0, 0}, {data.angle, 0, 0}, {data.angle != state.angle});
        break;
    case 3: {
        const FRECT bounds = GetBounds();
        const VECTOR2 size = GetBaseSize();
        if (track.GetType() == TrackType::Obstacle) {
            // An obstacle's square stands for its largest side, which takes the new width; the scale is its size.
            KeyVector scale = state.scale;
            double* largest = &scale.x;
            for (double* side : {&scale.y, &scale.z})
                if (*side > *largest)
                    largest = side;
            if (*largest != Width(bounds)) {
                *largest = Width(bounds);
                RecordStep([&] {
                    if (!transform.scale.HasKeys())
                        track.AddKeyAtCurrentTime(transform.scale);
                    SetValueAtCurrentFrame(track, transform.scale, scale);
                });
            }
        } else if (size.x > 0 && size.y > 0) {
            // Against the rectangle as the keys draw it, so that a frame released where it was writes nothing.
            // A scale of one component, as an emitter's, has no y of its own: its x is both.
            const VECTOR2 now = GetSize();
            WriteComponents(
                transform.scale, state.scale,
                {Width(bounds) * 100.0 / size.x, Height(bounds) * 100.0 / size.y, state.scale.z},
                {Width(bounds) != now.x, track.GetScaleComponentCount() >= 2 && Height(bounds) != now.y, false});
        }
        // The frame resize keeps the rectangle's centre where it was drawn; so does the position.
        const VECTOR2 centre{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
        if (centre.x != 0 || centre.y != 0) {
            const VECTOR2 moved = ToView(centre) - ToView({0, 0});
            const float zx = GetOwner() ? GetOwner()->GetScaleX() : 1, zy = GetOwner() ? GetOwner()->GetScaleY() : 1;
            writePosition({data.pivot.x + moved.x / zx, data.pivot.y + moved.y / zy});
        }
        break;
    }
    default:
        break;
    }
}

}  // namespace Zuverida
