#include "engine/base/archive.h"
#include "engine/tracks/track.h"

#include <algorithm>

namespace Zuverida {
namespace {

constexpr int kTrackVersion = 2;

}  // namespace

void TrackSize::Serialize(Archive& archive)
{
    archive.Transfer(width, height);
}

void TRACK_STATE::Serialize(Archive& archive)
{
    if (archive.IsLoading())
        *this = {};
    archive.Transfer(position.x, position.y, anchor.x, anchor.y, scale.x, scale.y, angle, opacity, colour);
}

void CTrack::Serialize(Archive& archive)
{
    const int version = archive.Version(kTrackVersion);
    SerializeSettings(archive);
    SerializeTree(archive);
    archive.Transfer(archive.IsStoring() ? storedState : state);
    if (archive.IsLoading()) {
        if (version == 0)
            state = {};
        storedState = state;
        storedHandleScale = handleScale;
        SetHandleScale(archive.context.handleScale);
    }
    SerializeExtra(archive, version);
}

void CTrack::SerializeSettings(Archive& archive)
{
    archive.Transfer(id, resourceId, resourceIndexHint);
    archive.Transfer(parentId, expanded, enabled, solo, locked, dimmed, labelColour, name, note, inPoint, outPoint);
    archive.Transfer(selected, is3d, archive.IsStoring() ? storedFrame : currentFrame, handleScale, offset, keyShift,
                     sourceLength, stretch);
    if (archive.IsLoading())
        storedFrame = currentFrame;
    archive.Require(std::isnormal(handleScale) && handleScale > 0, "bad handle scale");
}

void CTrack::SerializeTree(Archive& archive)
{
    if (archive.IsStoring()) {
        archive.Transfer(tree);
        return;
    }
    // Read aside, so that a track whose record is refused still has its transform.
    CPossibilityList loaded;
    archive.Transfer(loaded);
    const CPossibility* group = loaded.FindGroup(GroupType::Transform);
    if (!group || group->GetChildCount() == 0)
        archive.Fail("a track without transform keys");
    transform = &static_cast<CPropertyTransform&>(group->GetChild(0));
    tree.TakeChildren(loaded);
    transform->scale.componentCount = GetScaleComponentCount();
}

void CTrack::CopyAllFrom(const CTrack& other)
{
    if (&other == this)
        return;
    // Writing changes nothing.
    const Bytes record = SaveToBytes(const_cast<CPossibilityList&>(other.tree));
    CDoruvStreamMemory stream(record);
    Archive archive(stream);
    SerializeTree(archive);

    // The record lacks what is only set for a while, such as the loops.
    const auto& arrays = transform->GetKeyArrays();
    for (std::size_t i = 0; i < arrays.size(); ++i)
        arrays[i]->Assign(*other.transform->GetKeyArrays()[i]);
    static_cast<TrackSettings&>(*this) = other;
    storedHandleScale = other.storedHandleScale;
}

bool CTrack::IsSameAs(const CTrack& other) const
{
    return GetType() == other.GetType() &&
           SaveToBytes(const_cast<CTrack&>(*this)) == SaveToBytes(const_cast<CTrack&>(other));
}

}  // namespace Zuverida
