#include "engine/runtime/simulation/free_motion.h"

#include "engine/runtime/simulation/actions/forces.h"
#include "engine/runtime/simulation/motion.h"

namespace Zuverida {
namespace {

/// Turns a point about an axis, by an angle or by a distance along its circle.
VECTOR3 Circle(const VECTOR3& point, Axis axis, float amount, bool byDistance)
{
    const int first = axis == Axis::X ? 1 : 0;
    const int second = axis == Axis::Z ? 1 : 2;
    const float radius = Length2D(point[first], point[second]);
    if (radius == 0)
        return point;

    const float radians = byDistance ? amount / radius : amount * DEG_TO_RAD;
    const float sine = std::sin(radians);
    const float cosine = std::cos(radians);
    VECTOR3 turned = point;
    turned[first] = sine * point[second] + cosine * point[first];
    turned[second] = cosine * point[second] - sine * point[first];
    return turned;
}

/// Answers whether the target has been reached.
bool Approach(WobbleState& wobble, float change)
{
    wobble.current += change;
    const bool reached =
        std::signbit(wobble.target) ? wobble.current <= wobble.target : wobble.current >= wobble.target;
    if (reached)
        wobble.current = wobble.target;
    return reached;
}

}  // namespace

// Nothing here gives birth, so that the particle's blocks stay where they are: they are looked up once, and its
// fields are reached from them where they are used, as references to all of them, made once and kept, would not fit
// in the registers.
[[gnu::flatten]] VECTOR3 FreeMotion::ComputeDisplacement(int index, int sample) const
{
    ParticleBlock& block = dimension.pool.BlockOf(index);
    const ColdSlot cold = dimension.pool.ColdOf(index);
    const int lane = cold.lane;
    const LifeFactors& factors = factorsAt[sample];
    // An orbit that turns the way goes on bending it by the angle that it has come to when its rate is 0.
    const bool orbits =
        block.orbitRate[lane] != 0 || (!type.aroundEmitter && ColdRef(cold, &ColdBlock::orbitAngle) != 0);
    const bool wobbles = block.wobbleAmplitude[lane] != 0;
    bool pausesByDistance = false;

    float direction = block.direction[lane];
    if (orbits && !type.aroundEmitter)
        direction += AdvanceBend(DetailsRef(block, cold), sample);
    if (wobbles) {
        // Worked on as a value, which the calls that are not inlined are handed in place of references to its fields.
        const WobbleRef stored(block, cold);
        WobbleState wobble = stored.Load();
        pausesByDistance = PausesByDistance(wobble);
        direction += AdvanceWobble(wobble, sample) * DEG_TO_RAD;
        // A step only reads the amplitude, which lies in the hot block, apart from the other three.
        stored.current = wobble.current;
        stored.target = wobble.target;
        stored.timer = wobble.timer;
    }

    VECTOR3 displacement = Travel(index, RecordRef(block, cold), DetailsRef(block, cold), direction, factors);
    if (orbits && type.aroundEmitter)
        displacement += GetOrbitStep(index, sample);
    if (weightTurns)
        displacement = Lower(displacement, GetFall(DetailsRef(block, cold), factors));
    const std::uint32_t lifeWord = block.lifeWord[lane];
    displacement =
        ToEmitterSpace(index, (lifeWord & ParticleBlock::kStuckBit) != 0, block.emitterAngle[lane], displacement);
    if (hasForces && (lifeWord & ParticleBlock::kPassiveBit) == 0) {
        // The forces work on a copy, so that the displacement need not be kept in memory for them all along.
        VECTOR3 forced = displacement;
        const bool caught = AddForces(index, forced);
        displacement = forced;
        if (caught)
            return displacement;
    }
    // Worked out only now, so that it need not be kept across the forces.
    if (!weightTurns)
        displacement = Lower(displacement, GetFall(DetailsRef(block, cold), factors));

    if (IsStill(displacement))
        return {};
    if (pausesByDistance)
        ColdRef(cold, &ColdBlock::wobbleTimer) += displacement.Length();
    return displacement;
}

float FreeMotion::AdvanceBend(const DetailsRef& details, int sample) const
{
    details.orbitAngle += details.orbitRate * seconds;
    return details.orbitAngle * tables.angularVelocity.GetFactor(sample);
}

// The orbit lies in the frame that the emitter had at the particle's birth.
VECTOR3 FreeMotion::GetOrbitStep(int index, int sample) const
{
    const RecordRef particle = dimension.pool.Record(index);
    const float amount = dimension.pool.Details(index).orbitRate * seconds * tables.angularVelocity.GetFactor(sample);
    if (amount == 0)
        return {};
    VECTOR3 point = particle.position;
    if (!particle.stuck && traits.spatial)
        point = TransformByQuaternion(dimension.pool.orientations[index], point);
    else if (!particle.stuck && particle.emitterAngle != 0)
        point = EmitterTurn::Of({.angle = -particle.emitterAngle}).Apply2d(point);
    return Circle(point, traits.motion3d ? type.rotationAxis : Axis::Z, amount, type.distanceAngle) - point;
}

bool FreeMotion::AddForces(int index, VECTOR3& displacement) const
{
    const std::optional<VECTOR3> caughtAt = ApplyForces(dimension, index, seconds, displacement);
    if (caughtAt && purpose == Purpose::Step)
        dimension.pool.magnetStates[index] = {*caughtAt, MagnetPhase::Caught};
    return caughtAt.has_value();
}

bool FreeMotion::PausesByDistance(const WobbleState& wobble) const
{
    return type.motionDelayMode == MotionDelay::ByDistance && !(wobble.timer >= 0);
}

float FreeMotion::AdvanceWobble(WobbleState& wobble, int sample) const
{
    if (type.motionDelayMode == MotionDelay::Random) {
        SwingAtRandom(wobble, sample);
    } else if (wobble.timer >= 0) {
        SwingToTarget(wobble, sample);
    } else {
        // The particle holds its new course, and for the last part of the pause goes its original way.
        const bool byDistance = PausesByDistance(wobble);
        if (!byDistance)
            wobble.timer += seconds;
        if (wobble.timer >= -(byDistance ? type.motionDelayDistance2 : type.motionDelayTime2))
            return 0;
    }
    return wobble.current;
}

void FreeMotion::SwingAtRandom(WobbleState& wobble, int sample) const
{
    constexpr float kSwingSeconds = 1.5f;
    constexpr float kTimerUnitsPerSecond = 60;
    TakeTargetFromCurve(wobble, sample);
    if (wobble.timer <= 0)
        UpdateSpinState(wobble, type);
    Approach(wobble, wobble.target / kSwingSeconds * seconds);
    wobble.timer -= seconds * kTimerUnitsPerSecond;
}

void FreeMotion::SwingToTarget(WobbleState& wobble, int sample) const
{
    const float change =
        type.motionSmoothness == 0 ? wobble.target - wobble.current : wobble.target / type.motionSmoothness * seconds;
    if (Approach(wobble, change) || type.motionSmoothness == 0) {
        TakeTargetFromCurve(wobble, sample);
        UpdateSpinState(wobble, type);
    }
}

void FreeMotion::TakeTargetFromCurve(WobbleState& wobble, int sample) const
{
    if (tables.motionRand.active)
        wobble.target = std::copysign(tables.motionRand.GetCyclicValue(sample) * wobble.amplitude, wobble.target);
}

}  // namespace Zuverida
