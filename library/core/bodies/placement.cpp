#include "library/core/bodies/placement.h"

#include "engine/runtime/simulation/each_type.h"
#include "engine/runtime/simulation/particle_moves.h"
#include "engine/runtime/tails/tail_move.h"
#include "engine/tracks/track.h"
#include "library/core/host_values.h"

#include <set>

namespace Zuverida {
namespace {

/// Gathers points of the engine's into a box along the host's axes.
class HostBoxBuilder {
public:
    void Add(const VECTOR3& point)
    {
        const auto [x, y, z] = ToHost(point);
        const DORUV_BOX old = box.value_or(DORUV_BOX{x, y, z, x, y, z});
        box = {std::min(old.x1, x), std::min(old.y1, y), std::min(old.z1, z),
               std::max(old.x2, x), std::max(old.y2, y), std::max(old.z2, z)};
    }

    /// Nothing before the first point.
    const std::optional<DORUV_BOX>& Get() const { return box; }

private:
    std::optional<DORUV_BOX> box;
};

/// Calls `change` with the host's vector, if that is one.
template <class Change>
int WithVector(const DORUV_VECTOR3* given, Change change)
{
    const std::optional<VECTOR3> vector = ReadVector(given);
    if (vector)
        change(*vector);
    return ToResult(vector.has_value());
}

void MoveWithTrack(CDoruvEmitter& emitter, const VECTOR3& position)
{
    emitter.GetTrack()->MoveBy(position - emitter.placement.position);
    emitter.SetPosition(position);
}

void MoveAttachedObstacles(const CDoruvEmitter& emitter, const VECTOR3& offset)
{
    std::set<int> slots;
    ForEachType(emitter, [&slots](const CDimension& dimension) {
        for (const PHYSIC_ATTACHED& attached : dimension.actions.Get().obstacles)
            slots.insert(attached.physicsIndex);
    });
    for (const int slot : slots) {
        if (CDoruvObstacle* obstacle = emitter.GetEnvironment().obstacles.GetAt(slot))
            obstacle->SetPosition(obstacle->GetPosition() + offset);
    }
}

/// The shortest way, in degrees.
float GetPlaneTurn(const QUATERNION& rotation)
{
    return static_cast<float>(std::remainder(ToPlaneAngle(rotation), 360));
}

}  // namespace

int SetEmitterPosition(CDoruvEmitter& emitter, const DORUV_VECTOR3* position)
{
    return WithVector(position, [&](const VECTOR3& target) { MoveWithTrack(emitter, target); });
}

int SetEmitterPositionWithTail(CDoruvEmitter& emitter, const DORUV_VECTOR3* position)
{
    return WithVector(position, [&](const VECTOR3& target) { SetPositionWithTail(emitter, target); });
}

int SetEmitterPositionWithObstacles(CDoruvEmitter& emitter, const DORUV_VECTOR3* position)
{
    return WithVector(position, [&](const VECTOR3& target) {
        MoveAttachedObstacles(emitter, target - emitter.placement.position);
        const ScopedAttachment carried(emitter, true, std::nullopt);
        MoveWithTrack(emitter, target);
    });
}

int MoveEmitterParticles(CDoruvEmitter& emitter, const DORUV_VECTOR3* offset)
{
    return WithVector(offset, [&](const VECTOR3& way) { MoveParticles(emitter, way); });
}

QUATERNION GetEmitterDirection(const CDoruvEmitter& emitter)
{
    return emitter.Is3d() ? emitter.placement.orientation : FromPlaneAngle(emitter.placement.angle);
}

int SetEmitterDirection(CDoruvEmitter& emitter, const DORUV_QUATERNION* direction)
{
    const std::optional<QUATERNION> given = ReadRotation(direction);
    if (!given)
        return kError;

    const QUATERNION target = emitter.Is3d() ? *given : FromPlaneAngle(ToPlaneAngle(*given));
    const QUATERNION turn = QuaternionMultiply(target, QuaternionInverse(GetEmitterDirection(emitter)));
    emitter.GetTrack()->TurnBy(turn);
    if (emitter.Is3d())
        emitter.SetOrientation(target);
    else
        emitter.SetDirection2d(emitter.placement.angle + GetPlaneTurn(turn));
    return kSuccess;
}

int RotateEmitterParticles(CDoruvEmitter& emitter, const DORUV_QUATERNION* rotation)
{
    const std::optional<QUATERNION> turn = ReadRotation(rotation);
    if (!turn)
        return kError;
    if (emitter.GetTopEmitter().Is3d())
        TurnParticles3d(emitter, *turn);
    else
        TurnParticles2d(emitter, GetPlaneTurn(*turn));
    return kSuccess;
}

int SetEmitterScale(CDoruvEmitter& emitter, float scale)
{
    if (!(scale > 0 && scale <= kLargestScale))
        return kError;
    // No factor leads away from a scale of 0.
    if (const float factor = scale / emitter.placement.scale; std::isfinite(factor))
        emitter.GetTrack()->ScaleBy(factor);
    emitter.SetOwnScale(scale);
    return kSuccess;
}

int GetMeasuredBox(const CDoruvEmitter& emitter, DORUV_BOX* box)
{
    HostBoxBuilder builder;
    for (const CDoruvEmitter* part : emitter.Parts()) {
        if (part->bounds.valid) {
            builder.Add(part->bounds.minimum);
            builder.Add(part->bounds.maximum);
        }
    }
    return builder.Get() ? WriteResult(box, *builder.Get()) : kError;
}

DORUV_BOX GetLargestBox(const LoadedEmitter& emitter)
{
    const CDoruvEmitter& running = emitter.running;
    const EmitterTurn turn = EmitterTurn::Of(running.placement);
    const auto& [low, high] = emitter.source->largestBox;

    HostBoxBuilder builder;
    for (int corner = 0; corner < 8; ++corner) {
        const VECTOR3 point{corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, corner & 4 ? high.z : low.z};
        builder.Add(turn.Apply3d(turn.Apply2d(point)) * running.GetScale() + running.placement.position);
    }
    return *builder.Get();
}

int SetBoxPeriod(CDoruvEmitter& emitter, int period, ClearedBox cleared)
{
    const auto apply = [&](EmitterBounds& bounds) {
        if (period <= 0)
            bounds = {.valid = bounds.valid && cleared == ClearedBox::StaysValid};
        bounds.period = std::max(period, 0);
        bounds.countdown = 0;
    };
    apply(emitter.bounds);
    for (CDoruvEmitter* part : emitter.Parts())
        apply(part->bounds);
    return kSuccess;
}

}  // namespace Zuverida
