#include "engine/runtime/preview_playback.h"

#include "engine/base/scoped_value.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/runtime/state/emitter.h"
#include "engine/runtime/state/emitter_timing.h"

#include <algorithm>

namespace Zuverida {
namespace {

bool IsShortOfInterval1(const CDoruvEmitter& part)
{
    return part.OwnsDefinition() && GetInterval1Time(part) > std::max(part.clock.time, 0.0);
}

/// Pictures and models have nothing to simulate on the way.
void JumpToInterval1(CDoruvEmitter& emitter)
{
    const double percent = GetGroupInterval1(emitter);
    for (CDoruvEmitter* part : emitter.Parts()) {
        part->fixedSteps.time = part->clock.time = percent * GetDuration(*part) / 100;
        part->clock.restartPending = false;
    }
}

/// Answers whether the visible part of the effect has still not begun.
bool RunTowardsInterval1(CDoruvEmitter& emitter, bool atStart)
{
    if (atStart && !(emitter.IsGroup() && emitter.startAtInterval1))
        return false;

    int running = 0;
    int arrived = 0;
    for (CDoruvEmitter* part : emitter.Parts()) {
        if (IsShortOfInterval1(*part))
            ++(StepTowardsInterval1(*part) ? running : arrived);
    }
    return running > 0 && (atStart || arrived == 0);
}

void StartVisibleParts(CDoruvEmitter& emitter)
{
    for (CDoruvEmitter* part : emitter.Parts()) {
        if (!part->OwnsDefinition() || GetInterval1Time(*part) <= 0)
            part->UpdateEmitter(0);
        part->clock.intervalStepCount = 0;
    }
}

/// Answers whether any part was stepped.
bool StepParts(CDoruvEmitter& emitter, double milliseconds, double speed, bool atStart)
{
    if (emitter.IsGroup()) {
        emitter.clock.time += speed * milliseconds;
        emitter.ApplyTrack();
        emitter.SelectBirthZone();
    }

    bool stepped = false;
    for (CDoruvEmitter* part : emitter.Parts()) {
        if (atStart || !part->clock.restartPending) {
            part->UpdateEmitter(milliseconds);
            stepped = true;
        }
    }
    return stepped;
}

void FollowTrackAt(CDoruvEmitter& emitter, double time)
{
    const ScopedValue stepTime(emitter.clock.time, time);
    const ScopedValue shownTime(emitter.fixedSteps.time, time);
    emitter.ApplyTrack();
}

Placement GetStoredPlacement(const CItem2& item, bool is3d)
{
    Placement placement{.scale = item.scale, .angle = item.angle};
    placement.position = is3d
                             ? item.position3d
                             : VECTOR3{static_cast<float>(item.position2d.x), static_cast<float>(item.position2d.y), 0};
    if (is3d)
        placement.orientation = item.orientation;
    return placement;
}

/// Carries the members, which stand as if the group were at the origin, to where the group is stored.
void CarryMembersTo(CDoruvEmitter& group, const Placement& stored, bool is3d)
{
    std::vector<std::pair<bool, bool>> modes;
    for (CDoruvEmitter* part : group.Parts())
        modes.emplace_back(std::exchange(part->ParticlesAttached(), true),
                           std::exchange(part->DirectionAttached(), false));

    group.placement = {.scale = stored.scale, .opacity = group.placement.opacity};
    group.SetPosition(stored.position);
    if (is3d)
        group.SetOrientation(stored.orientation);
    else
        group.SetDirection2d(stored.angle);

    for (auto mode = modes.begin(); CDoruvEmitter * part : group.Parts())
        std::tie(part->ParticlesAttached(), part->DirectionAttached()) = *mode++;
}

}  // namespace

bool StepTowardsInterval1(CDoruvEmitter& part)
{
    const double target = GetInterval1Time(part);
    const double speed = GetUpdateSpeed(part);
    const double step = GetUpdateTime(part) * speed;
    const double remainder = step > 0 ? (target - part.clock.time) / speed : 0;
    const bool wholeStep = step > 0 && step <= remainder;
    const bool ended =
        part.UpdateEmitter(wholeStep ? step : remainder) == StepResult::Ended || part.clock.restartPending;
    if (wholeStep && !ended && !part.clock.finished)
        return true;
    part.clock.time = target;
    return false;
}

bool UpdateToTimelineFrame(CDoruvEmitter& emitter, PreviewTimeline& timeline, bool catchUp)
{
    if (std::ranges::none_of(emitter.Parts(), &CDoruvEmitter::OwnsDefinition)) {
        JumpToInterval1(emitter);
        return false;
    }

    const double now = timeline.GetTime();
    if (RunTowardsInterval1(emitter, now == 0))
        return true;
    if (now == 0)
        StartVisibleParts(emitter);

    const double speed = catchUp ? GetUpdateSpeed(emitter) : 1;
    double seconds = catchUp ? GetUpdateTime(emitter) / 1000 : timeline.GetFrameDuration();
    const int frameCount = timeline.GetFrameCount();
    const int nextFrame = timeline.TimeToFrame(now + speed * seconds);
    if (timeline.TimeToFrame(now) >= frameCount || nextFrame > frameCount)
        return false;
    if (catchUp && nextFrame == frameCount) {
        seconds = timeline.GetFrameDuration() / speed;
        timeline.OnStepShortened();
    }

    timeline.Advance(speed * seconds);
    if (StepParts(emitter, seconds * 1000, speed, now == 0) && nextFrame != frameCount)
        return true;
    emitter.clock.frameTime = emitter.clock.time;
    for (CDoruvEmitter* part : emitter.Parts())
        part->clock.frameTime = part->clock.time;
    return false;
}

void PlaceAtSceneTime(CDoruvEmitter& emitter, double seconds)
{
    constexpr double kNoAdvance = 1e-6;
    const double difference = seconds * 1000 - emitter.GetTime();
    const double advance = std::abs(difference) < kNoAdvance ? 0 : difference;
    if (emitter.IsGroup())
        FollowTrackAt(emitter, seconds * 1000);
    for (CDoruvEmitter* part : emitter.Parts()) {
        const ScopedValue moving(part->ParticlesAttached(), true);
        const ScopedValue turning(part->DirectionAttached(), true);
        FollowTrackAt(*part, part->GetTime() + advance);
    }
}

void ApplyItemPlacement(CDoruvEmitter& emitter)
{
    const bool is3d = emitter.Is3d();
    for (CDoruvEmitter* part : emitter.Parts()) {
        if (const CItem2* item = part->GetItem()) {
            const float opacity = part->placement.opacity;
            part->placement = GetStoredPlacement(*item, is3d);
            part->placement.opacity = opacity;
        }
    }
    if (const CItem2* item = emitter.GetItem(); item && emitter.IsGroup())
        CarryMembersTo(emitter, GetStoredPlacement(*item, is3d), is3d);
    emitter.MarkPlacementChanged();
}

}  // namespace Zuverida
