// The record of a particle type, in all its versions.

#include "engine/base/archive.h"
#include "engine/curves/keys/key_array_kinds.h"
#include "engine/graphics/materials/material.h"
#include "engine/model/emitter/layer_pictures.h"
#include "engine/model/emitter/particle_type.h"

namespace Zuverida {

namespace {

constexpr int kVersion = 26;
constexpr int kRevision = 1;

// Each stands in the place of a field that older records have there, and announces further ones.
constexpr std::int32_t kRevisionMarker = -1;
constexpr std::int32_t kOneEmissionMarker = -111;
constexpr std::int32_t kOrbitMarker = -112;
constexpr std::int32_t kOrientationMarker = 0xFFFFFF;

/// One transfer of one type: the steps share the archive and the version.
class TypeRecord {
public:
    TypeRecord(Archive& target, CParticlesLib& particles) : archive(target), type(particles) {}

    void Transfer()
    {
        if (archive.IsLoading())
            ResetToOldestValues();
        TransferVersion();
        archive.Transfer(type.name);
        if (version > 6)
            archive.Transfer(type.enabled);
        TransferLook();
        TransferIdentityAndOrder();
        TransferBirth();
        TransferModelPose();
        TransferOrientation();
        TransferAttachments();
        TransferPathAndStrips();
        TransferMotion();
        if (!archive.context.light)
            SerializeLayerPictures(archive, type, version);
        TransferCurves();
    }

private:
    /// What a record implies for the fields that its version lacks.
    void ResetToOldestValues()
    {
        static_cast<ParticleSettings&>(type) = {.maxParticles = 5000,
                                                .orientation = ParticleOrientation::FacingZ,
                                                .pivot3d = {.firstWord = type.pivot3d.firstWord},
                                                .renderSeed = type.renderSeed};
        static_cast<EmissionSettings&>(type) = {};
        type.models.Clear();
        type.colourSets = {};
        type.metaList = {};
        type.events = {};
        type.DeletePathKeys();
    }

    void TransferVersion()
    {
        version = archive.Exchange(kRevisionMarker);
        if (version == kRevisionMarker) {
            revision = archive.Version(kRevision);
            version = archive.Version(kVersion);
        }
    }

    void TransferLook()
    {
        const bool hasMaterial = version > 20;
        const bool additive = !hasMaterial && archive.Read<bool>();
        archive.Transfer(type.colourRepeat, type.linkAlphaToColour, type.randomColour);
        if (version > 4)
            archive.Transfer(type.constColour);
        archive.Transfer(type.randomColourStart);
        if (!hasMaterial) {
            ReadSingleLayer(additive);
            return;
        }
        archive.Transfer(type.randomStartModel, type.modelSpeedFrom, type.modelSpeedTo, type.modelSpeedRange);
        archive.Transfer(type.modelFrameOnLife, type.models);
        type.materialLink.Serialize(archive, archive.context.light);
    }

    /// Before there were materials, a type held the settings of its only layer itself.
    void ReadSingleLayer(bool additive)
    {
        PICTURE_DATA& layer = type.materialLink.ResetToOwnCopy().GetLayerPictureData(0);
        archive.Transfer(layer.flipX, layer.flipY);
        if (version > 9)
            archive.Transfer(layer.randomFlip);
        archive.Transfer(layer.randomStart);
        layer.rateMin = layer.rateMax = static_cast<float>(archive.Read<std::int32_t>());
        layer.blending = additive ? BlendMode::Add : BlendMode::Normal;
    }

    void TransferIdentityAndOrder()
    {
        archive.Transfer(type.keepOrder, type.oldestInBack, type.alignToMotion, type.keepAlignedToMotion);
        archive.Transfer(type.randomAlignment, type.alignFrom, type.alignTo);
        archive.Exchange<std::int32_t>(0);
        archive.Transfer(type.textureSize.x, type.textureSize.y, type.singleParticle, type.key, type.parentKey);
    }

    void TransferBirth()
    {
        archive.TransferClamped(type.discreteDirections, 0, EmissionSettings::kMaxDiscreteSteps);
        if (version > 10)
            archive.Transfer(type.shapeChange);
        if (version > 8)
            archive.TransferClamped(type.curveSampleCount, 1, ParticleSettings::kMaxCurveSamples);
        if (version > 0) {
            TransferLimitAndOrbit();
            archive.Transfer(type.attachedToEmitter);
        }
        if (version > 7)
            archive.Transfer(type.destroyWithEmitter);
        if (version > 16)
            archive.Transfer(type.useParentDirection);
        if (version > 11) {
            archive.Transfer(type.heightFactorFrom, type.heightFactorTo);
            archive.TransferClamped(type.discreteHeights, 0, EmissionSettings::kMaxDiscreteSteps);
        }
    }

    void TransferLimitAndOrbit()
    {
        const std::int32_t first = archive.Exchange(kOrbitMarker);
        if (first != kOrbitMarker && first != kOneEmissionMarker) {
            type.maxParticles = first;
            return;
        }
        archive.Transfer(type.maxParticles, type.oneEmission);
        if (first == kOrbitMarker) {
            archive.Transfer(type.aroundEmitter, type.distanceAngle);
            archive.TransferClamped(type.rotationAxis, Axis::Z);
        }
    }

    void TransferModelPose()
    {
        if (version <= 20)
            return;
        archive.Transfer(type.inclinationFactorFrom, type.inclinationFactorTo, type.reservedInt);
        archive.TransferClamped(type.spinAxis3d, SpinAxis::Last);
        archive.Transfer(type.renderSeed);
        archive.TransferClamped(type.cameraOrientation, CameraOrientation::Last);
    }

    void TransferOrientation()
    {
        if (version > 13)
            archive.Transfer(type.motionRandWave);
        if (version <= 17)
            return;

        std::int32_t code = archive.Exchange(kOrientationMarker);
        if (code == kOrientationMarker) {
            archive.Transfer(type.orientationOnQuaternion);
            code = archive.Exchange(static_cast<std::int32_t>(type.orientation));
        }
        type.orientation =
            static_cast<ParticleOrientation>(std::clamp(code, 0, static_cast<int>(ParticleOrientation::Last)));
        archive.Transfer(type.orientationRotation);
    }

    void TransferAttachments()
    {
        if (version > 18)
            archive.Transfer(type.tail);
        if (version > 19)
            archive.Transfer(type.metaList);
        if (version > 19 && revision > 0)
            archive.Transfer(type.physicSize, type.events, type.pivot3d);
    }

    void TransferPathAndStrips()
    {
        if (version > 20) {
            archive.TransferEnum(type.kind, ParticleKind::Last);
            archive.Transfer(type.pathBeam);
            archive.TransferClamped(type.pathEnd, PathEnd::Last);
            archive.Transfer(type.pathConsiderDirection);
        }
        if (version <= 22)
            return;

        if (archive.Exchange(type.pathKeys != nullptr)) {
            if (archive.IsLoading())
                type.ResetPathKeys();
            archive.Transfer(*type.pathKeys);
        }
        archive.Transfer(type.trailRender, type.trailLength, type.beamConfig, type.maxParticlesAlt, type.colourSets);
        archive.Transfer(type.modelTurnFrom, type.modelTurnTo);
        archive.TransferClamped(type.pathAxis, Axis::Z);
        archive.TransferClamped(type.axis, AxisDirection::Last);
        archive.Transfer(type.rotateGravity, type.rotateModel);
    }

    void TransferMotion()
    {
        if (version <= 25)
            return;
        archive.Transfer(type.offset, type.motionSmoothness);
        archive.TransferClamped(type.motionDelayMode, MotionDelay::Last);
        archive.Transfer(type.motionDelayTime, type.motionDelayTime2);
        archive.Transfer(type.motionDelayDistance, type.motionDelayDistance2);
    }

    void TransferCurves()
    {
        for (int number = 0; number < static_cast<int>(ParticleParam::Shape); ++number)
            TransferCurve(static_cast<ParticleParam>(number));
        archive.Transfer(type.shapes, type.emissionRange, type.turningAngle);
        if (version <= 3)
            type.emissionRange.RaiseValues(kOldEmissionRangeShift);
    }

    void TransferCurve(ParticleParam param)
    {
        using enum ParticleParam;
        CParamLib& curve = type.Curve(param);
        // An old record's curve that is reset holds its default alone, not the default after what it held.
        if (param == Alpha && version < 25) {
            curve.DeleteAll();
            curve.ResetToDefault();
        } else if (param == Visibility && version < 2) {
            ReadSingleVisibility(curve);
        } else if (param == LifeSize && version < 24) {
            ReadFlatSize(curve);
        } else {
            archive.Transfer(curve);
            if (param == LifeMotionRand && version < 14) {
                curve.DeleteAll();
                curve.ResetToDefault();
            }
            if (param >= LifeVelocity && param <= LifeAngularVelocity && version < 15)
                MakeSigned(curve);
        }
        // Older graphs of the size over life had other ranges.
        if (param == LifeSize && version < 26 && archive.context.keepEditorData)
            curve.ResetView(curve.GetDescriptor());
    }

    /// Visibility used to be one curve; it becomes both bounds.
    void ReadSingleVisibility(CParamLib& curve)
    {
        const auto stored = archive.Read<CParam>();
        curve.DeleteAll();
        curve.SetEditableCurves(0b11);
        curve.SetEnabled(true);
        for (const CPset& point : stored.GetPoints()) {
            for (const int bound : {0, 1})
                *curve.InsertPointOf(bound, 0, 0) = point;
        }
        curve.UpdateSegments();
    }

    /// The size over life used to have two curves, and before that one. A single one sized both ways, so the height
    /// keeps the width's proportion. The curves that the record lacks stay empty; unless they are made editable, the
    /// tables take a stored curve in their place.
    void ReadFlatSize(CParamLib& curve)
    {
        const bool single = version <= 16;
        CParamLib stored(single ? CurveKind::Single : CurveKind::Interval);
        archive.Transfer(stored);
        curve.CopyFrom(stored);
        if (single) {
            curve.SetEditableCurves(0b1);
            curve.InsertPointOf(1, 0, 100.0f);
        }
        curve.UpdateSegments();
    }

    /// These factors could not be negative. The grid moves with the values, since its top cuts curved segments.
    static void MakeSigned(CParamLib& curve)
    {
        curve.ResetView(curve.GetDescriptor());
        curve.valueLimit = curve.GetGridTop();
        curve.RaiseValues(CParamLib::kSignedZero);
    }

    Archive& archive;
    CParticlesLib& type;
    int version = 0;
    int revision = 0;
};

}  // namespace

void CParticlesLib::Serialize(Archive& archive)
{
    TypeRecord(archive, *this).Transfer();
}

}  // namespace Zuverida
