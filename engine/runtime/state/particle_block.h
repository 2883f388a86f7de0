#pragma once

#include "engine/runtime/state/particle.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Zuverida {

/// Eight neighbouring slots of a pool, each field of theirs a column of eight: a pass over neighbouring particles
/// loads eight values of a field at once and only the fields that it uses. A column is half a cache line, and the
/// columns are paired so that each reader, whether it takes whole blocks or one particle at a time in the order of
/// the living list, touches as few lines as it can. The fields that a frame in a plane never reads are in the
/// `ColdBlock` of the same index.
struct alignas(64) ParticleBlock {
    static constexpr int kLanes = 8;

    /// Eight free slots, each with the values of a new one.
    ParticleBlock();
    template <class T>
    using Column = T[kLanes];

    // Two columns make a line. A particle that goes alone reads one line for each pair of its fields, so the pairs
    // are those that the same readers take: the life with the previous state (a step, drawing and the snapshot of
    // previous states), the memo, and the pose (which drawing and the snapshot read, and a step reads but for the
    // sizes where the type does not resize).
    Column<std::uint32_t> remainingLife;
    Column<int> previousState;
    Column<float> memoPercent;
    Column<int> memoSample;
    Column<float> x, y, z, angle, size, heightFactor;
    // Read by a step and when drawing: the total life with its flags, links, and the angle of the emitter at birth,
    // which only a step reads.
    Column<std::uint32_t> lifeWord;  ///< the total life in the low 29 bits, then contact, passive and stuck
    Column<StoredViewLink> storedView;
    Column<int> parent;
    Column<float> emitterAngle;
    // Only drawing reads these, and writes the colour.
    Column<std::uint32_t> birthTint;
    Column<float> visibility, colourOffset;
    Column<std::uint32_t> colour;
    // Only a step reads these, and writes the direction of motion: first what it asks of every particle, then the
    // sizes that only a type that resizes reads, then what a particle that flies straight reads.
    Column<float> orbitRate, wobbleAmplitude, baseSize, secondSize, spin, velocity, direction, headingAngle;
    Column<float> headingSine, headingCosine;
    Column<float> motionX, motionY, motionZ, weight;

    static constexpr std::uint32_t kTotalLifeMask = PARTICLE_RECORD::kLongestLife;
    static constexpr std::uint32_t kContactBit = 1u << 29;
    static constexpr std::uint32_t kPassiveBit = 1u << 30;
    static constexpr std::uint32_t kStuckBit = 1u << 31;
};

/// A slot as its block and its lane there, for a reader of several of its fields: found once, it spares each read
/// finding the block again from the index. Like a reference, it follows the slot only until the blocks move.
struct BlockSlot {
    ParticleBlock* block;
    int lane;
};

/// The fields of the eight slots of the `ParticleBlock` of the same index that are read only in 3D, by orbiting or by
/// swinging particles.
struct alignas(32) ColdBlock {
    /// Eight free slots, each with the values of a new one.
    ColdBlock();
    template <class T>
    using Column = ParticleBlock::Column<T>;

    Column<float> verticalDirection, orbitAngle, wobbleCurrent, wobbleTarget, wobbleTimer;
};

/// The cold blocks of a pool. A new slot holds zero bits in every field of them, and most types never give a slot
/// anything else there, so none are stored until a slot is given other bits; then all of them are, and they stay.
class ColdStore {
public:
    bool IsStored() const { return !blocks.empty(); }
    /// Null while none are stored.
    ColdBlock* Find(int block) { return blocks.empty() ? nullptr : &blocks[block]; }
    const ColdBlock* Find(int block) const { return blocks.empty() ? nullptr : &blocks[block]; }
    /// Stores every block where none are, and answers one.
    ColdBlock& Make(int block);
    /// Follows the pool's blocks, which number `count`.
    void Resize(int count);
    std::size_t GetCapacity() const { return blocks.capacity(); }

private:
    std::vector<ColdBlock> blocks;
    int count = 0;
};

/// A slot's place among the cold blocks of its pool.
struct ColdSlot {
    ColdStore* store;
    int block;
    int lane;
};

/// A field of a slot's cold block, as a reference to a float would have it: zero while the pool stores no cold
/// blocks, which a write of other bits makes.
class ColdRef {
public:
    using Column = ParticleBlock::Column<float> ColdBlock::*;

    ColdRef(ColdSlot slot, Column column) : slot(slot), column(column) {}
    ColdRef(const ColdRef&) = default;

    [[gnu::always_inline]] operator float() const { return Get(); }
    [[gnu::always_inline]] float Get() const
    {
        const ColdBlock* cold = slot.store->Find(slot.block);
        return cold ? (cold->*column)[slot.lane] : 0.0f;
    }
    [[gnu::always_inline]] const ColdRef& operator=(float value) const
    {
        if (ColdBlock* cold = slot.store->Find(slot.block)) [[likely]]
            (cold->*column)[slot.lane] = value;
        else if (std::bit_cast<std::uint32_t>(value) != 0)
            (slot.store->Make(slot.block).*column)[slot.lane] = value;
        return *this;
    }
    const ColdRef& operator=(const ColdRef& other) const { return *this = other.Get(); }
    const ColdRef& operator+=(float value) const { return *this = Get() + value; }
    const ColdRef& operator-=(float value) const { return *this = Get() - value; }

private:
    ColdSlot slot;
    Column column;
};

static_assert(sizeof(StoredViewLink) == sizeof(std::uint32_t));
// Whole lines, so that each pair of columns shares one.
static_assert(sizeof(ParticleBlock) % 64 == 0 && sizeof(ParticleBlock) == 32 * sizeof(ParticleBlock::Column<float>));

/// Three floats of a block that make a vector.
class Vec3Ref {
public:
    Vec3Ref(float& x, float& y, float& z) : x(x), y(y), z(z) {}
    Vec3Ref(const Vec3Ref&) = default;

    operator VECTOR3() const { return {x, y, z}; }
    VECTOR3 Get() const { return {x, y, z}; }
    const Vec3Ref& operator=(const VECTOR3& value) const
    {
        x = value.x;
        y = value.y;
        z = value.z;
        return *this;
    }
    const Vec3Ref& operator=(const Vec3Ref& other) const { return *this = other.Get(); }
    const Vec3Ref& operator+=(const VECTOR3& value) const { return *this = Get() + value; }
    const Vec3Ref& operator-=(const VECTOR3& value) const { return *this = Get() - value; }
    bool operator==(const VECTOR3& value) const { return Get() == value; }
    VECTOR3 operator+(const VECTOR3& value) const { return Get() + value; }
    VECTOR3 operator-(const VECTOR3& value) const { return Get() - value; }
    VECTOR3 operator-() const { return -Get(); }
    VECTOR3 operator*(float factor) const { return Get() * factor; }
    VECTOR3 operator/(float factor) const { return Get() / factor; }
    const Vec3Ref& operator*=(float factor) const { return *this = Get() * factor; }
    const Vec3Ref& operator/=(float factor) const { return *this = Get() / factor; }
    float& operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }
    float LengthSquared() const { return Get().LengthSquared(); }
    float Length() const { return Get().Length(); }
    VECTOR3 Normalized() const { return Get().Normalized(); }
    float Distance(const VECTOR3& point) const { return Get().Distance(point); }

    float& x;
    float& y;
    float& z;
};

/// Bits of a word of a block, read as a bit field of their width would be: as an `int`.
template <int kShift, int kWidth>
class BitsRef {
public:
    explicit BitsRef(std::uint32_t& word) : word(word) {}
    BitsRef(const BitsRef&) = default;

    static constexpr std::uint32_t kMask = (kWidth == 32 ? ~0u : (1u << kWidth) - 1) << kShift;

    operator int() const { return static_cast<int>((word & kMask) >> kShift); }
    std::uint32_t Get() const { return (word & kMask) >> kShift; }
    const BitsRef& operator=(std::uint32_t value) const
    {
        word = (word & ~kMask) | (value << kShift & kMask);
        return *this;
    }
    const BitsRef& operator=(const BitsRef& other) const { return *this = other.Get(); }

private:
    std::uint32_t& word;
};

/// One of a particle's lives in its block: the remaining life (`LifeRef<WordRef>`) or the total in the word of the life
/// (`LifeRef<BitsRef<0, 29>>`). Writing it forgets the particle's life memo, which was worked out for the lives as they
/// were.
template <class Life>
class LifeRef : public Life {
public:
    template <class Word>
    LifeRef(Word& word, float& memoPercent) : Life(word), memoPercent(memoPercent)
    {
    }
    LifeRef(const LifeRef&) = default;

    const LifeRef& operator=(std::uint32_t value) const
    {
        Life::operator=(value);
        memoPercent = LifeMemo::kNone;
        return *this;
    }
    const LifeRef& operator=(const LifeRef& other) const { return *this = other.Get(); }
    const LifeRef& operator-=(std::uint32_t milliseconds) const { return *this = this->Get() - milliseconds; }

private:
    float& memoPercent;
};

/// A whole word, read as a `std::uint32_t`.
class WordRef {
public:
    explicit WordRef(std::uint32_t& word) : word(word) {}
    WordRef(const WordRef&) = default;

    operator std::uint32_t() const { return word; }
    std::uint32_t Get() const { return word; }
    const WordRef& operator=(std::uint32_t value) const
    {
        word = value;
        return *this;
    }

private:
    std::uint32_t& word;
};

/// A particle's record in its block, field by field as `PARTICLE_RECORD` has them.
class RecordRef {
public:
    RecordRef(ParticleBlock& block, ColdSlot cold)
        : position(block.x[cold.lane], block.y[cold.lane], block.z[cold.lane]), size(block.size[cold.lane]),
          heightFactor(block.heightFactor[cold.lane]), angle(block.angle[cold.lane]), colour(block.colour[cold.lane]),
          remainingLife(block.remainingLife[cold.lane], block.memoPercent[cold.lane]),
          totalLife(block.lifeWord[cold.lane], block.memoPercent[cold.lane]), contact(block.lifeWord[cold.lane]),
          passive(block.lifeWord[cold.lane]), stuck(block.lifeWord[cold.lane]), parent(block.parent[cold.lane]),
          previousState(block.previousState[cold.lane]), storedView(block.storedView[cold.lane]),
          direction(block.direction[cold.lane]), verticalDirection(cold, &ColdBlock::verticalDirection),
          velocity(block.velocity[cold.lane]), emitterAngle(block.emitterAngle[cold.lane])
    {
    }
    RecordRef(const RecordRef&) = default;
    RecordRef& operator=(const RecordRef&) = delete;

    bool IsAlive() const { return remainingLife != 0; }
    /// 0 at birth, 100 at death.
    float GetLifePercent() const { return LifePercentOf(remainingLife, totalLife.Get()); }

    /// The record as a value.
    PARTICLE_RECORD Load() const
    {
        PARTICLE_RECORD record;
        static_cast<ParticlePose&>(record) = Pose();
        record.colour = colour;
        record.remainingLife = remainingLife;
        record.totalLife = totalLife.Get();
        record.contact = contact.Get();
        record.passive = passive.Get();
        record.stuck = stuck.Get();
        record.parent = parent;
        record.previousState = previousState;
        record.storedView = storedView;
        record.direction = direction;
        record.verticalDirection = verticalDirection;
        record.velocity = velocity;
        record.emitterAngle = emitterAngle;
        return record;
    }
    [[gnu::always_inline]] void Store(const PARTICLE_RECORD& record) const
    {
        SetPose(record);
        colour = record.colour;
        remainingLife = record.remainingLife;
        totalLife = record.totalLife;
        contact = record.contact;
        passive = record.passive;
        stuck = record.stuck;
        parent = record.parent;
        previousState = record.previousState;
        storedView = record.storedView;
        direction = record.direction;
        verticalDirection = record.verticalDirection;
        velocity = record.velocity;
        emitterAngle = record.emitterAngle;
    }

    ParticlePose Pose() const
    {
        ParticlePose pose;
        pose.position = position;
        pose.size = size;
        pose.heightFactor = heightFactor;
        pose.angle = angle;
        return pose;
    }
    void SetPose(const ParticlePose& pose) const
    {
        position = pose.position;
        size = pose.size;
        heightFactor = pose.heightFactor;
        angle = pose.angle;
    }
    PARTICLE_VIEW View() const
    {
        PARTICLE_VIEW view;
        static_cast<ParticlePose&>(view) = Pose();
        view.colour = colour;
        return view;
    }

    Vec3Ref position;
    float& size;
    float& heightFactor;
    float& angle;
    std::uint32_t& colour;
    LifeRef<WordRef> remainingLife;
    LifeRef<BitsRef<0, 29>> totalLife;
    BitsRef<29, 1> contact;
    BitsRef<30, 1> passive;
    BitsRef<31, 1> stuck;
    int& parent;
    int& previousState;
    StoredViewLink& storedView;
    float& direction;
    ColdRef verticalDirection;
    float& velocity;
    float& emitterAngle;
};

/// The swinging of a particle's direction in its block, as `WobbleState` has it.
class WobbleRef {
public:
    WobbleRef(ParticleBlock& block, ColdSlot cold)
        : current(cold, &ColdBlock::wobbleCurrent), target(cold, &ColdBlock::wobbleTarget),
          amplitude(block.wobbleAmplitude[cold.lane]), timer(cold, &ColdBlock::wobbleTimer)
    {
    }
    WobbleRef(const WobbleRef&) = default;

    WobbleState Load() const { return {current, target, amplitude, timer}; }
    [[gnu::always_inline]] const WobbleRef& operator=(const WobbleState& state) const
    {
        current = state.current;
        target = state.target;
        amplitude = state.amplitude;
        timer = state.timer;
        return *this;
    }
    const WobbleRef& operator=(const WobbleRef& other) const { return *this = other.Load(); }

    ColdRef current;
    ColdRef target;
    float& amplitude;
    ColdRef timer;
};

/// The cached sine and cosine of a particle's heading in its block, as `CachedAngle` keeps them.
class CachedAngleRef {
public:
    CachedAngleRef(ParticleBlock& block, int lane)
        : angle(block.headingAngle[lane]), sine(block.headingSine[lane]), cosine(block.headingCosine[lane])
    {
    }
    CachedAngleRef(const CachedAngleRef&) = default;
    CachedAngleRef& operator=(const CachedAngleRef&) = delete;

    SinCos Of(float radians) const
    {
        if (radians != angle) [[unlikely]] {
            angle = radians;
            const SinCos value = CachedAngle::Compute(radians);
            sine = value.sine;
            cosine = value.cosine;
        }
        return {sine, cosine};
    }
    /// The cache as a value, for a reader that may not change it.
    CachedAngle Load() const { return {angle, {sine, cosine}}; }
    /// Forgets the angle, as a new `CachedAngle` has none.
    void Reset() const
    {
        const CachedAngle none;
        angle = none.Angle();
        sine = none.Value().sine;
        cosine = none.Value().cosine;
    }

private:
    float& angle;
    float& sine;
    float& cosine;
};

/// A particle's details in its block, field by field as `ParticleDetails` has them.
class DetailsRef {
public:
    DetailsRef(ParticleBlock& block, ColdSlot cold)
        : baseSize(block.baseSize[cold.lane]), secondSize(block.secondSize[cold.lane]), weight(block.weight[cold.lane]),
          spin(block.spin[cold.lane]), orbitAngle(cold, &ColdBlock::orbitAngle), orbitRate(block.orbitRate[cold.lane]),
          wobble(block, cold), heading(block, cold.lane)
    {
    }
    DetailsRef(const DetailsRef&) = default;
    DetailsRef& operator=(const DetailsRef&) = delete;

    /// The details as a value; the cached heading is left out, as it is never saved.
    ParticleDetails Load() const
    {
        ParticleDetails details;
        details.baseSize = baseSize;
        details.secondSize = secondSize;
        details.weight = weight;
        details.spin = spin;
        details.orbitAngle = orbitAngle;
        details.orbitRate = orbitRate;
        details.wobble = wobble.Load();
        return details;
    }
    /// Forgets the cached heading.
    [[gnu::always_inline]] void Store(const ParticleDetails& details) const
    {
        baseSize = details.baseSize;
        secondSize = details.secondSize;
        weight = details.weight;
        spin = details.spin;
        orbitAngle = details.orbitAngle;
        orbitRate = details.orbitRate;
        wobble = details.wobble;
        heading.Reset();
    }

    float& baseSize;
    float& secondSize;  ///< the depth of a model particle, with its curve applied
    float& weight;
    float& spin;  ///< degrees per second
    ColdRef orbitAngle;
    float& orbitRate;
    WobbleRef wobble;
    CachedAngleRef heading;  ///< of the direction; derived, and never saved
};

/// A particle's life memo in its block, as `LifeMemo` has it.
class LifeMemoRef {
public:
    LifeMemoRef(ParticleBlock& block, int lane) : percent(block.memoPercent[lane]), sample(block.memoSample[lane]) {}
    LifeMemoRef(const LifeMemoRef&) = default;

    LifeMemo Load() const { return {percent, sample}; }
    const LifeMemoRef& operator=(const LifeMemo& memo) const
    {
        percent = memo.percent;
        sample = memo.sample;
        return *this;
    }
    const LifeMemoRef& operator=(const LifeMemoRef& other) const { return *this = other.Load(); }

    /// Remembers the life percent of `particle`, whose memo this is, and its sample of the tables over life (`traits`
    /// are the type's, which say how they are sampled), and answers the sample.
    template <class Record, class Traits>
    int Remember(const Record& particle, const Traits& traits) const
    {
        const float life = particle.GetLifePercent();
        *this = {life, traits.SampleAt(life)};
        return sample;
    }

    float& percent;
    int& sample;
};

/// What a frame reads of a particle beyond its record, in its block, as `ParticleLook` has it.
class LookRef {
public:
    LookRef(ParticleBlock& block, int lane)
        : life(block, lane), visibility(block.visibility[lane]), colourOffset(block.colourOffset[lane]),
          birthTint(block.birthTint[lane])
    {
    }
    LookRef(const LookRef&) = default;
    LookRef& operator=(const LookRef&) = delete;

    ParticleLook Load() const
    {
        ParticleLook look;
        look.life = life.Load();
        look.visibility = visibility;
        look.colourOffset = colourOffset;
        look.birthTint = birthTint;
        return look;
    }
    void Store(const ParticleLook& look) const
    {
        life = look.life;
        visibility = look.visibility;
        colourOffset = look.colourOffset;
        birthTint = look.birthTint;
    }

    LifeMemoRef life;          ///< derived, and never saved
    float& visibility;         ///< percent
    float& colourOffset;       ///< where it starts on the colour curve, percent
    std::uint32_t& birthTint;  ///< see `EmitterTint::birthTint`
};

}  // namespace Zuverida
