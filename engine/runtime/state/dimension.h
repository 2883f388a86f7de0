#pragma once

#include "engine/runtime/state/beam_geometry.h"
#include "engine/runtime/state/beam_object.h"
#include "engine/runtime/state/emitter_state.h"
#include "engine/runtime/state/events.h"
#include "engine/runtime/state/orientation_frame.h"
#include "engine/runtime/state/particle_actions.h"
#include "engine/runtime/state/particle_pool.h"

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace Zuverida {

class CCompi;
class CCompiSystem;
class CDimensionSystem;
class CDoruvEmitter;
class CParticleSystemLib;
class CParticlesLib;
struct Context;

/// Numbers the particles of the types of one depth so that, sorted by number, the types take turns.
struct MIX_COUNTER {
    std::uint32_t typeCount = 0;
    std::uint32_t current = 0;
    std::uint32_t highest = 0;
    std::uint32_t start = 0;  ///< the first number of the type whose births are running
    std::uint32_t passes = 0;

    std::uint32_t TakeSerial();
    /// Hands over to the next type, or after the last one to the next step.
    void AdvanceCycle();
};

/// What a type's births carry from one step to the next.
struct BirthCounters {
    float carriedFraction = 0;  ///< of a particle, left over from the last emission point
    std::uint32_t direction = 0;
    std::uint32_t height = 0;
};

/// Which of a type's events go to the host.
struct EventSwitches {
    bool creation = false;
    bool destruction = false;
    bool existence = false;
};

/// The facts about a type that every particle asks for, gathered once per step.
struct TypeTraits {
    bool scene3d = false;   ///< the effect runs in 3D, where y points up
    bool flat = false;      ///< its emitter is a 2D one placed in a 3D scene
    bool motion3d = false;  ///< particles leave a 3D shape, with an elevation
    bool spatial = false;   ///< positions and motion turn with the emitter's 3D orientation
    bool models = false;    ///< particles are drawn as models
    bool followsPath = false;
    bool movesTrails = false;     ///< particles have trails, or carry others that do
    bool resizes = false;         ///< the size changes over life
    bool clipped = false;         ///< particles live only inside the background rectangle
    float samplesPerPercent = 0;  ///< of the tables over a particle's life

    /// The place in those tables for a particle's life so far.
    int SampleAt(float lifePercent) const { return static_cast<int>(samplesPerPercent * lifePercent); }
};

/// The emitter turn that was last applied to a particle's motion. Neighbours in the list mostly share it.
struct BirthTurnCache {
    SinCosCache angle;
    MatrixCache matrix;
};

/// One particles type running in one emitter: its particles and the little state that goes with them. What happens to
/// the particles is in birth.h, emission.h, motion.h and particle_update.h; how they look is in particle_view.h.
class CDimension {
public:
    CDimension(CDimensionSystem& owner, int index, CCompi& compiled);
    CDimension(const CDimension&) = delete;
    CDimension& operator=(const CDimension&) = delete;

    CDimensionSystem& GetOwner() const { return owner; }
    CDoruvEmitter& GetEmitter() const { return emitter; }
    Context& GetContext() const;
    const EMITTER_TRANSFORM& GetTransform() const { return transform; }
    /// Its place among the types of the definition.
    int GetIndex() const { return index; }
    /// The settings that it runs on.
    CParticlesLib& GetType() const { return *type; }
    /// The type whose curves and tables it runs on: the same, or the copy that a level of detail has changed.
    CParticlesLib& GetCurves() const { return *curves; }
    CCompi& GetCompiled() const { return *compiled; }
    /// The type whose particles emit this one.
    CDimension* GetParentType() const { return parentType; }
    /// The number of types above it in the chain of parents.
    int GetLevel() const;

    /// Runs on another compiled set from now on.
    void TakeCompiledTables(CCompi& set);
    /// Takes in what has changed in the type: its traits, its tables and the arrays that it needs.
    void Refresh();
    /// Removes all particles, without events.
    void Reset();
    /// As `Reset`, and gives their memory back.
    void Shrink();

    /// Take and give back a slot, and keep the counts; see birth.h and particle_update.h for all else that goes with
    /// it.
    int AllocateParticle();
    void FreeParticle(int particle);

    /// A particle's position in the emitter's space: its own plus those of the particles that carry it.
    VECTOR3 GetAbsolutePosition(int particle) const;
    /// A particle's position in the scene.
    VECTOR3 GetParticlePosition(int particle) const;
    bool IsInsideBackground(int particle) const;
    /// Takes a particle off its parent and leaves it where it is.
    void DetachParticle(int particle);
    /// The living particle with most of its life ahead, as a place in the living list; -1 when there is none.
    int FindYoungestLiving() const;
    /// Lets every stuck particle vanish now and die in the next step.
    void ExpireFinalParticles();
    IterationOrder GetIterationOrder() const;
    /// An event of a particle where it is now, ready to be completed and queued.
    ParticleEvent MakeEvent(ParticleEventKind kind, int particle) const;
    void AddEvent(const ParticleEvent& event) const;

    ParticlePool pool;
    TypeTraits traits;
    int livingCount = 0;  ///< the particles that count against the limits
    BirthCounters births;
    EventSwitches reports;
    OrientationFrame orientation;
    BirthTurnCache birthTurns;
    PathPointPool pathPoints;  ///< of the trails in `pool.paths`
    BEAM_GEOMETRY beam;
    BeamObject pathBeam;
    MIX_COUNTER* mixCounter = nullptr;  ///< shared with the other types of its level while they are drawn mixed

private:
    friend class CDimensionSystem;

    CDimensionSystem& owner;
    CDoruvEmitter& emitter;
    const EMITTER_TRANSFORM& transform;
    int index;
    CCompi* compiled = nullptr;
    CParticlesLib* type = nullptr;
    CParticlesLib* curves = nullptr;
    CDimension* parentType = nullptr;

public:
    /// Last, because it needs the rest to let go of its obstacles and winds.
    ParticleActions actions{*this};
};

/// The running particles types of one emitter, in the order of its definition.
class CDimensionSystem {
public:
    /// No emitter holds more particles than this, whatever its definition allows.
    static constexpr int kMostParticles = 1'000'000;

    CDimensionSystem(CDoruvEmitter& emitter, CCompiSystem& compiled);
    CDimensionSystem(const CDimensionSystem&) = delete;
    CDimensionSystem& operator=(const CDimensionSystem&) = delete;

    CDoruvEmitter& GetEmitter() const { return emitter; }
    int GetCount() const { return static_cast<int>(types.size()); }
    CDimension& operator[](int index) const { return *types[index]; }
    /// Null for an index that names none.
    CDimension* Find(int index) const;
    std::span<const std::unique_ptr<CDimension>> Types() const { return types; }

    /// The depth of the longest chain of parents, plus one.
    int GetLevelCount() const;
    int GetLevelTypeCount(int level) const;
    /// The `place`-th type of a level; null past the last.
    CDimension* GetLevelType(int level, int place) const;
    /// Starts or stops numbering particles across the types of each level.
    void RebuildSortOrder(bool mixed);
    std::span<MIX_COUNTER> MixCounters() { return mixCounters; }

    /// Brings the definition's run flags and every type up to date.
    void Refresh();
    /// Removes all particles, takes the definition's limit again and numbers the next particles from the start.
    void ResetParticlesTypes();
    /// The serial for a new particle of any of the types that this list numbers.
    std::int32_t TakeSerial()
    {
        // A long run goes round, as a 32-bit serial must.
        return std::exchange(particleCounter,
                             static_cast<std::int32_t>(static_cast<std::uint32_t>(particleCounter) + 1));
    }
    void ShrinkParticlesTypes();
    void SnapshotPreviousStates();
    void DropPreviousStates();

    int particleLimit = 0;
    int livingCount = 0;  ///< over all types
    /// The serial of the next particle. It is kept with the particles, so that a run that goes on from a stored state
    /// goes on numbering where that left off.
    std::int32_t particleCounter = 0;

private:
    void LinkParents();

    CDoruvEmitter& emitter;
    std::vector<std::unique_ptr<CDimension>> types;
    std::vector<MIX_COUNTER> mixCounters;
};

}  // namespace Zuverida
