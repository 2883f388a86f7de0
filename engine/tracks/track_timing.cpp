#include "engine/tracks/resource_store.h"
#include "engine/tracks/timeline.h"
#include "engine/tracks/track.h"

#include <algorithm>

namespace Zuverida {
namespace {

constexpr double kMinStretch = 0.0001;

/// Keeps an out point that was computed from a frame from snapping to the frame before.
constexpr double kOutPointMargin = 0.0001;

}  // namespace

CResource* CTrack::GetResource() const
{
    const CStore* store = timeline->store;
    if (!store || resourceId == kNoResource)
        return nullptr;
    const int hint = resourceIndexHint;
    if (hint >= 0 && hint < store->GetResourceCount() && store->GetResource(hint).id == resourceId)
        return &store->GetResource(hint);
    const int index = store->FindResource(resourceId);
    if (index < 0)
        return nullptr;
    resourceIndexHint = index;
    return &store->GetResource(index);
}

void CTrack::ResetTiming()
{
    const CResource* resource = GetResource();
    const double resourceLength = resource ? resource->GetLength() : 0;
    inPoint = 0;
    outPoint = resourceLength != 0 ? resourceLength : timeline->GetDuration();
    sourceLength = resourceLength != 0 ? 0 : outPoint;
}

double CTrack::GetStretch() const
{
    if (std::abs(stretch) >= kMinStretch)
        return stretch;
    return stretch < 0 ? -kMinStretch : kMinStretch;
}

double CTrack::GetDuration() const
{
    const CResource* resource = sourceLength == 0 ? GetResource() : nullptr;
    return std::abs(GetStretch()) * (resource ? resource->GetLength() : sourceLength) / 100;
}

int CTrack::GetSequenceFrame(double time) const
{
    const CResource* resource = GetResource();
    if (!resource)
        return -1;
    const int count = resource->GetFrameCount();
    const std::int64_t cycle = std::int64_t{count} + resource->pauseFrames;
    if (cycle <= 1)
        return count == 1 ? 0 : -1;

    const int rate = resource->frameRate != 0 ? resource->frameRate : timeline->properties.framesPerSecond;
    const int played = TruncateToInt((time - offset) * rate / (std::abs(GetStretch()) / 100));
    if (resource->repeatCount > 0 && played / cycle >= resource->repeatCount)
        return -1;
    const std::int64_t frame = stretch < 0 ? count - 1 - played % cycle : played % cycle;
    return frame >= 0 && frame < count ? static_cast<int>(frame) : -1;
}

void CTrack::ClampOffset(double wanted)
{
    offset = std::max(std::min(wanted, inPoint), outPoint - GetDuration());
}

TrackTimes CTrack::SnapTimes()
{
    const TrackTimes before = *this;
    const auto snap = [&](double time) { return timeline->FrameToTime(timeline->TimeToFrame(time)); };
    offset = snap(offset);
    inPoint = snap(inPoint);
    outPoint = snap(outPoint + kOutPointMargin);
    return before;
}

void CTrack::ConvertKeyFrames(int newRate)
{
    for (CKeyArray* keys : transform->GetKeyArrays())
        keys->RetimeKeys(timeline->properties.framesPerSecond, newRate);
}

void CTrack::SetTimeScale(double length, double oldLength)
{
    if (!transform->anchor.IsLoopScaled() || oldLength == 0)
        return;
    sourceLength = length;
    for (CKeyArray* keys : transform->GetKeyArrays())
        keys->ScaleTimes(length / oldLength);
}

void CTrack::RetimeKeys(double length, double oldLength)
{
    if (oldLength == 0)
        return;
    for (CKeyArray* keys : tree.GetKeyArrays())
        keys->StretchFromFirstKey(length / oldLength);
}

void CTrack::ShiftKeys(double seconds)
{
    const double framesBefore = timeline->TimeToFrame(keyShift);
    keyShift += seconds;
    const int frames = TruncateToInt(timeline->TimeToFrame(keyShift) - framesBefore);
    for (CKeyArray* keys : tree.GetKeyArrays())
        keys->ShiftKeys(frames);
}

}  // namespace Zuverida
