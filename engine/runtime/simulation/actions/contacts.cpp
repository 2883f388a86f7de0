#include "engine/runtime/simulation/actions/contacts.h"

#include "engine/base/random.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/runtime/physics/obstacle_shape.h"
#include "engine/runtime/simulation/actions/forces.h"
#include "engine/runtime/simulation/actions/reactions.h"
#include "engine/runtime/simulation/free_motion.h"
#include "engine/runtime/simulation/motion.h"
#include "engine/runtime/state/context.h"
#include "engine/runtime/state/dimension.h"
#include "engine/runtime/state/emitter.h"

namespace Zuverida {
namespace {

enum class Outcome { Clear, Touched, Removed };

/// Leaves the generator as it was.
VECTOR3 RandomUnitDirection(std::uint32_t seedOffset, bool is3d)
{
    const ScopedRandomSeed seed(GetRandomSeed() + seedOffset);
    VECTOR3 direction;
    direction.x = RandomFloat(-100, 100);
    direction.y = RandomFloat(-100, 100);
    if (is3d)
        direction.z = RandomFloat(-100, 100);
    return direction.Normalized();
}

/// The normal of an end, an edge or a corner that a particle has run into from outside; nothing for a face.
std::optional<VECTOR3> FindRimNormal(const std::vector<COLLISION_CONTACT>& contacts, const VECTOR3& motion, bool is3d)
{
    constexpr float kCancelled = 0.001f;
    if (contacts.empty() || !std::ranges::all_of(contacts, IsSteepAngle))
        return std::nullopt;
    if (!is3d)
        return contacts.size() == 1 ? std::optional(contacts.front().GetSegment().Delta().Normalized()) : std::nullopt;
    VECTOR3 sum;
    for (const COLLISION_CONTACT& contact : contacts)
        sum += GetTriangleContactNormal(contact);
    return (sum.Length() > kCancelled ? sum : -motion).Normalized();
}

struct ObstacleHit {
    const PHYSIC_ATTACHED* actions = nullptr;  ///< null when the way is free
    VECTOR3 point;
    VECTOR3 reflection;
    float fraction = 1;
    bool resting = false;
};

/// One step of one particle among the obstacles of its type.
class ObstacleStep {
public:
    ObstacleStep(CDimension& dimension, int particle, VECTOR3& displacement, float seconds, int sample)
        : dimension(dimension), obstacles(dimension.GetEmitter().GetEnvironment().obstacles),
          info(dimension.GetContext().collision), particle(particle), displacement(displacement),
          scale(dimension.GetTransform().scale), radius(GetParticleRadius(dimension, particle, scale)),
          start(dimension.GetParticlePosition(particle)), motion(displacement * scale),
          block(dimension.pool.BlockOf(particle)), lane(ParticlePool::LaneOf(particle)), seconds(seconds),
          sample(sample)
    {
    }

    Outcome Run()
    {
        // A carried particle also moves as far as its parent has.
        if (block.parent[lane] != kNoParticle) {
            const VECTOR3 end = start + motion;
            motion = end - std::exchange(dimension.pool.scenePositions[particle], end);
        }
        if (!(motion.LengthSquared() > 0))
            return Outcome::Clear;

        ObstacleHit hit = FindObstacleHit(start, motion, true);
        if (!hit.actions) {
            block.lifeWord[lane] &= ~ParticleBlock::kContactBit;
            return Outcome::Clear;
        }
        ReflectAtRim(hit);
        return React(hit);
    }

private:
    RecordRef Record() const { return dimension.pool.Record(particle); }

    ObstacleHit FindObstacleHit(const VECTOR3& from, const VECTOR3& way, bool slide) const
    {
        const ParticleSweep sweep(from, way, radius, slide);
        const PHYSIC_ATTACHED* met = nullptr;
        info.Init();
        for (const PHYSIC_ATTACHED& attached : dimension.actions.Get().obstacles) {
            const CDoruvObstacle& obstacle = *obstacles.GetAt(attached.physicsIndex);
            const float earliest = info.timeFraction;
            const std::size_t contacts = info.contacts.size();
            // An obstacle that lies beyond an earlier contact leaves the record alone, and is not met.
            if (obstacle.GetShape().CollisionTest(obstacle.GetPosition(), sweep, info) &&
                (info.timeFraction != earliest || info.contacts.size() != contacts))
                met = &attached;
        }
        return met ? ObstacleHit{met, info.contactPoint, info.collisionVector, info.timeFraction, info.resting}
                   : ObstacleHit{};
    }

    /// Takes the reflection about a rim in place of that about its face, if that way is open.
    void ReflectAtRim(ObstacleHit& hit) const
    {
        const std::optional<VECTOR3> normal = FindRimNormal(info.contacts, motion, dimension.traits.scene3d);
        if (!normal)
            return;
        const VECTOR3 reflection = ReflectDirection(motion, *normal);
        if (FindObstacleHit(hit.point, reflection * motion.Length(), false).fraction != 0)
            hit.reflection = reflection;
    }

    Outcome React(const ObstacleHit& hit)
    {
        const PHYSIC_ATTACHED& actions = *hit.actions;
        const bool bounces = actions.factor > 0;
        // A particle that passes through sets off the actions once, and not in every step on its way. An obstacle
        // that only lets it pass has nothing to set off, and leaves the next one free to act.
        const bool fresh = bounces || !Record().contact;
        if (!bounces && (actions.report || actions.creation.IsSet()))
            Record().contact = true;
        if (fresh && actions.report)
            Report(hit);

        const VECTOR3 whole = displacement;
        if (!actions.remove && actions.stick)
            Stick(hit);
        else if (!actions.remove && bounces)
            Bounce(hit);

        if (fresh) {
            // A carried particle gives birth where it is with its carrier; a loose one (a bounced one has let go of its
            // carrier by now) at the share of its own move that takes it to the obstacle.
            const VECTOR3 position = Record().stuck                      ? hit.point
                                     : block.parent[lane] != kNoParticle ? dimension.GetAbsolutePosition(particle)
                                                                         : Record().position + whole * hit.fraction;
            CreateByAction(dimension, particle, actions.creation, {position, whole, hit.reflection, actions.remove});
        }
        if (actions.remove) {
            dimension.DetachParticle(particle);
            Record().position = dimension.GetTransform().ToLocal(hit.point);
            DestroyByAction(dimension, particle);
            return Outcome::Removed;
        }

        if (actions.stick)
            displacement = {};
        else if (bounces)
            KeepMoving(hit);
        return Outcome::Touched;
    }

    void Report(const ObstacleHit& hit) const
    {
        ParticleEvent event = dimension.MakeEvent(ParticleEventKind::Collision, particle);
        event.destination = hit.point;
        event.reflection = hit.reflection;
        dimension.AddEvent(event);
    }

    /// The particle keeps the heading of its own: what the step did to it besides, its weight above all, does not
    /// turn it.
    void Stick(const ObstacleHit& hit)
    {
        constexpr float kTrialVelocity = 100;
        FastenParticle(dimension, particle, hit.point);
        // Nothing but the velocity moves it now, so a trial move at some speed goes along its heading.
        Record().velocity = kTrialVelocity;
        const VECTOR3 trial =
            FreeMotion(dimension, seconds, FreeMotion::Purpose::Probe).ComputeDisplacement(particle, sample);
        Record().velocity = 0;
        // A move of none, where its velocity curve stands at 0, shows no way at all.
        if (trial != VECTOR3{})
            AimParticle(dimension, particle, trial);
    }

    void Bounce(const ObstacleHit& hit)
    {
        displacement = displacement * hit.fraction;
        dimension.DetachParticle(particle);
        AimParticle(dimension, particle, hit.reflection);
        Record().velocity = std::abs(Record().velocity) * hit.actions->factor;
    }

    /// Frees a particle that lies on the obstacle, or that has not got anywhere for two steps.
    void KeepMoving(const ObstacleHit& hit)
    {
        if (hit.resting)
            EscapeContact(hit.reflection);
        else if (displacement == VECTOR3{} && Record().contact)
            EscapeContact(RandomUnitDirection(particle, dimension.traits.scene3d));
        else
            Record().contact = displacement == VECTOR3{};
    }

    void EscapeContact(VECTOR3 direction)
    {
        constexpr std::uint32_t kMostTries = 12;
        // Neighbouring seeds give much the same direction.
        constexpr std::uint32_t kSeedStride = 0x9E3779B9;
        Record().contact = true;
        for (std::uint32_t tries = 1; tries <= kMostTries; ++tries) {
            const VECTOR3 way = direction * motion.Length();
            ObstacleHit hit = FindObstacleHit(start, way, true);
            if (hit.resting && hit.fraction == 0 && !FindObstacleHit(hit.point, way, false).actions)
                hit = {};
            if (hit.fraction != 0) {
                displacement += way / scale * hit.fraction;
                Record().contact = false;
                return;
            }
            AimParticle(dimension, particle, hit.reflection);
            direction = RandomUnitDirection(particle + tries * kSeedStride, dimension.traits.scene3d);
        }
    }

    CDimension& dimension;
    const CBridgeObstacle& obstacles;
    COLLISION_INFO& info;
    const int particle;
    VECTOR3& displacement;  ///< in the emitter's space; all else is in the scene
    const float scale;
    const float radius;
    const VECTOR3 start;
    VECTOR3 motion;
    // The particle's block, for the fields that are read before it reacts: nothing until then gives birth, which
    // would move the blocks. After that, `Record` finds it again.
    ParticleBlock& block;
    const int lane;
    const float seconds;
    const int sample;
};

/// The direction from a magnet's point to its particle, which is a random one when they coincide.
VECTOR3 GetDirectionFromMagnet(VECTOR3 offset)
{
    while (offset == VECTOR3{}) {
        offset.x = RandomFloat(0, 100);
        offset.y = RandomFloat(0, 100);
        offset.z = RandomFloat(0, 100);
    }
    return offset.Normalized();
}

/// Answers whether the particle is still alive.
bool RunMagnetActions(CDimension& dimension, int particle)
{
    const MAGNET_ATTACHED& magnet = GetMagnetOf(dimension, particle);
    const VECTOR3 point = dimension.pool.magnetStates[particle].point;
    const VECTOR3 away = GetDirectionFromMagnet(dimension.GetParticlePosition(particle) - point);
    if (magnet.report)
        dimension.AddEvent(dimension.MakeEvent(ParticleEventKind::Magnet, particle));
    if (magnet.stick && !magnet.remove)
        StickParticle(dimension, particle, point, away);

    const bool stuck = dimension.pool.Record(particle).stuck;
    ActionCause cause{stuck ? point : dimension.GetTransform().ToLocal(point), away, -away, magnet.remove};
    if (magnet.transfer.IsSet()) {
        if (CDimension* type = FindActionTarget(dimension.GetEmitter(), magnet.physicsIndex, magnet.typeIndex)) {
            // The particle goes on as it was, whichever way the magnet's emitter is turned.
            const ScopedValue<EmitterTurn> unturned = type->GetEmitter().SuspendTurn();
            CreateByAction(dimension, particle, magnet.transfer, cause, *type);
        }
    }
    if (!stuck)
        cause.position = dimension.GetAbsolutePosition(particle);
    CreateByAction(dimension, particle, magnet.creation, cause);

    if (magnet.remove)
        DestroyByAction(dimension, particle);
    return !magnet.remove;
}

/// Answers whether the particle is still alive.
bool MeetMagnet(CDimension& dimension, int particle, bool touchedObstacle, VECTOR3& displacement)
{
    MagnetPhase& phase = dimension.pool.magnetStates[particle].phase;
    if (phase == MagnetPhase::Caught) {
        phase = touchedObstacle ? MagnetPhase::Diverted : MagnetPhase::Arrived;
        if (PARTICLE_PREV_STATE* previous = dimension.pool.FindPreviousState(particle)) {
            static_cast<ParticlePose&>(*previous) = dimension.pool.Record(particle).Pose();
            previous->position += displacement;
        }
    } else if (phase == MagnetPhase::Arrived || phase == MagnetPhase::Diverted) {
        displacement = {};
        if (std::exchange(phase, MagnetPhase::Released) == MagnetPhase::Arrived)
            return RunMagnetActions(dimension, particle);
    }
    return true;
}

}  // namespace

float GetParticleRadius(const CDimension& dimension, int particle, float scale)
{
    const PARTICLE_PHYSIC_SIZE& settings = dimension.GetType().physicSize;
    const RecordRef record = dimension.pool.Record(particle);
    const float width = record.size * settings.radius;
    const float height = record.heightFactor * width;
    if (settings.sizeMode == PhysicSizeMode::Middle)
        return (width + height) / 2 * scale;
    return (settings.sizeMode == PhysicSizeMode::Smallest ? std::min(width, height) : std::max(width, height)) * scale;
}

void PrepareForContacts(CDimension& dimension, int particle)
{
    if (dimension.pool.scenePositions)
        dimension.pool.scenePositions[particle] = dimension.GetParticlePosition(particle);
    if (!dimension.actions.Get().magnets.empty())
        BindToMagnet(dimension, particle);
}

bool MeetContacts(CDimension& dimension, int particle, VECTOR3& displacement, float seconds, int sample)
{
    const ActionSet& actions = dimension.actions.Get();
    Outcome outcome = Outcome::Clear;
    if (!actions.obstacles.empty() && !dimension.pool.Record(particle).stuck && dimension.GetTransform().scale != 0)
        outcome = ObstacleStep(dimension, particle, displacement, seconds, sample).Run();
    if (outcome == Outcome::Removed)
        return false;
    return actions.magnets.empty() || MeetMagnet(dimension, particle, outcome == Outcome::Touched, displacement);
}

}  // namespace Zuverida
