#pragma once

#include "engine/model/emitter/particle_type.h"
#include "engine/runtime/state/dimension.h"

namespace Zuverida {

/// What decides the frame of an animation that a particle shows. Times are milliseconds.
struct ParticleClock {
    int age;
    int life;
    int seed;

    static ParticleClock Of(const ParticlePool& pool, int particle, const CParticlesLib& type)
    {
        const RecordRef record = pool.Record(particle);
        const std::uint32_t life = record.totalLife;
        return {static_cast<int>(life - record.remainingLife), static_cast<int>(life),
                static_cast<int>(life + particle + type.renderSeed)};
    }
};

/// Tells which frame of one layer each particle of a type shows. A layer without pictures shows a default frame.
class PictureChooser {
public:
    PictureChooser(const LAYER_FRAMES* frames, const CDimension& dimension, const CParticlesLib& type)
        : table(frames && !frames->frames.empty() ? frames : nullptr), pool(dimension.pool), type(type)
    {
    }

    /// Whether all particles show `GetFirst`.
    bool IsConstant() const { return !table || table->frames.size() == 1; }

    const MATERIAL_FRAME& GetFirst() const { return table ? table->frames.front() : NoFrame(); }

    const MATERIAL_FRAME& Of(int particle) const
    {
        if (IsConstant())
            return GetFirst();
        const ParticleClock clock = ParticleClock::Of(pool, particle, type);
        return table->Select(clock.age, clock.life, clock.seed);
    }

private:
    /// The default frame. Out of line, so that the test for its first use does not keep `Of` from being inlined.
    [[gnu::noinline]] static const MATERIAL_FRAME& NoFrame()
    {
        static const MATERIAL_FRAME none;
        return none;
    }

    const LAYER_FRAMES* table;
    const ParticlePool& pool;
    const CParticlesLib& type;
};

}  // namespace Zuverida
