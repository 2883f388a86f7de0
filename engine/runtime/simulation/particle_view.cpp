#include "engine/runtime/simulation/particle_view.h"

#include "engine/base/processor.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/runtime/simulation/lanes.h"
#include "engine/runtime/state/emitter.h"

#include <algorithm>
#include <bit>
#include <cstddef>

namespace Zuverida {
namespace {

static_assert(sizeof(LifeFactors) == 7 * sizeof(float) && offsetof(LifeFactors, visibility) == 6 * sizeof(float));
static_assert(sizeof(DrawnParticle) == 32);

/// Whether a drawn particle is the row of eight words that `DrawRowsInLanes` writes: position, size, heightFactor,
/// angle, colour and index.
bool DrawnRowsFit()
{
    static const bool fits = [] {
        const DrawnParticle drawn;
        const PARTICLE_VIEW& view = drawn.view;
        using Lanes8::OffsetOf;
        return OffsetOf(drawn, view.position.x) == 0 && OffsetOf(drawn, view.position.y) == 4 &&
               OffsetOf(drawn, view.position.z) == 8 && OffsetOf(drawn, view.size) == 12 &&
               OffsetOf(drawn, view.heightFactor) == 16 && OffsetOf(drawn, view.angle) == 20 &&
               OffsetOf(drawn, view.colour) == 24 && OffsetOf(drawn, drawn.index) == 28;
    }();
    return fits;
}

/// Whether the slot of a link to a stored view lies in the low bits of its word, which is how `DrawEight` reads it.
bool StoredViewBitsFit()
{
    static const bool fits = [] {
        StoredViewLink link;
        const bool noneLow = std::bit_cast<std::uint32_t>(link) == StoredViewLink::kNone;
        link.slot = 0;
        link.keepOnce = 1;
        link.held = 1;
        link.drawn = 1;
        return noneLow && (std::bit_cast<std::uint32_t>(link) & StoredViewLink::kNone) == 0;
    }();
    return fits;
}

/// What `ParticleViewer::DrawRowsInLanes` needs of the type and the scene, in lanes.
struct LaneColouring {
    ParticleBlock* blocks;
    const float* factorVisibility;  ///< of the first row of the tables over life, whose rows are 7 floats apart
    const int* table;               ///< the first cycle of the colour curve
    __m256i lastFactors;
    __m256 tableCount, repeat, opacity, fade;
    __m256 scale;
    __m256 position[4], offset[4];  ///< x, y, z, and what is added to the size
};

/// Eight neighbouring slots from `first` up, a lane each in the order of their blocks: the lanes from the first slot's
/// own lane on hold the rest of its block, those before it the start of the next block. Eight neighbours of the living
/// list, upwards or downwards, are these in one of two orders. Without `split` the first slot begins its block, and the
/// next block is never read.
template <bool split>
struct EightSlots {
    ParticleBlock* low;
    ParticleBlock* high;
    int firstLane;
    __m256i inHigh;  ///< all bits set in the lanes of the next block
    __m256i slots;

    ZUVERIDA_AVX2 EightSlots(ParticleBlock* blocks, int first)
        : low(blocks + static_cast<unsigned>(first) / ParticleBlock::kLanes), high(split ? low + 1 : low),
          firstLane(split ? static_cast<int>(static_cast<unsigned>(first) % ParticleBlock::kLanes) : 0)
    {
        const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        inHigh = _mm256_cmpgt_epi32(_mm256_set1_epi32(firstLane), lanes);
        slots = _mm256_add_epi32(_mm256_set1_epi32(first - firstLane),
                                 _mm256_add_epi32(lanes, _mm256_and_si256(inHigh, _mm256_set1_epi32(8))));
    }

    /// The eight values of a field.
    template <class T>
    ZUVERIDA_AVX2 __m256 Load(const ParticleBlock::Column<T> ParticleBlock::*column) const
    {
        const __m256 own = _mm256_load_ps(reinterpret_cast<const float*>(low->*column));
        if (!split)
            return own;
        return _mm256_blendv_ps(own, _mm256_load_ps(reinterpret_cast<const float*>(high->*column)),
                                Lanes8::Floats(inHigh));
    }

    /// Writes the eight values of a field and leaves the other lanes of the two blocks as they are.
    template <class T>
    ZUVERIDA_AVX2 void Store(ParticleBlock::Column<T> ParticleBlock::*column, __m256 values) const
    {
        float* const own = reinterpret_cast<float*>(low->*column);
        if (!split) {
            _mm256_store_ps(own, values);
            return;
        }
        float* const next = reinterpret_cast<float*>(high->*column);
        const __m256 inNext = Lanes8::Floats(inHigh);
        _mm256_store_ps(own, _mm256_blendv_ps(values, _mm256_load_ps(own), inNext));
        _mm256_store_ps(next, _mm256_blendv_ps(_mm256_load_ps(next), values, inNext));
    }

    /// Where the lane's slot comes among the eight in the list: from the first slot up, or with `downwards` from the
    /// last slot down.
    template <bool downwards>
    int PlaceOf(int lane) const
    {
        return ((lane - firstLane) & 7) ^ (downwards ? 7 : 0);
    }
};

/// All bits set in the lanes whose bits are no more than those of `limit`, as numbers without a sign.
ZUVERIDA_AVX2 inline __m256i AtMost(__m256 values, float limit)
{
    const __m256i bits = _mm256_set1_epi32(std::bit_cast<std::int32_t>(limit));
    return _mm256_cmpeq_epi32(_mm256_max_epu32(Lanes8::Bits(values), bits), bits);
}

/// `base[index]` in each lane. Neighbours mostly share their place in a table, which is then read once.
ZUVERIDA_AVX2 inline __m256i LookUp(const int* base, __m256i index)
{
    const int first = _mm256_cvtsi256_si32(index);
    if (Lanes8::Lanes(_mm256_cmpeq_epi32(index, _mm256_set1_epi32(first))) == 0xFF) [[likely]]
        return _mm256_set1_epi32(base[first]);
    return _mm256_i32gather_epi32(base, index, 4);
}

/// Eight values of the position's `axis`, or with `axis` 3 of the size, placed in the scene as
/// `ParticleViewer::HandOn` places them.
ZUVERIDA_AVX2 inline __m256 Placed(const LaneColouring& lanes, int axis, __m256 values)
{
    return _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(values, lanes.scale), lanes.position[axis]), lanes.offset[axis]);
}

/// Eight columns as the eight rows of their lanes.
ZUVERIDA_AVX2 inline void Transpose(const __m256 (&columns)[8], __m256 (&rows)[8])
{
    const __m256* const c = columns;
    const __m256 t0 = _mm256_unpacklo_ps(c[0], c[1]), t1 = _mm256_unpackhi_ps(c[0], c[1]);
    const __m256 t2 = _mm256_unpacklo_ps(c[2], c[3]), t3 = _mm256_unpackhi_ps(c[2], c[3]);
    const __m256 t4 = _mm256_unpacklo_ps(c[4], c[5]), t5 = _mm256_unpackhi_ps(c[4], c[5]);
    const __m256 t6 = _mm256_unpacklo_ps(c[6], c[7]), t7 = _mm256_unpackhi_ps(c[6], c[7]);
    // Rows of four of lanes k and k + 4, of the first four columns and of the last four.
    const __m256 low0 = _mm256_shuffle_ps(t0, t2, 0x44), low1 = _mm256_shuffle_ps(t0, t2, 0xEE);
    const __m256 low2 = _mm256_shuffle_ps(t1, t3, 0x44), low3 = _mm256_shuffle_ps(t1, t3, 0xEE);
    const __m256 high0 = _mm256_shuffle_ps(t4, t6, 0x44), high1 = _mm256_shuffle_ps(t4, t6, 0xEE);
    const __m256 high2 = _mm256_shuffle_ps(t5, t7, 0x44), high3 = _mm256_shuffle_ps(t5, t7, 0xEE);
    rows[0] = _mm256_permute2f128_ps(low0, high0, 0x20);
    rows[1] = _mm256_permute2f128_ps(low1, high1, 0x20);
    rows[2] = _mm256_permute2f128_ps(low2, high2, 0x20);
    rows[3] = _mm256_permute2f128_ps(low3, high3, 0x20);
    rows[4] = _mm256_permute2f128_ps(low0, high0, 0x31);
    rows[5] = _mm256_permute2f128_ps(low1, high1, 0x31);
    rows[6] = _mm256_permute2f128_ps(low2, high2, 0x31);
    rows[7] = _mm256_permute2f128_ps(low3, high3, 0x31);
}

/// Drawn particles from the rows of the eight lanes, in the list's order.
template <bool downwards, bool split>
ZUVERIDA_AVX2 inline void StoreInOrder(const EightSlots<split>& eight, const __m256 (&rows)[8], DrawnParticle* out)
{
    const auto at = [&eight, out](int lane) {
        return reinterpret_cast<float*>(out + eight.template PlaceOf<downwards>(lane));
    };
    _mm256_storeu_ps(at(0), rows[0]);
    _mm256_storeu_ps(at(1), rows[1]);
    _mm256_storeu_ps(at(2), rows[2]);
    _mm256_storeu_ps(at(3), rows[3]);
    _mm256_storeu_ps(at(4), rows[4]);
    _mm256_storeu_ps(at(5), rows[5]);
    _mm256_storeu_ps(at(6), rows[6]);
    _mm256_storeu_ps(at(7), rows[7]);
}

/// `VisitPlainRun` for eight neighbouring slots of the living list, from the first up or with `downwards` from the
/// last down. It draws them, and returns true, where all are plain as `ParticleViewer::DrawRowsInLanes` has it. The
/// lanes go in the order of the blocks, as each computes alone; only the drawn particles are put in the list's order.
/// `colourOf(index)` gives the colour of a particle whose colour the short way leaves.
template <bool unitFactors, bool split, bool downwards, class ColourOf>
ZUVERIDA_AVX2 [[gnu::always_inline]] inline bool DrawEight(const LaneColouring& lanes, const EightSlots<split>& eight,
                                                           DrawnParticle*& next, const ColourOf& colourOf)
{
    using namespace Lanes8;
    using Block = ParticleBlock;

    // The tests of `VisitPlainRun`; a tint of its own sends the eight one by one as well, and a memo that does not fit
    // (`GatherReads::LifePlace`) leaves the colour to `colourOf`. Only the sign bits of `plain` count: those of
    // `previous` and of the life's word tell a previous state and being stuck.
    const __m256 remaining = eight.Load(&Block::remainingLife), lifeWord = eight.Load(&Block::lifeWord);
    const __m256 parent = eight.Load(&Block::parent), previous = eight.Load(&Block::previousState);
    const __m256 storedView = eight.Load(&Block::storedView), tint = eight.Load(&Block::birthTint);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i none = _mm256_set1_epi32(static_cast<int>(StoredViewLink::kNone));
    const __m256i plain = _mm256_and_si256(
        _mm256_and_si256(_mm256_andnot_si256(_mm256_cmpeq_epi32(Bits(remaining), zero),
                                             _mm256_cmpeq_epi32(Bits(parent), _mm256_set1_epi32(kNoParticle))),
                         _mm256_and_si256(_mm256_andnot_si256(Bits(lifeWord), Bits(previous)),
                                          _mm256_cmpeq_epi32(_mm256_and_si256(Bits(storedView), none), none))),
        _mm256_cmpeq_epi32(_mm256_and_si256(Bits(tint), _mm256_set1_epi32(0xFF)), zero));
    if (Lanes(plain) != 0xFF) [[unlikely]]
        return false;
    const __m256 memoPercent = eight.Load(&Block::memoPercent);
    const __m256i remembered = Bits(_mm256_cmp_ps(memoPercent, memoPercent, _CMP_EQ_OQ));

    // `PlainColouring::Of`.
    const __m256 hundred = _mm256_set1_ps(100);
    const __m256 shifted = _mm256_add_ps(memoPercent, eight.Load(&Block::colourOffset));
    __m256 inCycle =
        _mm256_blendv_ps(shifted, _mm256_sub_ps(shifted, hundred), _mm256_cmp_ps(shifted, hundred, _CMP_GT_OQ));
    if (!unitFactors)
        inCycle = _mm256_mul_ps(inCycle, lanes.repeat);
    const __m256i factorRow = _mm256_min_epu32(Bits(eight.Load(&Block::memoSample)), lanes.lastFactors);
    __m256 percent = _mm256_mul_ps(Floats(LookUp(reinterpret_cast<const int*>(lanes.factorVisibility),
                                                 _mm256_sub_epi32(_mm256_slli_epi32(factorRow, 3), factorRow))),
                                   eight.Load(&Block::visibility));
    if (!unitFactors)
        percent = _mm256_mul_ps(_mm256_mul_ps(percent, lanes.opacity), lanes.fade);
    const __m256 opacity = _mm256_mul_ps(percent, _mm256_set1_ps(2.55f));
    // `FirstCycle::Holds`, and the short branch of `ToAlpha`. Other lanes look up the table's first place, and take
    // their colours from `colourOf` instead.
    const __m256i fits =
        _mm256_and_si256(remembered, _mm256_and_si256(AtMost(inCycle, 99.0f), AtMost(opacity, 255.0f)));
    const __m256i tablePlace =
        _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_mul_ps(lanes.tableCount, inCycle), _mm256_set1_ps(0.01f)));
    const __m256i rgb = LookUp(lanes.table, _mm256_and_si256(tablePlace, fits));
    __m256 colour = Floats(_mm256_or_si256(_mm256_slli_epi32(_mm256_cvttps_epi32(opacity), 24),
                                           _mm256_and_si256(rgb, _mm256_set1_epi32(0xFFFFFF))));
    if (const int others = ~Lanes(fits) & 0xFF; others != 0) [[unlikely]] {
        alignas(32) std::uint32_t colours[8];
        alignas(32) int indices[8];
        _mm256_store_ps(reinterpret_cast<float*>(colours), colour);
        _mm256_store_si256(reinterpret_cast<__m256i*>(indices), eight.slots);
        for (int k = 0; k < 8; ++k) {
            if ((others & 1 << k) != 0)
                colours[k] = colourOf(indices[k]);
        }
        colour = _mm256_load_ps(reinterpret_cast<const float*>(colours));
    }

    // `HandOn`: the colour kept, the place in the scene, and whether it can be seen.
    eight.Store(&Block::colour, colour);
    const __m256 height = eight.Load(&Block::heightFactor);
    const __m256 columns[8] = {Placed(lanes, 0, eight.Load(&Block::x)),
                               Placed(lanes, 1, eight.Load(&Block::y)),
                               Placed(lanes, 2, eight.Load(&Block::z)),
                               Placed(lanes, 3, eight.Load(&Block::size)),
                               height,
                               eight.Load(&Block::angle),
                               colour,
                               Floats(eight.slots)};
    const int hidden = Lanes(_mm256_or_si256(EitherZero(_mm256_add_ps(columns[3], height)),
                                             _mm256_cmpeq_epi32(_mm256_srli_epi32(Bits(colour), 24), zero)));

    // The drawn particles, each the row of its lane, in the list's order.
    __m256 rows[8];
    Transpose(columns, rows);
    if (hidden == 0) [[likely]] {
        StoreInOrder<downwards>(eight, rows, next);
        next += 8;
        return true;
    }
    DrawnParticle inOrder[8];
    StoreInOrder<downwards>(eight, rows, inOrder);
    int hiddenInOrder = 0;
    for (int lane = 0; lane < 8; ++lane)
        hiddenInOrder |= (hidden >> lane & 1) << eight.template PlaceOf<downwards>(lane);
    for (int place = 0; place < 8; ++place) {
        if ((hiddenInOrder & 1 << place) == 0)
            *next++ = inOrder[place];
    }
    return true;
}

/// `DrawEight` for the eight slots from `lowest` up, which begin a block or lie in two.
template <bool unitFactors, bool downwards, class ColourOf>
ZUVERIDA_AVX2 [[gnu::always_inline]] inline bool DrawEightFrom(const LaneColouring& lanes, int lowest,
                                                               DrawnParticle*& next, const ColourOf& colourOf)
{
    if (lowest % ParticleBlock::kLanes == 0)
        return DrawEight<unitFactors, false, downwards>(lanes, EightSlots<false>(lanes.blocks, lowest), next, colourOf);
    return DrawEight<unitFactors, true, downwards>(lanes, EightSlots<true>(lanes.blocks, lowest), next, colourOf);
}

}  // namespace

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
    rowsInLanes = HasAvx2() && DrawnRowsFit() && StoredViewBitsFit();
}

template <bool unitFactors>
[[gnu::target("avx2"), gnu::noinline]] ParticleViewer::RowsDrawn
ParticleViewer::DrawRowsInLanes(const int* const place, const int* const end, DrawnParticle* const next) const
{
    const PlainColouring<unitFactors, false> colouring(*this);
    const ScenePlacing placing(*this);
    const std::span<const LifeFactors> factorRows = colouring.factors.GetRows();
    const LaneColouring lanes{.blocks = pool.blocks.data(),
                              .factorVisibility = &factorRows.front().visibility,
                              .table = reinterpret_cast<const int*>(colouring.table.GetTable()),
                              .lastFactors = _mm256_set1_epi32(static_cast<int>(factorRows.size() - 1)),
                              .tableCount = _mm256_set1_ps(colouring.table.GetCount()),
                              .repeat = _mm256_set1_ps(colouring.repeat),
                              .opacity = _mm256_set1_ps(colouring.opacity),
                              .fade = _mm256_set1_ps(colouring.fade),
                              .scale = _mm256_set1_ps(placing.scale[0]),
                              .position = {_mm256_set1_ps(placing.position[0]), _mm256_set1_ps(placing.position[1]),
                                           _mm256_set1_ps(placing.position[2]), _mm256_set1_ps(placing.position[3])},
                              .offset = {_mm256_set1_ps(placing.offset[0]), _mm256_set1_ps(placing.offset[1]),
                                         _mm256_set1_ps(placing.offset[2]), _mm256_set1_ps(placing.offset[3])}};
    const __m256i iota = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const auto colourOf = [this](int index) { return ComputeColour(index); };
    const int* at = place;
    DrawnParticle* drawn = next;
    const int* alone = end;
    while (end - at >= 8) {
        const __m256i slots = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        const __m256i first = _mm256_set1_epi32(at[0]);
        const int ascending = Lanes8::Lanes(_mm256_cmpeq_epi32(slots, _mm256_add_epi32(first, iota)));
        const int descending = Lanes8::Lanes(_mm256_cmpeq_epi32(slots, _mm256_sub_epi32(first, iota)));
        bool taken;
        if (ascending == 0xFF)
            taken = DrawEightFrom<unitFactors, false>(lanes, at[0], drawn, colourOf);
        else if (descending == 0xFF)
            taken = DrawEightFrom<unitFactors, true>(lanes, at[0] - 7, drawn, colourOf);
        else {
            // The rest of a run that ends within the eight goes one at a time, and so do eight in which none begins.
            const int run = std::max(std::countr_one(static_cast<unsigned>(ascending)),
                                     std::countr_one(static_cast<unsigned>(descending)));
            alone = at + (run > 1 ? run : 8);
            break;
        }
        if (!taken) {
            alone = at + 8;
            break;
        }
        at += 8;
    }
    return {at, alone, drawn};
}

template ParticleViewer::RowsDrawn ParticleViewer::DrawRowsInLanes<false>(const int*, const int*, DrawnParticle*) const;
template ParticleViewer::RowsDrawn ParticleViewer::DrawRowsInLanes<true>(const int*, const int*, DrawnParticle*) const;

std::uint32_t ParticleViewer::ComputeRgb(int index, BlockSlot slot, float life, int sample) const
{
    if (colouring == Colouring::White)
        return 0xFFFFFF;
    return colours.GetCompiledColor(GetColourPosition(index, slot, life, sample), colourRepeat,
                                    GatherReads::BirthTint(slot), tintFactor, tint);
}

// Looks random but takes no draw, so that drawing never changes what is simulated.
float ParticleViewer::GetFlickerPosition(int index, int sample) const
{
    const auto bits = [](int value) { return static_cast<std::uint32_t>(value); };
    const int moment = TruncateToInt(dimension.GetEmitter().clock.lifePercent * 123);
    return static_cast<float>((bits(index) * 456 + bits(moment) + bits(pool.highWater) * 789 + bits(sample) * 657341) %
                              101);
}

VECTOR3 ParticleViewer::GetCarrierPosition(int carrier) const
{
    VECTOR3 sum;
    const CDimension* type = &dimension;
    for (int carried = carrier; carried != kNoParticle;) {
        type = type->GetParentType();
        const ParticlePool& carriers = type->pool;
        const BlockSlot slot = carriers.SlotOf(carried);
        if (GatherReads::IsStuck(slot))
            return sum + transform.ToLocal(GatherReads::PoseOf(slot).position);
        sum += Blend(carriers, slot).GetPosition();
        carried = GatherReads::Parent(slot);
    }
    return sum;
}

}  // namespace Zuverida
