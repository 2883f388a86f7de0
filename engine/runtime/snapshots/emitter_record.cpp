// The record of one emitter's own members.

#include "engine/base/archive.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/runtime/snapshots/clock_records.h"
#include "engine/runtime/snapshots/snapshot.h"
#include "engine/runtime/state/compiled_set.h"
#include "engine/runtime/state/emitter.h"

namespace Zuverida {
namespace {

/// Answers the colour that stands in the record.
std::uint32_t ExchangeRgb(Archive& archive, std::uint32_t colour)
{
    archive.TransferBytes(&colour, 3);
    return colour & 0xFFFFFF;
}

/// A copy of the members, so that a damaged record never reaches the emitter.
class EmitterRecord {
public:
    explicit EmitterRecord(const CDoruvEmitter& emitter)
        : clock(emitter.clock), steps(emitter.fixedSteps), tint(emitter.tint), random(emitter.random),
          loopMode(emitter.loopMode), origin(emitter.origin), placement(emitter.placement),
          sortingMode(emitter.GetSortingMode()), bounds(emitter.bounds), zone(emitter.birthZone),
          followsGroup(emitter.followsGroupPlacement), bindingKind(emitter.GetBindingKind()),
          startTime(emitter.startTime)
    {
    }

    void Serialize(Archive& archive)
    {
        SerializeClock(archive);
        SerializeColoursAndModes(archive);
        TransferFixedSteps(archive, steps);
        archive.Exchange(false);  // reserved
        archive.Transfer(origin.fileId);
        SerializePath(archive);
        archive.Transfer(origin.skipAtlas);
        SerializePlacement(archive);
        SerializeBounds(archive);
        archive.TransferEnum(zone.kind, BirthZoneKind::Last);
        archive.Transfer(zone.offset, zone.size, zone.radius, followsGroup);
        archive.Exchange(false);  // reserved
        archive.Require(archive.Exchange(static_cast<int>(bindingKind)) == static_cast<int>(bindingKind),
                        "state of another kind of emitter");
        archive.Transfer(startTime);
    }

    void CopyTo(CDoruvEmitter& emitter) const
    {
        emitter.clock = clock;
        emitter.fixedSteps = steps;
        emitter.tint = tint;
        emitter.random = random;
        emitter.loopMode = loopMode;
        emitter.origin = origin;
        emitter.placement = placement;
        emitter.bounds = bounds;
        emitter.birthZone = zone;
        emitter.followsGroupPlacement = followsGroup;
        emitter.startTime = startTime;
        // Setting the mode renumbers the particles.
        if (sortingMode != emitter.GetSortingMode())
            emitter.SetSortingMode(sortingMode);
    }

private:
    void SerializeClock(Archive& archive)
    {
        archive.Transfer(clock.restartPending, steps.resetPending, clock.lifePercent, clock.time, clock.endTime,
                         clock.totalTime, clock.frameTime, clock.nextEmissionPercent, clock.intervalStepCount,
                         clock.finished, clock.activeThisStep);
        RequireSoundClock(archive, clock);
    }

    void SerializeColoursAndModes(Archive& archive)
    {
        tint.birthTint = tint.BirthTintOf(ExchangeRgb(archive, tint.birthTint >> 8));
        archive.Transfer(tint.baseColour, random.seed, random.fixedSeed, random.previousSeed);
        archive.Exchange(std::array<std::int32_t, 2>{});  // reserved
        archive.TransferEnum(loopMode, LoopMode::Last);
        archive.TransferEnum(tint.mode, ColourMode::White);
        archive.Transfer(tint.tint, tint.tintStrength);
        // The tint as it is applied follows from the above.
        ExchangeRgb(archive, tint.tint);
        archive.Exchange(tint.GetFactor());
    }

    void SerializePath(Archive& archive)
    {
        origin.filePath.resize(archive.TransferCount(origin.filePath.size()));
        archive.TransferBytes(origin.filePath.data(), origin.filePath.size());
    }

    void SerializePlacement(Archive& archive)
    {
        archive.Transfer(placement.position.x, placement.position.y, clock.interrupted, placement.scale,
                         placement.angle);
        archive.TransferEnum(sortingMode, SortingMode::Last);
        archive.Transfer(origin.cameraHandle, placement.position.z, placement.orientation);
    }

    void SerializeBounds(Archive& archive)
    {
        archive.Transfer(bounds.period, bounds.countdown, bounds.minimum.x, bounds.maximum.x, bounds.minimum.y,
                         bounds.maximum.y, bounds.minimum.z, bounds.maximum.z, bounds.valid);
    }

    EmitterClock clock;
    FixedStepClock steps;
    EmitterTint tint;
    EmitterSeed random;
    LoopMode loopMode;
    EmitterOrigin origin;
    Placement placement;
    SortingMode sortingMode;
    EmitterBounds bounds;
    BirthZoneSettings zone;
    bool followsGroup;
    BindingKind bindingKind;
    double startTime;
};

}  // namespace

void SaveState(CDoruvEmitter& emitter, Archive& archive)
{
    EmitterRecord(emitter).Serialize(archive);
}

void LoadState(CDoruvEmitter& emitter, Archive& archive)
{
    EmitterRecord record(emitter);
    record.Serialize(archive);
    record.CopyTo(emitter);
    CheckFixedSteps(emitter);
    if (CCompiSystem* compiled = emitter.GetCompiledSet())
        compiled->Restart();
    emitter.MarkPlacementChanged();
}

}  // namespace Zuverida
