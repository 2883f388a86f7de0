#include "engine/runtime/simulation/actions/forces.h"

#include "engine/model/emitter/emitter_definition.h"
#include "engine/runtime/physics/collision_geometry.h"
#include "engine/runtime/simulation/direction_picker.h"
#include "engine/runtime/simulation/emission.h"
#include "engine/runtime/state/dimension.h"
#include "engine/runtime/state/emitter.h"

namespace Zuverida {
namespace {

CDimension* FindMagnetType(const CDimension& dimension, const MAGNET_ATTACHED& magnet)
{
    return FindActionTarget(dimension.GetEmitter(), magnet.physicsIndex, magnet.typeIndex);
}

VECTOR3 ApplyEmitterTurn(const CDimension& type, const VECTOR3& point)
{
    const EmitterTurn& turn = type.GetEmitter().GetTurn();
    return type.traits.scene3d ? turn.Apply3d(point) : turn.Apply2d(point);
}

VECTOR3 UndoEmitterTurn(const CDimension& type, const VECTOR3& point)
{
    const EmitterTurn& turn = type.GetEmitter().GetTurn();
    return type.traits.scene3d ? turn.Undo3d(point) : EmitterTurn::Of({.angle = -turn.angle}).Apply2d(point);
}

/// The nearest of `count` evenly spaced angles in a range, all in degrees.
float SnapToDiscreteDirections(float degrees, const ValueRange& range, int count)
{
    const float step = (range.high - range.low) / static_cast<float>(count);
    if (count <= 0 || step == 0)
        return degrees;
    const float offset = std::copysign(1.0f, step) * (degrees - range.low);
    const float turns = offset - std::floor(offset / 360) * 360;
    const float place = std::min(std::round(turns / std::abs(step)), static_cast<float>(count - 1));
    const bool nearerToFirst = 360 - turns < std::abs(turns - place * std::abs(step));
    return range.low + (nearerToFirst ? 0 : place * step);
}

/// The side of the magnet's shape that lies in the particle's direction, or against it.
std::optional<ShapeSide> PickSide(const RecordRef& particle, MagnetPoint rule, const CDimension& magnetType)
{
    if (rule != MagnetPoint::ByDirection && rule != MagnetPoint::ByOppositeDirection)
        return std::nullopt;
    const bool opposite = rule == MagnetPoint::ByOppositeDirection;
    const float degrees = particle.direction * RAD_TO_DEG - 90 + particle.emitterAngle -
                          magnetType.GetEmitter().GetTurn().angle + (opposite ? 180 : 0);
    const float snapped = SnapToDiscreteDirections(degrees, GetEmissionValues(magnetType).direction,
                                                   magnetType.GetType().GetEmissionSource().discreteDirections);
    // Shapes work with y pointing down.
    return ShapeSide{snapped * DEG_TO_RAD, opposite ? particle.verticalDirection : -particle.verticalDirection};
}

/// Bends `displacement` towards a point that lies `toTarget` away in the scene, and answers whether it gets there.
/// `scale` is the length in the scene of one unit of the displacement.
bool Pull(const MAGNET_PROPERTIES& magnet, const VECTOR3& toTarget, float seconds, float scale, VECTOR3& displacement)
{
    const float distance = toTarget.Length();
    const auto reach = static_cast<float>(magnet.distance);
    if (!(distance <= reach))
        return false;
    const float share = reach == 0 ? 0 : distance / reach;
    const float strength = ((magnet.strength2 - magnet.strength1) * share + magnet.strength1) * seconds;
    const VECTOR3 direction = toTarget.Normalized();
    if (strength > 0 && distance <= strength * scale)
        return true;

    // Close to the point, a fast particle is turned straight towards it, or it would circle there.
    const float closePull = strength * displacement.Length();
    if (strength > 0 && distance <= closePull * scale) {
        const float length = (direction * closePull + displacement).Length();
        displacement = direction * length;
        return distance <= length;
    }
    displacement += direction * strength;
    return false;
}

std::optional<VECTOR3> ApplyMagnet(const CDimension& dimension, int particle, float seconds, VECTOR3& displacement)
{
    const MagnetState& state = dimension.pool.magnetStates[particle];
    const MAGNET_ATTACHED& magnet = GetMagnetOf(dimension, particle);
    const CDimension* type = state.phase == MagnetPhase::Drawn ? FindMagnetType(dimension, magnet) : nullptr;
    const float scale = dimension.pool.Record(particle).stuck ? 1 : dimension.GetTransform().scale;
    if (!type || scale == 0)
        return std::nullopt;

    const VECTOR3 target =
        InDimension(type->GetTransform().ToScene(ApplyEmitterTurn(*type, state.point)), dimension.traits.scene3d);
    const VECTOR3 toTarget = target - dimension.GetParticlePosition(particle);
    if (!Pull(magnet.properties, toTarget, seconds, scale, displacement))
        return std::nullopt;
    displacement = toTarget / scale;
    return target;
}

}  // namespace

const MAGNET_ATTACHED& GetMagnetOf(const CDimension& dimension, int particle)
{
    const std::vector<MAGNET_ATTACHED>& magnets = dimension.actions.Get().magnets;
    return magnets[particle % magnets.size()];
}

void BindToMagnet(CDimension& dimension, int particle)
{
    const MAGNET_ATTACHED& magnet = GetMagnetOf(dimension, particle);
    CDimension* type = FindMagnetType(dimension, magnet);
    if (!type)
        return;
    const std::optional<VECTOR3> point =
        ProbeBirthPosition(*type, PickSide(dimension.pool.Record(particle), magnet.properties.point, *type));
    dimension.pool.magnetStates[particle] = {UndoEmitterTurn(*type, point.value_or(VECTOR3{})), MagnetPhase::Drawn};
}

std::optional<VECTOR3> ApplyForces(const CDimension& dimension, int particle, float seconds, VECTOR3& displacement)
{
    const ActionSet& actions = dimension.actions.Get();
    if (!actions.magnets.empty()) {
        if (const std::optional<VECTOR3> caughtAt = ApplyMagnet(dimension, particle, seconds, displacement))
            return caughtAt;
    }
    if (!actions.winds.empty()) {
        const WIND_ATTACHED& attached = actions.winds[particle % actions.winds.size()];
        const WIND_DATA& wind = dimension.GetEmitter().GetEnvironment().winds.GetAt(attached.physicsIndex)->GetData();
        displacement +=
            InDimension(wind.direction, dimension.traits.scene3d) * (wind.strength * attached.factor * seconds);
    }
    return std::nullopt;
}

}  // namespace Zuverida
