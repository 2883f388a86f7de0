#include "engine/runtime/simulation/particle_view.h"

#include "engine/base/processor.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/runtime/emitter.h"
#include "engine/runtime/simulation/slot_rows.h"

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
        using Rows::OffsetOf;
        return OffsetOf(drawn, view.position.x) == 0 && OffsetOf(drawn, view.position.y) == 4 &&
               OffsetOf(drawn, view.position.z) == 8 && OffsetOf(drawn, view.size) == 12 &&
               OffsetOf(drawn, view.heightFactor) == 16 && OffsetOf(drawn, view.angle) == 20 &&
               OffsetOf(drawn, view.colour) == 24 && OffsetOf(drawn, drawn.index) == 28;
    }();
    return fits;
}

/// What `ParticleViewer::DrawRowsInLanes` needs of the type and the scene, in lanes.
struct LaneColouring {
    char* records;
    const char* looks;
    const float* factorVisibility;  ///< of the first row of the tables over life, whose rows are 7 floats apart
    const int* table;               ///< the first cycle of the colour curve
    __m256i lastFactors;
    __m256 tableCount, repeat, opacity, fade;
    __m256 scale, position, offset;  ///< each twice, for two rows of four
};

ZUVERIDA_AVX2 inline __m256i Not(__m256i mask)
{
    return _mm256_xor_si256(mask, _mm256_set1_epi32(-1));
}

/// All bits set in the lanes whose bits are no more than those of `limit`, as numbers without a sign.
ZUVERIDA_AVX2 inline __m256i AtMost(__m256 values, float limit)
{
    const __m256i bits = _mm256_set1_epi32(std::bit_cast<std::int32_t>(limit));
    return _mm256_cmpeq_epi32(_mm256_max_epu32(Rows::Bits(values), bits), bits);
}

/// `base[index]` in each lane. Neighbours mostly share their place in a table, which is then read once.
ZUVERIDA_AVX2 inline __m256i LookUp(const int* base, __m256i index)
{
    const int first = _mm256_cvtsi256_si32(index);
    if (Rows::Lanes(_mm256_cmpeq_epi32(index, _mm256_set1_epi32(first))) == 0xFF) [[likely]]
        return _mm256_set1_epi32(base[first]);
    return _mm256_i32gather_epi32(base, index, 4);
}

/// Two rows of position and size placed in the scene as `ParticleViewer::HandOn` places one.
ZUVERIDA_AVX2 inline __m256 Placed(const char* low, const char* high, const LaneColouring& lanes)
{
    const __m256 pose = Rows::TwoRows(low + Rows::kPose, high + Rows::kPose);
    return _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(pose, lanes.scale), lanes.position), lanes.offset);
}

/// Drawn particles k and k + 4, from their placed rows of position and size and their rows of height factor, angle,
/// colour and index.
ZUVERIDA_AVX2 inline void StoreDrawn(float* out, __m256 placed, __m256 drawn)
{
    _mm256_storeu_ps(out, _mm256_permute2f128_ps(placed, drawn, 0x20));
    _mm256_storeu_ps(out + 32, _mm256_permute2f128_ps(placed, drawn, 0x31));
}

/// `VisitPlainRun` for the eight particles of `slots`, which are neighbours: from the first up by one with `step` 1,
/// down with -1. It draws them, and returns true, where all are plain as `ParticleViewer::DrawRowsInLanes` has it.
/// `colourOf(index)` gives the colour of a particle whose colour the short way leaves.
template <bool unitFactors, int step, class ColourOf>
ZUVERIDA_AVX2 [[gnu::always_inline]] inline bool DrawEight(const LaneColouring& lanes, __m256i slots,
                                                           DrawnParticle*& next, const ColourOf& colourOf)
{
    using namespace Rows;
    const int firstSlot = _mm256_cvtsi256_si32(slots);
    char* const firstRecord = lanes.records + static_cast<std::ptrdiff_t>(firstSlot) * kRecordSize;
    const char* const firstLook = lanes.looks + static_cast<std::ptrdiff_t>(firstSlot) * kLookSize;
    const auto record = [firstRecord](int k) { return firstRecord + k * step * kRecordSize; };
    const auto look = [firstLook](int k) { return firstLook + k * step * kLookSize; };

    // The tests of `VisitPlainRun`; a tint of its own sends the eight one by one as well, and a memo that does not fit
    // (`LifeMemo::PlaceOf`) leaves the colour to `colourOf`. Only the sign bits of `plain` count: those of `previous`
    // and of the total life's word tell a previous state and being stuck.
    __m256 totalWord, parent, previous, storedView;
    LoadColumns(record, kLinks, totalWord, parent, previous, storedView);
    const __m256 look0 = TwoRows(record(0) + kLookAndLife, record(4) + kLookAndLife);
    const __m256 look1 = TwoRows(record(1) + kLookAndLife, record(5) + kLookAndLife);
    const __m256 look2 = TwoRows(record(2) + kLookAndLife, record(6) + kLookAndLife);
    const __m256 look3 = TwoRows(record(3) + kLookAndLife, record(7) + kLookAndLife);
    __m256 height, angle, lastColour, remaining;
    Columns(look0, look1, look2, look3, height, angle, lastColour, remaining);
    __m256 visibility, colourOffset, tint, spare;
    LoadColumns(look, kTint, visibility, colourOffset, tint, spare);
    __m256 memoRemaining, memoTotal, life, sample;
    LoadColumns(look, kMemo, memoRemaining, memoTotal, life, sample);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i none = _mm256_set1_epi32(static_cast<int>(StoredViewLink::kNone));
    const __m256i total =
        _mm256_and_si256(Bits(totalWord), _mm256_set1_epi32(static_cast<int>(PARTICLE_RECORD::kLongestLife)));
    const __m256i plain = _mm256_and_si256(
        _mm256_and_si256(_mm256_andnot_si256(_mm256_cmpeq_epi32(Bits(remaining), zero),
                                             _mm256_cmpeq_epi32(Bits(parent), _mm256_set1_epi32(kNoParticle))),
                         _mm256_and_si256(_mm256_andnot_si256(Bits(totalWord), Bits(previous)),
                                          _mm256_cmpeq_epi32(_mm256_and_si256(Bits(storedView), none), none))),
        _mm256_cmpeq_epi32(_mm256_and_si256(Bits(tint), _mm256_set1_epi32(0xFF)), zero));
    if (Lanes(plain) != 0xFF) [[unlikely]]
        return false;
    const __m256i remembered = _mm256_and_si256(_mm256_cmpeq_epi32(Bits(memoRemaining), Bits(remaining)),
                                                _mm256_cmpeq_epi32(Bits(memoTotal), total));

    // `PlainColouring::Of`.
    const __m256 hundred = _mm256_set1_ps(100);
    const __m256 shifted = _mm256_add_ps(life, colourOffset);
    __m256 inCycle =
        _mm256_blendv_ps(shifted, _mm256_sub_ps(shifted, hundred), _mm256_cmp_ps(shifted, hundred, _CMP_GT_OQ));
    if (!unitFactors)
        inCycle = _mm256_mul_ps(inCycle, lanes.repeat);
    const __m256i factorRow = _mm256_min_epu32(Bits(sample), lanes.lastFactors);
    __m256 percent = _mm256_mul_ps(Floats(LookUp(reinterpret_cast<const int*>(lanes.factorVisibility),
                                                 _mm256_sub_epi32(_mm256_slli_epi32(factorRow, 3), factorRow))),
                                   visibility);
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
        _mm256_store_si256(reinterpret_cast<__m256i*>(indices), slots);
        for (int k = 0; k < 8; ++k) {
            if ((others & 1 << k) != 0)
                colours[k] = colourOf(indices[k]);
        }
        colour = _mm256_load_ps(reinterpret_cast<const float*>(colours));
    }

    // `HandOn`: the colour kept, the place in the scene, and whether it can be seen.
    const __m256 low = _mm256_unpacklo_ps(colour, remaining), high = _mm256_unpackhi_ps(colour, remaining);
    StoreTwoRows(record(0) + kLookAndLife, record(4) + kLookAndLife, _mm256_shuffle_ps(look0, low, 0x44));
    StoreTwoRows(record(1) + kLookAndLife, record(5) + kLookAndLife, _mm256_shuffle_ps(look1, low, 0xE4));
    StoreTwoRows(record(2) + kLookAndLife, record(6) + kLookAndLife, _mm256_shuffle_ps(look2, high, 0x44));
    StoreTwoRows(record(3) + kLookAndLife, record(7) + kLookAndLife, _mm256_shuffle_ps(look3, high, 0xE4));
    const __m256 placed0 = Placed(record(0), record(4), lanes), placed1 = Placed(record(1), record(5), lanes);
    const __m256 placed2 = Placed(record(2), record(6), lanes), placed3 = Placed(record(3), record(7), lanes);
    __m256 x, y, z, size;
    Columns(placed0, placed1, placed2, placed3, x, y, z, size);
    const int hidden = Lanes(_mm256_or_si256(EitherZero(_mm256_add_ps(size, height)),
                                             _mm256_cmpeq_epi32(_mm256_srli_epi32(Bits(colour), 24), zero)));

    // The drawn particles, each the placed row and the row of look and life with the colour and the index in it.
    const __m256 indices = Floats(slots);
    const __m256 lowDrawn = _mm256_unpacklo_ps(colour, indices), highDrawn = _mm256_unpackhi_ps(colour, indices);
    const __m256 drawn0 = _mm256_shuffle_ps(look0, lowDrawn, 0x44), drawn1 = _mm256_shuffle_ps(look1, lowDrawn, 0xE4);
    const __m256 drawn2 = _mm256_shuffle_ps(look2, highDrawn, 0x44);
    const __m256 drawn3 = _mm256_shuffle_ps(look3, highDrawn, 0xE4);
    if (hidden == 0) [[likely]] {
        float* const out = reinterpret_cast<float*>(next);
        StoreDrawn(out, placed0, drawn0);
        StoreDrawn(out + 8, placed1, drawn1);
        StoreDrawn(out + 16, placed2, drawn2);
        StoreDrawn(out + 24, placed3, drawn3);
        next += 8;
        return true;
    }
    alignas(32) DrawnParticle rows[8];
    float* const out = reinterpret_cast<float*>(rows);
    StoreDrawn(out, placed0, drawn0);
    StoreDrawn(out + 8, placed1, drawn1);
    StoreDrawn(out + 16, placed2, drawn2);
    StoreDrawn(out + 24, placed3, drawn3);
    for (int k = 0; k < 8; ++k) {
        if ((hidden & 1 << k) == 0)
            *next++ = rows[k];
    }
    return true;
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
    rowsInLanes = HasAvx2() && Rows::FitLayout() && DrawnRowsFit();
}

template <bool unitFactors>
[[gnu::target("avx2"), gnu::noinline]] ParticleViewer::RowsDrawn
ParticleViewer::DrawRowsInLanes(const int* const place, const int* const end, DrawnParticle* const next) const
{
    const PlainColouring<unitFactors, false> colouring(*this);
    const ScenePlacing placing(*this);
    const std::span<const LifeFactors> factorRows = colouring.factors.GetRows();
    const __m128 position = std::bit_cast<__m128>(placing.position), offset = std::bit_cast<__m128>(placing.offset);
    const LaneColouring lanes{.records = reinterpret_cast<char*>(pool.records.data()),
                              .looks = reinterpret_cast<const char*>(pool.looks.data()),
                              .factorVisibility = &factorRows.front().visibility,
                              .table = reinterpret_cast<const int*>(colouring.table.GetTable()),
                              .lastFactors = _mm256_set1_epi32(static_cast<int>(factorRows.size() - 1)),
                              .tableCount = _mm256_set1_ps(colouring.table.GetCount()),
                              .repeat = _mm256_set1_ps(colouring.repeat),
                              .opacity = _mm256_set1_ps(colouring.opacity),
                              .fade = _mm256_set1_ps(colouring.fade),
                              .scale = _mm256_set1_ps(placing.scale[0]),
                              .position = _mm256_set_m128(position, position),
                              .offset = _mm256_set_m128(offset, offset)};
    const __m256i iota = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const auto colourOf = [this](int index) { return ComputeColour(index); };
    const int* at = place;
    DrawnParticle* drawn = next;
    const int* alone = end;
    while (end - at >= 8) {
        const __m256i slots = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        const __m256i first = _mm256_set1_epi32(at[0]);
        const int ascending = Rows::Lanes(_mm256_cmpeq_epi32(slots, _mm256_add_epi32(first, iota)));
        const int descending = Rows::Lanes(_mm256_cmpeq_epi32(slots, _mm256_sub_epi32(first, iota)));
        bool taken;
        if (ascending == 0xFF)
            taken = DrawEight<unitFactors, 1>(lanes, slots, drawn, colourOf);
        else if (descending == 0xFF)
            taken = DrawEight<unitFactors, -1>(lanes, slots, drawn, colourOf);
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
