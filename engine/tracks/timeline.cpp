#include "engine/tracks/timeline.h"

#include "engine/base/archive.h"
#include "engine/tracks/identifier.h"
#include "engine/tracks/resource.h"

#include <algorithm>

namespace Zuverida {
namespace {

constexpr int kItemFramesPerSecond = 30;
constexpr double kItemDuration = 10;
constexpr int kItemCompositionSize = 5000;

/// Obstacles, winds and cameras play their keys over and over.
bool Repeats(TrackType type)
{
    return type == TrackType::Obstacle || type == TrackType::Wind || type == TrackType::Camera;
}

/// An edge that was dragged past its opposite swaps with it. The rectangle still covers both.
void OrderEdges(int& low, int& high)
{
    if (high < low) {
        const int oldLow = low;
        low = TruncateToInt(high - 2.0);
        high = TruncateToInt(oldLow + 1.0);
    }
}

}  // namespace

void TIMELINE_PROPERTIES::Serialize(Archive& archive)
{
    archive.Transfer(width, height, pixelAspect, framesPerSecond, startTime, endTime, videoOffset);
    if (archive.IsLoading())
        framesPerSecond = std::clamp(framesPerSecond, 1, kMaxFramesPerSecond);
}

void ViewportRect::Serialize(Archive& archive)
{
    archive.Transfer(left, top, right, bottom);
}

int CTimeline::FindTrackById(int id) const
{
    const auto found = std::ranges::find(tracks, id, &CTrack::id);
    return found == tracks.end() ? -1 : static_cast<int>(found - tracks.begin());
}

void CTimeline::AddTrack(CTrack& track, int index)
{
    track.id = PickFreeIdentifier(track.id, [this](int id) { return FindTrackById(id) >= 0; });
    tracks.insert(HasIndex(index) ? tracks.begin() + index : tracks.end(), &track);
}

void CTimeline::SetFirstTrack(CTrack& track)
{
    if (tracks.empty())
        AddTrack(track);
    else
        tracks.front() = &track;
}

void CTimeline::DeleteTrack(int index)
{
    if (!HasIndex(index))
        return;
    const int id = tracks[index]->id;
    tracks.erase(tracks.begin() + index);
    for (CTrack* track : tracks) {
        if (track->parentId == id)
            track->SetParent(nullptr);
    }
}

void CTimeline::MoveTrack(int from, int to)
{
    if (!HasIndex(from) || !HasIndex(to))
        return;
    CTrack* track = tracks[from];
    tracks.erase(tracks.begin() + from);
    tracks.insert(tracks.begin() + to, track);
}

void CTimeline::MatchEmitterOrder(std::span<const std::string> children, bool keepFirst,
                                  const std::function<void(int, int)>& swapped)
{
    const auto plays = [](const CTrack& track, const std::string& name) {
        const auto* resource = track.GetType() == TrackType::Emitter
                                   ? dynamic_cast<const CResourceEmitter*>(track.GetResource())
                                   : nullptr;
        return resource && resource->emitterName == name;
    };
    int place = keepFirst ? 1 : 0;
    for (const std::string& name : children) {
        const auto found = std::find_if(tracks.begin() + std::min(place, GetTrackCount()), tracks.end(),
                                        [&](const CTrack* track) { return plays(*track, name); });
        if (found == tracks.end())
            continue;
        const int index = static_cast<int>(found - tracks.begin());
        if (index != place) {
            std::swap(tracks[place], tracks[index]);
            if (swapped)
                swapped(place, index);
        }
        ++place;
    }
}

bool CTimeline::HasSoloTrack() const
{
    return std::ranges::any_of(tracks, &CTrack::solo);
}

void CTimeline::SetDefaultsFromSettings(int& framesPerSecond, double& duration, double videoOffset)
{
    if (framesPerSecond == 0)
        framesPerSecond = kItemFramesPerSecond;
    if (duration == 0)
        duration = kItemDuration;
    const TIMELINE_PROPERTIES chosen = properties;
    properties = {.width = kItemCompositionSize,
                  .height = kItemCompositionSize,
                  .framesPerSecond = std::clamp(framesPerSecond, 1, TIMELINE_PROPERTIES::kMaxFramesPerSecond),
                  .videoOffset = videoOffset};
    if (compositionChosen) {
        properties.width = chosen.width;
        properties.height = chosen.height;
        properties.pixelAspect = chosen.pixelAspect;
    }
    SetDuration(duration);
    rangeStart = currentTime = 0;
}

void CTimeline::SetFrameRateFromSettings(int framesPerSecond)
{
    properties.framesPerSecond = std::clamp(framesPerSecond == 0 ? kItemFramesPerSecond : framesPerSecond, 1,
                                            TIMELINE_PROPERTIES::kMaxFramesPerSecond);
}

int CTimeline::GetFrame(const CKeyArray*)
{
    const int frame = TimeToFrame(currentTime);
    if (std::abs(currentTime * properties.framesPerSecond - frame) < kFrameTolerance)
        currentTime = FrameToTime(frame);
    return frame;
}

void CTimeline::SetFrame(int frame, const CKeyArray*)
{
    currentTime = FrameToTime(frame);
}

int CTimeline::ConvertFrame(int frame, int otherRate) const
{
    return Zuverida::ConvertFrame(frame, properties.framesPerSecond, otherRate);
}

void CTimeline::SyncNestedTimelines()
{
    for (const CTrack* track : tracks) {
        CTimeline& nested = track->GetTimeline();
        if (&nested == this)
            continue;
        const double time = track->offset + currentTime;
        const double end = nested.properties.endTime;
        nested.SetTime(Repeats(track->GetType()) && end != 0 ? std::fmod(time, end) : time);
    }
}

ViewportRect CTimeline::GetViewportRect()
{
    const ViewportRect centred = CentredRect({properties.width, properties.height});
    if (!ownViewport)
        return centred;
    if (viewport.left == ViewportRect::kUnset)
        viewport = centred;
    ViewportRect rect = viewport;
    OrderEdges(rect.left, rect.right);
    OrderEdges(rect.top, rect.bottom);
    return rect;
}

void CTimeline::SelectTrack(int index, SelectMode mode)
{
    if (!HasIndex(index))
        return;
    CTrack& track = *tracks[index];
    if (mode == SelectMode::Toggle && track.selected) {
        track.ClearSelection();
        return;
    }
    if (mode == SelectMode::Replace && !track.selected)
        ClearSelection();
    track.selected = true;
    if (mode == SelectMode::Extend)
        FillSelectionGaps(tracks, [](CTrack* other) -> bool& { return other->selected; });
}

void CTimeline::ClearSelection()
{
    for (CTrack* track : tracks)
        track->ClearSelection();
}

int CTimeline::GetSingleSelectedTrack() const
{
    if (std::ranges::count_if(tracks, &CTrack::selected) != 1)
        return -1;
    return static_cast<int>(std::ranges::find_if(tracks, &CTrack::selected) - tracks.begin());
}

SelectionCounts CTimeline::CountSelection() const
{
    SelectionCounts counts;
    for (const CTrack* track : tracks) {
        if (!track->selected)
            continue;
        ++counts.tracks;
        for (const CKeyArray* keys : track->GetPropertyTree().GetKeyArrays()) {
            if (keys->HasSelection())
                ++(keys->HasKeys() ? counts.keyedArrays : counts.keylessArrays);
        }
    }
    return counts;
}

bool CTimeline::IsSameAs(const CTimeline& other) const
{
    return std::ranges::equal(tracks, other.tracks, [](const CTrack* a, const CTrack* b) { return a->IsSameAs(*b); });
}

}  // namespace Zuverida
