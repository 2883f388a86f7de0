#pragma once

#include "engine/base/math.h"
#include "engine/model/emitter/emitter_settings.h"

#include <cstdint>
#include <string>

namespace Zuverida {

/// Where an emitter stands in the scene. A default one is neutral.
struct Placement {
    VECTOR3 position;  ///< z is 0 in 2D
    float scale = 1;
    float opacity = 1;
    float angle = 0;  ///< degrees, 2D
    QUATERNION orientation;
};

/// The turn of an emitter in the forms that births need.
struct EmitterTurn {
    float angle = 0;  ///< degrees
    float sine = 0;
    float cosine = 1;
    QUATERNION orientation;
    MATRIX4 matrix;  ///< of `orientation`

    static EmitterTurn Of(const Placement& placement);

    VECTOR3 Apply2d(const VECTOR3& v) const { return {v.x * cosine + v.y * sine, v.y * cosine - v.x * sine, v.z}; }
    VECTOR3 Apply3d(const VECTOR3& v) const { return HasRotation(orientation) ? MultiplyVectorMatrix3(matrix, v) : v; }
    VECTOR3 Undo3d(const VECTOR3& v) const
    {
        return HasRotation(orientation) ? TransformByQuaternion(orientation, v) : v;
    }
};

/// What carries the particles of an emitter from its own space into the scene.
struct EMITTER_TRANSFORM {
    VECTOR3 position;      ///< the group's for a member that follows its group, else the emitter's
    VECTOR3 scaledOffset;  ///< from the group to the member, in the group's scale
    float scale = 1;       ///< of positions and sizes: the emitter's own times the group's
    float opacity = 1;     ///< likewise
    /// Of the way a stuck particle goes on moving: the emitter's own scale times its group's, whether or not it follows
    /// its group.
    float definitionScale = 1;

    VECTOR3 ToScene(const VECTOR3& local) const { return local * scale + position + scaledOffset; }
    /// The inverse of `ToScene`; the emitter's origin at scale 0.
    VECTOR3 ToLocal(const VECTOR3& scene) const;
};

/// How far an emitter has come in its life. Times are milliseconds with the definition's speed applied.
struct EmitterClock {
    bool restartPending = true;  ///< the next step starts a new run; also how an emitter shows that it has ended
    float lifePercent = 0;
    double time = 0;
    double endTime = -1;   ///< when the run ends; -1 while it is open, and again whenever the time is set past the end
    double totalTime = 0;  ///< since the last restart, through all loops
    double frameTime = 0;  ///< `time` when the visible part of the run began, or at the last frame of a preview
    double lastStepTime = 0;
    float nextEmissionPercent = 0;
    int intervalStepCount = 0;  ///< steps taken inside the working interval
    bool finished = false;      ///< a burst that fitted into one step: it stands still until it is restarted
    bool activeThisStep = false;
    bool interrupted = false;  ///< no more births; the run ends with its last particle

    /// Goes back to time 0.
    void Rewind();
    /// Goes back to time 0 and forgets what the steps of the run have found.
    void BeginRun();
};

/// Cuts the caller's time into whole steps. The simulation runs one step ahead of what is shown, and particles are
/// drawn between the two. Steps are counted, not timed, so that frame times never change what is simulated.
struct FixedStepClock {
    bool resetPending = true;  ///< the next update starts counting afresh
    double baseTime = 0;       ///< when the counting started
    double time = 0;           ///< the time to show
    double shownStepTime = 0;
    double nextStepTime = 0;
    int stepsShown = 0;
    int stepsDone = 0;

    void StartAt(double start);
    /// The whole steps that `time` covers. A time within a thousandth of a step is moved onto that step.
    int SnapToSteps(double stepLength);
    /// How far `time` lies from the shown step towards the next, 0 to 1.
    float GetBlend() const;
};

/// An emitter's own stream of random numbers, which makes it replay whatever other emitters do.
struct EmitterSeed {
    std::uint32_t seed = 0;
    std::uint32_t previousSeed = 0;  ///< of the last run in random mode
    bool fixedSeed = true;           ///< runs start from the definition's seed, and not from a new one each

    /// Switches between the two modes; random mode takes a new seed at once.
    void SetRandomMode(bool random);
    /// Seeds the engine's generator for the first step of a run.
    void BeginRun(std::uint32_t storedSeed);
    /// Seeds the engine's generator for any later step.
    void BeginStep();
    void EndStep();
};

enum class ColourMode { None, Tint, White };

/// The colours that an emitter mixes into its particles. Colours have red in the low byte, then green and blue.
struct EmitterTint {
    ColourMode mode = ColourMode::None;
    std::uint32_t tint = 0xFFFFFF;  ///< the host's, mixed into every particle as it is drawn
    float tintStrength = 100;       ///< percent
    std::uint32_t baseColour = 0;   ///< the definition's, which particles take at birth as far as the tint curve says
    /// What a particle born now keeps for life: the strength in the low byte, then red, green and blue.
    std::uint32_t birthTint = 0;

    /// How much of `tint` is applied, 0 to 1.
    float GetFactor() const { return mode == ColourMode::Tint ? tintStrength / 100 : 0; }
    /// Takes the value of the tint curve for this step.
    void UpdateBirthTint(float strength);
    /// `birthTint` with another colour at the same strength.
    std::uint32_t BirthTintOf(std::uint32_t colour) const { return (birthTint & 0xFF) | colour << 8; }
};

/// An emitter's bounding box and the countdown to its next measurement.
struct EmitterBounds {
    VECTOR3 minimum;
    VECTOR3 maximum;
    bool valid = false;
    int period = 0;  ///< steps between measurements; 0 for never
    int countdown = 0;
    bool requested = false;

    void CountStep();
    /// Whether a measurement is due; the next period starts when it is.
    bool TakeRequest();
};

/// Where an emitter came from and how a host names it. Whoever loads or registers the emitter fills it.
struct EmitterOrigin {
    std::string filePath;
    std::int32_t fileId = 0;
    bool skipAtlas = false;  ///< its pictures lie in static atlases
    /// Its file was closed and took the pictures' bytes along; layouts leave it out until the file comes back.
    bool picturesReleased = false;
    int cameraHandle = 0;
    int handleSlot = 0;  ///< in the emitter table of its context; a copy gets its own
};

}  // namespace Zuverida
