#include "editor/timeline/emitter_tracks.h"

#include "editor/base/language.h"
#include "editor/base/prompts.h"
#include "editor/sceneview/cache/cache_folder.h"
#include "editor/timeline/diagram_groups.h"
#include "editor/timeline/emitter_cache.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/runtime/state/emitter.h"
#include "engine/tracks/resource.h"
#include "engine/tracks/resource_store.h"
#include "engine/tracks/timeline.h"
#include "engine/tracks/track_kinds.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace Zuverida {
namespace {

/// The frame of a track's own time. Unlike the track's sequence frame, a time that all but reaches a frame, as the
/// time of every frame computed back from its number may, counts as that frame.
int GetTrackFrame(const CTrack& track, const CTimeline& timeline)
{
    return timeline.TimeToFrame(timeline.GetTime() - track.offset);
}

}  // namespace

void EmitterTrackPlayers::GoToFrame(Player& player, int frame)
{
    player.frame = frame;
    try {
        player.shown = player.cache->GoToFrame(frame);
    } catch (const std::runtime_error&) {
        // A state that cannot be written or read leaves the track's emitter unshown at this frame. The user is told
        // once, after the drawing that asked for the frame is over.
        player.shown = false;
        if (std::exchange(toldOfLostStates, true))
            return;
        const QString text = Text("States lost") + " " + folder.GetPath();
        QTimer::singleShot(0, QCoreApplication::instance(),
                           [text] { GetPrompts().ShowError(text, GetProductTitle()); });
    }
}

EmitterTrackPlayers::EmitterTrackPlayers(CacheFolder& folder, std::shared_ptr<RuntimeEnvironment> environment,
                                         SourceOf source, std::function<bool()> playing)
    : folder(folder), environment(std::move(environment)), sourceOf(std::move(source)), isPlaying(std::move(playing))
{
}

EmitterTrackPlayers::~EmitterTrackPlayers() = default;

void EmitterTrackPlayers::Clear()
{
    players.clear();
}

void EmitterTrackPlayers::Prune(const CTimeline& timeline)
{
    const auto isShown = [&timeline](const CTrack* track) {
        return std::ranges::find(timeline.GetTracks(), track) != timeline.GetTracks().end();
    };
    // A timeline read again, as by an undo, has new tracks in place of the old: the emitter of an old one runs on
    // in the new one that has its identifier, so that it neither starts again nor loses its states.
    std::vector<Player> orphans;
    for (auto entry = players.begin(); entry != players.end();) {
        if (isShown(entry->first)) {
            ++entry;
            continue;
        }
        orphans.push_back(std::move(entry->second));
        entry = players.erase(entry);
    }
    for (Player& orphan : orphans) {
        for (const CTrack* track : timeline.GetTracks()) {
            if (track->GetType() == TrackType::Emitter && track->id == orphan.trackId && !players.contains(track)) {
                players.emplace(track, std::move(orphan));
                break;
            }
        }
    }
}

EmitterTrackPlayers::Player* EmitterTrackPlayers::Prepare(CTrackEmitter& track)
{
    const CResource* resource = track.GetResource();
    const CDoruvEmitter* source =
        track.GetTimeline().TakesPart(track) && resource && sourceOf ? sourceOf(track) : nullptr;
    if (!source) {
        players.erase(&track);
        return nullptr;
    }
    const int rate = resource->frameRate > 0 ? resource->frameRate : track.GetTimeline().properties.framesPerSecond;
    const int pause = std::max(0, resource->pauseFrames);
    Player& player = players[&track];
    if (!player.cache || player.source != source || player.trackId != track.id || player.rate != rate ||
        player.pause != pause) {
        player = {std::make_unique<CEmitterCash>(folder, *source, environment, rate, pause, isPlaying), source,
                  track.id, rate, pause};
        // No two emitter tracks of the timeline play the same particles.
        track.PickSeed();
        player.cache->SetSeed(track.seed);
    }
    // A track that took over the emitter of its earlier self plays on with its seed.
    track.seed = player.cache->GetSeed();
    return &player;
}

void EmitterTrackPlayers::ForEachPlayer(CTimeline& timeline, const std::function<void(Player&, int)>& visit)
{
    Prune(timeline);
    for (CTrack* track : timeline.GetTracks()) {
        if (track->GetType() != TrackType::Emitter)
            continue;
        if (Player* player = Prepare(static_cast<CTrackEmitter&>(*track)))
            visit(*player, GetTrackFrame(*track, timeline));
    }
}

void EmitterTrackPlayers::Update(CTimeline& timeline)
{
    ForEachPlayer(timeline, [this](Player& player, int frame) {
        if (frame != player.frame)
            GoToFrame(player, frame);
    });
}

int EmitterTrackPlayers::Seek(CTimeline& timeline, int frame)
{
    timeline.SetFrame(frame);
    int fewest = std::numeric_limits<int>::max();
    ForEachPlayer(timeline, [this, &fewest](Player& player, int own) {
        // Where the stored states end, the simulation begins; a frame inside a pause needs none.
        const int stored = player.cache->MapFrame(own);
        fewest = std::min(fewest, std::max(0, stored - (player.cache->GetStoredCount() - 1)));
        GoToFrame(player, own);
    });
    return fewest == std::numeric_limits<int>::max() ? 0 : fewest;
}

CDoruvEmitter* EmitterTrackPlayers::GetShown(const CTrack& track) const
{
    const auto found = players.find(&track);
    return found != players.end() && found->second.shown ? &found->second.cache->GetEmitter() : nullptr;
}

SceneEmitterTracks::SceneEmitterTracks(CacheFolder& folder, std::function<bool()> playing)
    : environment(std::make_shared<RuntimeEnvironment>()), isPlaying(std::move(playing)),
      players(
          folder, environment, [this](const CTrackEmitter& track) { return SourceOf(track); },
          [this] { return isPlaying && isPlaying(); })
{
}

SceneEmitterTracks::~SceneEmitterTracks()
{
    // The players' caches go before the emitters that they were copied from.
    players.Clear();
}

const CDoruvEmitter* SceneEmitterTracks::SourceOf(const CTrackEmitter& track)
{
    const CResource* resource = track.GetResource();
    CParticleSystemLib* definition = GetResourceEmitter(track);
    if (!resource || !definition)
        return nullptr;
    Source& source = sources[resource];
    if (!source.emitter || source.definition != definition) {
        auto copy = std::make_shared<CParticleSystemLib>();
        copy->CopyFrom(*definition);
        source = {definition, std::make_unique<CDoruvEmitter>(environment)};
        source.emitter->LoadDefinition(std::move(copy));
    }
    return source.emitter.get();
}

void SceneEmitterTracks::PruneSources(const CTimeline& timeline)
{
    const CStore* store = timeline.store;
    std::erase_if(sources, [store](const auto& entry) {
        if (!store)
            return true;
        for (int i = 0; i < store->GetResourceCount(); ++i)
            if (&store->GetResource(i) == entry.first)
                return false;
        return true;
    });
}

void SceneEmitterTracks::Update(CTimeline& timeline)
{
    PruneSources(timeline);
    const bool hasTracks = std::ranges::any_of(timeline.GetTracks(), [&timeline](const CTrack* track) {
        return track->GetType() == TrackType::Emitter && timeline.TakesPart(*track);
    });
    // Standing, the timeline is sought to its frame, once for each frame that it comes to.
    const int frame = hasTracks ? timeline.GetFrame() : -1;
    if (hasTracks && !(isPlaying && isPlaying()) && (&timeline != seekedTimeline || frame != seekedFrame)) {
        Seek(timeline, frame);
        return;
    }
    players.Update(timeline);
}

int SceneEmitterTracks::Seek(CTimeline& timeline, int frame)
{
    seekedTimeline = &timeline;
    seekedFrame = frame;
    return players.Seek(timeline, frame);
}

}  // namespace Zuverida
