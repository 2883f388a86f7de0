#pragma once

#include "editor/sceneview/cache/state_file.h"
#include "editor/sceneview/preview/shown_scene.h"

#include <memory>
#include <optional>
#include <vector>

namespace Zuverida {

class CDoruvEmitter;
class CParticleSystemLib;
class CTimeline;

/// The time of the timeline, in seconds, at which a playing emitter stands: its own. Once the emission of a run has
/// ended, its particles may live on past the timeline's end, and the time goes on with them until the run starts again.
double GetPlayedTimelineTime(const CDoruvEmitter& emitter);

/// Shows the emitter of a scene at any frame of its timeline while the animation stands still, without simulating
/// from the start each time. A private copy of the emitter is simulated frame by frame at the timeline's rate; its
/// state at the first frame of every block of five is kept in a state file. To show a frame, the newest state at or
/// before it is loaded into the shown emitter, which is simulated on to it. Beyond the stored frames the copy goes on,
/// storing as it goes, and hands its state to the shown emitter when it has arrived.
///
/// An emitter whose life begins before its first interval is first taken there, as a scene that starts takes it, and
/// the frame that it then stands at is the first that the cache serves: earlier ones show that frame too, since
/// playing never shows anything before it. Frames count on from there at the timeline's rate.
///
/// The work comes in portions that take at most five frames, and no longer than one frame period, so that the editor
/// stays responsive however far it has to go; callers call again while `GoToFrame` asks for it. An edit of the
/// document (another change count) or another shown emitter discards every state.
///
/// A shown emitter that has moved on by itself, as when it played, is left as it is when the frame asked for is the one
/// that it stands at, give or take `kKeptFrames`: stopping keeps what playing showed last.
class PlaybackCache {
public:
    static constexpr int kSlotFrames = 5;
    static constexpr int kStepsPerCall = 5;
    /// How far the timeline may lag behind or run ahead of an emitter that played, which then keeps its state.
    static constexpr int kKeptFrames = 2;

    /// What the portions since the last `TakeWork` have done.
    struct Work {
        int steps = 0;
        int loads = 0;
        int stores = 0;
    };

    explicit PlaybackCache(CacheFolder& folder);
    PlaybackCache(const PlaybackCache&) = delete;
    PlaybackCache& operator=(const PlaybackCache&) = delete;
    ~PlaybackCache();

    /// One portion of work towards showing the active emitter of `scene` at its timeline's current frame.
    /// @return whether it wants to be called again.
    bool GoToFrame(ShownScene& scene, int changeCount);
    /// Forgets the copy and every state.
    void Clear();
    /// The shown emitter has moved on by itself, as when it played, while the document was at `changeCount`. The next
    /// call hands it the state of its frame, unless it already stands there and the document is still so.
    void ForgetShown(int changeCount)
    {
        shownFrame = -1;
        movedOnAt = changeCount;
    }

    /// The document's change count that the states belong to.
    int GetChangeCount() const { return changeCount; }
    /// The frame that the shown emitter was last given, on its way to the timeline's frame or there; -1 for none.
    int GetShownFrame() const { return shownFrame; }
    /// The frame that the copy stands at; -1 without one, or while it is still on its way to its first interval.
    int GetCachedFrame() const { return cachedStep < 0 ? -1 : startFrame + cachedStep; }
    /// The first frame served; 0 until known.
    int GetStartFrame() const { return startFrame; }
    /// The first frame no longer served, where a run that does not go on by itself ended; -1 while none is known.
    int GetEndFrame() const { return endStep < 0 ? -1 : startFrame + endStep; }
    /// The blocks whose first frame is stored, from the start frame on.
    int GetStoredSlotCount() const { return states.GetCount(); }
    const StateFile& GetStates() const { return states; }
    /// The disk was too full to store a state. Caching goes on, only more slowly, until `Clear`.
    bool IsOutOfRoom() const { return outOfRoom; }
    Work TakeWork() { return std::exchange(work, {}); }

private:
    bool IsStale(const ShownScene& scene, int changeCount) const;
    void Rebuild(ShownScene& scene, int changeCount);
    /// Takes the copy on towards its first interval for a while. @return whether it is still on its way.
    bool PreRoll(const ShownScene& scene, double period);
    void StoreSlot();
    /// Loads the newest readable state at or below the slot; answers its step from the start frame, or -1 when none
    /// is left.
    int LoadSlot(int slot, CDoruvEmitter& emitter);
    void Deliver(ShownScene& scene);
    /// Shows the frame, at or after the end of the run, as empty. @return false: nothing more to do.
    bool ShowEnded(ShownScene& scene, int frame);

    StateFile states;
    std::unique_ptr<CDoruvEmitter> copy;
    /// What the copy was made of.
    const CDoruvEmitter* source = nullptr;
    std::vector<const CParticleSystemLib*> definitions;
    int changeCount = -1;

    /// On the way to the first interval.
    std::optional<ShownScene::Search> search;
    int startFrame = 0;
    /// Frames that the copy stands beyond the start frame; -1 without a copy or while it searches.
    int cachedStep = -1;
    /// The step at which the run ended, waiting for a restart; -1 while none is known.
    int endStep = -1;
    int shownFrame = -1;
    /// The change count with which the shown emitter last moved on by itself; -1 when the cache has handed it a state
    /// since, or has been cleared.
    int movedOnAt = -1;
    bool outOfRoom = false;
    Work work;
};

}  // namespace Zuverida
