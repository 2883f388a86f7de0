#include "engine/runtime/snapshots/pool_checks.h"

#include "engine/base/archive.h"
#include "engine/runtime/state/particle_pool.h"

namespace Zuverida {
namespace {

/// Hands out each of a range of indices once.
class IndexClaims {
public:
    IndexClaims(const Archive& archive, std::size_t count) : archive(archive), claimed(count) {}

    void Claim(int index)
    {
        archive.Require(index >= 0 && index < std::ssize(claimed) && !claimed[index], "damaged list of particles");
        claimed[index] = true;
    }

private:
    const Archive& archive;
    std::vector<bool> claimed;
};

void CheckLists(const Archive& archive, ParticlePool& pool)
{
    IndexClaims slots(archive, pool.highWater);
    for (const std::vector<int>* list : {&pool.freeSlots, &pool.living, &pool.nextLiving}) {
        for (const int index : *list)
            slots.Claim(index);
    }
    archive.Require(std::ssize(pool.freeSlots) + std::ssize(pool.living) + std::ssize(pool.nextLiving) ==
                        pool.highWater,
                    "particles that are on no list");
    for (const int index : pool.freeSlots)
        pool.Record(index).Store(PARTICLE_RECORD{});
}

void CheckParticles(const Archive& archive, ParticlePool& pool)
{
    IndexClaims views(archive, pool.storedViews.views.size());
    for (const int slot : pool.storedViews.freeSlots)
        views.Claim(slot);
    for (int index = 0; index < pool.highWater; ++index) {
        const RecordRef particle = pool.Record(index);
        archive.Require(particle.totalLife >= 1 && particle.remainingLife <= particle.totalLife.Get(),
                        "damaged life time");
        if (particle.storedView.slot != StoredViewLink::kNone)
            views.Claim(particle.storedView.slot);
        pool.Look(index).colourOffset = ClampFinite(pool.Look(index).colourOffset, 0.0f, 100.0f);
    }
}

void LinkPreviousStates(const Archive& archive, ParticlePool& pool)
{
    const std::vector<PARTICLE_PREV_STATE>& states = pool.previous.states;
    archive.Require(pool.previous.ringStart >= 0 && pool.previous.ringStart <= std::ssize(states),
                    "damaged previous states");
    IndexClaims owners(archive, pool.highWater);
    for (const int index : pool.freeSlots)
        owners.Claim(index);
    for (int entry = 0; entry < std::ssize(states); ++entry) {
        if (const int index = states[entry].particle; index != kNoParticle) {
            owners.Claim(index);
            pool.Record(index).previousState = entry;
        }
    }
}

}  // namespace

void CheckLoadedPool(const Archive& archive, ParticlePool& pool)
{
    CheckLists(archive, pool);
    CheckParticles(archive, pool);
    LinkPreviousStates(archive, pool);
}

}  // namespace Zuverida
