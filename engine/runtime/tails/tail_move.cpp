#include "engine/runtime/tails/tail_move.h"

#include "engine/model/emitter/particle_type.h"
#include "engine/runtime/simulation/each_type.h"
#include "engine/runtime/simulation/particle_moves.h"
#include "engine/runtime/simulation/tail_births.h"
#include "engine/runtime/state/emitter.h"
#include "engine/tracks/track.h"

#include <algorithm>

namespace Zuverida {
namespace {

/// The living particles that still belong to the emitter's space, which those of the tail never do.
std::vector<int> CollectLoose(const ParticlePool& pool)
{
    std::vector<int> loose;
    for (int index = 0; index < pool.highWater; ++index) {
        if (pool.Record(index).IsAlive() && !pool.Record(index).stuck)
            loose.push_back(index);
    }
    return loose;
}

/// Draws the particles out into a line from where the farthest one is to `end`. None moves away from `end`.
void PullIntoTail(CDimension& dimension, const VECTOR3& end)
{
    std::vector<std::pair<float, int>> byDistance;
    for (const int particle : CollectLoose(dimension.pool)) {
        LeaveInScene(dimension, particle);
        if (const float distance = (SceneAnchorOf(dimension, particle) - end).Length(); std::isfinite(distance))
            byDistance.emplace_back(distance, particle);
    }
    if (byDistance.empty())
        return;

    std::ranges::sort(byDistance);
    const float spacing = byDistance.back().first / static_cast<float>(std::max<std::size_t>(byDistance.size() - 1, 1));
    for (std::size_t rank = 0; rank < byDistance.size(); ++rank) {
        const auto [distance, particle] = byDistance[rank];
        const Vec3Ref anchor = SceneAnchorOf(dimension, particle);
        if (const float wanted = static_cast<float>(rank) * spacing; distance > wanted)
            anchor = end + (anchor - end) * (wanted / distance);
    }
}

/// Runs before the emitter jumps and takes along all particles that are still in its space.
void HandleExistingParticles(CDimension& dimension, const VECTOR3& end, const VECTOR3& jump)
{
    const CDoruvEmitter& part = dimension.GetEmitter();
    ExistingParticles mode = dimension.GetType().tail.existing_particles;
    if (mode == ExistingParticles::MoveDefault)
        mode = part.ParticlesAttached() ? ExistingParticles::Move : ExistingParticles::NoMove;

    if (mode == ExistingParticles::Tail) {
        PullIntoTail(dimension, end);
    } else if (mode == ExistingParticles::Destroy) {
        // Gone from this moment: nothing of them is drawn again, not even between two steps.
        for (const int particle : CollectLoose(dimension.pool)) {
            const RecordRef record = dimension.pool.Record(particle);
            record.remainingLife = record.colour = 0;
            if (PARTICLE_PREV_STATE* previous = dimension.pool.FindPreviousState(particle))
                previous->particle = kNoParticle;
            record.previousState = -1;
        }
    } else if (mode == ExistingParticles::NoMove && part.GetScale() != 0) {
        MoveParticles(dimension, -jump / part.GetScale());
    }
}

void EmitTails(CDoruvEmitter& emitter, const VECTOR3& jump)
{
    for (CDoruvEmitter* part : emitter.Parts())
        part->tailJump = jump;
    emitter.Update(0);
    for (CDoruvEmitter* part : emitter.Parts())
        part->tailJump.reset();
}

}  // namespace

void SetPositionWithTail(CDoruvEmitter& emitter, VECTOR3 position)
{
    if (!emitter.Is3d())
        position.z = 0;
    if (position == emitter.placement.position)
        return;
    EmitTails(emitter, position - emitter.placement.position);

    // That update may have restarted the emitter, and so have moved it along its track.
    const VECTOR3 jump = position - emitter.placement.position;
    ForEachType(emitter, [&](CDimension& dimension) { HandleExistingParticles(dimension, position, jump); });

    const ScopedAttachment carried(emitter, true, std::nullopt);
    if (CTrack* track = emitter.GetTrack())
        track->MoveBy(jump);
    emitter.SetPosition(position);
}

void PrepareTailMove(CDoruvEmitter& emitter)
{
    ForEachType(emitter, [](CDimension& dimension) { dimension.ExpireFinalParticles(); });
}

}  // namespace Zuverida
