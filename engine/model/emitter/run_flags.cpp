// What the runtime needs to know about an emitter's types, worked out ahead of the loops over particles.

#include "engine/model/emitter/emitter_definition.h"

namespace Zuverida {

namespace {

void UpdateSpace(CParticlesLib& type, bool shapes3d, const RunningPlacement& running)
{
    const CParticleSystemLib& emitter = type.GetOwner();
    PARTICLES_RUN_STATE& state = type.runState;
    state.works3d = emitter.works3d;
    state.shape3d = type.IsShape3d();
    state.hasModels = state.shape3d && type.GetPictureState() > 0;
    state.hasTextureSize = type.textureSize != PicturePivot{};
    state.noTextureSize = !state.hasTextureSize;

    const bool flat = emitter.works3d && !state.hasModels;
    state.flatInForced3d = flat && emitter.forcedOnly3d;
    state.flatIn3d = flat && !emitter.forcedOnly3d;

    // The particles of a 2D emitter in a 3D scene stay in their plane, which is placed as a whole.
    if (emitter.works3d && !shapes3d && type.kind != ParticleKind::Trail) {
        const bool planeStaysPut = type.orientation == ParticleOrientation::FacingZ && running.systemCount <= 1 &&
                                   !HasRotation(running.orientation);
        state.works3d = false;
        state.noTextureSize = state.noTextureSize && planeStaysPut;
    }
}

void UpdateAlignment(CParticlesLib& type)
{
    const CParticleSystemLib& emitter = type.GetOwner();
    PARTICLES_RUN_STATE& state = type.runState;
    const bool alignsAtBirth = type.NeedsRender();
    state.alignAtBirth = alignsAtBirth && type.alignToMotion;
    state.keepAligned = type.IsParticleKind() && type.keepAlignedToMotion && (!alignsAtBirth || type.alignToMotion);
    state.randomAlignment = type.IsParticleKind() && type.randomAlignment;

    const bool inSpace = emitter.works3d && !emitter.forcedOnly3d;
    state.keepAligned2d = state.keepAligned && !inSpace;
    state.keepAligned3d = state.keepAligned && inSpace;
    state.keepModelAligned = state.keepAligned && state.hasModels;
}

void UpdateTrailChildren(CParticlesLib& type)
{
    const CParticleSystemLib& emitter = type.GetOwner();
    type.runState.attachedTrailChildren.clear();
    for (int index = 0; index < emitter.GetParticlesTypeCount(); ++index) {
        const CParticlesLib& other = *emitter.GetParticlesType(index);
        if (other.IsChildOf(type) && other.CarriesTrail())
            type.runState.attachedTrailChildren.push_back(index);
    }
}

}  // namespace

void CParticleSystemLib::UpdateRunFlags(const std::optional<RunningPlacement>& running)
{
    const bool shapes3d = Is3d(false);
    const RunningPlacement placement =
        running.value_or(RunningPlacement{.is3d = shapes3d || forced3d, .orientation = orientation});
    works3d = placement.is3d;
    forcedOnly3d = works3d && !shapes3d;

    for (const auto& type : types) {
        UpdateSpace(*type, shapes3d, placement);
        UpdateAlignment(*type);
        UpdateTrailChildren(*type);
    }
}

}  // namespace Zuverida
