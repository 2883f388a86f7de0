// Moving, turning and scaling a running emitter, by hand and along its track.

#include "engine/base/degrees.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/runtime/simulation/particle_moves.h"
#include "engine/runtime/state/beam_object.h"
#include "engine/runtime/state/emitter.h"

#include <algorithm>
#include <cmath>

namespace Zuverida {
namespace {

constexpr Placement kNeutralPlacement;

/// Turns counter-clockwise on a screen whose y points down.
VECTOR3 TurnInPlane(const VECTOR3& offset, float degrees)
{
    const auto sine = static_cast<float>(std::sin(degrees * PI_D / 180));
    const auto cosine = static_cast<float>(std::cos(degrees * PI_D / 180));
    return {offset.x * cosine + offset.y * sine, offset.y * cosine - offset.x * sine, offset.z};
}

bool HasPathBeams(const CParticleSystemLib* definition)
{
    return definition && std::ranges::any_of(definition->GetParticlesTypes(),
                                             [](const auto& type) { return type->kind == ParticleKind::LegacyBeam; });
}

}  // namespace

void CDoruvEmitter::SetPosition(const VECTOR3& position)
{
    const VECTOR3 offset = position - placement.position;
    if (offset.LengthSquared() == 0)
        return;

    placement.position = position;
    for (CDoruvEmitter* part : parts) {
        if (part != this)
            part->placement.position += offset;
        if (const float scale = part->GetScale(); !part->ParticlesAttached() && scale != 0)
            MoveParticles(*part, -offset / scale);
    }
    MarkPlacementChanged();
}

void CDoruvEmitter::SetPosition2d(float x, float y)
{
    SetPosition({x, y, placement.position.z});
}

void CDoruvEmitter::SetDirection2d(float degrees)
{
    const float change = degrees - placement.angle;
    if (change == 0 || !std::isfinite(change))
        return;

    placement.angle = degrees;
    for (CDoruvEmitter* part : parts) {
        if (part != this) {
            part->placement.angle += change;
            part->placement.position =
                placement.position + TurnInPlane(part->placement.position - placement.position, change);
        }
        if (part->DirectionAttached())
            TurnParticles2d(*part, change);
    }
    MarkPlacementChanged();
}

void CDoruvEmitter::SetOrientation(const QUATERNION& orientation)
{
    const QUATERNION change = QuaternionMultiply(QuaternionInverse(placement.orientation), orientation);
    if (!HasRotation(change))
        return;

    placement.orientation = orientation;
    const MATRIX4 matrix = MatrixFromQuaternion(change);
    for (CDoruvEmitter* part : parts) {
        if (part != this) {
            part->placement.orientation = QuaternionMultiply(part->placement.orientation, change);
            part->placement.position =
                placement.position + MultiplyVectorMatrix3(matrix, part->placement.position - placement.position);
        }
        if (part->DirectionAttached())
            TurnParticles3d(*part, change);
    }
    MarkPlacementChanged();
}

void CDoruvEmitter::SetOwnScale(float scale)
{
    placement.scale = scale;
    MarkPlacementChanged();
}

float CDoruvEmitter::GetScale() const
{
    return placement.scale * (IsScaledByGroup() ? parent->placement.scale : 1);
}

void CDoruvEmitter::SetItemPosition2d(int x, int y)
{
    if (definition)
        definition->position2d = {x, y};
}

void CDoruvEmitter::GetItemPosition2d(int& x, int& y) const
{
    const ItemPoint stored = definition ? definition->position2d : ItemPoint{};
    x = stored.x;
    y = stored.y;
}

bool CDoruvEmitter::IsScaledByGroup() const
{
    return parent && followsGroupPlacement && GetHost().AppliesGroupPlacement();
}

void CDoruvEmitter::ApplyTrack()
{
    CTrack* track = GetTrack();
    if (!track)
        return;
    const TRACK_STATE state =
        track->Evaluate(TruncateToInt(GetTimeline()->properties.framesPerSecond * GetTime() * 0.001));

    Placement local{
        .position = state.position.ToVector3(), .angle = DegreesAsFloat(state.angle), .orientation = state.orientation};
    if (!track->Is3d())
        local.position.z = 0;
    placement.scale = static_cast<float>(state.scale.x * 0.01);
    placement.opacity = static_cast<float>(state.opacity * 0.01);

    if (!IsGroup()) {
        PlaceInGroup(local, track->Is3d());
    } else {
        // The members follow when they take their own tracks.
        placement.position = local.position;
        if (track->Is3d())
            placement.orientation = local.orientation;
        else
            placement.angle = local.angle;
    }
    MarkPlacementChanged();
    GetHost().OnTrackApplied(*this, state);
}

void CDoruvEmitter::PlaceInGroup(Placement local, bool track3d)
{
    const Placement& group = parent && followsGroupPlacement ? parent->placement : kNeutralPlacement;
    if (track3d) {
        SetPosition(group.position + MultiplyVectorMatrix3(MatrixFromQuaternion(group.orientation), local.position));
        SetOrientation(QuaternionMultiply(local.orientation, group.orientation));
        return;
    }

    if (parent && parent->Is3d()) {
        local.position.y = -local.position.y;
        local.angle = 0;
        SetOrientation(group.orientation);
    }
    SetPosition(group.position + TurnInPlane(local.position, group.angle));
    SetDirection2d(local.angle + group.angle);
}

void CDoruvEmitter::MarkPlacementChanged()
{
    for (CDoruvEmitter* part : parts)
        part->TakePlacementSnapshot();
}

void CDoruvEmitter::TakePlacementSnapshot()
{
    turn = EmitterTurn::Of(placement);
    transform = {.position = placement.position,
                 .scale = GetScale(),
                 .opacity = placement.opacity,
                 .definitionScale = placement.scale * (parent ? parent->placement.scale : 1)};
    if (IsScaledByGroup()) {
        const Placement& group = parent->placement;
        transform.position = group.position;
        transform.scaledOffset = (placement.position - group.position) * group.scale;
        transform.opacity *= group.opacity;
    }
}

bool CDoruvEmitter::SetPath(std::span<const VECTOR3> points)
{
    // The emitter's own types: the top emitter of a group binds no definition, so asking it would leave every beam of
    // a group on the default path.
    const bool used = HasPathBeams(definition.get());
    path.SetPoints(used ? points : std::span<const VECTOR3>());
    if (used)
        RebuildPathBeams(*this);
    return used;
}

void CDoruvEmitter::RefreshPath()
{
    if (HasPathBeams(definition.get()) && !path.Matches(*GetTrack()))
        SetPath(path.SampleTrack(*GetTrack()));
}

}  // namespace Zuverida
