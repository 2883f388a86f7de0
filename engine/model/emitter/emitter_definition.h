#pragma once

#include "engine/model/emitter/emitter_settings.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/model/items/scene_item.h"

#include <optional>

namespace Zuverida {

/// The curves of an emitter, by the numbers that the editor and the C interfaces use. Those from `Zoom` on are factors
/// on what the particle types say.
enum class EmitterParam {
    Shape,
    EmissionRange,
    Angle,
    Tint,
    Zoom,
    Life,
    Number,
    Size,
    Velocity,
    Weight,
    Spin,
    AngularVelocity,
    MotionRand,
    Visible,
    Count
};

/// What the run flags of a definition depend on, of the emitter that runs it.
struct RunningPlacement {
    bool is3d = false;  ///< the emitter, or the group that it belongs to
    /// How many particle systems the emitter runs.
    int systemCount = 0;
    QUATERNION orientation;
};

/// An emitter as the user edits it and the file stores it: timing, curves, shapes and an ordered list of particle
/// types, which it owns. Running emitters share it and write only its run flags and its types' derived data.
class CParticleSystemLib : public CItem2, public EmitterSettings, public EmissionSource {
public:
    static constexpr int kMaxTypes = 100;
    static constexpr int kParamCount = static_cast<int>(EmitterParam::Count);
    static constexpr int kAppend = -1;

    /// Set by `UpdateRunFlags`: the emitter runs in 3D, and does so although its shapes are 2D.
    bool works3d = false;
    bool forcedOnly3d = false;
    /// Whether living particles move and turn with the running emitters of this definition: never stored, and set
    /// from `particleMode` when an emitter is bound to it afresh. Duplicates share them with their original.
    bool particlesFollow = true;
    bool particlesTurn = true;

    /// A nameless point without particle types.
    CParticleSystemLib();
    ~CParticleSystemLib() override;

    ItemKind Kind() const override { return ItemKind::Emitter; }
    /// A light record holds the settings and only the switch of each type, and is read over what is there.
    void Serialize(Archive& archive) override;
    int GetImageIndex() const override { return iconIndex; }
    int GetSelectedImageIndex() const override { return iconIndex == kNoIcon ? kNoIcon : iconIndex + 1; }
    bool IsPlayableUnit() const override;
    bool IsItem3d() const override { return Is3d(true); }

    /// Back to a new emitter.
    void SetDefaults();
    /// Becomes what `source` would be after saving and opening; stored pictures and models are shared.
    void CopyFrom(CParticleSystemLib& source);
    /// Becomes the holder of a level of detail's changes to `source`: its own curves are off, and it has a type with
    /// the key and the curves of each of the source's.
    void CreatePreviewEmitter(const CParticleSystemLib& source);

    // ---- Curves and shapes

    const CParamLib& Curve(EmitterParam param) const;
    CParamLib& Curve(EmitterParam param) { return const_cast<CParamLib&>(std::as_const(*this).Curve(param)); }
    /// Null for a number that names no curve.
    CParamLib* GetParamOrShape(int number);
    /// Whether the types have the same curves, pair by pair.
    bool HasSameParams(const CParticleSystemLib& other) const;

    /// Whether a shape that gives birth is 3D, or `countForced` and the emitter is forced to be.
    bool Is3d(bool countForced) const;
    /// Prepares the source of the current shape, and of that of every type.
    void ResetShapes(const ShapeSourceProvider* provider = nullptr);
    /// Refreshes `works3d`, `forcedOnly3d` and the run state of every type; without a placement, as if it stood alone.
    void UpdateRunFlags(const std::optional<RunningPlacement>& running = std::nullopt);

    // ---- Particle types

    const std::vector<std::unique_ptr<CParticlesLib>>& GetParticlesTypes() const { return types; }
    int GetParticlesTypeCount() const { return static_cast<int>(types.size()); }
    /// Null outside the list.
    CParticlesLib* GetParticlesType(int index) const;
    /// -1 when the type is another emitter's, as for a key that no type has.
    int IndexOf(const CParticlesLib& type) const;
    int FindParticlesTypeByKey(int key) const;
    CParticlesLib* FindParticlesTypeByKeyPtr(int key) const { return GetParticlesType(FindParticlesTypeByKey(key)); }

    /// Insert a new type, or one taken from any emitter. An index outside the list appends. Null when the list is full.
    CParticlesLib* InsertParticlesType(int index = kAppend);
    CParticlesLib* AddParticlesType(std::unique_ptr<CParticlesLib> type, int index = kAppend);
    /// Hands over the type alone; its children become roots. Null outside the list.
    std::unique_ptr<CParticlesLib> RemoveParticlesTypeAt(int index);
    /// Deletes the type with all its descendants. Ignores an index outside the list.
    void DeleteParticlesTypeAt(int index);

    /// Puts every type directly before its descendants. Types that descend from themselves become roots.
    void SortParticlesTypes();
    /// Types that descend from themselves become roots; the order stays.
    void BreakCircles();
    /// The type and its descendants, in list order; none outside the list.
    std::vector<const CParticlesLib*> GetTypeBlock(int index) const;
    int CountTypeBlock(int index) const { return static_cast<int>(GetTypeBlock(index).size()); }
    /// Moves the type with its descendants behind its next sibling and that one's. False when there is none.
    bool SwapTypeBlocks(int index);

protected:
    /// Lets a program have a class of its own for the types.
    virtual std::unique_ptr<CParticlesLib> CreateParticlesType();

private:
    void SerializeTiming(Archive& archive);
    void SerializeBackground(Archive& archive, int version);
    void SerializeBackgroundPictures(Archive& archive, int version);
    void SerializeLoopAndEmission(Archive& archive, int version);
    void SerializeSpace(Archive& archive, int version);
    void SerializeRunSettings(Archive& archive, int version);
    void SerializeTypes(Archive& archive);
    void SerializeCurves(Archive& archive, int version);
    void FinishLoading(int version, ParticleOrientation sharedOrientation);

    /// By `EmitterParam`, from `Tint` on.
    std::array<CParamLib, kParamCount - static_cast<int>(EmitterParam::Tint)> curves;
    std::vector<std::unique_ptr<CParticlesLib>> types;
};

}  // namespace Zuverida
