#include "engine/runtime/simulation/slot_pass.h"

#include "engine/base/processor.h"
#include "engine/runtime/simulation/lanes.h"
#include "engine/runtime/simulation/particle_updater.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <immintrin.h>

namespace Zuverida {
namespace {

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
        // Without cold blocks every vertical direction is zero.
        const ColdBlock* const cold = pool.cold.Find(first / kLanes);
        for (int k = 0; k < kLanes; ++k) {
            CachedAngle fresh;
            const SinCos up = (elevations ? elevations[first + k] : fresh).Of(cold ? cold->verticalDirection[k] : 0.0f);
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

}  // namespace

bool GoesOverSlots(const CDimension& dimension)
{
    const ParticlePool& pool = dimension.pool;
    return pool.plainSteps.mostlyPlain && pool.plainSteps.pause == 0 && pool.nextLiving.empty() &&
           pool.living.size() >= 64 && pool.living.size() * 8 >= pool.highWater * 7u && HasAvx2() &&
           StoredViewBitsFit();
}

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

}  // namespace Zuverida
