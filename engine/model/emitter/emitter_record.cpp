// The record of an emitter definition, in all its versions.

#include "engine/base/archive.h"
#include "engine/curves/keys/key_array_kinds.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/tracks/track.h"

namespace Zuverida {

namespace {

constexpr int kVersion = 18;
constexpr int kPictureScheme = 2;
constexpr int kFirstVersionWithTracks = 10;
constexpr int kFirstVersionWithOwnOrientations = 14;

// Each stands in the place of the discrete directions, and announces fields before them.
constexpr std::int32_t kLoopMarker = 0xFFFFFF;
constexpr std::int32_t kLoopAndRandomnessMarker = 0xFFFFFE;

/// All types used to share one orientation, from a list that had no axis of the type's own.
ParticleOrientation ReadSharedOrientation(Archive& archive, int version)
{
    if (version <= 8 || version >= kFirstVersionWithOwnOrientations)
        return ParticleOrientation::FacingCamera;
    const auto code = archive.Read<std::int32_t>();
    const bool facesAxis = code >= 0 && code <= static_cast<int>(ParticleOrientation::FacingZ);
    return facesAxis ? static_cast<ParticleOrientation>(code) : ParticleOrientation::FacingCamera;
}

/// The project tree gained pictures of its own with versions 3 and 5.
int GetLegacyIconShift(int version)
{
    return (version <= 2 ? 5 : 0) + (version <= 4 ? 2 : 0);
}

}  // namespace

void CParticleSystemLib::Serialize(Archive& archive)
{
    const auto nesting = archive.Nest();
    const bool light = archive.context.light;
    if (archive.IsLoading() && !light)
        SetDefaults();

    classRecordWord = kVersion;
    pictureScheme = kPictureScheme;
    ItemRecord::Serialize(archive);
    const int version = classRecordWord;

    archive.Transfer(name, colour);
    SerializeTiming(archive);
    SerializeBackground(archive, version);
    SerializeLoopAndEmission(archive, version);
    const ParticleOrientation sharedOrientation = ReadSharedOrientation(archive, version);
    SerializeSpace(archive, version);
    SerializeRunSettings(archive, version);
    SerializeTypes(archive);
    SerializeCurves(archive, version);
    archive.Transfer(shapes);
    if (!light)
        archive.Transfer(backgroundVideo);
    if (version > 15)
        SerializeModelFiles(archive);

    if (archive.IsLoading() && !light)
        FinishLoading(version, sharedOrientation);
}

void CParticleSystemLib::SerializeTiming(Archive& archive)
{
    archive.Transfer(duration, creationRate, interval1, interval2, speed, showAllTails, updateRate, reservedFlag);
}

void CParticleSystemLib::SerializeBackground(Archive& archive, int version)
{
    archive.Transfer(backgroundColour);
    if (version > 3)
        archive.Transfer(backgroundRectangles);
    if (!archive.context.light)
        SerializeBackgroundPictures(archive, version);
    archive.Transfer(backgroundRect);
}

void CParticleSystemLib::SerializeBackgroundPictures(Archive& archive, int version)
{
    if (version < 18)
        ReadInlineBackground(archive);
    else if (archive.IsLoading() || archive.context.keepAllGraphics)
        archive.Transfer(backgroundPictures);
    else
        archive.Write(CBackgroundList());
}

void CParticleSystemLib::SerializeLoopAndEmission(Archive& archive, int version)
{
    int directions = archive.Exchange(kLoopAndRandomnessMarker);
    if (directions == kLoopAndRandomnessMarker || directions == kLoopMarker) {
        archive.TransferClamped(loopMode, LoopMode::Last);
        if (directions == kLoopAndRandomnessMarker)
            archive.Transfer(randomness);
        directions = archive.Exchange(discreteDirections);
    }
    discreteDirections = std::clamp(directions, 0, kMaxDiscreteSteps);

    if (version > 6)
        archive.Transfer(shapeChange);
    if (version > 8) {
        archive.TransferClamped(discreteHeights, 0, kMaxDiscreteSteps);
        archive.Transfer(heightFactorFrom, heightFactorTo);
    } else {
        heightFactorTo = 0;
    }
    if (version > 16)
        archive.Transfer(inclinationFactorFrom, inclinationFactorTo);
}

void CParticleSystemLib::SerializeSpace(Archive& archive, int version)
{
    if (archive.IsLoading())
        ResetVersionedFields();
    if (version > 8)
        archive.Transfer(camera, position3d);
    if (version >= kFirstVersionWithTracks) {
        SerializeMotionAndView(archive);
        archive.Transfer(particleMode);
        SerializeTracks(archive);
    }
    if (version == 12 && !archive.Read<bool>())
        sortingMode = SortingMode::None;
    if (version > 12)
        SerializeSortingMode(archive);
    if (version > 14)
        archive.Transfer(tailPreview);
    archive.Transfer(position2d, rectangle);
}

void CParticleSystemLib::SerializeRunSettings(Archive& archive, int version)
{
    archive.Transfer(placeMode, maxParticles, createInPortions);
    holdPortion = version > 7 && archive.Exchange(holdPortion);
    archive.Transfer(particleScale, particleSubSteps, iconIndex, randomSeed, scale, backgroundScale);
    interpolation = version > 1 && archive.Exchange(interpolation);
    forced3d = version > 10 && archive.Exchange(forced3d);
    if (version > 17)
        archive.Transfer(modelTurnFrom, modelTurnTo);

    if (archive.IsLoading()) {
        iconRequested = false;
        ShiftStoredIcon(archive, GetLegacyIconShift(version));
    }
}

void CParticleSystemLib::SerializeTypes(Archive& archive)
{
    if (archive.context.light) {
        for (const auto& type : types)
            archive.Transfer(type->enabled);
        return;
    }

    const std::size_t count = archive.TransferCount(types.size());
    archive.Require(count <= kMaxTypes, "too many particle types");
    for (std::size_t index = 0; index < count; ++index)
        archive.Transfer(archive.IsLoading() ? *InsertParticlesType() : *types[index]);
}

void CParticleSystemLib::SerializeCurves(Archive& archive, int version)
{
    using enum EmitterParam;
    for (const EmitterParam param : {Life, Number, Size, Velocity, Weight, Spin, AngularVelocity, MotionRand, Zoom,
                                     Visible, Tint, EmissionRange, Angle})
        archive.Transfer(Curve(param));
    if (version == 0)
        emissionRange.RaiseValues(kOldEmissionRangeShift);
}

void CParticleSystemLib::FinishLoading(int version, ParticleOrientation sharedOrientation)
{
    // The types are drawn, and named to hosts, by their places in the list, so these stay as stored.
    BreakCircles();

    // The paths of the types are stored at the handle scale of the emitter's own track.
    const CTrack& track = GetTrack(false);
    const float handleFactor = track.GetStoredHandleScale() / track.handleScale;
    for (const auto& type : types) {
        if (type->pathKeys && handleFactor != 1.0f)
            type->pathKeys->ScaleHandles(handleFactor);
        if (version < kFirstVersionWithOwnOrientations)
            type->orientation = sharedOrientation;
    }

    if (version < 6) {
        position2d = {TruncateToInt(static_cast<float>(position2d.x) * scale),
                      TruncateToInt(static_cast<float>(position2d.y) * scale)};
    }
    if (version >= kFirstVersionWithTracks)
        TakePlacementFromKeys(Is3d(true));
    else
        WritePlacementToKeys();
}

}  // namespace Zuverida
