#pragma once

#include "engine/base/four_floats.h"
#include "engine/runtime/simulation/dimension.h"

#include <bit>
#include <cstdint>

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
        if (particle.storedView.slot == StoredViewLink::kNone) [[likely]]
            return ComputeView(index, view);

        const PARTICLE_VIEW& stored = pool.storedViews.views[particle.storedView.slot];
        particle.storedView.drawn = true;
        view = PlaceInScene(particle, Pose::Of(stored), stored.colour);
        return true;
    }

    bool ComputeView(int index, PARTICLE_VIEW& view) const
    {
        PARTICLE_RECORD& particle = pool.records[index];
        const std::uint32_t colour = particle.colour = ComputeColour(index);
        view = PlaceInScene(particle, Blend(pool, particle), colour);
        return IsVisible(view);
    }

    /// A8R8G8B8.
    std::uint32_t ComputeColour(int index) const
    {
        const ParticleDetails& details = pool.details[index];
        const auto [life, sample] = details.life.PlaceOf(pool.records[index], traits);
        const float percent = factorsAt[sample].visibility * details.visibility * transform.opacity * lodFade;
        const std::uint32_t alpha = ToAlpha(percent * 2.55f);
        if (untintedOverLife && (details.birthTint & 0xFF) == 0) [[likely]]
            return alpha << 24 | (colours.GetColor(ShiftLife(life, details.colourOffset), colourRepeat) & 0xFFFFFF);
        return alpha << 24 | (ComputeRgb(index, life, sample) & 0xFFFFFF);
    }

    static bool IsVisible(const PARTICLE_VIEW& view)
    {
        // Either zero by the bits, which spares the float comparison its step for a NaN.
        return std::bit_cast<std::uint32_t>(view.size + view.heightFactor) << 1 != 0 && view.colour >> 24 != 0;
    }

private:
    enum class Colouring { OverLife, Constant, Flickering, White };

    /// A `ParticlePose` whose position and size are blended and scaled as one.
    struct Pose {
        FourFloats body;
        float heightFactor, angle;

        static Pose Of(const ParticlePose& pose)
        {
            return {Pack(pose.position, pose.size), pose.heightFactor, pose.angle};
        }
        VECTOR3 GetPosition() const { return {body[0], body[1], body[2]}; }
    };

    /// Adding a negative zero changes no float, not even a zero.
    static FourFloats Pack(const VECTOR3& position, float size = -0.0f)
    {
        return FourFloats{position.x, position.y, position.z, size};
    }

    /// A negative opacity wraps around to opaque.
    static std::uint32_t ToAlpha(float opacity)
    {
        // By the bits, from zero to 255 is one comparison.
        if (std::bit_cast<std::uint32_t>(opacity) <= std::bit_cast<std::uint32_t>(255.0f)) [[likely]]
            return static_cast<std::uint32_t>(opacity);
        if (opacity >= 0)
            return static_cast<std::uint32_t>(opacity < 255 ? opacity : 255);
        return opacity <= -1 ? 255 : 0;
    }

    static float ShiftLife(float life, float offset)
    {
        return life + offset > 100 ? life + offset - 100 : life + offset;
    }

    Pose Blend(const ParticlePool& owner, const PARTICLE_RECORD& particle) const
    {
        const Pose to = Pose::Of(particle);
        if (particle.previousState < 0)
            return to;
        const Pose from = Pose::Of(owner.previous.states[particle.previousState]);
        return {from.body + (to.body - from.body) * blend,
                from.heightFactor + (to.heightFactor - from.heightFactor) * blend,
                from.angle + GetShortestTurn(from.angle, to.angle) * blend};
    }

    PARTICLE_VIEW PlaceInScene(const PARTICLE_RECORD& particle, Pose pose, std::uint32_t colour) const
    {
        if (particle.stuck) [[unlikely]] {
            pose = {Pose::Of(particle).body, particle.heightFactor, pose.angle};
        } else {
            if (particle.parent != kNoParticle) [[unlikely]]
                pose.body += Pack(GetCarrierPosition(particle));
            pose.body = pose.body * transform.scale + scenePosition + sceneOffset;
        }
        return {{pose.GetPosition(), pose.body[3], pose.heightFactor, pose.angle}, colour};
    }

    std::uint32_t ComputeRgb(int index, float life, int sample) const;
    float GetColourPosition(int index, float life, int sample) const;
    float GetFlickerPosition(int index, int sample) const;

    VECTOR3 GetCarrierPosition(const PARTICLE_RECORD& particle) const;

    const CDimension& dimension;
    ParticlePool& pool;
    const TypeTraits traits;
    const EMITTER_TRANSFORM transform;
    const FourFloats scenePosition = Pack(transform.position), sceneOffset = Pack(transform.scaledOffset);
    const CCompilatorArrayColor& colours;
    const LifeFactorLookup factorsAt;
    Colouring colouring = Colouring::OverLife;
    bool untintedOverLife;
    float colourRepeat;

    float lodFade;
    float tintFactor;
    std::uint32_t tint;
    float blend;
};

}  // namespace Zuverida
