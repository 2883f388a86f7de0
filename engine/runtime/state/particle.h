#pragma once

#include "engine/base/math.h"
#include "engine/model/emitter/life_tables.h"

#include <cstdint>
#include <limits>

namespace Zuverida {

constexpr int kNoParticle = -1;

/// Where a particle is and how large: what is blended between two steps.
struct ParticlePose {
    VECTOR3 position;
    float size = 0;          ///< the width
    float heightFactor = 0;  ///< height over width
    float angle = 0;         ///< degrees
};

/// In degrees, from -180 to 180.
inline float GetShortestTurn(float from, float to)
{
    const float turn = to - from;
    return std::abs(turn) <= 180 ? turn : std::remainder(turn, 360.0f);
}

/// A particle as it is drawn or handed to a host.
struct PARTICLE_VIEW : ParticlePose {
    std::uint32_t colour = 0;  ///< A8R8G8B8
};

/// A particle as it was one step ago.
struct PARTICLE_PREV_STATE : ParticlePose {
    int particle = kNoParticle;  ///< `kNoParticle` once it has gone
};

/// A particle's link to the view that was taken at its birth, and what keeps it at that view.
struct StoredViewLink {
    static constexpr std::uint32_t kNone = (1u << 29) - 1;

    std::uint32_t slot : 29 = kNone;
    std::uint32_t keepOnce : 1 = 0;  ///< the view outlasts one emission point
    std::uint32_t held : 1 = 0;      ///< the particle stands still until the next emission point
    std::uint32_t drawn : 1 = 0;     ///< the view has been shown, so the next step drops it

    bool IsIdle() const { return slot == kNone && !held; }
};

/// Who a particle is, and which particle of the parent type it was born from. Numbers are handed out in order of
/// birth by the emitter's list of types, from the start of each run; nothing in a step reads them.
struct ParticleIdentity {
    enum class Tie : std::uint8_t { Loose, Bound, Detached };

    std::int32_t serial = 0;
    std::int32_t source = -1;  ///< the serial of the particle that it was born from; -1 for none
    Tie tie = Tie::Loose;      ///< bound while that particle carries it; detached once it has let go
};

/// The life percent of a particle with those lives in milliseconds: 0 at birth, 100 at death. Every reader of a
/// slot's life works it out here, so that all get the same bits.
inline float LifePercentOf(std::uint32_t remainingLife, std::uint32_t totalLife)
{
    return 100 - static_cast<float>(remainingLife) * 100 / static_cast<float>(static_cast<int>(totalLife));
}

/// What every step and every frame reads of a particle, in one cache line. Its position is in the emitter's space, or
/// relative to its parent while it has one, or in the scene once it is stuck. Its colour is the one last drawn.
struct PARTICLE_RECORD : PARTICLE_VIEW {
    static constexpr std::uint32_t kLongestLife = (1u << 29) - 1;

    std::uint32_t remainingLife = 0;   ///< milliseconds; 0 for a free slot
    std::uint32_t totalLife : 29 = 1;  ///< milliseconds, at least 1
    std::uint32_t contact : 1 = 0;     ///< it is touching an obstacle
    std::uint32_t passive : 1 = 0;     ///< no wind or magnet acts on it; without `stuck`, an action has destroyed it
    std::uint32_t stuck : 1 = 0;       ///< it no longer belongs to the emitter's space
    int parent = kNoParticle;          ///< the particle of the parent type that carries it
    int previousState = -1;            ///< its entry among the previous states
    StoredViewLink storedView;
    float direction = 0;          ///< of motion, in radians; within the horizontal plane in 3D
    float verticalDirection = 0;  ///< elevation in radians; 0 in 2D
    float velocity = 0;           ///< units per second
    float emitterAngle = 0;       ///< the emitter's 2D angle at birth, degrees

    bool IsAlive() const { return remainingLife != 0; }
    /// 0 at birth, 100 at death.
    float GetLifePercent() const { return LifePercentOf(remainingLife, totalLife); }
};

/// The life percent last worked out for a particle, and its place in the tables over life. A step works them out for
/// each particle and a frame draws with them, so this spares the frame the division and the look-up. Writing either of
/// the particle's lives forgets it (`LifeRef`), and so does a type whose tables are sampled afresh
/// (`CDimension::Refresh`).
struct LifeMemo {
    /// The percent of a memo that holds nothing: no life gives it.
    static constexpr float kNone = std::numeric_limits<float>::quiet_NaN();

    float percent = kNone;
    int sample = 0;

    /// Whether a memo's percent is one: `kNone` is the one float that is unequal to itself.
    static bool Holds(float percent) { return percent == percent; }

    struct Place {
        float percent;
        int sample;
    };
};

/// The swinging of a particle's direction that makes its motion random. Angles are degrees.
struct WobbleState {
    float current = 0;
    float target = 0;  ///< its sign is the side to which the particle swings
    float amplitude = 0;
    float timer = 0;  ///< time left of the swing; when negative, what is left of the pause after it
};

/// The fast sine and cosine of the angle last asked for. Most particles keep their direction for life.
class CachedAngle {
public:
    CachedAngle() = default;
    /// Holds `value` for `radians`, as `Of(radians)` would have left it.
    CachedAngle(float radians, SinCos value) : angle(radians), value(value) {}

    SinCos Of(float radians)
    {
        if (radians != angle) [[unlikely]] {
            angle = radians;
            value = Compute(radians);
        }
        return value;
    }

    float Angle() const { return angle; }
    SinCos Value() const { return value; }
    static SinCos Compute(float radians);

private:
    float angle = std::numeric_limits<float>::quiet_NaN();
    SinCos value;
};

/// The values that a particle drew at birth for its motion and size, before the curves over its life scale them.
struct ParticleDetails {
    float baseSize = 0;
    float secondSize = 0;  ///< the depth of a model particle, with its curve applied
    float weight = 0;
    float spin = 0;  ///< degrees per second
    float orbitAngle = 0;
    float orbitRate = 0;
    WobbleState wobble;
    CachedAngle heading;  ///< of the direction; derived, and never saved
};

/// What a frame reads of a particle beyond its record to colour it, in half a cache line of its own, so that drawing
/// does not stream the details of its motion. A step writes the memo.
struct alignas(32) ParticleLook {
    LifeMemo life;                ///< derived, and never saved
    float visibility = 100;       ///< percent
    float colourOffset = 0;       ///< where it starts on the colour curve, percent
    std::uint32_t birthTint = 0;  ///< see `EmitterTint::birthTint`
};

/// Gives a particle the size that the tables over its life have at a place. Either a record and its details, or
/// references to them in their block.
template <class Record, class Details>
void ApplySizeTables(Record&& particle, Details&& details, const LifeFactors& factors)
{
    particle.size = details.baseSize * factors.width;
    particle.heightFactor = factors.heightOverWidth;
    details.secondSize = details.baseSize * factors.depth;
}

/// How a model particle stands: where its axis points, and its turn around that axis in degrees.
struct ModelAttitude : DirectionAndSpin {
    ModelAttitude() : DirectionAndSpin{{0, 1, 0}} {}
};

/// How far a particle has come along the path of its type.
struct PathProgress {
    static constexpr float kOffPath = -32000;

    float startTime = 0;  ///< the age in seconds at which it set out, or `kOffPath` once it has left
    VECTOR3 lastPoint;
};

}  // namespace Zuverida
