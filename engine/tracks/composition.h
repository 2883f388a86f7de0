#pragma once

#include "engine/tracks/timeline.h"

namespace Zuverida {

struct ArchiveContext;

/// A timeline that owns its tracks, and so can be read, written and copied with them.
///
/// A subclass decides which tracks a record may hold by overriding `CreateTrack`.
class CComposition : public CTimeline {
public:
    /// Takes a track that was made on this timeline. An index outside the list means the end.
    template <typename Track>
    Track& AddTrack(std::unique_ptr<Track> track, int index = -1)
    {
        Track& added = *track;
        ownedTracks.push_back(std::move(track));
        CTimeline::AddTrack(added, index);
        return added;
    }

    /// Takes a track off the list and hands it over; null for a bad index.
    std::unique_ptr<CTrack> TakeTrack(int index);
    /// These two delete the tracks.
    void DeleteTrack(int index) override { TakeTrack(index); }
    void ClearTracks() override;

    /// Reading replaces the tracks, and refuses a type that `CreateTrack` does not make.
    virtual void Serialize(Archive& archive);
    /// Becomes what `other` would be after saving and opening with `context`.
    void CopyFrom(const CComposition& other, const ArchiveContext& context);

protected:
    /// Appends a track with the identifier that it has: for copies.
    void AdoptTrack(std::unique_ptr<CTrack> track);

private:
    using CTimeline::SetFirstTrack;
    void SerializeTracks(Archive& archive);

    std::vector<std::unique_ptr<CTrack>> ownedTracks;
};

}  // namespace Zuverida
