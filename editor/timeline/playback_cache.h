#pragma once

#include "editor/timeline/state_file.h"

#include <memory>
#include <vector>

namespace Zuverida {

class CDoruvEmitter;
class CParticleSystemLib;
class ShownScene;

/// Shows the emitter of a scene at any frame of its timeline while the animation stands still, without simulating
/// from the start each time. A private copy of the emitter is simulated frame by frame at the timeline's rate; its
/// state at the first frame of every block of five is kept in a state file. To show a frame, the newest state at or
/// before it is loaded into the shown emitter, which is simulated on to it. Beyond the stored frames the copy goes on,
/// storing as it goes, and hands its state to the shown emitter when it has arrived.
///
/// The work comes in portions that take at most five frames, and no longer than one frame period, so that the editor
/// stays responsive however far it has to go; callers call again while `GoToFrame` asks for it. An edit of the
/// document (another change count) or another shown emitter discards every state.
class PlaybackCache {
public:
    static constexpr int kSlotFrames = 5;
    static constexpr int kStepsPerCall = 5;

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
    /// The shown emitter has moved on by itself, as when it played: the next call hands it the state again.
    void ForgetShown() { shownFrame = -1; }

    /// The frame that the shown emitter was last given; -1 for none.
    int GetShownFrame() const { return shownFrame; }
    /// The frame that the copy stands at; -1 without one.
    int GetCachedFrame() const { return cachedFrame; }
    /// The blocks whose first frame is stored, from 0 on.
    int GetStoredSlotCount() const { return states.GetCount(); }
    const StateFile& GetStates() const { return states; }
    /// The disk was too full to store a state. Caching goes on, only more slowly, until `Clear`.
    bool IsOutOfRoom() const { return outOfRoom; }
    Work TakeWork() { return std::exchange(work, {}); }

private:
    bool IsStale(const ShownScene& scene, int changeCount) const;
    void Rebuild(ShownScene& scene, int changeCount);
    void StoreSlot();
    /// Loads the newest readable state at or below the slot; answers its frame, or -1 when none is left.
    int LoadSlot(int slot, CDoruvEmitter& emitter);
    void Deliver(ShownScene& scene);

    StateFile states;
    std::unique_ptr<CDoruvEmitter> copy;
    /// What the copy was made of.
    const CDoruvEmitter* source = nullptr;
    std::vector<const CParticleSystemLib*> definitions;
    int changeCount = -1;

    int cachedFrame = -1;
    int shownFrame = -1;
    bool outOfRoom = false;
    Work work;
};

}  // namespace Zuverida
