#include "editor/timeline/playback_cache.h"

#include "editor/sceneview/preview/shown_scene.h"
#include "editor/timeline/emitter_states.h"
#include "engine/model/items/scene_item.h"
#include "engine/tracks/timeline.h"

#include <QDeadlineTimer>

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

}  // namespace

PlaybackCache::PlaybackCache(CacheFolder& folder) : states(folder, "cas") {}

PlaybackCache::~PlaybackCache() = default;

void PlaybackCache::Clear()
{
    states.Clear();
    copy.reset();
    source = nullptr;
    definitions.clear();
    changeCount = -1;
    cachedFrame = shownFrame = -1;
    outOfRoom = false;
}

bool PlaybackCache::IsStale(const ShownScene& scene, int count) const
{
    const CDoruvEmitter& shown = scene.GetActiveEmitter();
    return !copy || &shown != source || count != changeCount || ListDefinitions(shown) != definitions;
}

void PlaybackCache::Rebuild(ShownScene& scene, int count)
{
    Clear();
    CDoruvEmitter& shown = scene.GetActiveEmitter();
    source = &shown;
    definitions = ListDefinitions(shown);
    changeCount = count;

    const ShownScene::ItemGuard guard(scene);
    copy = std::make_unique<CDoruvEmitter>(scene.ShareEnvironment());
    copy->Duplicate(shown);
    copy->ResetToStart();
    copy->Update(0);
    cachedFrame = 0;
    StoreSlot();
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
}

bool PlaybackCache::GoToFrame(ShownScene& scene, int count)
{
    CTimeline* timeline = GetTimeline(scene);
    if (!timeline) {
        Clear();
        return false;
    }
    if (IsStale(scene, count))
        Rebuild(scene, count);

    const int target = std::max(0, timeline->GetFrame());
    if (target == shownFrame)
        return false;

    const double period = GetFramePeriod(*timeline);
    const ShownScene::ItemGuard guard(scene);
    const int bestSlot = std::min(target / kSlotFrames, states.GetCount() - 1);
    if (target - bestSlot * kSlotFrames < kSlotFrames) {
        // Within what is stored, the shown emitter goes there by itself: one load, and at most four frames.
        CDoruvEmitter& shown = scene.GetActiveEmitter();
        int frame = LoadSlot(bestSlot, shown);
        if (frame < 0) {
            Rebuild(scene, count);
            return true;
        }
        for (; frame < target; ++frame, ++work.steps)
            shown.Update(period);
        shownFrame = target;
        return false;
    }

    // Beyond it, the copy goes on from the last stored frame, and stores as it goes.
    if (cachedFrame > target || cachedFrame < bestSlot * kSlotFrames) {
        cachedFrame = LoadSlot(bestSlot, *copy);
        if (cachedFrame < 0) {
            Rebuild(scene, count);
            return true;
        }
    }
    // Half a frame period leaves the other half to painting and input.
    const QDeadlineTimer deadline(static_cast<qint64>(period / 2));
    for (int step = 0; step < kStepsPerCall && cachedFrame < target; ++step) {
        if (step > 0 && deadline.hasExpired())
            break;
        copy->Update(period);
        ++cachedFrame;
        ++work.steps;
        if (cachedFrame % kSlotFrames == 0 && cachedFrame / kSlotFrames == states.GetCount())
            StoreSlot();
    }
    if (cachedFrame < target)
        return true;
    Deliver(scene);
    shownFrame = target;
    return false;
}

}  // namespace Zuverida
