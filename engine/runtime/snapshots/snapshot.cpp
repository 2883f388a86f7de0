#include "engine/runtime/snapshots/snapshot.h"

#include "engine/base/archive.h"
#include "engine/runtime/lod/lod_switch.h"
#include "engine/runtime/simulation/each_type.h"
#include "engine/runtime/simulation/particle_moves.h"
#include "engine/runtime/snapshots/clock_records.h"
#include "engine/runtime/snapshots/type_record.h"

#include <algorithm>

namespace Zuverida {
namespace {

void TransferTimes(Archive& archive, CDoruvEmitter& emitter)
{
    EmitterClock clock = emitter.clock;
    float angle = emitter.placement.angle;
    archive.Transfer(clock.totalTime, clock.frameTime, angle, clock.time);
    if (archive.IsStoring())
        return;

    RequireSoundClock(archive, clock);
    archive.Require(std::isfinite(angle), "damaged emitter angle");
    emitter.clock = clock;
    emitter.placement.angle = angle;
    emitter.SetTimeAndPosition(clock.time);
}

// Numbering goes on behind the particles that were loaded.
void ResumeMixCounters(CDimensionSystem& types)
{
    for (const auto& dimension : types.Types()) {
        if (MIX_COUNTER* counter = dimension->mixCounter) {
            for (const std::uint32_t serial : dimension->pool.serials.Values().first(dimension->pool.highWater))
                counter->highest = std::max(counter->highest, serial + counter->typeCount);
            counter->current = counter->start = counter->highest;
        }
    }
}

void TransferTypes(Archive& archive, CDimensionSystem& types, StateOptions options, std::vector<TypeActions>& actions)
{
    if (archive.IsLoading()) {
        types.ResetParticlesTypes();
        types.Refresh();
    }
    for (const auto& dimension : types.Types()) {
        TransferTypeState(archive, *dimension, options);
        TypeActions& own = actions.emplace_back(*dimension);
        if (!options.compact)
            archive.Transfer(own);
    }
    // The count follows from the lists. Older records hold the definition's limit in place of the counter, which
    // then numbers the particles born after loading from there.
    archive.Transfer(types.particleCounter);
    archive.Exchange(types.livingCount);
    if (archive.IsStoring())
        return;

    for (const auto& dimension : types.Types())
        CheckParentLinks(archive, *dimension);
    ResumeMixCounters(types);
    types.Refresh();
}

/// Without a record of the level of detail, the parts that were running are shown until the next update chooses one.
void ShowRunningParts(CDoruvEmitter& emitter)
{
    emitter.lods->Reset();
    for (CDoruvEmitter* part : emitter.Parts()) {
        part->active = !part->clock.restartPending;
        part->lodFade = 1;
    }
}

/// Where the parts stand between two steps. Answers whether they now go on from there.
bool TransferStepClocks(Archive& archive, CDoruvEmitter& emitter, StateOptions options)
{
    if (options.compact || !archive.Exchange(options.previousStates))
        return false;
    for (CDoruvEmitter* part : emitter.Parts()) {
        FixedStepClock steps = part->fixedSteps;
        archive.Transfer(steps.resetPending);
        TransferFixedSteps(archive, steps);
        if (archive.IsLoading() && options.previousStates) {
            part->fixedSteps = steps;
            CheckFixedSteps(*part);
        }
    }
    return options.previousStates;
}

/// Answers the actions that the types have, or are to get.
std::vector<TypeActions> TransferParticleState(Archive& archive, CDoruvEmitter& emitter, bool previousStates)
{
    const bool compact = emitter.GetEnvironment().revision.compactState;
    const StateOptions options{compact, previousStates && !compact};
    std::vector<TypeActions> actions;
    if (emitter.IsGroup())
        TransferTimes(archive, emitter);
    for (CDoruvEmitter* part : emitter.Parts()) {
        TransferTimes(archive, *part);
        if (CDimensionSystem* types = part->GetDimensionSystem())
            TransferTypes(archive, *types, options, actions);
    }

    const bool betweenSteps = TransferStepClocks(archive, emitter, options);
    for (CDoruvEmitter* part : emitter.Parts()) {
        if (archive.IsLoading() && !betweenSteps && !part->IsGroup() && part->IsInterpolationMode())
            part->GetDimensionSystem()->SnapshotPreviousStates();
    }

    if (emitter.lods && archive.IsLoading())
        ShowRunningParts(emitter);
    if (emitter.lods && !compact)
        archive.Transfer(*emitter.lods);
    return actions;
}

void StopAfterFailure(CDoruvEmitter& emitter)
{
    emitter.Stop();
    for (CDoruvEmitter* part : emitter.Parts()) {
        part->fixedSteps.StartAt(0);
        if (CDimensionSystem* types = part->GetDimensionSystem()) {
            // Between them, these give every type the arrays that it needs and no others.
            part->SetSortingMode(part->GetSortingMode());
            types->Refresh();
        }
    }
    ForEachType(emitter, [](CDimension& dimension) { TypeActions(dimension).Apply(); });
}

// The particles come along. A 2D emitter knows the angle that they were saved at, and turns them on to its own.
void PlaceOnTrack(CDoruvEmitter& emitter)
{
    const ScopedAttachment carried(emitter, true, !emitter.Is3d());
    if (emitter.IsGroup())
        emitter.ApplyTrack();
    for (CDoruvEmitter* part : emitter.Parts())
        part->ApplyTrack();
}

}  // namespace

void SaveParticleState(CDoruvEmitter& emitter, Archive& archive, bool withPreviousStates)
{
    TransferParticleState(archive, emitter, withPreviousStates);
}

void LoadParticleState(CDoruvEmitter& emitter, Archive& archive, bool keepPreviousStates)
{
    emitter.GetTopEmitter().events.Clear();
    std::vector<TypeActions> actions;
    try {
        actions = TransferParticleState(archive, emitter, keepPreviousStates);
    } catch (...) {
        StopAfterFailure(emitter);
        throw;
    }
    emitter.MarkPlacementChanged();
    std::ranges::for_each(actions, &TypeActions::Apply);
}

bool HoldsParticleArray(const CDoruvEmitter& emitter)
{
    return emitter.HasEmitters() && (emitter.IsGroup() || emitter.GetParticlesTypeCount() > 0);
}

bool SaveParticleArray(CDoruvEmitter& emitter, CDoruvStream& stream, std::uint32_t identity)
{
    if (!HoldsParticleArray(emitter) || !stream.IsStoring())
        return false;
    try {
        Archive archive(stream);
        archive.Write(identity);
        SaveParticleState(emitter, archive, true);
    } catch (const ArchiveError&) {
        return false;
    }
    return stream.Flush();
}

bool LoadParticleArray(CDoruvEmitter& emitter, CDoruvStream& stream, std::uint32_t identity)
{
    if (!HoldsParticleArray(emitter) || !stream.IsLoading())
        return false;
    try {
        Archive archive(stream);
        if (archive.Read<std::uint32_t>() != identity)
            return false;
        LoadParticleState(emitter, archive, true);
    } catch (const ArchiveError&) {
        return false;
    }
    PlaceOnTrack(emitter);
    return true;
}

}  // namespace Zuverida
