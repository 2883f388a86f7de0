#pragma once

// The groups of settings of a particle type that are records of their own.

#include "engine/base/math.h"

#include <cstdint>

namespace Zuverida {

class Archive;

/// What becomes of living particles when their emitter jumps with a tail.
enum class ExistingParticles : std::int32_t { Tail, Destroy, Move, NoMove, MoveDefault, Last = MoveDefault };

/// How a type fills the way when its emitter jumps. The names are those of the C interface.
struct DORUV_TAIL {
    ExistingParticles existing_particles = ExistingParticles::Tail;
    float factor = 0;
    int count = 0;
    float distance = 100.0f;
    float step = 0;
    bool rand = true;
    bool single_source = true;
    bool direction = true;
    float animation_position = 0;
    /// The two ends, in percent, of the share of their life that the particles of a tail have behind them at birth;
    /// either end outside 0 to 100 counts as 0.
    float over_life1 = 0;
    float over_life2 = 0;
    /// The sizes of the particles of a tail at the new and at the old end of the way; two zeros leave them as drawn.
    float size1 = 0;
    float size2 = 0;
    bool emitter_end = true;

    void Serialize(Archive& archive);
    bool operator==(const DORUV_TAIL&) const = default;
};

/// The point about which a model particle spins, and the editor's tool for placing it.
struct PIVOT3D {
    int x = 0, y = 0, z = 0;
    int radius = 50;
    int step = 7;
    std::int32_t firstWord = 0;  ///< stored first and kept as read; no reset changes it

    void Serialize(Archive& archive);
    /// Leaves out `firstWord`.
    bool operator==(const PIVOT3D& other) const;
};

/// Which size counts for a particle whose sizes differ along its axes.
enum class PhysicSizeMode : std::int32_t { Smallest, Largest, Middle, Last = Middle };

/// How large a particle is when it collides, and the obstacle on which the editor lets the user try that.
struct PARTICLE_PHYSIC_SIZE {
    float radius = 0.05f;  ///< as a share of the particle's size
    PhysicSizeMode sizeMode = PhysicSizeMode::Smallest;

    bool rectangle = true;  ///< the test obstacle is a rectangle or box, and not a circle or sphere
    int obstacleRadius = 100;
    float obstacleAngle = 0;
    int obstacleHalfWidth = 100, obstacleHalfHeight = 100, obstacleHalfDepth = 100;
    VECTOR3 position;  ///< of the emitter, relative to the test obstacle
    int grid = 7;
    std::int32_t firstWord = 0;  ///< stored first and kept as read

    void Serialize(Archive& archive);
    /// Leaves out `firstWord`, and the half-depth, which cannot be edited.
    bool operator==(const PARTICLE_PHYSIC_SIZE& other) const;
};

/// What a particle does at the end of its path.
enum class PathEnd : std::int32_t { Destroy, Stop, ToBeginning, Continue, Last = Continue };

/// The settings of legacy beams. Lengths and counts come from files unchecked, unless they say otherwise.
struct PATH_BEAM_SETTINGS {
    static constexpr int kMaxPaths = 1000;
    static constexpr int kMaxPlanes = 360;

    bool noise = false;
    int pathCount = 1;  ///< 1 to `kMaxPaths`
    float noiseRate = 10.0f;
    int noiseDeviation = 50;
    bool fixedNoiseStep = false;
    int noiseStep = 100;

    bool noSegments = true;  ///< the beam is solid, and not cut into dashes
    int segmentLength = 100;
    int segmentStep = 50;  ///< the gap between dashes
    int maxSegments = 0;   ///< 0: no limit
    int startPosition = 0;
    float moveSpeed = 0;
    PathEnd pathEndMode = PathEnd::Destroy;
    bool brokenEdges = false;

    float collapseSpeed = 0;
    float overhang = 100.0f;  ///< how far the beam reaches beyond the ends of the path, in percent
    bool simplifyVertices = false;
    bool invertPath = false;
    bool considerOrientation = false;
    bool sharedCalculation = true;  ///< all particles share one geometry
    bool oneParticle = true;

    float textureOffsetSpeed = 0;
    bool stretchTexture = true;
    bool textureEachSegment = false;

    int planeCount = 1;  ///< 1 to `kMaxPlanes`
    float planeStep = 0;
    float startAngle = 45.0f;
    float rotationSpeed = 0;
    float twist = 0;

    void Serialize(Archive& archive);
    bool operator==(const PATH_BEAM_SETTINGS&) const = default;
};

enum class StripOrientation : std::int32_t { Camera, Vertical, Horizontal, Last = Horizontal };
enum class StripTextureMode : std::int32_t { Stretch, EachSegment, OnLength, Last = OnLength };

/// How the strip of a trail or a beam is drawn.
struct TRAIL_RENDER {
    static constexpr int kMaxPlanes = PATH_BEAM_SETTINGS::kMaxPlanes;

    StripOrientation orientation = StripOrientation::Camera;
    float tiling = 1.0f;
    StripTextureMode textureMode = StripTextureMode::Stretch;
    float orientationOffset = 0;  ///< degrees
    int planes = 1;               ///< 1 to `kMaxPlanes`
    bool uniteSegments = true;

    void Serialize(Archive& archive);
    bool operator==(const TRAIL_RENDER&) const = default;
};

struct TRAIL_LENGTH {
    float segmentLength = 20.0f;
    float maxLength = 120.0f;
    float reductionSpeed = 30.0f;
    float reduceAfter = 0;

    void Serialize(Archive& archive);
    bool operator==(const TRAIL_LENGTH&) const = default;
};

enum class AxisDirection : std::int32_t { PlusX, PlusY, PlusZ, MinusX, MinusY, MinusZ, Last = MinusZ };

constexpr VECTOR3 UnitVectorOf(AxisDirection direction)
{
    VECTOR3 unit;
    unit[static_cast<int>(direction) % 3] = direction < AxisDirection::MinusX ? 1.0f : -1.0f;
    return unit;
}

enum class NoiseDirection : std::int32_t { Random, Vertical, Horizontal, Last = Horizontal };

/// How a beam follows its path and how noise shakes it.
struct BEAM_CONFIG {
    static constexpr int kMaxPoints = 10000;

    int pointCount = 5;  ///< 1 to `kMaxPoints`
    bool grow = false;   ///< the beam grows along its path
    bool pathOption = false;
    bool considerDirection = false;
    AxisDirection directionMode = AxisDirection::PlusX;

    bool noise = false;
    int displacementFrom = 0;
    int displacementTo = 15;
    bool rangeOn = true;  ///< else `displacementFrom` is both bounds
    NoiseDirection noiseDirection = NoiseDirection::Random;
    float rate = 10.0f;
    bool forAll = true;     ///< all particles share one noise
    bool morphing = false;  ///< one state of the noise blends into the next

    void Serialize(Archive& archive);
    bool operator==(const BEAM_CONFIG&) const = default;
};

}  // namespace Zuverida
