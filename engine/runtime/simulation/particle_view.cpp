#include "engine/runtime/simulation/particle_view.h"

#include "engine/model/emitter/particle_type.h"
#include "engine/runtime/emitter.h"

namespace Zuverida {

ParticleViewer::ParticleViewer(CDimension& dimension)
    : dimension(dimension), pool(dimension.pool), traits(dimension.traits), transform(dimension.GetTransform()),
      colours(dimension.GetCurves().tables.color), factorsAt(dimension.GetCurves().tables.GetFactors())
{
    const CDoruvEmitter& emitter = dimension.GetEmitter();
    const CParticlesLib& type = dimension.GetType();
    if (emitter.tint.mode == ColourMode::White)
        colouring = Colouring::White;
    else if (type.randomColour)
        colouring = type.constColour ? Colouring::Constant : Colouring::Flickering;
    colourRepeat = type.colourRepeat;
    lodFade = emitter.lodFade;
    tintFactor = emitter.tint.GetFactor();
    tint = emitter.tint.tint;
    blend = emitter.fixedSteps.GetBlend();
    untintedOverLife = colouring == Colouring::OverLife && tintFactor == 0;
    // A NaN stays one, and the short ways take none in a colour.
    unitFactors = transform.opacity == 1 && lodFade == 1 && colourRepeat == 1;
    // A link to a stored view or a previous state, or to a carrier, needs one to be there.
    viewsOrCarriers = !pool.storedViews.views.empty() || dimension.GetParentType() != nullptr;
    linksPossible = viewsOrCarriers || !pool.previous.states.empty();
}

std::uint32_t ParticleViewer::ComputeRgb(int index, float life, int sample) const
{
    if (colouring == Colouring::White)
        return 0xFFFFFF;
    return colours.GetCompiledColor(GetColourPosition(index, life, sample), colourRepeat,
                                    GatherReads::BirthTint(pool, index), tintFactor, tint);
}

float ParticleViewer::GetColourPosition(int index, float life, int sample) const
{
    const float offset = GatherReads::ColourOffset(pool, index);
    if (colouring == Colouring::OverLife)
        return ShiftLife(life, offset);
    return colouring == Colouring::Constant ? offset : GetFlickerPosition(index, sample);
}

// Looks random but takes no draw, so that drawing never changes what is simulated.
float ParticleViewer::GetFlickerPosition(int index, int sample) const
{
    const auto bits = [](int value) { return static_cast<std::uint32_t>(value); };
    const int moment = TruncateToInt(dimension.GetEmitter().clock.lifePercent * 123);
    return static_cast<float>((bits(index) * 456 + bits(moment) + bits(pool.highWater) * 789 + bits(sample) * 657341) %
                              101);
}

VECTOR3 ParticleViewer::GetCarrierPosition(int index) const
{
    VECTOR3 sum;
    const CDimension* type = &dimension;
    for (int carried = GatherReads::Parent(pool, index); carried != kNoParticle;) {
        type = type->GetParentType();
        const ParticlePool& carriers = type->pool;
        if (GatherReads::IsStuck(carriers, carried))
            return sum + transform.ToLocal(GatherReads::PoseOf(carriers, carried).position);
        sum += Blend(carriers, carried).GetPosition();
        carried = GatherReads::Parent(carriers, carried);
    }
    return sum;
}

}  // namespace Zuverida
