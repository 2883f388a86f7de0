#include "engine/model/emitter/particle_type.h"

#include "engine/base/archive.h"
#include "engine/base/random.h"
#include "engine/curves/keys/key_array_kinds.h"
#include "engine/graphics/materials/material.h"
#include "engine/model/emitter/emitter_definition.h"

#include <algorithm>

namespace Zuverida {

namespace {

constexpr int kMaxRenderSeed = 100000000;

/// Leaves the generator alone, so that making or loading a type does not disturb a running effect.
int DrawRenderSeed()
{
    const ScopedRandomSeed seed(NextSeed());
    return RandomInt(0, kMaxRenderSeed);
}

/// Lets `SaveToBytes` take the curves alone.
struct ParamsRecord {
    CParticlesLib& type;

    void Serialize(Archive& archive) { type.SerializeParams(archive); }
};

PARTICLES_CHILD_FOR_CREATION DescribeChild(const CParticlesLib& child, int index)
{
    const CParamLib& number = child.Curve(ParticleParam::Number);
    const auto firstValue = [&](int wanted) {
        const CPset* point = number.GetPoint(number.IsEditable(wanted) ? wanted : 1 - wanted, 0);
        return point ? number.ScaleValue(point->position.y) : 0.0f;
    };
    return {index, firstValue(0), firstValue(1)};
}

}  // namespace

CParticlesLib::CParticlesLib(CParticleSystemLib& definition)
    : owner(&definition), curves{CParamColor(),
                                 CParamAlpha(),
                                 CParamLife(),
                                 CParamNumber(),
                                 CParamSize(),
                                 CParamVelocity(),
                                 CParamWeight(),
                                 CParamSpin(),
                                 CParamAngularVelocity(),
                                 CParamMotionRand(),
                                 CParamVisibility(),
                                 CParamLifeSize3(),
                                 CParamLifeVelocity(),
                                 CParamLifeWeight(),
                                 CParamLifeSpin(),
                                 CParamLifeAngularVelocity(),
                                 CParamLifeMotionRand(),
                                 CParamLifeVisibility()}
{
    renderSeed = DrawRenderSeed();
    for (int number = 0; number < kParamCount; ++number)
        GetParam(number)->ResetToDefault();

    constexpr auto kFirstValue = static_cast<std::size_t>(ParticleParam::Size);
    constexpr auto kFirstFactor = static_cast<std::size_t>(ParticleParam::LifeSize);
    for (std::size_t pair = 0; kFirstFactor + pair < curves.size(); ++pair) {
        curves[kFirstFactor + pair].SetLinkedCurve(&curves[kFirstValue + pair]);
        curves[kFirstValue + pair].SetLinkedCurve(&curves[kFirstFactor + pair]);
    }
}

CParticlesLib::~CParticlesLib() = default;

const CParamLib& CParticlesLib::Curve(ParticleParam param) const
{
    switch (param) {
    case ParticleParam::Shape:
        return shapes.GetCurrent().sizeCurve;
    case ParticleParam::EmissionDirection:
        return emissionRange;
    case ParticleParam::Angle:
        return turningAngle;
    default:
        return curves[static_cast<std::size_t>(param)];
    }
}

CParamLib* CParticlesLib::GetParam(int number)
{
    return number >= 0 && number < kParamCount ? &Curve(static_cast<ParticleParam>(number)) : nullptr;
}

void CParticlesLib::SerializeParams(Archive& archive)
{
    for (int number = 0; number < kParamCount; ++number)
        GetParam(number)->Serialize(archive);
}

bool CParticlesLib::HasSameParams(CParticlesLib& other)
{
    ParamsRecord mine{*this}, theirs{other};
    return SaveToBytes(mine) == SaveToBytes(theirs);
}

void CParticlesLib::RecompileChangedCurves()
{
    bool changed = false;
    const auto refresh = [&](auto& table, ParticleParam param) {
        changed |= RecompileIfChanged(table, Curve(param), curveSampleCount);
    };
    refresh(tables.color, ParticleParam::Color);
    refresh(tables.size, ParticleParam::LifeSize);
    refresh(tables.velocity, ParticleParam::LifeVelocity);
    refresh(tables.weight, ParticleParam::LifeWeight);
    refresh(tables.spin, ParticleParam::LifeSpin);
    refresh(tables.angularVelocity, ParticleParam::LifeAngularVelocity);
    refresh(tables.motionRand, ParticleParam::LifeMotionRand);
    refresh(tables.visibility, ParticleParam::LifeVisibility);
    refresh(tables.trailAlpha, ParticleParam::Alpha);
    if (changed)
        tables.CombineFactors(curveSampleCount);
}

CParticlesLib* CParticlesLib::GetParentParticles() const
{
    return parentKey == 0 || parentKey == -1 ? nullptr : owner->FindParticlesTypeByKeyPtr(parentKey);
}

bool CParticlesLib::IsDescendantOf(const CParticlesLib& type) const
{
    // No line of ancestors is longer than the list, unless it runs in a circle.
    const CParticlesLib* ancestor = GetParentParticles();
    for (int left = owner->GetParticlesTypeCount(); ancestor && left > 0; --left) {
        if (ancestor == &type)
            return true;
        ancestor = ancestor->GetParentParticles();
    }
    return false;
}

int CParticlesLib::CountChildTypes() const
{
    return static_cast<int>(
        std::ranges::count_if(owner->GetParticlesTypes(), [this](const auto& type) { return type->IsChildOf(*this); }));
}

bool CParticlesLib::HasAttachedTrailChild() const
{
    return std::ranges::any_of(owner->GetParticlesTypes(),
                               [this](const auto& type) { return type->IsChildOf(*this) && type->CarriesTrail(); });
}

bool CParticlesLib::CarriesTrail() const
{
    return attachedToEmitter && (kind == ParticleKind::Trail || HasAttachedTrailChild());
}

void CParticlesLib::BuildChildList()
{
    children.clear();
    for (int index = 0; index < owner->GetParticlesTypeCount(); ++index) {
        const CParticlesLib& type = *owner->GetParticlesType(index);
        if (type.oneEmission && type.IsChildOf(*this))
            children.push_back(DescribeChild(type, index));
    }
}

EmissionSource& CParticlesLib::GetEmissionSource() const
{
    if (CParticlesLib* parent = GetParentParticles())
        return *parent;
    return *owner;
}

StartMode CParticlesLib::GetStartMode() const
{
    if (GetParentParticles())
        return StartMode::FromParticles;
    return owner->interval1 == 0 ? StartMode::WithEmitter : StartMode::Prerun;
}

StartMode CParticlesLib::GetStartModeFor(const CParticleSystemLib& definition) const
{
    if (&definition != owner && owner->interval1 != 0)
        return StartMode::Prerun;
    return GetParentParticles() ? StartMode::FromParticles : StartMode::WithEmitter;
}

void CParticlesLib::SetKind(ParticleKind newKind)
{
    // The limits are kept per family, and the legacy beam counts with the strips here although it is drawn apart.
    const auto stripFamily = [](ParticleKind k) {
        return k == ParticleKind::Beam || k == ParticleKind::Trail || k == ParticleKind::LegacyBeam;
    };
    const bool wasStrip = stripFamily(kind);
    kind = newKind;
    if (wasStrip != stripFamily(kind))
        std::swap(maxParticles, maxParticlesAlt);
}

int CParticlesLib::GetPictureState() const
{
    const int count = IsParticleKind() ? models.GetFrameCount() : 0;
    return count > 0 && owner->Is3d(false) ? count : 0;
}

bool CParticlesLib::HasOwnPicture() const
{
    return kind == ParticleKind::Beam || (GetPictureState() > 0 && cameraOrientation == CameraOrientation::Off);
}

bool CParticlesLib::NeedsRender() const
{
    return IsParticleKind() && (!IsShape3d() || GetPictureState() > 0);
}

bool CParticlesLib::AllowsTrail() const
{
    return orientation < ParticleOrientation::FacingCamera && GetPictureState() == 0;
}

bool CParticlesLib::HasLinkedPicture() const
{
    if (!materialLink.HasOwnMaterial())
        return true;
    const CMaterial& material = *materialLink.Resolve();
    return material.GetLayerCount() > 0 && material.GetLayer(0).pictures.IsLink();
}

CMaterial* CParticlesLib::ResolveMaterial(bool onEmitterModel)
{
    const VECTOR2 pivot{static_cast<float>(textureSize.x), static_cast<float>(textureSize.y)};
    // A model's coordinates span the whole page, wherever its picture lies; the old beam and a strip textured along
    // its length repeat the picture as often as they are long.
    const bool noAtlas = kind == ParticleKind::LegacyBeam ||
                         (IsStripMode() && trailRender.textureMode == StripTextureMode::OnLength) ||
                         GetPictureState() > 0;
    return materialLink.Prepare({.pivot = pivot,
                                 .noAtlas = noAtlas,
                                 .onEmitterModel = onEmitterModel,
                                 .drawsStrips = IsStripMode(),
                                 .frameScale = trailRender.tiling});
}

VECTOR3 CParticlesLib::GetRotatedAxis() const
{
    return MatrixFromQuaternion3(orientationRotation).TransformVector({0, 0, 1});
}

void CParticlesLib::ResetPathKeys()
{
    pathKeys = std::make_unique<CKeyArrayPosition>();
    pathKeys->isPath = true;
}

void CParticlesLib::DeletePathKeys()
{
    pathKeys.reset();
}

}  // namespace Zuverida
