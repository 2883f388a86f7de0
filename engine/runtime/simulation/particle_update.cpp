#include "engine/runtime/simulation/particle_update.h"

#include "engine/base/processor.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/runtime/physics/actions/contacts.h"
#include "engine/runtime/physics/actions/reactions.h"
#include "engine/runtime/simulation/free_motion.h"
#include "engine/runtime/simulation/path_motion.h"
#include "engine/runtime/simulation/slot_rows.h"
#include "engine/runtime/strips/trails.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <immintrin.h>

namespace Zuverida {
namespace {

/// Into [0, 360].
float WrapDegrees(float degrees)
{
    // By the bits, 0 to 360 is one comparison; a negative zero is in the range too.
    constexpr std::uint32_t kFullTurn = std::bit_cast<std::uint32_t>(360.0f);
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(degrees);
    if (bits <= kFullTurn || bits == 0x80000000u) [[likely]]
        return degrees;
    return degrees - std::floor(degrees / 360) * 360;
}

/// Turns the short way round, and not by more than a particle can in one step.
float TurnTowards(float angle, float target)
{
    constexpr float kLargestTurn = 15;
    target = WrapDegrees(target);
    const float turn = GetShortestTurn(angle, target);
    return std::abs(turn) > kLargestTurn ? WrapDegrees(angle + std::copysign(kLargestTurn, turn)) : target;
}

void Spin(PARTICLE_RECORD& particle, const ParticleDetails& details, const LifeFactors& factors, ParticleStep step)
{
    const float turn = details.spin * factors.spin * step.seconds;
    if (!IsEitherZero(turn))
        particle.angle = WrapDegrees(particle.angle + turn);
}

/// One step for the particles of one type. Actions may give birth in the middle of it, which moves the pool's arrays,
/// so every stage looks its particle up by index.
class ParticleUpdater {
public:
    ParticleUpdater(CDimension& dimension, ParticleStep step, bool atEmissionPoint)
        : dimension(dimension), pool(dimension.pool), type(dimension.GetType()), traits(dimension.traits), step(step),
          atEmissionPoint(atEmissionPoint)
    {
    }

    /// Answers whether the particle is still alive.
    bool Update(int index)
    {
        PARTICLE_RECORD& particle = pool.records[index];
        if (particle.remainingLife <= step.milliseconds)
            return Die(index);
        particle.remainingLife -= step.milliseconds;

        const bool held = particle.storedView.held;
        AgeStoredView(particle.storedView);
        if (held)
            return FollowParent(index) && Keep(index);

        const int sample = (pool.looks[index].life = LifeMemo::Of(particle, traits)).sample;
        VECTOR3 displacement = ComputeDisplacement(index, sample);
        if (hasContacts && !MeetContacts(dimension, index, displacement))
            return false;
        if (traits.movesTrails)
            RecordTrailMove(dimension, index, step.milliseconds, displacement);
        Move(index, displacement);
        Turn(index, factorsAt[sample], displacement);
        if (traits.resizes)
            ApplySizeTables(pool.records[index], pool.details[index], factorsAt[sample]);
        if (!FollowParent(index))
            return false;
        if (traits.clipped && !dimension.IsInsideBackground(index))
            pool.records[index].remainingLife = 1;
        return Keep(index);
    }

private:
    void AgeStoredView(StoredViewLink& link) const
    {
        if (link.held) {
            link.held = !atEmissionPoint;
        } else if (link.slot != StoredViewLink::kNone) {
            if (link.drawn || (atEmissionPoint && !link.keepOnce))
                pool.storedViews.Release(link);
            else if (atEmissionPoint)
                link.keepOnce = false;
        }
    }

    VECTOR3 ComputeDisplacement(int index, int sample) const
    {
        if (traits.followsPath && IsOnPath(dimension, index)) {
            if (const std::optional<VECTOR3> displacement = FollowPath(dimension, index, step.milliseconds))
                return *displacement;
        }
        return motion.ComputeDisplacement(index, sample);
    }

    void Move(int index, const VECTOR3& displacement)
    {
        pool.records[index].position += displacement;
        if (displacement != VECTOR3{})
            pool.directions[index] = displacement;
    }

    void Turn(int index, const LifeFactors& factors, const VECTOR3& displacement)
    {
        const PARTICLES_RUN_STATE& state = type.runState;
        if (!state.keepAligned) {
            Spin(pool.records[index], pool.details[index], factors, step);
        } else if (state.keepAligned2d) {
            float& angle = pool.records[index].angle;
            if (displacement != VECTOR3{})
                angle = TurnTowards(angle, GetAngleOfMotion(traits, displacement));
        } else if (state.keepModelAligned) {
            OrientAlongMotion(dimension, index, displacement);
            Spin(pool.records[index], pool.details[index], factors, step);
        }
    }

    /// Lets go of a parent that has died, before its slot is used again. Answers whether the particle survives that.
    bool FollowParent(int index)
    {
        const int parent = pool.records[index].parent;
        if (parent == kNoParticle || dimension.GetParentType()->pool.records[parent].IsAlive())
            return true;
        dimension.DetachParticle(index);
        if (type.destroyWithEmitter)
            RemoveParticle(dimension, index);
        return !type.destroyWithEmitter;
    }

    bool Keep(int index)
    {
        pool.AddNewborn(index);
        return true;
    }

    /// A particle outlives its time until its trail has been pulled in.
    bool Die(int index)
    {
        if (pool.paths) {
            if (!FollowParent(index))
                return false;
            ExtendTrail(dimension, index, step.milliseconds, {});
            if (pool.paths[index].count > 0) {
                pool.records[index].remainingLife = 1;
                AgeStoredView(pool.records[index].storedView);
                return Keep(index);
            }
        }
        RemoveParticle(dimension, index);
        return false;
    }

    CDimension& dimension;
    ParticlePool& pool;
    const CParticlesLib& type;
    const TypeTraits traits;
    const ParticleStep step;
    const bool atEmissionPoint;
    const FreeMotion motion{dimension, step.seconds, FreeMotion::Purpose::Step};
    const LifeFactorLookup factorsAt = dimension.GetCurves().tables.GetFactors();
    const bool hasContacts = dimension.actions.HasContacts();
};

[[gnu::noinline]] void UpdateAndReport(CDimension& dimension, int index, ParticleStep step, bool atEmissionPoint)
{
    ParticleEvent event = dimension.MakeEvent(ParticleEventKind::Existence, index);
    if (UpdateParticle(dimension, index, step, atEmissionPoint)) {
        event.destination = dimension.GetParticlePosition(index);
        dimension.AddEvent(event);
    }
}

/// Whether the type's particles go their way with no regard to anything else.
bool IsPlainType(const CDimension& dimension)
{
    const TypeTraits& traits = dimension.traits;
    return !dimension.actions.HasContacts() && !dimension.actions.HasForces() && !dimension.reports.existence &&
           !traits.followsPath && !traits.movesTrails && !traits.clipped && !dimension.GetType().runState.keepAligned;
}

/// Whether a particle of such a type does nothing in a step but age and fly.
bool IsPlain(const PARTICLE_RECORD& particle, const ParticleDetails& details, ParticleStep step)
{
    return particle.remainingLife > step.milliseconds && particle.parent == kNoParticle &&
           particle.storedView.IsIdle() && FreeMotion::FliesStraight(details);
}

/// What `ParticleUpdater::Update` comes to for plain particles, which are most. It stops at the first that is not.
/// A block of particles is aged and looked up in the tables over life first, and moved afterwards: the slow division
/// of one particle's age then overlaps with the work on others.
/// @tparam kPlanar the type is known to be `IsPlanar`, which saves asking for each particle.
/// @return how many it has advanced.
template <bool kPlanar>
[[gnu::flatten, gnu::noinline]] std::size_t AdvancePlainParticles(CDimension& dimension, std::span<const int> indices,
                                                                  ParticleStep step)
{
    constexpr std::size_t kBlock = 32;
    ParticlePool& pool = dimension.pool;
    const std::span records(pool.records);
    const std::span allDetails(pool.details);
    const std::span looks(pool.looks);
    const TypeTraits traits = dimension.traits;
    const LifeFactorLookup factorsAt = dimension.GetCurves().tables.GetFactors();
    const FreeMotion motion(dimension, step.seconds, FreeMotion::Purpose::Step);

    std::size_t done = 0;
    for (bool allPlain = true; allPlain && done < indices.size();) {
        const std::span block = indices.subspan(done, std::min(kBlock, indices.size() - done));
        std::array<int, kBlock> samples;
        std::size_t count = 0;
        for (; count < block.size(); ++count) {
            const int index = block[count];
            PARTICLE_RECORD& particle = records[index];
            ParticleDetails& details = allDetails[index];
            if (!IsPlain(particle, details, step)) [[unlikely]]
                break;
            particle.remainingLife -= step.milliseconds;
            samples[count] = (looks[index].life = LifeMemo::Of(particle, traits)).sample;
        }
        allPlain = count == block.size();

        for (std::size_t i = 0; i < count; ++i) {
            const int index = block[i];
            PARTICLE_RECORD& particle = records[index];
            ParticleDetails& details = allDetails[index];
            const LifeFactors& factors = factorsAt[samples[i]];
            if (traits.resizes)
                ApplySizeTables(particle, details, factors);
            Spin(particle, details, factors, step);
            if (const VECTOR3 displacement = motion.template FlyStraight<kPlanar>(index, particle, details, factors);
                FreeMotion::IsStill(displacement))
                particle.position += VECTOR3{};  // as in any step, a negative zero turns positive
            else
                particle.position += pool.directions[index] = displacement;
        }
        done += count;
    }
    pool.nextLiving.insert(pool.nextLiving.end(), indices.begin(), indices.begin() + done);
    return done;
}

/// Writes eight neighbouring directions of motion in a plane, x and y in lanes, as the rows of three that they are.
ZUVERIDA_AVX2 inline void StoreDirections(float* directions, __m256 x, __m256 y)
{
    static_assert(sizeof(VECTOR3) == 3 * sizeof(float));
    const __m256 zero = _mm256_setzero_ps();
    // x0 y0 0 x1 y1 0 x2 y2 | 0 x3 y3 0 x4 y4 0 x5 | y5 0 x6 y6 0 x7 y7 0
    const __m256 first = _mm256_blend_ps(
        _mm256_blend_ps(_mm256_permutevar8x32_ps(x, _mm256_setr_epi32(0, 0, 0, 1, 1, 1, 2, 2)),
                        _mm256_permutevar8x32_ps(y, _mm256_setr_epi32(0, 0, 0, 1, 1, 1, 2, 2)), 0b10010010),
        zero, 0b00100100);
    const __m256 second = _mm256_blend_ps(
        _mm256_blend_ps(_mm256_permutevar8x32_ps(x, _mm256_setr_epi32(3, 3, 3, 3, 4, 4, 5, 5)),
                        _mm256_permutevar8x32_ps(y, _mm256_setr_epi32(3, 3, 3, 3, 4, 4, 5, 5)), 0b00100100),
        zero, 0b01001001);
    const __m256 third = _mm256_blend_ps(
        _mm256_blend_ps(_mm256_permutevar8x32_ps(x, _mm256_setr_epi32(5, 5, 6, 6, 6, 7, 7, 7)),
                        _mm256_permutevar8x32_ps(y, _mm256_setr_epi32(5, 5, 6, 6, 6, 7, 7, 7)), 0b01001001),
        zero, 0b10010010);
    _mm256_storeu_ps(directions, first);
    _mm256_storeu_ps(directions + 8, second);
    _mm256_storeu_ps(directions + 16, third);
}

/// Whether a slot's bit is set among `ParticlePool::advancedSlots`.
inline bool HasBit(const std::uint64_t* bits, int slot)
{
    const auto place = static_cast<unsigned>(slot);
    return (bits[place / 64] >> place % 64 & 1) != 0;
}

/// The records, details and looks of eight neighbouring slots, as functions from a lane to where its row starts.
struct EightSlots {
    char* records;
    char* details;
    char* looks;

    EightSlots(ParticlePool& pool, int first)
        : records(reinterpret_cast<char*>(&pool.records[first])),
          details(reinterpret_cast<char*>(&pool.details[first])), looks(reinterpret_cast<char*>(&pool.looks[first]))
    {
    }
    auto Record() const
    {
        return [start = records](int k) { return start + k * Rows::kRecordSize; };
    }
    auto Detail() const
    {
        return [start = details](int k) { return start + k * Rows::kDetailsSize; };
    }
    auto Look() const
    {
        return [start = looks](int k) { return start + k * Rows::kLookSize; };
    }
};

/// Advances the plain particles of a planar type in the order of their slots, eight neighbours at a time, each lane
/// through the same operations in the same order as `AdvancePlainParticles<true>`; eight that are not all plain, or
/// of which one is stuck or turned with its emitter, go one by one. Plain particles draw nothing at random and touch
/// no other particle, so it does not matter that they go before the others of the living list. It relies on every
/// slot below the high-water mark being either on the living list or free, with no life left: so the list that is
/// being built must be empty.
class SlotPass {
public:
    SlotPass(CDimension& dimension, ParticleStep step)
        : pool(dimension.pool), traits(dimension.traits), factorsAt(dimension.GetCurves().tables.GetFactors()),
          motion(dimension, step.seconds, FreeMotion::Purpose::Step), step(step)
    {
    }

    /// What a pass has done.
    struct Done {
        int eightsInLanes = 0;  ///< how many eights went in lanes
        int advanced = 0;       ///< how many particles it advanced, each with its bit set
    };

    /// Advances the plain particles below the high-water mark and sets their bits among `advancedSlots`. Blocks of four
    /// times eight slots are aged and looked up in the tables first, and moved afterwards, so that the slow division of
    /// one eight overlaps with the work on the others.
    // Never inlined: a caller that is built for any processor must not take in its lanes, as clang's flatten would.
    ZUVERIDA_AVX2 [[gnu::noinline]] Done Run() const
    {
        Done done;
        constexpr int kEights = 4;
        int slot = 0;
        for (; slot + 8 * kEights <= pool.highWater; slot += 8 * kEights) {
            std::array<int, 8 * kEights> samples;
            std::array<bool, kEights> inLanes{};
            Aged aged[kEights];
            std::uint64_t advanced = 0;
            for (int eight = 0; eight < kEights; ++eight) {
                const unsigned plain = AgeEight(slot + 8 * eight, inLanes[eight], aged[eight], &samples[8 * eight]);
                advanced |= static_cast<std::uint64_t>(plain) << 8 * eight;
            }
            for (int eight = 0; eight < kEights; ++eight) {
                if (inLanes[eight])
                    MoveEight(slot + 8 * eight, aged[eight], &samples[8 * eight]);
            }
            pool.advancedSlots[slot / 64] |= advanced << slot % 64;
            done.advanced += std::popcount(advanced);
            for (const bool eight : inLanes)
                done.eightsInLanes += eight;
        }
        for (; slot < pool.highWater; ++slot) {
            if (IsPlain(pool.records[slot], pool.details[slot], step)) {
                AdvanceOne(slot);
                pool.advancedSlots[slot / 64] |= std::uint64_t{1} << slot % 64;
                ++done.advanced;
            }
        }
        return done;
    }

private:
    /// What `AgeEight` has read of eight particles and `MoveEight` needs, in lanes.
    struct Aged {
        __m256 height, angle, colour, remaining, direction, velocity;
    };

    /// `ParticleUpdater::Update` for a plain particle.
    void AdvanceOne(int index) const
    {
        PARTICLE_RECORD& particle = pool.records[index];
        ParticleDetails& details = pool.details[index];
        particle.remainingLife -= step.milliseconds;
        const LifeFactors& factors = factorsAt[(pool.looks[index].life = LifeMemo::Of(particle, traits)).sample];
        if (traits.resizes)
            ApplySizeTables(particle, details, factors);
        Spin(particle, details, factors, step);
        if (const VECTOR3 displacement = motion.FlyStraight<true>(index, particle, details, factors);
            FreeMotion::IsStill(displacement))
            particle.position += VECTOR3{};
        else
            particle.position += pool.directions[index] = displacement;
    }

    /// `IsPlain` for eight neighbouring slots, and their lives and memos where all eight are plain and fit lanes.
    /// Others are advanced one by one.
    /// @param[out] inLanes whether the eight are left for `MoveEight`, with what it needs of them in `aged` and their
    /// samples of the tables over life.
    /// @return a bit for each of the eight that is plain.
    ZUVERIDA_AVX2 unsigned AgeEight(int first, bool& inLanes, Aged& aged, int* samples) const
    {
        using namespace Rows;
        const EightSlots slots(pool, first);
        const auto record = slots.Record();
        const auto detail = slots.Detail();

        // `IsPlain`. A slot that is not on the living list is free, with no life left.
        __m256 height, angle, colour, remainingBefore;
        LoadColumns(record, kLookAndLife, height, angle, colour, remainingBefore);
        __m256 totalWord, parent, previous, storedView;
        LoadColumns(record, kLinks, totalWord, parent, previous, storedView);
        __m256 orbitRate, current, target, amplitude;
        LoadColumns(detail, kWobble, orbitRate, current, target, amplitude);
        const __m256i signBit = _mm256_set1_epi32(std::bit_cast<std::int32_t>(0x80000000u));
        const __m256i milliseconds = _mm256_set1_epi32(static_cast<int>(step.milliseconds));
        const __m256i outlives = _mm256_cmpgt_epi32(_mm256_xor_si256(Bits(remainingBefore), signBit),
                                                    _mm256_xor_si256(milliseconds, signBit));
        const __m256i idle = _mm256_cmpeq_epi32(_mm256_and_si256(Bits(storedView), _mm256_set1_epi32(0x5FFFFFFF)),
                                                _mm256_set1_epi32(0x1FFFFFFF));
        const __m256i plain = _mm256_and_si256(
            _mm256_and_si256(outlives,
                             _mm256_and_si256(idle, _mm256_cmpeq_epi32(Bits(parent), _mm256_set1_epi32(kNoParticle)))),
            EitherZero(Floats(_mm256_or_si256(Bits(orbitRate), Bits(amplitude)))));
        const int plainLanes = Lanes(plain);
        if (plainLanes == 0)
            return 0;

        __m256 direction, vertical, velocity, emitterAngle;
        LoadColumns(record, kMotion, direction, vertical, velocity, emitterAngle);
        const __m256i remaining = _mm256_sub_epi32(Bits(remainingBefore), milliseconds);
        // Neither stuck nor turned with its emitter, and a life that converts as a signed number.
        const __m256i fits = _mm256_andnot_si256(_mm256_srai_epi32(_mm256_or_si256(Bits(totalWord), remaining), 31),
                                                 EitherZero(emitterAngle));
        if (plainLanes != 0xFF || Lanes(fits) != 0xFF) {
            for (int k = 0; k < 8; ++k) {
                if ((plainLanes & (1 << k)) != 0)
                    AdvanceOne(first + k);
            }
            return static_cast<unsigned>(plainLanes);
        }

        // `LifeMemo::Of`.
        const __m256i total =
            _mm256_and_si256(Bits(totalWord), _mm256_set1_epi32(static_cast<int>(PARTICLE_RECORD::kLongestLife)));
        const __m256 hundred = _mm256_set1_ps(100);
        const __m256 percent = _mm256_sub_ps(
            hundred, _mm256_div_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(remaining), hundred), _mm256_cvtepi32_ps(total)));
        const __m256i sample = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_set1_ps(traits.samplesPerPercent), percent));
        StoreColumns(slots.Look(), kMemo, Floats(remaining), Floats(total), percent, Floats(sample));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(samples), sample);
        inLanes = true;
        aged = {height, angle, colour, Floats(remaining), direction, velocity};
        return 0xFF;
    }

    /// The rest of the step for eight plain particles that `AgeEight` has left.
    ZUVERIDA_AVX2 void MoveEight(int first, const Aged& aged, const int* samples) const
    {
        using namespace Rows;
        const EightSlots slots(pool, first);
        const auto record = slots.Record();
        const auto detail = slots.Detail();
        __m256 height = aged.height, angle = aged.angle;
        const __m256 colour = aged.colour, remaining = aged.remaining, direction = aged.direction;
        const __m256 velocity = aged.velocity;
        const __m256i signBit = _mm256_set1_epi32(std::bit_cast<std::int32_t>(0x80000000u));

        // Neighbours were mostly born in the same step and share their row of the tables, which is then read once.
        const __m256i sampleLanes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(samples));
        const bool shared = Lanes(_mm256_cmpeq_epi32(sampleLanes, _mm256_set1_epi32(samples[0]))) == 0xFF;
        std::array<const char*, 8> factors{};
        if (!shared) {
            for (int k = 0; k < 8; ++k)
                factors[k] = reinterpret_cast<const char*>(&factorsAt[samples[k]]);
        }
        const auto factorsOf = [&factors](int k) { return factors[k]; };
        const LifeFactors& sharedFactors = factorsAt[samples[0]];

        __m256 velocityFactor, weightFactor, spinFactor, widthFactor;
        if (shared) {
            velocityFactor = _mm256_set1_ps(sharedFactors.velocity);
            weightFactor = _mm256_set1_ps(sharedFactors.weight);
            spinFactor = _mm256_set1_ps(sharedFactors.spin);
        } else {
            LoadColumns(factorsOf, kFactors, velocityFactor, weightFactor, spinFactor, widthFactor);
        }
        __m256 baseSize, secondSize, weight, spin;
        LoadColumns(detail, kDrawn, baseSize, secondSize, weight, spin);
        __m256 x, y, z, size;
        LoadColumns(record, kPose, x, y, z, size);
        const __m256 seconds = _mm256_set1_ps(step.seconds);

        // `ApplySizeTables`.
        if (traits.resizes) {
            __m256 width, heightOverWidth, depth, opacity;
            if (shared) {
                width = _mm256_set1_ps(sharedFactors.width);
                heightOverWidth = _mm256_set1_ps(sharedFactors.heightOverWidth);
                depth = _mm256_set1_ps(sharedFactors.depth);
            } else {
                LoadColumns(factorsOf, kShape, width, heightOverWidth, depth, opacity);
            }
            size = _mm256_mul_ps(baseSize, width);
            height = heightOverWidth;
            secondSize = _mm256_mul_ps(baseSize, depth);
            StoreColumns(detail, kDrawn, baseSize, secondSize, weight, spin);
        }

        // `Spin`, with `WrapDegrees` one by one for the rare angle that leaves 0 to 360.
        const __m256 turn = _mm256_mul_ps(_mm256_mul_ps(spin, spinFactor), seconds);
        const __m256i still = EitherZero(turn);
        if (Lanes(still) != 0xFF) {
            __m256 turned = _mm256_add_ps(angle, turn);
            const __m256i bits = Bits(turned);
            const __m256i inRange = _mm256_or_si256(
                _mm256_andnot_si256(_mm256_cmpgt_epi32(bits, _mm256_set1_epi32(std::bit_cast<std::int32_t>(360.0f))),
                                    _mm256_cmpgt_epi32(bits, _mm256_set1_epi32(-1))),
                _mm256_cmpeq_epi32(bits, signBit));
            if (Lanes(_mm256_or_si256(inRange, still)) != 0xFF) [[unlikely]] {
                std::array<float, 8> lanes;
                _mm256_storeu_ps(lanes.data(), turned);
                for (float& lane : lanes)
                    lane = WrapDegrees(lane);
                turned = _mm256_loadu_ps(lanes.data());
            }
            angle = _mm256_blendv_ps(turned, angle, Floats(still));
        }

        // `FreeMotion::FlyStraight<true>`, for particles that are neither stuck nor turned with their emitter.
        __m256 timer, cachedAngle, sine, cosine;
        LoadColumns(detail, kHeading, timer, cachedAngle, sine, cosine);
        if (_mm256_movemask_ps(_mm256_cmp_ps(direction, cachedAngle, _CMP_NEQ_UQ)) != 0) [[unlikely]] {
            std::array<float, 8> directions, sines, cosines;
            _mm256_storeu_ps(directions.data(), direction);
            for (int k = 0; k < 8; ++k) {
                const SinCos heading = pool.details[first + k].heading.Of(directions[k]);
                sines[k] = heading.sine;
                cosines[k] = heading.cosine;
            }
            sine = _mm256_loadu_ps(sines.data());
            cosine = _mm256_loadu_ps(cosines.data());
        }
        const __m256 distance = _mm256_mul_ps(_mm256_mul_ps(velocity, velocityFactor), seconds);
        const __m256 fall = _mm256_mul_ps(_mm256_mul_ps(weight, weightFactor), seconds);
        const __m256 dx = _mm256_mul_ps(sine, distance);
        const __m256 dy = _mm256_add_ps(_mm256_mul_ps(cosine, distance), fall);
        const __m256 dz = _mm256_setzero_ps();
        const __m256 lengthSquared =
            _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(dx, dx), _mm256_mul_ps(dy, dy)), _mm256_mul_ps(dz, dz));
        const __m256 resting = _mm256_cmp_ps(lengthSquared, _mm256_set1_ps(0.0003f), _CMP_LT_OQ);
        // A particle at rest moves by a zero vector, which turns a negative zero positive.
        x = _mm256_add_ps(x, _mm256_andnot_ps(resting, dx));
        y = _mm256_add_ps(y, _mm256_andnot_ps(resting, dy));
        z = _mm256_add_ps(z, _mm256_andnot_ps(resting, dz));
        StoreColumns(record, kPose, x, y, z, size);
        StoreColumns(record, kLookAndLife, height, angle, colour, remaining);
        const int moving = ~_mm256_movemask_ps(resting) & 0xFF;
        if (moving == 0xFF) {
            StoreDirections(reinterpret_cast<float*>(&pool.directions[first]), dx, dy);
        } else if (moving != 0) {
            std::array<float, 8> xs, ys;
            _mm256_storeu_ps(xs.data(), dx);
            _mm256_storeu_ps(ys.data(), dy);
            VECTOR3* const directions = &pool.directions[first];
            for (int k = 0; k < 8; ++k) {
                if ((moving & (1 << k)) != 0)
                    directions[k] = {xs[k], ys[k], 0};
            }
        }
    }

    ParticlePool& pool;
    const TypeTraits traits;
    const LifeFactorLookup factorsAt;
    const FreeMotion motion;
    const ParticleStep step;
};

/// Steps in the order of the list after a pass over the slots that did not pay.
constexpr int kSlotPassPause = 64;

/// Whether a type's step can go over the slots: its particles move in a plane, nearly all were plain in the last step,
/// none has been born in this one yet, this processor has AVX2, and the living fill most of the slots below the
/// high-water mark.
bool GoesOverSlots(const CDimension& dimension)
{
    const ParticlePool& pool = dimension.pool;
    return IsPlanar(dimension.traits) && pool.plainSteps.mostlyPlain && pool.plainSteps.pause == 0 &&
           pool.nextLiving.empty() && pool.living.size() >= 64 && pool.living.size() * 8 >= pool.highWater * 7u &&
           HasAvx2() && Rows::FitLayout();
}

/// `AdvanceParticles` for a plain type whose step goes over the slots: the plain particles first, in the order of their
/// slots, then the others in the order of the list, which the survivors keep.
[[gnu::flatten, gnu::noinline]] void AdvanceOverSlots(CDimension& dimension, ParticleStep step, bool atEmissionPoint)
{
    ParticlePool& pool = dimension.pool;
    const SlotPass::Done done = SlotPass(dimension, step).Run();
    // Where fewer than three in four went in lanes, the others went one by one at a greater cost than in the order of
    // the list, so the next steps go in that order for a while.
    if (done.eightsInLanes * 32 < std::ssize(pool.living) * 3)
        pool.plainSteps = {.mostlyPlain = false, .pause = kSlotPassPause};
    // The others may give birth, which moves the pool's arrays.
    ParticleUpdater updater(dimension, step, atEmissionPoint);
    const std::size_t count = pool.living.size();
    // The particles that the pass left are mostly the oldest, about to die, at the front of the list, and the youngest,
    // held until the next emission point, at its end. Each advanced particle is on the list and none is on it twice, so
    // once as many have been found in front of those at the end as the pass left less those, the particles in between
    // have all been advanced and are kept without being looked at. (Were a slot on the list twice, they would never all
    // be found, and the whole list would be looked through.)
    const std::uint64_t* advanced = pool.advancedSlots.data();
    std::ptrdiff_t left = std::ssize(pool.living) - done.advanced;
    std::size_t youngest = count;  // where the run of those left at the end begins
    while (youngest > 0 && left > 0 && !HasBit(advanced, pool.living[youngest - 1])) {
        --youngest;
        --left;
    }
    std::size_t place = 0;
    std::size_t run = 0;  // where the advanced particles that are not yet kept begin
    for (;;) {
        const int* const living = pool.living.data();
        advanced = pool.advancedSlots.data();
        if (left == 0 && place < youngest)
            place = youngest;
        while (place < count && HasBit(advanced, living[place]))
            ++place;
        pool.nextLiving.insert(pool.nextLiving.end(), pool.living.begin() + run, pool.living.begin() + place);
        if (place == count)
            break;
        const int index = pool.living[place];
        run = ++place;
        if (place <= youngest)
            --left;
        updater.Update(index);
    }
    std::ranges::fill(pool.advancedSlots, 0);
}

}  // namespace

// Flattened, so that what the particles share stays at hand.
[[gnu::flatten]] void AdvanceParticles(CDimension& dimension, ParticleStep step, bool atEmissionPoint)
{
    const bool plainType = IsPlainType(dimension);
    BeginCarryingTrails(dimension);
    if (plainType && GoesOverSlots(dimension)) {
        AdvanceOverSlots(dimension, step, atEmissionPoint);
        ExtendAttachedTrails(dimension);
        return;
    }
    ParticleUpdater updater(dimension, step, atEmissionPoint);
    const ParticlePool& pool = dimension.pool;
    const bool planar = IsPlanar(dimension.traits);
    std::size_t plain = 0;
    for (std::size_t place = 0, count = pool.living.size(); place < count;) {
        const int index = pool.living[place];
        if (plainType && IsPlain(pool.records[index], pool.details[index], step)) {
            const std::span rest = std::span(pool.living).subspan(place);
            const std::size_t advanced = planar ? AdvancePlainParticles<true>(dimension, rest, step)
                                                : AdvancePlainParticles<false>(dimension, rest, step);
            place += advanced;
            plain += advanced;
            continue;
        }
        if (dimension.reports.existence)
            UpdateAndReport(dimension, index, step, atEmissionPoint);
        else
            updater.Update(index);
        ++place;
    }
    ParticlePool::PlainSteps& history = dimension.pool.plainSteps;
    history.mostlyPlain = plain * 32 >= pool.living.size() * 31;
    history.pause = std::max(history.pause - 1, 0);
    ExtendAttachedTrails(dimension);
}

[[gnu::flatten]] bool UpdateParticle(CDimension& dimension, int particle, ParticleStep step, bool atEmissionPoint)
{
    return ParticleUpdater(dimension, step, atEmissionPoint).Update(particle);
}

void RemoveParticle(CDimension& dimension, int particle)
{
    const PARTICLE_RECORD& record = dimension.pool.records[particle];
    const bool destroyedByAction = record.passive && !record.stuck;
    if (!destroyedByAction && dimension.reports.destruction)
        dimension.AddEvent(dimension.MakeEvent(ParticleEventKind::Destruction, particle));
    if (!destroyedByAction && dimension.actions.Get().death.IsSet())
        RunDeathAction(dimension, particle);
    dimension.FreeParticle(particle);
}

}  // namespace Zuverida
