#pragma once

#include "engine/model/emitter/type_settings.h"

namespace Zuverida {

/// What a particle is. Plain and path particles are pictures or models; the others are strips.
enum class ParticleKind : std::int32_t { Plain, Path, Beam, Trail, LegacyBeam, Last = LegacyBeam };

/// How a picture stands in a 3D scene.
enum class ParticleOrientation : std::int32_t {
    FacingX,
    FacingY,
    FacingZ,
    FacingAxis,  ///< the type's own axis
    FacingCamera,
    AroundX,  ///< upright along the axis, and turned about it towards the camera
    AroundY,
    AroundZ,
    AroundAxis,
    FacingEye,  ///< each particle turns to the camera's position
    Last = FacingEye
};

/// The axis about which a model particle spins.
enum class SpinAxis : std::int32_t { X, Y, Z, Random, AlongMotion, Last = AlongMotion };

/// How far a model particle turns to the camera.
enum class CameraOrientation : std::int32_t { Off, Full, Partial, Last = Partial };

/// When a particle's random motion next changes its course.
enum class MotionDelay : std::int32_t { Random, ByTime, ByDistance, Last = ByDistance };

/// From the middle of a picture to the point about which it turns, in pixels.
struct PicturePivot {
    int x = 0, y = 0;

    bool operator==(const PicturePivot&) const = default;
};

/// The plain settings of a particle type, with the values of a new one.
struct ParticleSettings {
    static constexpr int kMaxCurveSamples = 30000;

    bool enabled = true;
    /// Names the type within its emitter, and in events.
    int key = 0;
    /// The key of the type whose particles emit this one; 0 for a root type.
    int parentKey = 0;
    ParticleKind kind = ParticleKind::Plain;

    // Birth.
    bool singleParticle = false;
    /// All particles are born at once: at the emitter's start, or with their parent particle.
    bool oneEmission = false;
    int maxParticles = 0;     ///< 0: no limit
    int maxParticlesAlt = 5;  ///< the limit that was set for strips while the kind is none, and the reverse
    VECTOR3 offset;           ///< of the particles from their emitter
    DORUV_TAIL tail;

    // The bond with the parent particle, which is this type's emitter.
    bool attachedToEmitter = false;   ///< particles move with it
    bool destroyWithEmitter = false;  ///< and die with it
    bool useParentDirection = false;  ///< directions count from that of its motion

    // Colour.
    float colourRepeat = 1.0f;  ///< how often the colour curve runs in one life
    bool randomColour = false;  ///< each particle takes one colour from somewhere on the curve
    bool constColour = false;
    bool randomColourStart = false;
    bool linkAlphaToColour = false;

    // Drawing.
    bool keepOrder = true;
    bool oldestInBack = true;
    /// Where the picture's pivot lies.
    PicturePivot textureSize;
    ParticleOrientation orientation = ParticleOrientation::FacingCamera;
    QUATERNION orientationRotation;        ///< turns z into the type's own axis
    bool orientationOnQuaternion = false;  ///< the axis turns with the emitter
    /// How finely curves over life are sampled: 1 to `kMaxCurveSamples`.
    int curveSampleCount = 500;

    // Alignment with the motion.
    bool alignToMotion = false;  ///< at birth
    bool keepAlignedToMotion = false;
    bool randomAlignment = false;
    int alignFrom = 0, alignTo = 0;  ///< degrees

    // Motion.
    bool aroundEmitter = false;   ///< angular velocity carries a particle around the emitter instead of bending its way
    bool distanceAngle = false;   ///< it is then a distance per second, and not an angle
    Axis rotationAxis = Axis::Y;  ///< of that orbit
    bool rotateGravity = true;    ///< weight turns with the emitter
    bool motionRandWave = false;  ///< random motion swings about the first direction
    float motionSmoothness = 1.5f;
    MotionDelay motionDelayMode = MotionDelay::Random;
    float motionDelayTime = 0.5f, motionDelayTime2 = 0;
    float motionDelayDistance = 35.0f, motionDelayDistance2 = 0;
    PARTICLE_PHYSIC_SIZE physicSize;

    // Model particles.
    bool randomStartModel = false;
    float modelSpeedFrom = 3.0f, modelSpeedTo = 3.0f;  ///< models per second
    bool modelSpeedRange = false;                      ///< else `modelSpeedFrom` alone counts
    bool modelFrameOnLife = false;                     ///< the models are spread over the life instead
    PIVOT3D pivot3d;
    AxisDirection axis = AxisDirection::PlusY;  ///< where the model's nose points
    SpinAxis spinAxis3d = SpinAxis::Y;
    CameraOrientation cameraOrientation = CameraOrientation::Off;
    bool rotateModel = true;  ///< models and beams turn with the emitter
    /// Added to a particle's number wherever drawing needs a choice that differs between types.
    int renderSeed = 0;

    // Paths and strips.
    PathEnd pathEnd = PathEnd::Destroy;
    bool pathConsiderDirection = false;  ///< the path is turned into the particle's direction
    Axis pathAxis = Axis::X;             ///< the axis of the path that is turned so
    TRAIL_RENDER trailRender;
    TRAIL_LENGTH trailLength;
    BEAM_CONFIG beamConfig;
    PATH_BEAM_SETTINGS pathBeam;

    /// Only carried.
    int reservedInt = 0;
};

}  // namespace Zuverida
