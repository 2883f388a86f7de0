#pragma once

#include "engine/curves/meta.h"
#include "engine/graphics/materials/material_link.h"
#include "engine/graphics/meshes/color_set.h"
#include "engine/graphics/meshes/mesh_list.h"
#include "engine/model/emitter/emission_settings.h"
#include "engine/model/emitter/event_list.h"
#include "engine/model/emitter/life_tables.h"
#include "engine/model/emitter/particle_settings.h"

#include <memory>
#include <string>

namespace Zuverida {

class CKeyArrayPosition;
class CParticleSystemLib;

/// The curves of a particle type, by the numbers that the editor and the C interfaces use.
enum class ParticleParam {
    // Over the particle's life.
    Color,
    Alpha,
    // What a particle is born with, over the emitter's time.
    Life,
    Number,
    Size,
    Velocity,
    Weight,
    Spin,
    AngularVelocity,
    MotionRand,
    Visibility,
    // Factors on the last seven, over the particle's life.
    LifeSize,
    LifeVelocity,
    LifeWeight,
    LifeSpin,
    LifeAngularVelocity,
    LifeMotionRand,
    LifeVisibility,
    // For the births of child types.
    Shape,
    EmissionDirection,
    Angle,
    Count
};

/// What follows from a type's settings and those of its emitter, worked out once for all particles of a step.
struct PARTICLES_RUN_STATE {
    bool works3d = false;  ///< the particles move in space; false for the flat ones of an emitter with 2D shapes
    bool shape3d = false;  ///< the shape that they are born from is 3D
    bool hasModels = false;
    /// Pictures in an emitter that is 3D by its shapes or its group, and in one that is only forced to be.
    bool flatIn3d = false;
    bool flatInForced3d = false;
    /// The picture turns about a pivot off its middle.
    bool hasTextureSize = false;
    /// A picture's middle is the particle's position as it stands: no pivot and no turned plane moves it.
    bool noTextureSize = true;

    bool alignAtBirth = false;
    bool keepAligned = false;
    bool randomAlignment = false;
    /// How `keepAligned` is done: by the angle in the plane, or in space, and there for a model.
    bool keepAligned2d = false;
    bool keepAligned3d = false;
    bool keepModelAligned = false;

    /// The indices of the attached child types that have trails, themselves or further down.
    std::vector<int> attachedTrailChildren;
};

/// A child type whose particles are all born together with their parent particle.
struct PARTICLES_CHILD_FOR_CREATION {
    int typeIndex = -1;
    float countFrom = 0;
    float countTo = 0;
};

enum class StartMode {
    WithEmitter,
    FromParticles,
    Prerun  ///< the emitter has been running for a while when it is first shown
};

/// One kind of particle of an emitter definition, which owns it: its look, its curves and its events. As an
/// `EmissionSource` it says how its *children* are born from its particles.
///
/// It is copied through its record. The tables, the run state and the child list are derived; the runtime refreshes
/// them.
class CParticlesLib : public ParticleSettings, public EmissionSource {
public:
    static constexpr int kParamCount = static_cast<int>(ParticleParam::Count);

    std::string name;
    CMaterialLink materialLink;
    /// When there are any and the emitter's shapes are 3D, particles are these models.
    CMeshListLib models;
    COLOR_SET_LIST colourSets;
    CMetaList metaList;
    CEventList events;
    /// The path of the path and beam kinds; may be null.
    std::unique_ptr<CKeyArrayPosition> pathKeys;

    LifeTables tables;
    PARTICLES_RUN_STATE runState;
    std::vector<PARTICLES_CHILD_FOR_CREATION> children;

    /// With the curves of a new type, no name and no key. See `CParticleSystemLib::InsertParticlesType`.
    explicit CParticlesLib(CParticleSystemLib& definition);
    CParticlesLib(const CParticlesLib&) = delete;
    CParticlesLib& operator=(const CParticlesLib&) = delete;
    virtual ~CParticlesLib();

    virtual void Serialize(Archive& archive);

    CParticleSystemLib& GetOwner() const { return *owner; }

    // ---- Curves

    const CParamLib& Curve(ParticleParam param) const;
    CParamLib& Curve(ParticleParam param) { return const_cast<CParamLib&>(std::as_const(*this).Curve(param)); }
    /// Null for a number that names no curve.
    CParamLib* GetParam(int number);
    /// All curves by number.
    void SerializeParams(Archive& archive);
    bool HasSameParams(CParticlesLib& other);
    /// Brings `tables` up to date. Cheap when nothing has changed.
    void RecompileChangedCurves();

    // ---- Family

    /// The first type of the emitter that has `parentKey`; null for a root type.
    CParticlesLib* GetParentParticles() const;
    bool IsChildOf(const CParticlesLib& type) const { return parentKey == type.key && GetParentParticles() == &type; }
    bool IsDescendantOf(const CParticlesLib& type) const;
    int CountChildTypes() const;
    bool HasChildTypes() const { return CountChildTypes() > 0; }
    bool HasAttachedTrailChild() const;
    /// Whether the type is attached to its parent and has trails, itself or by such a child.
    bool CarriesTrail() const;
    /// Brings `children` up to date.
    void BuildChildList();

    /// What this type's particles are born from: its parent type, or else its emitter.
    EmissionSource& GetEmissionSource() const;
    bool IsShape3d() const { return GetEmissionSource().shapes.GetCurrent().Is3d(); }
    bool EmitsRelativeToParent() const { return useParentDirection && GetParentParticles(); }
    StartMode GetStartMode() const;
    /// The start mode as seen by an event of `definition` that is to create particles of this type.
    StartMode GetStartModeFor(const CParticleSystemLib& definition) const;

    // ---- Look

    bool IsParticleKind() const { return kind == ParticleKind::Plain || kind == ParticleKind::Path; }
    bool IsStripMode() const { return kind == ParticleKind::Beam || kind == ParticleKind::Trail; }
    /// Also takes up the particle limit that was last set for that family of kinds.
    void SetKind(ParticleKind newKind);
    /// The number of models that particles show; 0 when they are pictures or strips.
    int GetPictureState() const;
    /// Whether `rotateModel` has an effect.
    bool HasOwnPicture() const;
    /// Whether `alignToMotion` has an effect.
    bool NeedsRender() const;
    /// Whether `orientationOnQuaternion` has an effect.
    bool AllowsTrail() const;
    /// Whether the material, or the pictures of its first layer, are shared with others.
    bool HasLinkedPicture() const;
    /// Prepares the material link for drawing this type, which may be the one that shows a model item. Null when a
    /// shared material is gone.
    CMaterial* ResolveMaterial(bool onEmitterModel = false);

    VECTOR3 GetAxisDirection() const { return UnitVectorOf(axis); }
    /// The type's own axis.
    VECTOR3 GetRotatedAxis() const;

    /// Gives the type an empty path.
    void ResetPathKeys();
    void DeletePathKeys();

private:
    friend class CParticleSystemLib;

    CParticleSystemLib* owner;
    /// By `ParticleParam`, up to those of the emission source.
    std::array<CParamLib, static_cast<std::size_t>(ParticleParam::Shape)> curves;
};

}  // namespace Zuverida
