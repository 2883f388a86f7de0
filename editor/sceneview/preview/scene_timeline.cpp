#include "editor/sceneview/preview/scene_timeline.h"

#include "engine/model/items/scene_item.h"
#include "engine/runtime/state/emitter.h"
#include "engine/runtime/state/emitter_timing.h"

namespace Zuverida {

SceneTimeline SceneTimeline::AtVisibleStart(const CDoruvEmitter& emitter)
{
    const CItem2* item = emitter.GetItem();
    const int rate = item ? item->timeline.GetProperties().framesPerSecond : TIMELINE_PROPERTIES{}.framesPerSecond;
    // A group's first interval is a percentage of its longest member, scaled by the members' speeds.
    const double duration = emitter.IsGroup() ? GetLongestScaledDuration(emitter) : GetDuration(emitter);
    const bool timed = emitter.IsGroup() ? emitter.HasEmitters() : emitter.GetDefinition() != nullptr;
    const double seconds = timed ? GetGroupInterval1(emitter) * duration / 100 / 1000 : 0;
    return {seconds, rate, Zuverida::TimeToFrame(seconds, rate)};
}

}  // namespace Zuverida
