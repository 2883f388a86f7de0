#pragma once

#include "engine/tracks/track.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace Zuverida {

class CStore;

struct TIMELINE_PROPERTIES {
    static constexpr int kMaxFramesPerSecond = 1000;

    int width = 720, height = 576;
    double pixelAspect = 1;
    /// Reading clamps it to 1 and the maximum.
    int framesPerSecond = 25;
    /// Seconds.
    double startTime = 0, endTime = 30;
    double videoOffset = 0;

    void Serialize(Archive& archive);
    bool operator==(const TIMELINE_PROPERTIES&) const = default;
};

/// The plain fields of a timeline.
struct TimelineSettings {
    TIMELINE_PROPERTIES properties;
    /// The work area, in seconds.
    double rangeStart = 0, rangeEnd = 30;
    double currentTime = 0;
    /// The time at which the editor draws pictures and video frames.
    double displayTime = 0;
    /// Whether `viewport` applies; it need not be in order.
    bool ownViewport = false;
    /// The composition's size and pixel aspect were chosen for this timeline, which an item's settings then leave as
    /// they are: an item's record keeps neither. Not stored.
    bool compositionChosen = false;
    ViewportRect viewport;
    /// Where the tracks find their resources. Borrowed; null where there are none.
    CStore* store = nullptr;
};

struct SelectionCounts {
    int tracks = 0;
    /// Of the selected tracks: arrays with a selected key, and selected arrays without keys.
    int keyedArrays = 0;
    int keylessArrays = 0;
};

/// An ordered list of tracks with a frame rate, a duration and a current time.
///
/// It never owns its tracks: whoever does takes them off the list before deleting them. A `CComposition` is the
/// timeline that owns them, and the one that has a record.
class CTimeline : public TimelineSettings {
public:
    CTimeline() = default;
    CTimeline(const CTimeline&) = delete;
    CTimeline& operator=(const CTimeline&) = delete;
    virtual ~CTimeline() = default;

    /// A new track on this timeline, not yet in its list. Null for an unknown type, and for a material layer unless
    /// this is a material's composition.
    virtual std::unique_ptr<CTrack> CreateTrack(TrackType type, int resourceId = kNoResource);

    // Tracks.

    const std::vector<CTrack*>& GetTracks() const { return tracks; }
    int GetTrackCount() const { return static_cast<int>(tracks.size()); }
    CTrack& GetTrack(int index) const { return *tracks[index]; }
    /// The index, or -1.
    int FindTrackById(int id) const;
    /// Lists a track, with a new identifier if its own is taken. An index outside the list means the end.
    void AddTrack(CTrack& track, int index = -1);
    /// Puts `track` in the place of the first one, or adds it to an empty list.
    void SetFirstTrack(CTrack& track);
    /// Takes a track off the list and frees its children of their parent. Ignores a bad index.
    virtual void DeleteTrack(int index);
    virtual void ClearTracks() { tracks.clear(); }
    /// Ignores bad indices. Identifiers and parents stay.
    void MoveTrack(int from, int to);
    /// Puts the emitter tracks whose resources play the emitters named in `children` into the order of those names,
    /// from the first place, or from the second with `keepFirst`: each track found changes places with the one in its
    /// place. Each track takes one name. `swapped` hears every exchange, so that rows shown for the tracks follow.
    void MatchEmitterOrder(std::span<const std::string> children, bool keepFirst,
                           const std::function<void(int, int)>& swapped = {});
    bool HasSoloTrack() const;
    /// Enabled, and not silenced by another's solo.
    bool TakesPart(const CTrack& track) const { return track.enabled && (track.solo || !HasSoloTrack()); }

    // Time. A material's composition maps it by the key array that asks; a plain timeline ignores `context`.

    TIMELINE_PROPERTIES& GetProperties() { return properties; }
    const TIMELINE_PROPERTIES& GetProperties() const { return properties; }
    double GetDuration() const { return properties.endTime - properties.startTime; }
    /// Sets the end time and the end of the work area.
    void SetDuration(double seconds) { properties.endTime = rangeEnd = seconds; }
    /// Sets the timeline up for a scene item, at time 0. A rate or duration of 0 is replaced, for the caller too.
    void SetDefaultsFromSettings(int& framesPerSecond, double& duration, double videoOffset);
    /// Takes a scene item's frame rate, 0 meaning the items' default, and leaves the rest as it is.
    void SetFrameRateFromSettings(int framesPerSecond);

    virtual double GetTime(const CKeyArray* /*context*/ = nullptr) const { return currentTime; }
    void SetTime(double seconds) { currentTime = seconds; }
    /// The current frame. A time that all but hits a frame is moved onto it.
    virtual int GetFrame(const CKeyArray* context = nullptr);
    virtual void SetFrame(int frame, const CKeyArray* context = nullptr);
    int GetLastFrame() const { return TimeToFrame(GetDuration()); }

    double FrameToTime(int frame) const { return Zuverida::FrameToTime(frame, properties.framesPerSecond); }
    int TimeToFrame(double seconds) const { return Zuverida::TimeToFrame(seconds, properties.framesPerSecond); }
    int ConvertFrame(int frame, int otherRate) const;

    /// Gives their time to the timelines of the listed tracks that belong to other items.
    void SyncNestedTimelines();

    /// The own viewport, put in order, or else the centred composition.
    ViewportRect GetViewportRect();

    // Selection.

    /// As a click does. Ignores a bad index.
    void SelectTrack(int index, SelectMode mode);
    void ClearSelection();
    /// The index; -1 when none or several are selected.
    int GetSingleSelectedTrack() const;
    SelectionCounts CountSelection() const;

    /// Whether the tracks are the same, one by one.
    bool IsSameAs(const CTimeline& other) const;

protected:
    /// Appends a track as it is, without a draw for its identifier.
    void AppendTrack(CTrack& track) { tracks.push_back(&track); }
    bool HasIndex(int index) const { return index >= 0 && index < GetTrackCount(); }

private:
    std::vector<CTrack*> tracks;
};

}  // namespace Zuverida
