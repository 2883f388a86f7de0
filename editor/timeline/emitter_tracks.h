#pragma once

#include "editor/sceneview/drawing/track_emitters.h"

#include <functional>
#include <map>
#include <memory>
#include <unordered_map>

namespace Zuverida {

class CacheFolder;
class CDoruvEmitter;
class CEmitterCash;
class CParticleSystemLib;
class CResource;
class CTimeline;
class CTrack;
class CTrackEmitter;
struct RuntimeEnvironment;

/// The emitters that the emitter tracks of a timeline play, each in a state cache of its own, kept by track. A track
/// plays the emitter of its resource at the resource's rate (the timeline's when it has none) and with its pause
/// between runs; whoever holds those emitters names them through `SourceOf`. Only tracks that take part are played:
/// enabled, not silenced by another's solo, and with a resource whose emitter is at hand.
class EmitterTrackPlayers {
public:
    /// The emitter that a track's resource plays; null for none.
    using SourceOf = std::function<const CDoruvEmitter*(const CTrackEmitter&)>;

    EmitterTrackPlayers(CacheFolder& folder, std::shared_ptr<RuntimeEnvironment> environment, SourceOf source,
                        std::function<bool()> isPlaying);
    EmitterTrackPlayers(const EmitterTrackPlayers&) = delete;
    EmitterTrackPlayers& operator=(const EmitterTrackPlayers&) = delete;
    ~EmitterTrackPlayers();

    /// Brings each track's emitter to the track's frame at the timeline's current time, where that frame has changed:
    /// while the document plays by one frame, else by seeking.
    void Update(CTimeline& timeline);
    /// Moves the timeline to a frame and each track's emitter there.
    /// @return the fewest frames that a track had to simulate beyond the states it had stored, 0 without tracks.
    int Seek(CTimeline& timeline, int frame);
    /// The emitter to draw for a track; null when the track plays none or its frame shows nothing.
    CDoruvEmitter* GetShown(const CTrack& track) const;
    /// Forgets every cache, as after an edit of what the tracks play.
    void Clear();
    int GetPlayerCount() const { return static_cast<int>(players.size()); }

private:
    struct Player {
        std::unique_ptr<CEmitterCash> cache;
        /// What the cache was made of, and for which track, so that another one is never served stale states.
        const CDoruvEmitter* source = nullptr;
        int trackId = 0;
        int rate = 0, pause = 0;
        int frame = -1;
        bool shown = false;
    };

    /// Takes the player's emitter to the frame; a state that fails to be written or read shows nothing there.
    void GoToFrame(Player& player, int frame);

    /// The player of a track that takes part, made or renewed as needed; null for one that does not.
    Player* Prepare(CTrackEmitter& track);
    /// Drops the players of tracks that have left the timeline.
    void Prune(const CTimeline& timeline);
    /// Drops the players of tracks that have left the timeline, then visits the player of each emitter track that takes
    /// part, with the track's own frame.
    void ForEachPlayer(CTimeline& timeline, const std::function<void(Player& player, int frame)>& visit);

    CacheFolder& folder;
    /// A state could not be written or read, and the user has been told.
    bool toldOfLostStates = false;
    std::shared_ptr<RuntimeEnvironment> environment;
    SourceOf sourceOf;
    std::function<bool()> isPlaying;
    std::unordered_map<const CTrack*, Player> players;
};

/// The emitter tracks of the timeline that a scene shows, each playing the emitter of its resource in the timeline's
/// store. The resource's emitter is copied when first played, so that what plays never depends on the store's
/// lifetime; a resource replaced, or gone from the store, is copied again when it comes back.
class SceneEmitterTracks final : public TrackEmitterSource {
public:
    SceneEmitterTracks(CacheFolder& folder, std::function<bool()> isPlaying);
    ~SceneEmitterTracks() override;

    /// While the document plays, steps each track on by one frame; while it stands, seeks each to the timeline's
    /// frame when that frame has changed.
    void Update(CTimeline& timeline) override;
    CDoruvEmitter* GetShown(const CTrack& track) const override { return players.GetShown(track); }
    /// As `EmitterTrackPlayers::Seek`.
    int Seek(CTimeline& timeline, int frame);
    int GetPlayerCount() const { return players.GetPlayerCount(); }

private:
    struct Source {
        const CParticleSystemLib* definition = nullptr;
        std::unique_ptr<CDoruvEmitter> emitter;
    };

    const CDoruvEmitter* SourceOf(const CTrackEmitter& track);
    /// Forgets the copies of resources that are no longer in the timeline's store.
    void PruneSources(const CTimeline& timeline);

    std::shared_ptr<RuntimeEnvironment> environment;
    std::function<bool()> isPlaying;
    std::map<const CResource*, Source> sources;
    EmitterTrackPlayers players;
    const CTimeline* seekedTimeline = nullptr;
    int seekedFrame = -1;
};

}  // namespace Zuverida
