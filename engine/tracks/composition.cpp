#include "engine/tracks/composition.h"

#include "engine/base/archive.h"

#include <algorithm>

namespace Zuverida {
namespace {

constexpr int kTimelineVersion = 1;

}  // namespace

std::unique_ptr<CTrack> CComposition::TakeTrack(int index)
{
    if (!HasIndex(index))
        return nullptr;
    const auto owner = std::ranges::find(ownedTracks, &GetTrack(index), &std::unique_ptr<CTrack>::get);
    CTimeline::DeleteTrack(index);
    if (owner == ownedTracks.end())
        return nullptr;
    std::unique_ptr<CTrack> track = std::move(*owner);
    ownedTracks.erase(owner);
    return track;
}

void CComposition::ClearTracks()
{
    CTimeline::ClearTracks();
    ownedTracks.clear();
}

void CComposition::AdoptTrack(std::unique_ptr<CTrack> track)
{
    AppendTrack(*ownedTracks.emplace_back(std::move(track)));
}

void CComposition::Serialize(Archive& archive)
{
    archive.Version(kTimelineVersion);
    archive.Transfer(properties);
    SerializeTracks(archive);
    archive.Transfer(rangeStart, rangeEnd, currentTime, displayTime, ownViewport, viewport);
}

void CComposition::SerializeTracks(Archive& archive)
{
    if (archive.IsLoading())
        ClearTracks();
    std::vector<CTrack*> listed = GetTracks();
    archive.TransferList(listed, [&](CTrack*& track) {
        TrackType type = track ? track->GetType() : TrackType::Empty;
        archive.TransferEnum(type, TrackType::Last);
        const int resourceId = archive.Exchange(track ? track->resourceId : kNoResource);
        if (archive.IsLoading()) {
            std::unique_ptr<CTrack> created = CreateTrack(type, resourceId);
            archive.Require(created != nullptr, "a track that does not belong here");
            track = created.get();
            AdoptTrack(std::move(created));
        }
        track->Serialize(archive);
    });
}

void CComposition::CopyFrom(const CComposition& other, const ArchiveContext& context)
{
    // Writing changes nothing.
    CopyThroughMemory(*this, const_cast<CComposition&>(other), context);
}

}  // namespace Zuverida
