#pragma once

#include "engine/curves/color_table.h"
#include "engine/runtime/simulation/dimension.h"

namespace Zuverida {

/// Tells how the particles of one type look at the time that is shown: in the scene, blended between two steps, with
/// their colour and opacity. Making one gathers what all particles share, so make one for a pass and drop it
/// afterwards.
class ParticleViewer {
public:
    explicit ParticleViewer(CDimension& dimension);

    /// What to draw: the view taken at birth while the particle has one, else `ComputeView`.
    /// @return false for a particle that cannot be seen.
    bool GetDrawView(int index, PARTICLE_VIEW& view) const
    {
        PARTICLE_RECORD& particle = pool.records[index];
        if (particle.storedView.slot == StoredViewLink::kNone)
            return ComputeView(index, view);

        view = pool.storedViews.views[particle.storedView.slot];
        particle.storedView.drawn = true;
        PlaceInScene(particle, view);
        return true;
    }

    bool ComputeView(int index, PARTICLE_VIEW& view) const
    {
        PARTICLE_RECORD& particle = pool.records[index];
        particle.colour = ComputeColour(index);
        view = {Blend(pool, particle), particle.colour};
        PlaceInScene(particle, view);
        return IsVisible(view);
    }

    /// A8R8G8B8.
    std::uint32_t ComputeColour(int index) const
    {
        const ParticleDetails& details = pool.details[index];
        const float life = pool.records[index].GetLifePercent();
        const int sample = traits.SampleAt(life);
        const float percent = visibility.GetCyclicValue(sample) * details.visibility * transform.opacity * lodFade;
        // A negative opacity wraps around to opaque.
        const auto alpha = std::min(static_cast<std::uint32_t>(TruncateToInt(percent * 2.55f)), 255u);
        if (colouring == Colouring::White)
            return alpha << 24 | 0xFFFFFF;

        const float position = GetColourPosition(index, life, sample);
        const std::uint32_t rgb = colours.GetCompiledColor(position, colourRepeat, details.birthTint, tintFactor, tint);
        return alpha << 24 | (rgb & 0xFFFFFF);
    }

    static bool IsVisible(const PARTICLE_VIEW& view)
    {
        return view.size + view.heightFactor != 0 && view.colour >> 24 != 0;
    }

private:
    enum class Colouring { OverLife, Constant, Flickering, White };

    float GetColourPosition(int index, float life, int sample) const
    {
        const float offset = pool.details[index].colourOffset;
        if (colouring == Colouring::OverLife)
            return life + offset > 100 ? life + offset - 100 : life + offset;
        return colouring == Colouring::Constant ? offset : GetFlickerPosition(index, sample);
    }

    ParticlePose Blend(const ParticlePool& owner, const PARTICLE_RECORD& particle) const
    {
        if (particle.previousState < 0)
            return particle;
        const ParticlePose& from = owner.previous.states[particle.previousState];
        return {from.position + (particle.position - from.position) * blend,
                from.size + (particle.size - from.size) * blend,
                from.heightFactor + (particle.heightFactor - from.heightFactor) * blend,
                from.angle + GetShortestTurn(from.angle, particle.angle) * blend};
    }

    void PlaceInScene(const PARTICLE_RECORD& particle, PARTICLE_VIEW& view) const
    {
        if (particle.stuck) {
            view.position = particle.position;
            view.size = particle.size;
            view.heightFactor = particle.heightFactor;
            return;
        }
        if (particle.parent != kNoParticle)
            view.position += GetCarrierPosition(particle);
        view.position = transform.ToScene(view.position);
        view.size *= transform.scale;
    }

    float GetFlickerPosition(int index, int sample) const;

    VECTOR3 GetCarrierPosition(const PARTICLE_RECORD& particle) const;

    const CDimension& dimension;
    ParticlePool& pool;
    const TypeTraits traits;
    const EMITTER_TRANSFORM transform;
    const CCompilatorArrayColor& colours;
    const CCompilatorArray& visibility;
    Colouring colouring = Colouring::OverLife;
    float colourRepeat;

    float lodFade;
    float tintFactor;
    std::uint32_t tint;
    float blend;
};

}  // namespace Zuverida
