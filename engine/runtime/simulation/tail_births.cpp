#include "engine/runtime/simulation/tail_births.h"

#include "engine/model/emitter/emitter_definition.h"
#include "engine/runtime/simulation/direction_picker.h"
#include "engine/runtime/simulation/emission.h"
#include "engine/runtime/simulation/motion.h"
#include "engine/runtime/state/dimension.h"
#include "engine/runtime/state/emitter.h"

#include <algorithm>

namespace Zuverida {
namespace {

bool IsPercent(float value)
{
    return value >= 0 && value <= 100;
}

/// The share of their life, in percent, that the particles have behind them at birth.
ValueRange GetAgeRange(const DORUV_TAIL& tail)
{
    const float first = IsPercent(tail.over_life1) ? tail.over_life1 : 0;
    const float second = IsPercent(tail.over_life2) ? tail.over_life2 : 0;
    return {std::min(first, second), std::max(first, second)};
}

int ToParticleCount(double count)
{
    return std::clamp(TruncateToInt(count), 0, CDimensionSystem::kMostParticles);
}

/// The births of one type for one jump.
class TypeTail {
public:
    TypeTail(CDimension& dimension, const VECTOR3& jump)
        : dimension(dimension), part(dimension.GetEmitter()), compiled(*part.GetCompiledSet()),
          tail(dimension.GetType().tail), jump(jump),
          lengthFactor(tail.distance > 0 ? jump.Length() / tail.distance : 1),
          fixedCount(ToParticleCount(static_cast<float>(tail.count) * lengthFactor))
    {
    }

    bool Run()
    {
        const bool ownTime = IsPercent(tail.animation_position);
        const float percent = ownTime ? tail.animation_position : part.clock.nextEmissionPercent;
        const int count = fixedCount != 0 ? fixedCount : CountFromCurve(percent);
        if (count == 0 || !dimension.GetType().enabled)
            return false;

        if (ownTime)
            EvaluateAt(percent);
        GiveBirth(count);
        if (ownTime)
            EvaluateAt(part.clock.lifePercent);
        return true;
    }

private:
    // The evaluators only walk forwards, and the tail's time may lie on either side of the emitter's.
    void EvaluateAt(float percent) const
    {
        compiled.Restart();
        compiled.Evaluate(percent);
    }

    int CountFromCurve(float percent) const
    {
        compiled.Restart();
        const ValueRange number = compiled.EvaluateNumber(dimension.GetCompiled(), percent);
        compiled.Restart();
        return ToParticleCount((number.low + number.high) / 2 * (tail.factor * lengthFactor));
    }

    int CountPlaces(int count) const
    {
        if (fixedCount != 0 || tail.single_source)
            return count;
        const EmissionSettings& source = dimension.GetType().GetEmissionSource();
        const DirectionSettings directions{.discreteDirections = source.discreteDirections,
                                           .discreteHeights = source.discreteHeights};
        const DirectionPicker picker(directions, GetEmittingShape(dimension), dimension.births);
        return ToParticleCount(static_cast<double>(count * picker.GetMultiplier()));
    }

    void GiveBirth(int count) const
    {
        const bool rowPerParent = dimension.GetParentType() && !tail.single_source;
        TailRow row(tail, jump, CountPlaces(count), !tail.rand || rowPerParent);
        const CDimensionSystem& all = dimension.GetOwner();
        ParticlePool& pool = dimension.pool;
        const std::ptrdiff_t waiting = std::ssize(pool.nextLiving);
        Emit(dimension,
             {.count = count, .room = all.particleLimit - all.livingCount, .plain = tail.single_source, .tail = &row});

        // They join the living at once, as the youngest, and take this step with them.
        pool.living.insert(pool.living.end(), pool.nextLiving.begin() + waiting, pool.nextLiving.end());
        pool.nextLiving.resize(waiting);
    }

    CDimension& dimension;
    CDoruvEmitter& part;
    CCompiSystem& compiled;
    const DORUV_TAIL& tail;
    const VECTOR3 jump;
    const float lengthFactor;
    const int fixedCount;
};

/// Particles in the scene do not move in the frame that their emitter had at their birth, so they need its turn.
void TakeOverBirthTurn(CDimension& dimension, int particle)
{
    const RecordRef record = dimension.pool.Record(particle);
    if (!dimension.traits.scene3d) {
        record.direction += record.emitterAngle * DEG_TO_RAD;
    } else if (const QUATERNION turn = dimension.pool.orientations[particle];
               dimension.traits.spatial && HasRotation(turn)) {
        const VECTOR3 own = DirectionFromAngles(dimension, particle);
        AimParticle(dimension, particle, MultiplyVectorMatrix3(MatrixFromQuaternion(turn), own));
    }
}

}  // namespace

TailRow::TailRow(const DORUV_TAIL& settings, const VECTOR3& jump, int places, bool repeats)
    : settings(settings), jump(jump), length(jump.Length()), repeats(repeats)
{
    if (settings.step > 0) {
        spacing = settings.step;
        this->places = std::max(TruncateToInt(length / spacing), 1);
    } else if (settings.rand || settings.step != 0) {
        spacing = length / static_cast<float>(places);
        this->places = places;
    } else {
        together = true;
    }
}

void TailRow::Place(CDimension& dimension, int particle)
{
    const float distance = TakeDistance();
    LeaveInScene(dimension, particle);
    SceneAnchorOf(dimension, particle) += length > 0 ? jump - jump * (distance / length) : jump;

    const RecordRef record = dimension.pool.Record(particle);
    const double left = record.remainingLife * (100.0 - GetAgeRange(settings).DrawUnlessEqual()) / 100;
    record.remainingLife = std::clamp<int>(TruncateToInt(left), 1, record.totalLife);
    Resize(dimension, particle, distance);
    if (settings.direction && !dimension.traits.flat && length > 0)
        AimParticle(dimension, particle, jump);
}

// Back from the end of the jump.
float TailRow::TakeDistance()
{
    if (together)
        return length;
    if (places == 0)
        return RandomFloat(0, length);
    const float distance = static_cast<float>(++taken) * spacing;
    if (taken == places) {
        taken = 0;
        places = repeats ? places : 0;
    }
    return distance;
}

void TailRow::Resize(CDimension& dimension, int particle, float distance) const
{
    const float atEnd = std::max(0.0f, settings.size1);
    const float atStart = std::max(0.0f, settings.size2);
    if (atEnd == 0 && atStart == 0)
        return;
    const DetailsRef details = dimension.pool.Details(particle);
    details.baseSize = length > 0 ? atEnd + distance * (atStart - atEnd) / length : atEnd;
    dimension.pool.Record(particle).size = details.secondSize = details.baseSize;
}

bool EmitTail(CDoruvEmitter& part, bool afterEnd)
{
    if (!part.tailJump)
        return false;
    bool emitted = false;
    for (const auto& dimension : part.GetDimensionSystem()->Types()) {
        if (!afterEnd || dimension->GetType().tail.emitter_end)
            emitted |= TypeTail(*dimension, *part.tailJump).Run();
    }
    return emitted;
}

void LeaveInScene(CDimension& dimension, int particle)
{
    ParticlePool& pool = dimension.pool;
    const EMITTER_TRANSFORM& transform = dimension.GetTransform();
    dimension.DetachParticle(particle);

    const RecordRef record = pool.Record(particle);
    pool.storedViews.Release(record.storedView);
    record.position = record.position * transform.scale;
    record.size *= transform.scale;
    pool.Details(particle).baseSize *= transform.scale;
    pool.Details(particle).secondSize *= transform.scale;
    record.stuck = true;
    SceneAnchorOf(dimension, particle) += transform.ToScene({});
    TakeOverBirthTurn(dimension, particle);
}

Vec3Ref SceneAnchorOf(CDimension& dimension, int particle)
{
    ParticlePool& pool = dimension.pool;
    if (!dimension.traits.flat)
        return pool.Record(particle).position;
    pool.birthPositions.Create(pool.GetCapacity());
    VECTOR3& position = pool.birthPositions[particle];
    return {position.x, position.y, position.z};
}

}  // namespace Zuverida
