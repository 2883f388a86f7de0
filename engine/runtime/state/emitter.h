#pragma once

#include "engine/base/scoped_value.h"
#include "engine/model/emitter/emitter_settings.h"
#include "engine/runtime/state/birth_zone.h"
#include "engine/runtime/state/emitter_path.h"
#include "engine/runtime/state/emitter_state.h"
#include "engine/runtime/state/environment.h"
#include "engine/runtime/state/events.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace Zuverida {

class CCompiSystem;
class CDimensionSystem;
class CFolder;
class CGraphics;
class CItem2;
class CParticleSorter;
class CParticleSystemLib;
class CTimeline;
class CTrack;
class LodSwitch;
struct Context;
enum class SortingMode : std::int32_t;

/// What an emitter plays. The graphics kinds are those of `CItem::GetGraphicsKind`.
enum class BindingKind { OtherGraphics = -1, Folder, Definition, Picture, Text, Model, Video };

enum class StepResult { Running, Ended };

/// One running instance of an effect: a single emitter bound to a definition, or a group that owns such emitters and
/// moves, steps and restarts them together. `Parts` serves both, since a single emitter is its own only part.
///
/// The emitter shares its definition with the effect tree and with its duplicates, and owns everything else. It must be
/// bound again after particles types were added to the definition, removed or reordered. Its state is a set of small
/// public records; timing queries are in emitter_timing.h, particle access in particle_iterator.h.
class CDoruvEmitter {
public:
    explicit CDoruvEmitter(std::shared_ptr<RuntimeEnvironment> environment = std::make_shared<RuntimeEnvironment>());
    CDoruvEmitter(const CDoruvEmitter&) = delete;
    CDoruvEmitter& operator=(const CDoruvEmitter&) = delete;
    virtual ~CDoruvEmitter();

    // Binding. Each of the loading operations clears first, and only clears when it is given null.

    /// Unbinds. The tint, opacity, seed, loop mode, bounds and file path stay.
    void Clear();
    virtual void LoadDefinition(std::shared_ptr<CParticleSystemLib> source);
    /// Becomes the group of all emitters below `source`, depth first. The folder must outlive the binding.
    virtual void LoadFolder(CFolder* source);
    /// Shows a picture, text, model or video as one particle, through `privateDefinition`, which must be a fresh one.
    void LoadCopy(CGraphics& item, std::shared_ptr<CParticleSystemLib> privateDefinition);
    /// Becomes a copy of `source` that starts from the beginning and needs no folder.
    void Duplicate(const CDoruvEmitter& source);
    /// Adds a member to this group; with null it is left unbound for the caller to bind.
    CDoruvEmitter& AddChildEmitter(std::shared_ptr<CParticleSystemLib> source);
    CDoruvEmitter& AppendChild(std::unique_ptr<CDoruvEmitter> child);
    /// From now on follows a copy of the item's track on a timeline of its own, so that it can be moved by its keys
    /// without moving other emitters of the item, and no longer needs a folder or graphics item. A group must have
    /// its members by then.
    void TakeOwnTrack(CItem2& item);

    // Structure

    /// The members of a group, or a single emitter itself.
    std::span<CDoruvEmitter* const> Parts() const { return parts; }
    int GetEmitterCount() const { return static_cast<int>(parts.size()); }
    /// A part; this emitter for an index that names none.
    CDoruvEmitter& GetEmitter(int index);
    CDoruvEmitter* GetParent() const { return parent; }
    CDoruvEmitter& GetTopEmitter() { return parent ? *parent : *this; }
    const CDoruvEmitter& GetTopEmitter() const { return parent ? *parent : *this; }
    bool IsGroup() const { return !definition; }
    bool HasEmitters() const { return !parts.empty(); }
    BindingKind GetBindingKind() const { return bindingKind; }
    bool OwnsDefinition() const { return bindingKind == BindingKind::Definition; }
    /// Where the revision fixes it at binding, `IsStored3d`; else what the definition says now (any member's, for a
    /// group). Always for a group settled as 3D.
    bool Is3d() const;
    /// What the definition said when the emitter was bound; for a group, whether any member was 3D then.
    bool IsStored3d() const { return stored3d; }
    /// Settles a group as 3D when any of its members is, once they are bound.
    void StoreGroup3d();
    /// Settles a group of levels of detail as 3D, whatever its members are, in every revision.
    void SettleAs3d() { stored3d = always3d = true; }

    /// Null for a group.
    const std::shared_ptr<CParticleSystemLib>& GetDefinition() const { return definition; }
    /// Whether living particles move with the emitter, and whether they turn with it. Both are the definition's, so
    /// the duplicates that share it share them. Only for an emitter with a definition.
    bool& ParticlesAttached() const;
    bool& DirectionAttached() const;
    /// The definition of the first part.
    CParticleSystemLib* GetParticleSystem() const;
    /// The definition that the scene shows: that of the first part with a definition of its own that the level of
    /// detail does not hide, else `GetParticleSystem`.
    CParticleSystemLib* GetShownParticleSystem() const;
    /// The running particles types of the first part.
    CDimensionSystem* GetDimensionSystem() const;
    int GetParticlesTypeCount() const;
    /// The definition, or the folder of a group that has one.
    CItem2* GetItem() const;
    /// The item that `LoadCopy` was given, which must outlive the binding unless `TakeOwnTrack` lets go of it.
    CGraphics* GetGraphics() const { return graphics; }
    /// The transform track that the emitter follows: its own, else its item's. Null when it has neither.
    CTrack* GetTrack() const;
    /// The timeline of `GetTrack`.
    CTimeline* GetTimeline() const;

    /// Null for a group.
    CCompiSystem* GetCompiledSet() const { return compiledSet; }
    CCompiSystem* GetOwnCompiledSet() const { return ownCompiledSet.get(); }
    /// Runs on a set that the caller keeps alive, built from a definition with the same particles types.
    void UseCompiledSet(CCompiSystem& set);
    void UseOwnCompiledSet();

    RuntimeEnvironment& GetEnvironment() const { return *environment; }
    RuntimeHost& GetHost() const { return *environment->host; }
    /// The top emitter's.
    Context& GetContext();

    // Playing. Times are milliseconds.

    /// Advances every part. A negative time only places them.
    /// @return false once every part has ended, unless the host handles the end itself.
    bool Update(double milliseconds);
    /// Advances one part, in one step or in whole fixed steps, and places it on its track.
    StepResult UpdateEmitter(double milliseconds);
    /// Makes this emitter's birth zone, where it stands now, the one in force for all parts.
    void SelectBirthZone();
    /// Puts every part back to its start at once.
    virtual void Restart();
    /// Lets the next step restart this emitter alone; its particles stay until then.
    virtual void ResetState();
    /// Removes all particles and lets the next step restart every part.
    void ResetToStart();
    /// As `ResetToStart`, and gives the particles' memory back.
    void Stop();
    /// Lets every part count its fixed steps afresh.
    void RequestRestart();
    bool IsRestartPending() const;
    void SetInterrupt(bool interrupted);
    bool IsInterpolationMode() const;
    void SetInterpolationMode(bool interpolated);
    /// The time that is shown.
    double GetTime() const;
    /// Sets the time of the emitter and its parts, and nothing else.
    void SetTime(double time);
    /// Moves one part to a time of its life, without simulating the way there.
    void SetTimeAndPosition(double time);
    /// As `SetTimeAndPosition` for every part, each at its own speed.
    void SetGroupTime(double time);

    // Placing. A group carries its members along; particles that are not attached stay where they are in the scene.

    void SetPosition(const VECTOR3& position);
    void SetPosition2d(float x, float y);
    void SetDirection2d(float degrees);
    void SetOrientation(const QUATERNION& orientation);
    void SetOwnScale(float scale);
    /// The scale in the scene: the emitter's own times its group's.
    float GetScale() const;
    /// The 2D position that the definition stores for the scene; the emitter itself stays where it is. Without a
    /// definition nothing is stored, and the position read is 0, 0.
    void SetItemPosition2d(int x, int y);
    void GetItemPosition2d(int& x, int& y) const;
    /// Takes scale, opacity, position and direction from the track at the time that is shown.
    void ApplyTrack();
    /// Gives the path beams their line. False for a group and for a definition without such a type.
    bool SetPath(std::span<const VECTOR3> points);
    /// Takes that line from the position keys of the track, if they have changed since it last did.
    void RefreshPath();

    /// Brings `GetTransform` and `GetTurn` of every part up to date; needed after writing to `placement` directly.
    void MarkPlacementChanged();
    const EMITTER_TRANSFORM& GetTransform() const { return transform; }
    const EmitterTurn& GetTurn() const { return turn; }
    /// Births from now until it is put back take none of the emitter's turn.
    [[nodiscard]] ScopedValue<EmitterTurn> SuspendTurn() { return {turn, EmitterTurn{}}; }

    // Drawing order

    SortingMode GetSortingMode() const { return sortingMode; }
    /// Sets the mode of the emitter and its parts.
    void SetSortingMode(SortingMode mode);
    /// The item's stored mode where this emitter can use it, else none.
    SortingMode GetStoredSortingMode() const;

    Placement placement;
    EmitterClock clock;
    FixedStepClock fixedSteps;
    LoopMode loopMode = LoopMode::None;
    EmitterSeed random;
    EmitterTint tint;
    EmitterBounds bounds;
    BirthZoneSettings birthZone;
    EmitterPath path;
    EmitterOrigin origin;
    EventQueue events;                        ///< of a top emitter, for all its parts
    VIEW_BASIS viewBasis = GetDefaultView();  ///< likewise
    /// See `GetParticleSorter`. Others may watch it through a weak pointer, but must not keep it alive.
    std::shared_ptr<CParticleSorter> sorter;
    /// Null for an effect without levels of detail; see `SetLods`.
    std::unique_ptr<LodSwitch> lods;
    /// From where a part is to where it is about to jump, during the step that gives birth to its tails.
    std::optional<VECTOR3> tailJump;

    double startTime = 0;               ///< seconds at which a graphics item appears
    bool startAtInterval1 = false;      ///< a group whose members all begin at their interval 1
    bool followsGroupPlacement = true;  ///< a member that moves, turns, scales and fades with its group
    bool drawByLayers = false;
    bool active = true;    ///< false while the level of detail hides this member
    float lodFade = 1;     ///< opacity while the level of detail changes
    bool aimedAt = false;  ///< a magnet or a creating action has named it since it was bound
    /// The magnet records of particles types that name this emitter. A group's restart rewinds a member at once while
    /// it has any, since those that aim at it may step before it.
    int magnetUseCount = 0;
    void ReleaseMagnetUse() { magnetUseCount = std::max(magnetUseCount - 1, 0); }

private:
    struct OwnTrack;

    /// A definition that is `shared` with a running original keeps the modes that emitters have given it.
    void BindDefinition(std::shared_ptr<CParticleSystemLib> source, bool shared = false);

    void CopyRunSettings(const CDoruvEmitter& source);
    void RestartEmitter();

    void AdvanceGroup(double milliseconds, bool restarting);
    void RewindMagnetTargets();
    bool UpdatePart(CDoruvEmitter& part, double milliseconds);
    StepResult UpdateInFixedSteps(double milliseconds);
    StepResult CatchUpWithTime(double stepLength);
    bool EndRun();

    bool IsScaledByGroup() const;
    void PlaceInGroup(Placement local, bool track3d);
    void TakePlacementSnapshot();

    std::shared_ptr<RuntimeEnvironment> environment;
    bool stored3d = false;  ///< see `IsStored3d`
    bool always3d = false;  ///< see `SettleAs3d`
    BindingKind bindingKind = BindingKind::Folder;
    std::shared_ptr<CParticleSystemLib> definition;
    CFolder* folder = nullptr;
    CGraphics* graphics = nullptr;
    std::unique_ptr<OwnTrack> ownTrack;

    std::unique_ptr<CCompiSystem> ownCompiledSet;
    CCompiSystem* compiledSet = nullptr;
    std::unique_ptr<CDimensionSystem> dimensions;
    std::unique_ptr<Context> context;

    CDoruvEmitter* parent = nullptr;
    std::vector<std::unique_ptr<CDoruvEmitter>> children;
    std::vector<CDoruvEmitter*> parts;

    EMITTER_TRANSFORM transform;
    EmitterTurn turn;
    SortingMode sortingMode{};
};

}  // namespace Zuverida
