// The running emitter's clock: from the caller's time to simulation steps, and back to the start.

#include "engine/model/emitter/emitter_definition.h"
#include "engine/runtime/emitter_step.h"
#include "engine/runtime/lod/lod_switch.h"
#include "engine/runtime/render/bounding_box.h"
#include "engine/runtime/state/beam_object.h"
#include "engine/runtime/state/compiled_set.h"
#include "engine/runtime/state/context.h"
#include "engine/runtime/state/dimension.h"
#include "engine/runtime/state/emitter.h"
#include "engine/runtime/state/emitter_timing.h"

#include <algorithm>

namespace Zuverida {

bool CDoruvEmitter::Update(double milliseconds)
{
    GetTopEmitter().events.Clear();
    if (!HasEmitters())
        return !GetHost().ReportsEnd();

    const bool stepping = milliseconds >= 0 && std::isfinite(milliseconds);
    if (!stepping)
        milliseconds = 0;
    const bool restarting = IsRestartPending();
    if (CItem2* item = GetItem(); item && !ownTrack)
        FillTimeRecord(*this, item->timeline, *item);
    // The members of a group move along their own items' tracks, whose keys are frames at their items' own rates.
    for (CDoruvEmitter* part : parts) {
        if (CItem2* item = part->GetItem(); part != this && item && !part->ownTrack)
            item->timeline.SetFrameRateFromSettings(item->timelineRate);
    }

    if (IsGroup())
        AdvanceGroup(milliseconds, restarting);
    if (restarting)
        RewindMagnetTargets();
    if (lods)
        lods->Update(milliseconds, restarting, UpdateStep);

    bool running = false;
    for (CDoruvEmitter* part : parts) {
        if (!part->active || (!restarting && part->clock.restartPending)) {
            part->ApplyTrack();
            continue;
        }
        GetHost().OnUpdating(*part);
        if (!stepping)
            part->ApplyTrack();
        if (!stepping || UpdatePart(*part, milliseconds))
            running = true;
    }
    return running || EndRun();
}

void CDoruvEmitter::AdvanceGroup(double milliseconds, bool restarting)
{
    if (restarting) {
        clock.Rewind();
    } else {
        const double scaled = GetUpdateSpeed(*this) * milliseconds;
        clock.time += scaled;
        clock.totalTime += scaled;
    }
    ApplyTrack();
    SelectBirthZone();
}

// A member may aim at one that steps after it, which must then be at its start already: its curves too, or every run
// after the first would aim at the shape that the last one ended with.
void CDoruvEmitter::RewindMagnetTargets()
{
    for (CDoruvEmitter* part : parts) {
        if (part->magnetUseCount != 0) {
            part->fixedSteps.time = part->clock.time = 0;
            part->ApplyTrack();
            part->compiledSet->Restart();
            part->compiledSet->Evaluate(0);
        }
    }
}

// Answers whether the part is still running.
bool CDoruvEmitter::UpdatePart(CDoruvEmitter& part, double milliseconds)
{
    part.bounds.requested = false;
    const StepResult result = part.UpdateEmitter(milliseconds);
    if (part.bounds.TakeRequest())
        RecalcBBox(part);
    if (result == StepResult::Running && !part.clock.restartPending)
        return true;
    if (part.dimensions)
        part.dimensions->ResetParticlesTypes();
    return false;
}

bool CDoruvEmitter::EndRun()
{
    RuntimeHost& host = GetHost();
    const bool reported = host.ReportsEnd();
    if (reported)
        SetInterrupt(false);
    host.OnEnded(*this);
    return !reported;
}

void CDoruvEmitter::SelectBirthZone()
{
    GetContext().birthZone = PrepareBirthZone(birthZone, placement.position);
}

StepResult CDoruvEmitter::UpdateEmitter(double milliseconds)
{
    if (!definition)
        return StepResult::Ended;
    if (!parent)
        SelectBirthZone();

    StepResult result = StepResult::Running;
    if (IsInterpolationMode()) {
        result = UpdateInFixedSteps(milliseconds);
    } else {
        dimensions->DropPreviousStates();
        result = UpdateStep(*this, milliseconds);
    }
    ApplyTrack();
    return result;
}

StepResult CDoruvEmitter::UpdateInFixedSteps(double milliseconds)
{
    const double stepLength = GetStepLength(*definition);
    if (stepLength == 0)
        return StepResult::Ended;
    if (clock.finished && !clock.restartPending) {
        clock.activeThisStep = true;
        return StepResult::Running;
    }

    if (clock.restartPending) {
        milliseconds = 0;
        fixedSteps.resetPending = true;
    }
    const double advance = milliseconds * definition->speed;
    // The counting starts where the particles are, and this update's time is then counted once, as any other's.
    if (std::exchange(fixedSteps.resetPending, false))
        fixedSteps.StartAt(clock.restartPending ? 0 : clock.time);
    fixedSteps.time += advance;

    if (advance != 0)
        return CatchUpWithTime(stepLength);
    const StepResult result = UpdateStep(*this, 0);
    dimensions->SnapshotPreviousStates();
    return result;
}

// Simulates the steps that the time has passed, and one beyond them to blend towards.
StepResult CDoruvEmitter::CatchUpWithTime(double stepLength)
{
    const double scaledStep = stepLength * definition->speed;
    const int due = fixedSteps.SnapToSteps(scaledStep);
    StepResult result = StepResult::Running;
    const auto runUpTo = [&](int steps) {
        while (fixedSteps.stepsDone < steps && !clock.restartPending && !fixedSteps.resetPending) {
            result = UpdateStep(*this, stepLength);
            ++fixedSteps.stepsDone;
        }
    };

    // Also when the counting has just started afresh, so that the step ahead always blends from the one before it.
    if (due != fixedSteps.stepsShown || fixedSteps.stepsDone == 0) {
        if (fixedSteps.stepsDone < due)
            dimensions->DropPreviousStates();
        runUpTo(due);
        dimensions->SnapshotPreviousStates();
        fixedSteps.stepsShown = fixedSteps.stepsDone;
    }
    runUpTo(fixedSteps.stepsShown + 1);

    fixedSteps.shownStepTime = fixedSteps.baseTime + fixedSteps.stepsShown * scaledStep;
    fixedSteps.nextStepTime = fixedSteps.baseTime + fixedSteps.stepsDone * scaledStep;
    return result;
}

void CDoruvEmitter::Restart()
{
    if (IsGroup()) {
        clock.BeginRun();
        ApplyTrack();
        if (lods)
            lods->Reset();
    }
    for (CDoruvEmitter* part : parts) {
        if (part->active || part == this)
            part->RestartEmitter();
    }
}

void CDoruvEmitter::RestartEmitter()
{
    clock.restartPending = false;
    tailJump.reset();
    clock.BeginRun();
    placement.angle = 0;
    if (!definition)
        return;

    GetHost().OnRestarted(*this);
    compiledSet->Restart();
    dimensions->ResetParticlesTypes();
    if (random.fixedSeed)
        random.BeginRun(static_cast<std::uint32_t>(definition->randomSeed));
    clock.lastStepTime = 0;
    RefreshPath();
    RebuildPathBeams(*this);
    ApplyTrack();
    TakePlacementSnapshot();
}

void CDoruvEmitter::ResetState()
{
    clock.restartPending = fixedSteps.resetPending = true;
    clock.interrupted = false;
    clock.Rewind();
}

void CDoruvEmitter::ResetToStart()
{
    clock.restartPending = true;
    clock.Rewind();
    RequestRestart();
    for (CDoruvEmitter* part : parts) {
        part->clock.restartPending = true;
        part->clock.lifePercent = 0;
        part->clock.time = 0;
        if (part->dimensions)
            part->dimensions->ResetParticlesTypes();
    }
    SetInterrupt(false);
}

void CDoruvEmitter::Stop()
{
    if (IsGroup())
        ResetState();
    for (CDoruvEmitter* part : parts) {
        part->ResetState();
        if (part->dimensions)
            part->dimensions->ShrinkParticlesTypes();
    }
}

void CDoruvEmitter::RequestRestart()
{
    for (CDoruvEmitter* part : parts)
        part->fixedSteps.resetPending = true;
}

// Members that the level of detail hides never step, so they do not count while a member is shown.
bool CDoruvEmitter::IsRestartPending() const
{
    const bool anyActive = std::ranges::any_of(parts, &CDoruvEmitter::active);
    return std::ranges::all_of(parts, [anyActive](const CDoruvEmitter* part) {
        return part->clock.restartPending || (anyActive && !part->active);
    });
}

void CDoruvEmitter::SetInterrupt(bool interrupted)
{
    clock.interrupted = interrupted;
    for (CDoruvEmitter* part : parts)
        part->clock.interrupted = interrupted;
}

bool CDoruvEmitter::IsInterpolationMode() const
{
    if ((IsGroup() || parent) && GetHost().InterpolatesAllGroupMembers())
        return true;
    const CParticleSystemLib* first = GetParticleSystem();
    return !first || first->interpolation;
}

void CDoruvEmitter::SetInterpolationMode(bool interpolated)
{
    for (CDoruvEmitter* part : parts) {
        if (part->definition && part->definition->interpolation != interpolated) {
            part->definition->interpolation = interpolated;
            // The time to show is the particles' until the next update counts steps from there.
            part->fixedSteps.StartAt(part->clock.time);
            part->fixedSteps.resetPending = true;
        }
    }
}

double CDoruvEmitter::GetTime() const
{
    return definition && IsInterpolationMode() ? fixedSteps.time : clock.time;
}

void CDoruvEmitter::SetTime(double time)
{
    clock.time = time;
    for (CDoruvEmitter* part : parts)
        part->clock.time = time;
}

void CDoruvEmitter::SetTimeAndPosition(double time)
{
    if (!definition)
        return;
    const double duration = GetDuration(*this);
    clock.time = time > 0 ? time : 0;
    clock.lifePercent = clock.time >= duration ? 100 : static_cast<float>(clock.time * 100 / duration);
    if (clock.time >= duration)
        clock.endTime = -1;
    clock.nextEmissionPercent = clock.lifePercent;
    compiledSet->Restart();
    fixedSteps.resetPending = true;
    fixedSteps.StartAt(clock.time);
}

void CDoruvEmitter::SetGroupTime(double time)
{
    if (!IsGroup())
        return SetTimeAndPosition(time);
    const double advance = time - std::exchange(clock.time, time);
    for (CDoruvEmitter* part : parts)
        part->SetTimeAndPosition(GetUpdateSpeed(*part) * advance + part->clock.time);
}

}  // namespace Zuverida
