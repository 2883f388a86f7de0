#pragma once

#include "engine/base/four_floats.h"
#include "engine/runtime/state/dimension.h"
#include "engine/runtime/state/quad.h"

#include <bit>
#include <cstdint>
#include <span>
#include <type_traits>

namespace Zuverida {

/// What drawing reads and writes of a particle. The viewer and the draw order reach the pool only through these, so
/// that how the pool keeps a particle's fields stays the pool's own business.
namespace GatherReads {

// Each read has two forms: by the slot's block and lane, for a reader that found them once for a particle, and by its
// index.

inline bool IsAlive(BlockSlot slot)
{
    return slot.block->remainingLife[slot.lane] != 0;
}

inline bool IsAlive(const ParticlePool& pool, int index)
{
    return IsAlive(pool.SlotOf(index));
}

inline StoredViewLink& StoredView(BlockSlot slot)
{
    return slot.block->storedView[slot.lane];
}

inline bool HasStoredView(BlockSlot slot)
{
    return StoredView(slot).slot != StoredViewLink::kNone;
}

/// Where the last step left it, and how large.
inline ParticlePose PoseOf(BlockSlot slot)
{
    const ParticleBlock& block = *slot.block;
    const int lane = slot.lane;
    ParticlePose pose;
    pose.position = {block.x[lane], block.y[lane], block.z[lane]};
    pose.size = block.size[lane];
    pose.heightFactor = block.heightFactor[lane];
    pose.angle = block.angle[lane];
    return pose;
}

inline ParticlePose PoseOf(const ParticlePool& pool, int index)
{
    return PoseOf(pool.SlotOf(index));
}

inline int PreviousState(BlockSlot slot)
{
    return slot.block->previousState[slot.lane];
}

inline bool IsStuck(BlockSlot slot)
{
    return (slot.block->lifeWord[slot.lane] & ParticleBlock::kStuckBit) != 0;
}

inline bool IsStuck(const ParticlePool& pool, int index)
{
    return IsStuck(pool.SlotOf(index));
}

inline int Parent(BlockSlot slot)
{
    return slot.block->parent[slot.lane];
}

inline int Parent(const ParticlePool& pool, int index)
{
    return Parent(pool.SlotOf(index));
}

/// Keeps the colour last drawn.
inline void SetColour(BlockSlot slot, std::uint32_t colour)
{
    slot.block->colour[slot.lane] = colour;
}

/// Its life percent and its sample of the tables over life.
template <class Traits>
LifeMemo::Place LifePlace(BlockSlot slot, const Traits& traits)
{
    const ParticleBlock& block = *slot.block;
    const int lane = slot.lane;
    if (const float percent = block.memoPercent[lane]; LifeMemo::Holds(percent)) [[likely]]
        return {percent, block.memoSample[lane]};
    const float life = LifePercentOf(block.remainingLife[lane], block.lifeWord[lane] & ParticleBlock::kTotalLifeMask);
    return {life, traits.SampleAt(life)};
}

inline float Visibility(BlockSlot slot)
{
    return slot.block->visibility[slot.lane];
}

inline float ColourOffset(BlockSlot slot)
{
    return slot.block->colourOffset[slot.lane];
}

inline std::uint32_t BirthTint(BlockSlot slot)
{
    return slot.block->birthTint[slot.lane];
}

inline std::uint32_t BirthTint(const ParticlePool& pool, int index)
{
    return BirthTint(pool.SlotOf(index));
}

}  // namespace GatherReads

/// Writes the visible particles that it is handed one after the other, as a frame keeps them. Handed to
/// `ParticleViewer::ForEachVisibleOf`, it may be handed eight at a time.
struct DrawnParticleWriter {
    DrawnParticle* next;

    void operator()(int index, const PARTICLE_VIEW& view) { *next++ = {view, index}; }
};

/// Tells how the particles of one type look at the time that is shown: in the scene, blended between two steps, with
/// their colour and opacity. Making one gathers what all particles share, so make one for a pass and drop it
/// afterwards.
class ParticleViewer {
public:
    explicit ParticleViewer(CDimension& dimension);

    /// What to draw: the view taken at birth while the particle has one, else `ComputeView`.
    /// @return false for a particle that cannot be seen.
    bool GetDrawView(int index, PARTICLE_VIEW& view) const { return GetDrawView(index, pool.SlotOf(index), view); }

    bool ComputeView(int index, PARTICLE_VIEW& view) const { return ComputeView(index, pool.SlotOf(index), view); }

    /// A8R8G8B8.
    std::uint32_t ComputeColour(int index) const { return ComputeColour(index, pool.SlotOf(index)); }

    /// `GetDrawView` and the rest for a particle whose block and lane are found.
    bool GetDrawView(int index, BlockSlot slot, PARTICLE_VIEW& view) const
    {
        StoredViewLink& link = GatherReads::StoredView(slot);
        if (link.slot == StoredViewLink::kNone) [[likely]]
            return ComputeView(index, slot, view);

        const PARTICLE_VIEW& stored = pool.storedViews.views[link.slot];
        link.drawn = true;
        view = PlaceInScene(slot, Pose::Of(stored), stored.colour);
        return true;
    }

    bool ComputeView(int index, BlockSlot slot, PARTICLE_VIEW& view) const
    {
        const std::uint32_t colour = ComputeColour(index, slot);
        GatherReads::SetColour(slot, colour);
        view = PlaceInScene(slot, Blend(pool, slot), colour);
        return IsVisible(view);
    }

    std::uint32_t ComputeColour(int index, BlockSlot slot) const
    {
        const auto [life, sample] = GatherReads::LifePlace(slot, traits);
        const float percent =
            factorsAt[sample].visibility * GatherReads::Visibility(slot) * transform.opacity * lodFade;
        const std::uint32_t alpha = ToAlpha(percent * 2.55f);
        if (untintedOverLife && (GatherReads::BirthTint(slot) & 0xFF) == 0) [[likely]]
            return alpha << 24 |
                   (colours.GetColor(ShiftLife(life, GatherReads::ColourOffset(slot)), colourRepeat) & 0xFFFFFF);
        return alpha << 24 | (ComputeRgb(index, slot, life, sample) & 0xFFFFFF);
    }

    /// Calls `visit(index, view)` for each visible particle of `indices`, in their order, and passes over those that
    /// have died.
    template <class Visitor>
    void ForEachVisibleOf(std::span<const int> indices, Visitor&& visit) const
    {
        const int* place = indices.data();
        const int* const end = place + indices.size();
        // Until a particle with a tint of its own turns up, the short way does not look for one.
        bool tinted = false;
        while (place != end) {
            if (untintedOverLife) {
                place = tinted ? VisitPlainRuns<true>(place, end, visit) : VisitPlainRuns<false>(place, end, visit);
                if (place == end)
                    break;
                tinted = tinted || (GatherReads::BirthTint(pool, *place) & 0xFF) != 0;
            }
            const int index = *place++;
            const BlockSlot slot = pool.SlotOf(index);
            if (PARTICLE_VIEW view; GatherReads::IsAlive(slot) && GetDrawView(index, slot, view))
                visit(index, view);
        }
    }

    /// The same for the `count` places of a draw order, where `indexAt(place)` gives the particle at each, which may
    /// have died since, or `kNoParticle`.
    template <class Order, class Visitor>
    void ForEachVisibleAt(const int count, const Order& indexAt, Visitor&& visit) const
    {
        for (int place = 0; place != count;) {
            if (untintedOverLife) {
                if (viewsOrCarriers)
                    place = VisitBlendedRun<true, false>(place, count, indexAt, visit);
                else if (unitFactors)
                    place = VisitBlendedRun<false, true>(place, count, indexAt, visit);
                else
                    place = VisitBlendedRun<false, false>(place, count, indexAt, visit);
            }
            if (place == count)
                break;
            const int index = indexAt(place++);
            if (index == kNoParticle)
                continue;
            const BlockSlot slot = pool.SlotOf(index);
            if (PARTICLE_VIEW view; GatherReads::IsAlive(slot) && GetDrawView(index, slot, view))
                visit(index, view);
        }
    }

    static bool IsVisible(const PARTICLE_VIEW& view)
    {
        // Either zero by the bits, which spares the float comparison its step for a NaN.
        return std::bit_cast<std::uint32_t>(view.size + view.heightFactor) << 1 != 0 && view.colour >= 1u << 24;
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

    /// With `owner` the pool of the slot.
    Pose Blend(const ParticlePool& owner, BlockSlot slot) const
    {
        const Pose to = Pose::Of(GatherReads::PoseOf(slot));
        const int previousState = GatherReads::PreviousState(slot);
        if (previousState < 0)
            return to;
        const Pose from = Pose::Of(owner.previous.states[previousState]);
        return {from.body + (to.body - from.body) * blend,
                from.heightFactor + (to.heightFactor - from.heightFactor) * blend,
                from.angle + GetShortestTurn(from.angle, to.angle) * blend};
    }

    PARTICLE_VIEW PlaceInScene(BlockSlot slot, Pose pose, std::uint32_t colour) const
    {
        if (GatherReads::IsStuck(slot)) [[unlikely]] {
            const ParticlePose& own = GatherReads::PoseOf(slot);
            pose = {Pose::Of(own).body, own.heightFactor, pose.angle};
        } else {
            if (const int carrier = GatherReads::Parent(slot); carrier != kNoParticle) [[unlikely]]
                pose.body += Pack(GetCarrierPosition(carrier));
            pose.body = pose.body * transform.scale + scenePosition + sceneOffset;
        }
        return {{pose.GetPosition(), pose.body[3], pose.heightFactor, pose.angle}, colour};
    }

    /// Where the short ways of drawing put a particle in the scene, held for a run so that it stays in registers.
    struct ScenePlacing {
        FourFloats scale, position, offset;

        explicit ScenePlacing(const ParticleViewer& viewer)
            : scale{viewer.transform.scale, viewer.transform.scale, viewer.transform.scale, viewer.transform.scale},
              position(viewer.scenePosition), offset(viewer.sceneOffset)
        {
        }
    };

    /// The short ways' last steps for a particle whose colour is known: it keeps the colour, is placed in the scene
    /// as `PlaceInScene` places a particle without a carrier, and is handed on where it can be seen.
    template <class Visitor>
    void HandOn(int index, BlockSlot slot, const Pose& pose, std::uint32_t colour, const ScenePlacing& placing,
                Visitor& visit) const
    {
        GatherReads::SetColour(slot, colour);
        const FourFloats body = pose.body * placing.scale + placing.position + placing.offset;
        const PARTICLE_VIEW view{{{body[0], body[1], body[2]}, body[3], pose.heightFactor, pose.angle}, colour};
        if (IsVisible(view)) [[likely]]
            visit(index, view);
    }

    /// What the short ways of drawing need of the type, made afresh for each run so that it can stay in registers.
    /// With `unitFactors` the opacity, the fade and the repeat of the colour curve are all 1, by which a multiplication
    /// changes no float that a short way goes on with.
    template <bool unitFactors, bool tinted = true>
    struct PlainColouring {
        const ParticlePool& owner;
        const TypeTraits& traits;
        const LifeFactorLookup factors;
        const CCompilatorArrayColor::FirstCycle table;
        const float opacity, fade, repeat;

        explicit PlainColouring(const ParticleViewer& viewer)
            : owner(viewer.pool), traits(viewer.traits), factors(viewer.factorsAt),
              table(viewer.colours.GetFirstCycle()), opacity(viewer.transform.opacity), fade(viewer.lodFade),
              repeat(viewer.colourRepeat)
        {
        }

        /// `ComputeColour`, or false where the colour lies beyond the first cycle of the curve. Without `tinted` the
        /// particle has no tint of its own.
        bool Of(BlockSlot slot, std::uint32_t& colour) const
        {
            const auto [life, sample] = GatherReads::LifePlace(slot, traits);
            float inCycle = ShiftLife(life, GatherReads::ColourOffset(slot));
            if (!unitFactors)
                inCycle *= repeat;
            if (!table.Holds(inCycle)) [[unlikely]]
                return false;
            float percent = factors[sample].visibility * GatherReads::Visibility(slot);
            if (!unitFactors)
                percent = percent * opacity * fade;
            std::uint32_t rgb = table[inCycle];
            if (tinted) {
                if (const std::uint32_t tint = GatherReads::BirthTint(slot); (tint & 0xFF) != 0)
                    rgb = table.Blended(inCycle, tint);
            }
            colour = ToAlpha(percent * 2.55f) << 24 | (rgb & 0xFFFFFF);
            return true;
        }
    };

    /// Where `DrawRowsInLanes` has stopped.
    struct RowsDrawn {
        const int* place;  ///< past the particles that it has drawn
        /// Up to where the particles that follow go one at a time: past a group that it does not take, or past the
        /// slots of a run that ends within the next eight.
        const int* alone;
        DrawnParticle* next;
    };

    /// Whether the visitor can be handed eight particles at a time by `DrawRowsInLanes`.
    template <class Visitor>
    static constexpr bool kTakesRows = std::is_same_v<std::remove_cvref_t<Visitor>, DrawnParticleWriter>;

    /// `VisitPlainRun` in the version that the type needs.
    template <bool tinted, class Visitor>
    const int* VisitPlainRuns(const int* place, const int* const end, Visitor& visit) const
    {
        if (linksPossible)
            return VisitPlainRun<true, false, tinted>(place, end, visit);
        if (unitFactors)
            return VisitPlainRun<false, true, tinted>(place, end, visit);
        return VisitPlainRun<false, false, tinted>(place, end, visit);
    }

    /// `ComputeView` of the particles from `place` on, for a type whose colours follow their curve untinted, as long
    /// as they are plain ones: no view taken at birth, no previous state, no carrier, not stuck, no tint of their own
    /// unless `tinted`, and their colour within the first cycle of the curve. It calls nothing that the compiler cannot
    /// see, so that what the particles share stays in registers. Without `checkLinks` the type has no stored views,
    /// previous states or carriers, so that no particle can link to one. A frame's writer takes eight neighbours at a
    /// time where it can (`DrawRowsInLanes`).
    /// @return the first particle that it leaves to `GetDrawView`, or `end`.
    template <bool checkLinks, bool unitFactors, bool tinted, class Visitor>
    const int* VisitPlainRun(const int* place, const int* const end, Visitor& visit) const
    {
        const PlainColouring<unitFactors, tinted> colouring(*this);
        const ParticlePool& owner = pool;
        const ScenePlacing placing(*this);
        // Up to where the particles go one at a time before eight are tried again.
        const int* alone = kTakesRows<Visitor> && rowsInLanes ? place : end;
        for (;; ++place) {
            if constexpr (kTakesRows<Visitor>) {
                if (place == alone && place != end) {
                    const RowsDrawn drawn = DrawRowsInLanes<unitFactors>(place, end, visit.next);
                    place = drawn.place;
                    alone = drawn.alone;
                    visit.next = drawn.next;
                }
            }
            if (place == end)
                return end;
            const int index = *place;
            const BlockSlot slot = owner.SlotOf(index);
            if (!GatherReads::IsAlive(slot)) [[unlikely]]
                continue;
            if (checkLinks && (GatherReads::HasStoredView(slot) || GatherReads::PreviousState(slot) >= 0 ||
                               GatherReads::Parent(slot) != kNoParticle)) [[unlikely]]
                return place;
            if ((!tinted && (GatherReads::BirthTint(slot) & 0xFF) != 0) || GatherReads::IsStuck(slot)) [[unlikely]]
                return place;
            std::uint32_t colour;
            if (!colouring.Of(slot, colour)) [[unlikely]]
                return place;
            HandOn(index, slot, Pose::Of(GatherReads::PoseOf(slot)), colour, placing, visit);
        }
    }

    /// `VisitPlainRun` for groups of eight places from `place` on that hold eight neighbouring slots, ascending or
    /// descending, while all eight particles are plain, alive and untinted at birth: each lane goes through the same
    /// operations in the same order as one particle does there. A colour that the short way leaves (a memo that does
    /// not fit, beyond the first cycle of the curve, an opacity that `ToAlpha` has to bound) is `ComputeColour`'s, as
    /// `GetDrawView` would have it. Built for AVX2, and taken only where the processor has it.
    /// @param next where the next drawn particle goes.
    // Never inlined: a caller that is built for any processor must not take in its lanes.
    template <bool unitFactors>
    [[gnu::target("avx2"), gnu::noinline]] RowsDrawn DrawRowsInLanes(const int* place, const int* end,
                                                                     DrawnParticle* next) const;

    /// `VisitPlainRun` for the places of a draw order from `place` on, where particles may have previous states, for
    /// a type whose colours follow their curve untinted. A particle is blended as `Blend` has it while it turns by no
    /// more than half a circle. Without `checkLinks` the type has no stored views or carriers.
    /// @return the first place that it leaves to `GetDrawView`, or `count`.
    template <bool checkLinks, bool unitFactors, class Order, class Visitor>
    int VisitBlendedRun(int place, const int count, const Order& indexAt, Visitor& visit) const
    {
        const PlainColouring<unitFactors> colouring(*this);
        const ParticlePool& owner = pool;
        const PARTICLE_PREV_STATE* const previous = owner.previous.states.data();
        const float share = blend;
        const ScenePlacing placing(*this);
        for (; place != count; ++place) {
            const int index = indexAt(place);
            if (index == kNoParticle) [[unlikely]]
                continue;
            const BlockSlot slot = owner.SlotOf(index);
            if (!GatherReads::IsAlive(slot)) [[unlikely]]
                continue;
            if (checkLinks && (GatherReads::HasStoredView(slot) || GatherReads::Parent(slot) != kNoParticle))
                [[unlikely]]
                return place;
            if (GatherReads::IsStuck(slot)) [[unlikely]]
                return place;

            Pose pose = Pose::Of(GatherReads::PoseOf(slot));
            if (const int previousState = GatherReads::PreviousState(slot); previousState >= 0) {
                const Pose from = Pose::Of(previous[previousState]);
                const float turn = pose.angle - from.angle;
                if (!(std::abs(turn) <= 180)) [[unlikely]]
                    return place;
                pose = {from.body + (pose.body - from.body) * share,
                        from.heightFactor + (pose.heightFactor - from.heightFactor) * share, from.angle + turn * share};
            }
            std::uint32_t colour;
            if (!colouring.Of(slot, colour)) [[unlikely]]
                return place;
            HandOn(index, slot, pose, colour, placing, visit);
        }
        return count;
    }

    std::uint32_t ComputeRgb(int index, BlockSlot slot, float life, int sample) const;
    float GetColourPosition(int index, BlockSlot slot, float life, int sample) const
    {
        const float offset = GatherReads::ColourOffset(slot);
        if (colouring == Colouring::OverLife)
            return ShiftLife(life, offset);
        return colouring == Colouring::Constant ? offset : GetFlickerPosition(index, sample);
    }
    float GetFlickerPosition(int index, int sample) const;

    /// What the carriers from `carrier` up add to a carried particle's position: their own, up to the first one that is
    /// stuck, whose place in the scene ends the sum.
    VECTOR3 GetCarrierPosition(int carrier) const;

    const CDimension& dimension;
    ParticlePool& pool;
    const TypeTraits traits;
    const EMITTER_TRANSFORM transform;
    const FourFloats scenePosition = Pack(transform.position), sceneOffset = Pack(transform.scaledOffset);
    const CCompilatorArrayColor& colours;
    const LifeFactorLookup factorsAt;
    Colouring colouring = Colouring::OverLife;
    bool untintedOverLife;
    bool linksPossible;
    bool viewsOrCarriers;
    bool unitFactors;
    bool rowsInLanes;
    float colourRepeat;

    float lodFade;
    float tintFactor;
    std::uint32_t tint;
    float blend;
};

}  // namespace Zuverida
