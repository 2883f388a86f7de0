#include "engine/runtime/simulation/particle_update.h"

#include "engine/base/processor.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/runtime/simulation/actions/contacts.h"
#include "engine/runtime/simulation/actions/reactions.h"
#include "engine/runtime/simulation/free_motion.h"
#include "engine/runtime/simulation/lanes.h"
#include "engine/runtime/simulation/path_motion.h"
#include "engine/runtime/strips/trails.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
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

void Spin(const RecordRef& particle, const DetailsRef& details, const LifeFactors& factors, ParticleStep step)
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
        const RecordRef particle = pool.Record(index);
        if (particle.remainingLife <= step.milliseconds)
            return Die(index);
        particle.remainingLife -= step.milliseconds;

        const bool held = particle.storedView.held;
        AgeStoredView(particle.storedView);
        if (held)
            return FollowParent(index) && Keep(index);

        const int sample = pool.Look(index).life.Remember(particle, traits);
        VECTOR3 displacement = ComputeDisplacement(index, sample);
        if (hasContacts && !MeetContacts(dimension, index, displacement, step.seconds, sample))
            return false;
        if (traits.movesTrails)
            RecordTrailMove(dimension, index, step.milliseconds, displacement);
        Move(index, displacement);
        Turn(index, factorsAt[sample], displacement);
        if (traits.resizes)
            ApplySizeTables(pool.Record(index), pool.Details(index), factorsAt[sample]);
        if (!FollowParent(index))
            return false;
        if (traits.clipped && !dimension.IsInsideBackground(index))
            pool.Record(index).remainingLife = 1;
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
            if (const std::optional<VECTOR3> displacement = FollowPath(dimension, index, step, sample))
                return *displacement;
        }
        return motion.ComputeDisplacement(index, sample);
    }

    void Move(int index, const VECTOR3& displacement)
    {
        ParticleBlock& block = pool.BlockOf(index);
        const int lane = ParticlePool::LaneOf(index);
        block.x[lane] += displacement.x;
        block.y[lane] += displacement.y;
        block.z[lane] += displacement.z;
        // Any component but a zero of either sign leaves a bit when the three are joined and the sign is shifted
        // out: one test, whichever component a particle moves along.
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(displacement.x) |
                                   std::bit_cast<std::uint32_t>(displacement.y) |
                                   std::bit_cast<std::uint32_t>(displacement.z);
        if (bits << 1 != 0) [[likely]] {
            block.motionX[lane] = displacement.x;
            block.motionY[lane] = displacement.y;
            block.motionZ[lane] = displacement.z;
        }
    }

    void Turn(int index, const LifeFactors& factors, const VECTOR3& displacement)
    {
        const PARTICLES_RUN_STATE& state = type.runState;
        if (!state.keepAligned) {
            Spin(pool.Record(index), pool.Details(index), factors, step);
        } else if (state.keepAligned2d) {
            float& angle = pool.Record(index).angle;
            if (displacement != VECTOR3{})
                angle = TurnTowards(angle, GetAngleOfMotion(traits, displacement));
        } else if (state.keepModelAligned) {
            OrientAlongMotion(dimension, index, displacement);
            Spin(pool.Record(index), pool.Details(index), factors, step);
        }
    }

    /// Lets go of a parent that has died, before its slot is used again. Answers whether the particle survives that.
    bool FollowParent(int index)
    {
        const int parent = pool.Record(index).parent;
        if (parent == kNoParticle || dimension.GetParentType()->pool.Record(parent).IsAlive())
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
                pool.Record(index).remainingLife = 1;
                AgeStoredView(pool.Record(index).storedView);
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
bool IsPlain(const RecordRef& particle, const DetailsRef& details, ParticleStep step)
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
            const RecordRef particle = pool.Record(index);
            const DetailsRef details = pool.Details(index);
            if (!IsPlain(particle, details, step)) [[unlikely]]
                break;
            particle.remainingLife -= step.milliseconds;
            samples[count] = pool.Look(index).life.Remember(particle, traits);
        }
        allPlain = count == block.size();

        for (std::size_t i = 0; i < count; ++i) {
            const int index = block[i];
            const RecordRef particle = pool.Record(index);
            const DetailsRef details = pool.Details(index);
            const LifeFactors& factors = factorsAt[samples[i]];
            if (traits.resizes)
                ApplySizeTables(particle, details, factors);
            Spin(particle, details, factors, step);
            if (const VECTOR3 displacement = motion.template FlyStraight<kPlanar>(index, particle, details, factors);
                FreeMotion::IsStill(displacement))
                particle.position += VECTOR3{};  // as in any step, a negative zero turns positive
            else
                particle.position += pool.Direction(index) = displacement;
        }
        done += count;
    }
    pool.nextLiving.insert(pool.nextLiving.end(), indices.begin(), indices.begin() + done);
    return done;
}

/// Whether a slot's bit is set among `ParticlePool::advancedSlots`.
inline bool HasBit(const std::uint64_t* bits, int slot)
{
    const auto place = static_cast<unsigned>(slot);
    return (bits[place / 64] >> place % 64 & 1) != 0;
}

/// Whether the compiler lays a link to a stored view out as the lanes read it: the slot in the low 29 bits, then
/// keepOnce, held and drawn. Asked once; where it does not, the particles go one at a time.
bool StoredViewBitsFit()
{
    static const bool fits = [] {
        StoredViewLink link;
        link.slot = 0x123;
        link.held = 1;
        return std::bit_cast<std::uint32_t>(link) == (0x123u | 1u << 30);
    }();
    return fits;
}

/// A column of a block in eight lanes; a column is aligned to its size.
ZUVERIDA_AVX2 inline __m256 LoadLanes(const float* column)
{
    return _mm256_load_ps(column);
}

template <class Word>
ZUVERIDA_AVX2 inline __m256i LoadLanes(const Word* column)
{
    static_assert(sizeof(Word) == sizeof(std::uint32_t));
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(column));
}

ZUVERIDA_AVX2 inline void StoreLanes(float* column, __m256 lanes)
{
    _mm256_store_ps(column, lanes);
}

template <class Word>
ZUVERIDA_AVX2 inline void StoreLanes(Word* column, __m256i lanes)
{
    static_assert(sizeof(Word) == sizeof(std::uint32_t));
    _mm256_store_si256(reinterpret_cast<__m256i*>(column), lanes);
}

/// Where eight lanes read the tables over life: each its own row, or one row that all share, as neighbours mostly do,
/// having mostly been born in the same step.
class LaneRows {
public:
    /// @param last the last row; as `LifeFactorLookup` has it, a sample beyond it, or below 0, finds it.
    ZUVERIDA_AVX2 LaneRows(const LifeFactors* rows, unsigned last, __m256i samples) : rows(rows)
    {
        const __m256i places = _mm256_min_epu32(samples, _mm256_set1_epi32(static_cast<int>(last)));
        const int first = _mm256_cvtsi256_si32(places);
        if (Lanes8::Lanes(_mm256_cmpeq_epi32(places, _mm256_set1_epi32(first))) == 0xFF)
            shared = &rows[first];
        floats = _mm256_sub_epi32(_mm256_slli_epi32(places, 3), places);
    }

    /// A factor of each lane's row.
    ZUVERIDA_AVX2 __m256 Of(float LifeFactors::*factor) const
    {
        if (shared != nullptr)
            return _mm256_set1_ps(shared->*factor);
        return _mm256_i32gather_ps(&(rows->*factor), floats, sizeof(float));
    }

private:
    static_assert(sizeof(LifeFactors) == 7 * sizeof(float));

    const LifeFactors* rows;
    const LifeFactors* shared = nullptr;
    __m256i floats;  ///< from the first row to each lane's, in floats
};

/// What a pass over the slots has done.
struct SlotPassDone {
    int eightsInLanes = 0;  ///< how many eights went in lanes
    int advanced = 0;       ///< how many particles it advanced, each with its bit set
};

/// Advances the plain particles of a type in the order of their slots, a block of eight at a time, each lane through
/// the same operations in the same order as `AdvancePlainParticles`; eight that are not all plain, or of which one is
/// stuck or turned with its emitter, in the plane or in space, go one by one. Plain particles draw nothing at random
/// and touch no other particle, so it does not matter that they go before the others of the living list. It relies on
/// every slot below the high-water mark being either on the living list or free, with no life left: so the list that is
/// being built must be empty.
/// @tparam kPlanar the type is known to be `IsPlanar`, which leaves out all that a 3D scene asks.
template <bool kPlanar>
class SlotPass {
public:
    SlotPass(CDimension& dimension, ParticleStep step)
        : pool(dimension.pool), traits(dimension.traits), factorsAt(dimension.GetCurves().tables.GetFactors()),
          rows(factorsAt.GetRows().data()), lastRow(static_cast<unsigned>(factorsAt.GetRows().size() - 1)),
          motion(dimension, step.seconds, FreeMotion::Purpose::Step), step(step)
    {
    }

    /// Advances the plain particles below the high-water mark and sets their bits among `advancedSlots`.
    // Never inlined: a caller that is built for any processor must not take in its lanes, as clang's flatten would.
    // Each block is aged and moved in one go: putting off the moves of a few blocks until all of them were aged, so
    // that one block's division would overlap with the work on the others, gained nothing that could be measured.
    ZUVERIDA_AVX2 [[gnu::noinline]] SlotPassDone Run() const
    {
        SlotPassDone done;
        const int wholeBlocks = pool.highWater / kLanes;
        // Blocks that come from memory rather than from the third-level cache take longer, so the pass asks for them
        // further ahead; asking as far ahead for blocks that a cache holds only crowds the first level.
        const int ahead = wholeBlocks > kBlocksInThirdLevel ? kPrefetchFarAhead : kPrefetchAhead;
        const int prefetchEnd = wholeBlocks > kBlocksInCache ? wholeBlocks - ahead : 0;
        for (int block = 0; block < wholeBlocks; ++block) {
            if (block < prefetchEnd)
                Prefetch(pool.blocks[block + ahead]);
            bool inLanes = false;
            __m256i samples;
            const unsigned plain = AgeEight(block, inLanes, samples);
            if (inLanes) {
                MoveEight(pool.blocks[block], block * kLanes, samples);
                ++done.eightsInLanes;
            }
            const int first = block * kLanes;
            pool.advancedSlots[first / 64] |= std::uint64_t{plain} << first % 64;
            done.advanced += std::popcount(plain);
        }
        for (int slot = wholeBlocks * kLanes; slot < pool.highWater; ++slot) {
            if (IsPlain(pool.Record(slot), pool.Details(slot), step)) {
                AdvanceOne(slot);
                pool.advancedSlots[slot / 64] |= std::uint64_t{1} << slot % 64;
                ++done.advanced;
            }
        }
        return done;
    }

private:
    static constexpr int kLanes = ParticleBlock::kLanes;
    /// How many blocks ahead of the one that it works on the pass asks for memory, where the blocks are more than
    /// a core's second-level cache holds.
    static constexpr int kPrefetchAhead = 4;
    static constexpr int kBlocksInCache = (512 << 10) / sizeof(ParticleBlock);
    /// How far ahead it asks where the blocks are more than a core's share of the third-level cache.
    static constexpr int kPrefetchFarAhead = 16;
    static constexpr int kBlocksInThirdLevel = (4 << 20) / sizeof(ParticleBlock);

    /// Asks for all lines of a block. The pass reads them out of order, and where the blocks did not fit the caches,
    /// as with a hundred thousand particles, it waited for them without; where they fit, asking only cost time.
    ZUVERIDA_AVX2 static void Prefetch(const ParticleBlock& block)
    {
        const char* const lines = reinterpret_cast<const char*>(&block);
#pragma GCC unroll 32
        for (std::size_t line = 0; line < sizeof(ParticleBlock); line += 64)
            _mm_prefetch(lines + line, _MM_HINT_T0);
    }

    /// `ParticleUpdater::Update` for a plain particle.
    void AdvanceOne(int index) const
    {
        const RecordRef particle = pool.Record(index);
        const DetailsRef details = pool.Details(index);
        particle.remainingLife -= step.milliseconds;
        const LifeFactors& factors = factorsAt[pool.Look(index).life.Remember(particle, traits)];
        if (traits.resizes)
            ApplySizeTables(particle, details, factors);
        Spin(particle, details, factors, step);
        if (const VECTOR3 displacement = motion.template FlyStraight<kPlanar>(index, particle, details, factors);
            FreeMotion::IsStill(displacement))
            particle.position += VECTOR3{};
        else
            particle.position += pool.Direction(index) = displacement;
    }

    /// `AdvanceOne` for each of the slots from `first` on whose bit is set among `lanes`.
    [[gnu::noinline]] void AdvanceEach(int first, int lanes) const
    {
        for (int k = 0; k < kLanes; ++k) {
            if ((lanes & 1 << k) != 0)
                AdvanceOne(first + k);
        }
    }

    /// `IsPlain` for the eight slots of a block, and their lives and memos where all eight are plain and fit lanes.
    /// Otherwise its plain particles are advanced one by one.
    /// @param[out] inLanes whether the eight are left for `MoveEight`, with their places in the tables over life in
    /// `samples`.
    /// @return a bit for each of the eight that is plain.
    ZUVERIDA_AVX2 [[gnu::always_inline]] unsigned AgeEight(int blockIndex, bool& inLanes, __m256i& samples) const
    {
        using namespace Lanes8;
        ParticleBlock& block = pool.blocks[blockIndex];

        // `IsPlain`. A slot that is not on the living list is free, with no life left. The lives have no sign, and so
        // are compared with their sign bits flipped.
        const __m256i signBit = _mm256_set1_epi32(std::bit_cast<std::int32_t>(0x80000000u));
        const __m256i milliseconds = _mm256_set1_epi32(static_cast<int>(step.milliseconds));
        const __m256i remainingBefore = LoadLanes(block.remainingLife);
        const __m256i outlives =
            _mm256_cmpgt_epi32(_mm256_xor_si256(remainingBefore, signBit), _mm256_xor_si256(milliseconds, signBit));
        // No view stored, and none held: the slot's bits all set, and the held bit clear.
        constexpr auto kNone = static_cast<int>(StoredViewLink::kNone);
        const __m256i idle =
            _mm256_cmpeq_epi32(_mm256_and_si256(LoadLanes(block.storedView), _mm256_set1_epi32(kNone | 1 << 30)),
                               _mm256_set1_epi32(kNone));
        const __m256i alone = _mm256_cmpeq_epi32(LoadLanes(block.parent), _mm256_set1_epi32(kNoParticle));
        const __m256i straight = EitherZero(_mm256_or_ps(LoadLanes(block.orbitRate), LoadLanes(block.wobbleAmplitude)));
        const int plain = Lanes(_mm256_and_si256(_mm256_and_si256(outlives, idle), _mm256_and_si256(alone, straight)));
        if (plain == 0)
            return 0;

        // Neither stuck nor turned with its emitter in the plane, and a life that converts as a signed number.
        const __m256i lifeWord = LoadLanes(block.lifeWord);
        const __m256i remaining = _mm256_sub_epi32(remainingBefore, milliseconds);
        const __m256i fits = _mm256_andnot_si256(_mm256_srai_epi32(_mm256_or_si256(lifeWord, remaining), 31),
                                                 EitherZero(LoadLanes(block.emitterAngle)));
        static_assert(ParticleBlock::kStuckBit == 1u << 31);
        if (plain != 0xFF || Lanes(fits) != 0xFF || (!kPlanar && traits.spatial && TurnsInSpace(blockIndex * kLanes))) {
            AdvanceEach(blockIndex * kLanes, plain);
            return static_cast<unsigned>(plain);
        }

        // `LifeMemoRef::Remember`.
        const __m256i total = _mm256_and_si256(lifeWord, _mm256_set1_epi32(ParticleBlock::kTotalLifeMask));
        const __m256 hundred = _mm256_set1_ps(100);
        const __m256 percent = _mm256_sub_ps(
            hundred, _mm256_div_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(remaining), hundred), _mm256_cvtepi32_ps(total)));
        samples = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_set1_ps(traits.samplesPerPercent), percent));
        StoreLanes(block.remainingLife, remaining);
        StoreLanes(block.memoPercent, percent);
        StoreLanes(block.memoSample, samples);
        inLanes = true;
        return 0xFF;
    }

    /// Whether one of the eight particles from `first` on turns with the orientation that its emitter had at its birth.
    [[gnu::always_inline]] bool TurnsInSpace(int first) const
    {
        const std::span orientations = pool.orientations.Values().subspan(first, kLanes);
        return std::ranges::any_of(orientations, [](const QUATERNION& turn) { return HasRotation(turn); });
    }

    /// The rest of the step for the eight plain particles of a block that `AgeEight` has left.
    ZUVERIDA_AVX2 [[gnu::always_inline]] void MoveEight(ParticleBlock& block, int first, __m256i samples) const
    {
        const LaneRows factors(rows, lastRow, samples);
        const __m256 seconds = _mm256_set1_ps(step.seconds);
        if (traits.resizes)
            ResizeEight(block, factors);
        SpinEight(block, factors, seconds);
        FlyEight(block, first, factors, seconds);
    }

    /// `ApplySizeTables`.
    ZUVERIDA_AVX2 [[gnu::always_inline]] static void ResizeEight(ParticleBlock& block, const LaneRows& factors)
    {
        const __m256 baseSize = LoadLanes(block.baseSize);
        StoreLanes(block.size, _mm256_mul_ps(baseSize, factors.Of(&LifeFactors::width)));
        StoreLanes(block.heightFactor, factors.Of(&LifeFactors::heightOverWidth));
        StoreLanes(block.secondSize, _mm256_mul_ps(baseSize, factors.Of(&LifeFactors::depth)));
    }

    /// `Spin`, with `WrapDegrees` one by one for the rare angle that leaves 0 to 360. Where nothing turns, the angles
    /// are left alone.
    ZUVERIDA_AVX2 [[gnu::always_inline]] static void SpinEight(ParticleBlock& block, const LaneRows& factors,
                                                               __m256 seconds)
    {
        using namespace Lanes8;
        const __m256 turn =
            _mm256_mul_ps(_mm256_mul_ps(LoadLanes(block.spin), factors.Of(&LifeFactors::spin)), seconds);
        const __m256i still = EitherZero(turn);
        if (Lanes(still) == 0xFF)
            return;
        const __m256 angle = LoadLanes(block.angle);
        const __m256 turned = _mm256_add_ps(angle, turn);
        StoreLanes(block.angle, _mm256_blendv_ps(turned, angle, Floats(still)));
        // By the bits as `WrapDegrees` has them: no more than those of 360 as a number without a sign, or a negative
        // zero.
        const __m256i bits = Bits(turned);
        const __m256i inRange = _mm256_or_si256(
            _mm256_cmpeq_epi32(_mm256_min_epu32(bits, _mm256_set1_epi32(std::bit_cast<std::int32_t>(360.0f))), bits),
            _mm256_cmpeq_epi32(bits, _mm256_set1_epi32(std::bit_cast<std::int32_t>(0x80000000u))));
        if (const int outside = ~Lanes(_mm256_or_si256(inRange, still)) & 0xFF; outside != 0) [[unlikely]]
            WrapAngles(block, outside);
    }

    /// `WrapDegrees` for the angles of the lanes whose bits are set.
    [[gnu::noinline]] static void WrapAngles(ParticleBlock& block, int lanes)
    {
        for (int k = 0; k < kLanes; ++k) {
            if ((lanes & 1 << k) != 0)
                block.angle[k] = WrapDegrees(block.angle[k]);
        }
    }

    /// `FreeMotion::FlyStraight` for particles that are neither stuck nor turned with their emitter, and the move. The
    /// cache of a heading is worked out afresh, one by one, only where the direction has changed.
    ZUVERIDA_AVX2 [[gnu::always_inline]] void FlyEight(ParticleBlock& block, int first, const LaneRows& factors,
                                                       __m256 seconds) const
    {
        using namespace Lanes8;
        // Read before the stores, which may change anything as far as the compiler knows.
        const bool scene3d = !kPlanar && traits.scene3d;
        const bool motion3d = !kPlanar && traits.motion3d;
        const __m256 direction = LoadLanes(block.direction);
        const int turned = _mm256_movemask_ps(_mm256_cmp_ps(direction, LoadLanes(block.headingAngle), _CMP_NEQ_UQ));
        if (turned != 0) [[unlikely]]
            TurnHeadings(block, turned);
        const __m256 distance =
            _mm256_mul_ps(_mm256_mul_ps(LoadLanes(block.velocity), factors.Of(&LifeFactors::velocity)), seconds);
        const __m256 fall =
            _mm256_mul_ps(_mm256_mul_ps(LoadLanes(block.weight), factors.Of(&LifeFactors::weight)), seconds);
        const __m256 sine = LoadLanes(block.headingSine);
        const __m256 cosine = LoadLanes(block.headingCosine);
        // `FromAngles` and `GetFall`: in a 3D scene y points up, and a shape in 3D gives an elevation and a z.
        const __m256 zero = _mm256_setzero_ps();
        __m256 dx, dy, dz = zero;
        if (motion3d) {
            __m256 upSine, upCosine;
            LoadElevations(first, upSine, upCosine);
            const __m256 level = _mm256_mul_ps(upCosine, distance);
            dx = _mm256_mul_ps(sine, level);
            dy = _mm256_mul_ps(upSine, distance);
            dz = _mm256_mul_ps(Negated(cosine), level);  // as `-cosine * level`, also for a NaN
        } else {
            dx = _mm256_mul_ps(sine, distance);
            dy = _mm256_mul_ps(cosine, distance);
            if (scene3d)
                dy = Negated(dy);
        }
        dy = _mm256_add_ps(dy, scene3d ? Negated(fall) : fall);
        // `FreeMotion::IsStill`. Without an elevation, z is a positive zero, whose square takes nothing from the sum.
        __m256 lengthSquared = _mm256_add_ps(_mm256_mul_ps(dx, dx), _mm256_mul_ps(dy, dy));
        if (motion3d)
            lengthSquared = _mm256_add_ps(lengthSquared, _mm256_mul_ps(dz, dz));
        const __m256 moving = _mm256_cmp_ps(lengthSquared, _mm256_set1_ps(0.0003f), _CMP_NLT_UQ);
        // A particle at rest moves by a zero vector, which turns a negative zero positive; without an elevation, that
        // is all that a move does to z, which is then mostly left as it is.
        StoreLanes(block.x, _mm256_add_ps(LoadLanes(block.x), _mm256_and_ps(moving, dx)));
        StoreLanes(block.y, _mm256_add_ps(LoadLanes(block.y), _mm256_and_ps(moving, dy)));
        const __m256 z = LoadLanes(block.z);
        if (const __m256 movedZ = _mm256_add_ps(z, _mm256_and_ps(moving, dz));
            Lanes(_mm256_cmpeq_epi32(Bits(movedZ), Bits(z))) != 0xFF)
            StoreLanes(block.z, movedZ);

        const int movingLanes = _mm256_movemask_ps(moving);
        if (movingLanes == 0xFF) {
            StoreLanes(block.motionX, dx);
            StoreLanes(block.motionY, dy);
            StoreLanes(block.motionZ, dz);
        } else if (movingLanes != 0) {
            _mm256_maskstore_ps(block.motionX, Bits(moving), dx);
            _mm256_maskstore_ps(block.motionY, Bits(moving), dy);
            _mm256_maskstore_ps(block.motionZ, Bits(moving), dz);
        }
    }

    ZUVERIDA_AVX2 static __m256 Negated(__m256 values)
    {
        return _mm256_xor_ps(values, _mm256_set1_ps(-0.0f));
    }

    /// The sine and cosine of the vertical angle of each of the eight particles from `first` on, through the pool's
    /// cache of them one by one, as `FromAngles` goes through it; without the cache, each is worked out.
    ZUVERIDA_AVX2 [[gnu::always_inline]] void LoadElevations(int first, __m256& sine, __m256& cosine) const
    {
        alignas(32) float sines[kLanes];
        alignas(32) float cosines[kLanes];
        SideArray<CachedAngle>& elevations = pool.elevations;
        const ColdBlock& cold = pool.ColdOf(first);
        for (int k = 0; k < kLanes; ++k) {
            CachedAngle fresh;
            const SinCos up = (elevations ? elevations[first + k] : fresh).Of(cold.verticalDirection[k]);
            sines[k] = up.sine;
            cosines[k] = up.cosine;
        }
        sine = _mm256_load_ps(sines);
        cosine = _mm256_load_ps(cosines);
    }

    /// Works out the cache of the heading afresh in the lanes whose bits are set.
    [[gnu::noinline]] static void TurnHeadings(ParticleBlock& block, int lanes)
    {
        for (int k = 0; k < kLanes; ++k) {
            if ((lanes & 1 << k) != 0)
                CachedAngleRef(block, k).Of(block.direction[k]);
        }
    }

    ParticlePool& pool;
    const TypeTraits traits;
    const LifeFactorLookup factorsAt;
    const LifeFactors* const rows;  ///< of the tables over life
    const unsigned lastRow;
    const FreeMotion motion;
    const ParticleStep step;
};

/// Steps in the order of the list after a pass over the slots that did not pay.
constexpr int kSlotPassPause = 64;

/// Whether a type's step can go over the slots: at least seven in eight of its particles were plain in the last
/// step, none has been born in this one yet, this processor has AVX2, links to stored views have the bits that the
/// lanes read, and the living fill most of the slots below the high-water mark.
bool GoesOverSlots(const CDimension& dimension)
{
    const ParticlePool& pool = dimension.pool;
    return pool.plainSteps.mostlyPlain && pool.plainSteps.pause == 0 && pool.nextLiving.empty() &&
           pool.living.size() >= 64 && pool.living.size() * 8 >= pool.highWater * 7u && HasAvx2() &&
           StoredViewBitsFit();
}

/// `AdvanceParticles` for a plain type whose step goes over the slots: the plain particles first, in the order of their
/// slots, then the others in the order of the list, which the survivors keep.
[[gnu::flatten, gnu::noinline]] void AdvanceOverSlots(CDimension& dimension, ParticleStep step, bool atEmissionPoint)
{
    ParticlePool& pool = dimension.pool;
    const SlotPassDone done =
        IsPlanar(dimension.traits) ? SlotPass<true>(dimension, step).Run() : SlotPass<false>(dimension, step).Run();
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
        if (plainType && IsPlain(pool.Record(index), pool.Details(index), step)) {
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
    // Where particles live for some thirty steps, one in sixteen is either newborn and held or about to die; those go
    // in runs of neighbouring slots, and the pass still takes the others in lanes.
    history.mostlyPlain = plain * 8 >= pool.living.size() * 7;
    history.pause = std::max(history.pause - 1, 0);
    ExtendAttachedTrails(dimension);
}

[[gnu::flatten]] bool UpdateParticle(CDimension& dimension, int particle, ParticleStep step, bool atEmissionPoint)
{
    return ParticleUpdater(dimension, step, atEmissionPoint).Update(particle);
}

void RemoveParticle(CDimension& dimension, int particle)
{
    const RecordRef record = dimension.pool.Record(particle);
    const bool destroyedByAction = record.passive && !record.stuck;
    if (!destroyedByAction && dimension.reports.destruction)
        dimension.AddEvent(dimension.MakeEvent(ParticleEventKind::Destruction, particle));
    if (!destroyedByAction && dimension.actions.Get().death.IsSet())
        RunDeathAction(dimension, particle);
    dimension.FreeParticle(particle);
}

}  // namespace Zuverida
