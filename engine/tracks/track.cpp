#include "engine/tracks/track.h"

#include "engine/curves/keys/mask.h"
#include "engine/tracks/timeline.h"

#include <algorithm>

namespace Zuverida {
namespace {

/// The turn about Z that stands for a 2D angle.
QUATERNION TurnAboutZ(double degrees)
{
    return QuaternionFromAxisAngle({0, 0, 1}, static_cast<float>(degrees));
}

}  // namespace

CTrack::CTrack(CTimeline& owner) : timeline(&owner)
{
    Reset();
}

void CTrack::Reset()
{
    static_cast<TrackSettings&>(*this) = {};
    handleScale = newHandleScale;
    lockForced = false;
    tree.DeleteChildren();
    transform = &static_cast<CPropertyTransform&>(tree.Insert(std::make_unique<CPossibilityTransform>()).GetChild(0));
    ResetTiming();
}

void CTrack::CopyFrom(const CTrack& other)
{
    if (&other == this)
        return;
    Reset();
    static_cast<TrackSettings&>(*this) = other;
    storedHandleScale = other.storedHandleScale;
    parentId = kNoParent;
    transform->position = other.transform->position;
    transform->scale = other.transform->scale;
    transform->rotation = other.transform->rotation;
    transform->opacity = other.transform->opacity;
}

CKey& CTrack::AddKeyAtCurrentTime(CKeyArray& keys)
{
    const bool is3dValue = keys.GetKind() == KeyKind::Rotation ? Is3d() : is3d;
    return keys.AddKeyAt(timeline->GetFrame(&keys), {is3dValue, handleScale});
}

CPropertyMask* CTrack::GetKeyProperty(int index) const
{
    if (index < 0 || index >= GetKeyPropertyCount())
        return nullptr;
    return static_cast<CPropertyMask*>(&tree.FindGroup(GroupType::Mask)->GetChild(index));
}

int CTrack::GetKeyPropertyCount() const
{
    const CPossibility* masks = tree.FindGroup(GroupType::Mask);
    return masks ? masks->GetChildCount() : 0;
}

int CTrack::CountSelectedKeyProperties() const
{
    const CPossibility* masks = tree.FindGroup(GroupType::Mask);
    return masks ? static_cast<int>(std::ranges::count_if(masks->GetProperties(), &CProperty::selected)) : 0;
}

CPropertyMask& CTrack::AddMask(const std::string& caption)
{
    auto* masks = static_cast<CPossibilityMask*>(tree.FindGroup(GroupType::Mask));
    if (!masks)
        masks = &tree.Insert(std::make_unique<CPossibilityMask>(), 0);
    const TrackSize size = GetSize();
    return masks->AddMask(static_cast<float>(size.width), static_cast<float>(size.height), caption);
}

CPropertyWind& CTrack::AddWind()
{
    const int index = tree.FindGroup(GroupType::Mask) ? 1 : 0;
    return static_cast<CPropertyWind&>(tree.Insert(std::make_unique<CPossibilityWind>(), index).GetChild(0));
}

void CTrack::AddPathProperty(CKeyArrayPosition& keys)
{
    tree.Insert(std::make_unique<CPossibilityPath>(keys));
}

CKeyArrayPosition* CTrack::GetPathKeys() const
{
    const CPossibility* group = tree.FindGroup(GroupType::Path);
    return group ? &static_cast<CPropertyPath&>(group->GetChild(0)).path : nullptr;
}

void CTrack::RemoveExtraProperties()
{
    while (&tree.GetChild(tree.GetChildCount() - 1) != transform->GetOwner())
        tree.Remove(tree.GetChildCount() - 1);
}

void CTrack::TurnBy(const QUATERNION& turn)
{
    const double degrees = Is3d() ? 0 : std::remainder(2 * std::atan2(turn.z, turn.w) * RAD_TO_DEG, 360);
    const auto apply = [&](double& angle, QUATERNION& orientation) {
        angle += degrees;
        if (Is3d())
            orientation = QuaternionNormalize(QuaternionMultiply(turn, orientation));
    };
    CKeyArrayRotation& keys = transform->rotation;
    if (!keys.HasKeys())
        apply(keys.value.x, keys.orientation);
    keys.ForEachKey([&](CKeyRotation& key) { apply(key.angle, key.orientation); });
}

void CTrack::ScaleBy(float factor)
{
    CKeyArrayScale& keys = transform->scale;
    if (!keys.HasKeys())
        keys.value *= factor;
    keys.ForEachKey([&](CKeyScale& key) { key.value *= factor; });
}

void CTrack::ConvertTo3d()
{
    is3d = true;

    CKeyArrayPosition& position = transform->position;
    position.value.y = -position.value.y;
    position.ForEachKey([](CKeyPosition& key) {
        for (KeyVector* vector : {&key.value, &key.inHandle, &key.outHandle})
            vector->y = -vector->y;
    });

    CKeyArrayRotation& rotation = transform->rotation;
    rotation.SetQuaternion(TurnAboutZ(rotation.GetAngleInTurn()));
    rotation.SetAngleInTurn(0);
    rotation.ForEachKey([](CKeyRotation& key) {
        key.SetQuaternion(TurnAboutZ(key.angle));
        key.SetAngleInTurn(0);
    });
}

void CTrack::SetHandleScale(float scale)
{
    if (scale != handleScale)
        transform->position.ScaleHandles(handleScale / scale);
    handleScale = scale;
}

CTrack* CTrack::GetParent()
{
    if (parentId == kNoParent)
        return nullptr;
    const int index = timeline->FindTrackById(parentId);
    if (index >= 0)
        return &timeline->GetTrack(index);
    parentId = kNoParent;
    return nullptr;
}

bool CTrack::CanSetParent(CTrack* candidate) const
{
    // A chain longer than the list is a cycle that came from a file.
    int stepsLeft = candidate ? candidate->timeline->GetTrackCount() : 0;
    for (CTrack* ancestor = candidate; ancestor; ancestor = ancestor->GetParent()) {
        if (ancestor == this || stepsLeft-- < 0)
            return false;
    }
    return true;
}

void CTrack::SetLocked(bool on)
{
    if (!lockForced)
        locked = on;
}

void CTrack::SelectProperty(CProperty& property, SelectMode mode)
{
    if (mode == SelectMode::Toggle && property.selected) {
        property.DeselectKeys();
        property.selected = false;
        return;
    }
    if (mode == SelectMode::Replace && !property.selected) {
        timeline->ClearSelection();
        ClearSelection();
    }
    selected = property.selected = true;
    if (mode == SelectMode::Extend)
        FillSelectionGaps(property.GetOwner()->GetProperties(), [](CProperty* p) -> bool& { return p->selected; });
}

void CTrack::SelectAllKeys(CProperty& property, CKeyArray& keys)
{
    selected = property.selected = true;
    keys.SelectAll();
}

void CTrack::ClearSelection()
{
    selected = false;
    for (CProperty* property : tree.GetProperties()) {
        property->selected = false;
        property->DeselectKeys();
    }
}

}  // namespace Zuverida
