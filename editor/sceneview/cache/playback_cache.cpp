#include "editor/sceneview/cache/playback_cache.h"

#include "editor/base/options.h"
#include "editor/sceneview/cache/emitter_states.h"
#include "editor/sceneview/preview/shown_scene.h"
#include "engine/model/items/scene_item.h"
#include "engine/runtime/simulation/actions/event_binding.h"
#include "engine/tracks/timeline.h"

#include <QDeadlineTimer>

#include <cmath>

namespace Zuverida {
namespace {

std::vector<const CParticleSystemLib*> ListDefinitions(const CDoruvEmitter& emitter)
{
    std::vector<const CParticleSystemLib*> list;
    for (const CDoruvEmitter* part : emitter.Parts())
        list.push_back(part->GetDefinition().get());
    return list;
}

CTimeline* GetTimeline(const ShownScene& scene)
{
    CItem2* owner = scene.GetOwner();
    return owner && scene.IsPlayable() ? &owner->timeline : nullptr;
}

double GetFramePeriod(const CTimeline& timeline)
{
    return 1000.0 / std::max(1, timeline.GetProperties().framesPerSecond);
}

/// Whether an emitter that moved on by itself stands at the frame, or near enough that it shows it.
bool StandsAt(const ShownScene& scene, const CTimeline& timeline, int frame)
{
    if (scene.IsIdleSteppingActive())
        return false;
    const int own = timeline.TimeToFrame(GetPlayedTimelineTime(scene.GetActiveEmitter()));
    return std::abs(own - frame) <= PlaybackCache::kKeptFrames;
}

}  // namespace

double GetPlayedTimelineTime(const CDoruvEmitter& emitter)
{
    return std::max(0.0, emitter.GetTime() / 1000);
}

PlaybackCache::PlaybackCache(CacheFolder& folder) : states(folder, "cas") {}

PlaybackCache::~PlaybackCache() = default;

void PlaybackCache::Clear()
{
    states.Clear();
    copy.reset();
    source = nullptr;
    definitions.clear();
    changeCount = -1;
    search.reset();
    startFrame = 0;
    cachedStep = shownFrame = movedOnAt = endStep = -1;
    outOfRoom = false;
}

bool PlaybackCache::IsStale(const ShownScene& scene, int count) const
{
    const CDoruvEmitter& shown = scene.GetActiveEmitter();
    return !copy || &shown != source || count != changeCount || ListDefinitions(shown) != definitions;
}

void PlaybackCache::Rebuild(ShownScene& scene, int count)
{
    // A full disk, once told, stays told while the states are only renewed; an edit tries again.
    const bool full = outOfRoom && count == changeCount;
    Clear();
    outOfRoom = full;
    CDoruvEmitter& shown = scene.GetActiveEmitter();
    source = &shown;
    definitions = ListDefinitions(shown);
    changeCount = count;

    const ShownScene::ItemGuard guard(scene);
    copy = std::make_unique<CDoruvEmitter>(scene.ShareEnvironment());
    copy->Duplicate(shown);
    // The copy meets the obstacles and winds that the shown emitter meets; they are in the environment that both share.
    if (!GetEditorOptions().ignoreActions)
        BindEvents(*copy, {nullptr, nullptr, PhysicsItemUse::Shared});
    copy->ResetToStart();
    copy->Update(0);
    search = ShownScene::StartSearch(*copy);
}

bool PlaybackCache::PreRoll(const ShownScene& scene, double period)
{
    if (search && search->active) {
        const ShownScene::ItemGuard guard(scene);
        const QDeadlineTimer deadline(static_cast<qint64>(period / 2));
        for (int step = 1;; ++step) {
            const bool more = ShownScene::ContinueSearch(*copy, *search);
            ++work.steps;
            if (!more)
                break;
            if (step >= kStepsPerCall || deadline.hasExpired())
                return true;
        }
    }
    if (cachedStep < 0) {
        // Where the way ends, at whatever time, is the first frame shown; the frames after it follow at the rate.
        search.reset();
        startFrame = static_cast<int>(std::floor(copy->GetTime() / period + kFrameTolerance));
        cachedStep = 0;
        StoreSlot();
    }
    return false;
}

void PlaybackCache::StoreSlot()
{
    if (outOfRoom)
        return;
    if (!states.Append(SaveRunningState(*copy)))
        outOfRoom = true;
    else
        ++work.stores;
}

int PlaybackCache::LoadSlot(int slot, CDoruvEmitter& emitter)
{
    for (; slot >= 0; --slot) {
        if (const std::optional<Bytes> state = states.Read(slot); state && LoadRunningState(emitter, *state)) {
            ++work.loads;
            return slot * kSlotFrames;
        }
    }
    return -1;
}

void PlaybackCache::Deliver(ShownScene& scene)
{
    CDoruvEmitter& shown = scene.GetActiveEmitter();
    if (!LoadRunningState(shown, SaveRunningState(*copy)))
        shown.ResetToStart();
    // A scene that has just started would otherwise take the state on along its own way to the first interval.
    scene.EndIdleStepping();
}

bool PlaybackCache::ShowEnded(ShownScene& scene, int frame)
{
    // A run that has ended shows nothing after its end, rather than the next run that the engine would begin.
    scene.GetActiveEmitter().ResetToStart();
    scene.EndIdleStepping();
    shownFrame = frame;
    return false;
}

bool PlaybackCache::GoToFrame(ShownScene& scene, int count)
{
    CTimeline* timeline = GetTimeline(scene);
    if (!timeline) {
        Clear();
        return false;
    }
    const int frame = std::max(0, timeline->GetFrame());
    if (frame == shownFrame && !IsStale(scene, count))
        return false;
    if (shownFrame < 0 && count == movedOnAt && StandsAt(scene, *timeline, frame)) {
        // What the scene shows came about with the document as it is, and is of this frame: simulating the frame
        // again would only show another picture of it. The copy gets ready for the next frame.
        if (IsStale(scene, count))
            Rebuild(scene, count);
        shownFrame = frame;
        movedOnAt = -1;
        return false;
    }
    movedOnAt = -1;
    if (IsStale(scene, count))
        Rebuild(scene, count);

    const double period = GetFramePeriod(*timeline);
    if (PreRoll(scene, period))
        return true;
    // Playing shows nothing before the start frame, so up to it the scene shows the start.
    const int target = std::max(0, frame - startFrame);
    const ShownScene::ItemGuard guard(scene);
    if (endStep >= 0 && target >= endStep)
        return ShowEnded(scene, frame);
    const int bestSlot = std::min(target / kSlotFrames, states.GetCount() - 1);
    if (bestSlot >= 0 && target - bestSlot * kSlotFrames < kSlotFrames) {
        // Within what is stored, the shown emitter goes there by itself: one load, and at most four frames.
        CDoruvEmitter& shown = scene.GetActiveEmitter();
        int step = LoadSlot(bestSlot, shown);
        if (step < 0) {
            Rebuild(scene, count);
            return true;
        }
        scene.EndIdleStepping();
        for (; step < target; ++step, ++work.steps)
            shown.Update(period);
        shownFrame = frame;
        return false;
    }

    // Beyond it, the copy goes on from the last stored frame, and stores as it goes.
    if (cachedStep > target || cachedStep < std::max(0, bestSlot) * kSlotFrames) {
        cachedStep = LoadSlot(bestSlot, *copy);
        if (cachedStep < 0) {
            Rebuild(scene, count);
            return true;
        }
    }
    // Half a frame period leaves the other half to painting and input.
    const QDeadlineTimer deadline(static_cast<qint64>(period / 2));
    for (int step = 0; step < kStepsPerCall && cachedStep < target; ++step) {
        if (step > 0 && deadline.hasExpired())
            break;
        copy->Update(period);
        ++cachedStep;
        ++work.steps;
        if (copy->IsRestartPending()) {
            // The run ends here: this frame and the ones after it are not served.
            endStep = cachedStep;
            if (target >= endStep)
                return ShowEnded(scene, frame);
            break;
        }
        if (cachedStep % kSlotFrames == 0 && cachedStep / kSlotFrames == states.GetCount())
            StoreSlot();
    }
    // On the way, the scene shows each frame that the copy reaches, as playing shows them.
    Deliver(scene);
    const bool more = cachedStep < target;
    shownFrame = more ? startFrame + cachedStep : frame;
    return more;
}

}  // namespace Zuverida
