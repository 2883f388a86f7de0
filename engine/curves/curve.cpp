#include "engine/curves/curve.h"

#include "engine/curves/curve_flattening.h"

#include <bit>
#include <cmath>

namespace Zuverida {
namespace {

constexpr float kMinCyclePeriod = 0.001f;
constexpr float kMaxCyclePeriod = 1000.0f;
/// The HSV word of the first stop of a colour curve.
constexpr std::uint32_t kMidGrey = 0x00BC8800;

bool HaveSamePoints(std::span<const CPset> a, std::span<const CPset> b)
{
    return std::ranges::equal(a, b, [](const CBezierPoint& p, const CBezierPoint& q) { return p == q; });
}

/// With `firstHandles`, a smooth first point needs flat handles as well, even alone.
bool IsLevelAt(float value, std::span<const CPset> points, bool firstHandles)
{
    if (points.size() == 1 && !firstHandles)
        return points[0].position.y == value;
    return std::ranges::all_of(points, [&](const CPset& point) {
        const bool levelIn = (&point == points.data() && !firstHandles) || point.inHandle.y == 0.0f;
        return point.position.y == value && (point.sharp || (levelIn && point.outHandle.y == 0.0f));
    });
}

}  // namespace

CParamLib::CParamLib(CurveKind kind)
    : descriptor(&GetCurveDescriptor(kind)), curves(descriptor->family.curveCount),
      editableCurves(descriptor->family.editableCurves), lowerValue(descriptor->range.lower),
      upperValue(descriptor->range.upper)
{
    ResetView(*descriptor);
}

void CParamLib::CopyFrom(CParamLib& source)
{
    // The source's segments were cut at the limit that it had.
    const int cutAt = source.valueLimit;
    if (const int top = source.GetGridTop(); top != 0)
        source.valueLimit = top;
    CParamLib copy = source;
    copy.descriptor = descriptor;
    copy.curves.resize(curves.size());
    copy.editableCurves = ValidMask(source.editableCurves);
    if (!source.HasOutputRange() || !HasOutputRange())
        copy.SetOutputRange(lowerValue, upperValue);
    *this = std::move(copy);
    if (valueLimit != cutAt)
        UpdateSegments();
}

bool CParamLib::IsDifferent(const CParamLib& other) const
{
    return cyclePeriod != other.cyclePeriod || setting10 != other.setting10 ||
           !HaveSamePoints(curves[0], other.curves[0]);
}

bool CParamLib::operator==(const CParamLib& other) const
{
    return !IsDifferent(other) && lowerValue == other.lowerValue && upperValue == other.upperValue &&
           std::ranges::equal(curves, other.curves, HaveSamePoints);
}

std::uint32_t CParamLib::GetCurveColor(int curve) const
{
    // 0x00BBGGRR. Curves after the second have colours of their own.
    constexpr std::uint32_t kColors[] = {0x008F00, 0xFF0000, 0x00415D, 0xFFFF80, 0x80E080, 0x4080E0};
    constexpr std::uint32_t kColorStripLine = 0x0000FF;
    if (IsColorCurve())
        return kColorStripLine;
    return HasCurve(curve) && curve < std::ssize(kColors) ? kColors[curve] : kColors[0];
}

void CParamLib::SetEnabled(bool on)
{
    if (enabled == on)
        return;
    enabled = on;
    MarkChanged();
}

void CParamLib::SetCyclePeriod(float period)
{
    cyclePeriod = std::isnan(period) ? 1.0f : std::clamp(period, kMinCyclePeriod, kMaxCyclePeriod);
    MarkChanged();
}

void CParamLib::SetOutputRange(float lower, float upper)
{
    lowerValue = lower;
    upperValue = upper;
    MarkChanged();
}

unsigned CParamLib::ValidMask(unsigned mask) const
{
    const unsigned existing = mask & ((1u << curves.size()) - 1);
    return existing != 0 ? existing : 1u;
}

void CParamLib::SetEditableCurves(unsigned mask)
{
    editableCurves = ValidMask(mask);
    for (int curve = 0; curve < GetCurveCount(); ++curve) {
        for (CPset& point : curves[curve])
            point.selected = point.selected && IsEditable(curve);
    }
    MarkChanged();
}

int CParamLib::GetDrawnCurveCount(bool particlesHaveDepth) const
{
    const bool hidesThird = descriptor->kind == CurveKind::LifeSize3 && !particlesHaveDepth;
    return hidesThird ? std::min(GetCurveCount(), 2) : GetCurveCount();
}

const CPset* CParamLib::GetPoint(int curve, int index) const
{
    return index >= 0 && index < GetPointCount(curve) ? &curves[curve][index] : nullptr;
}

CPset* CParamLib::GetPoint(int curve, int index)
{
    return index >= 0 && index < GetPointCount(curve) ? &curves[curve][index] : nullptr;
}

CPset* CParamLib::InsertPointOf(int curve, float x, float y, int index)
{
    const int count = GetPointCount(curve);
    if (!HasCurve(curve) || count >= kMaxPoints)
        return nullptr;
    if (index < 0 || index > count)
        index = count;

    std::vector<CPset>& points = curves[curve];
    if (descriptor->family.content == CurveContent::Color)
        y = index > 0 ? points[index - 1].position.y : std::bit_cast<float>(kMidGrey);

    CPset& point = *points.emplace(points.begin() + index);
    point.position = {x, y};
    point.inHandle = {-kNewHandleLength, 0.0f};
    point.outHandle = {kNewHandleLength, 0.0f};
    MarkChanged();
    return &point;
}

void CParamLib::DeletePointOf(int curve, int index)
{
    if (!GetPoint(curve, index))
        return;
    curves[curve].erase(curves[curve].begin() + index);
    MarkChanged();
}

void CParamLib::DeleteAll()
{
    for (std::vector<CPset>& points : curves)
        points.clear();
    MarkChanged();
}

void CParamLib::ResetToDefault()
{
    if (IsInterval())
        DeleteAll();
    for (int curve = 0; curve < GetCurveCount(); ++curve) {
        // A curve that already holds as many points as it may takes no more.
        CPset* point = InsertPointOf(curve, 0.0f, 0.0f);
        if (!point)
            continue;
        point->position.y = descriptor->resetValues[curve == 0 ? 0 : 1];
        point->sharp = true;
    }
}

void CParamLib::RaiseValues(float amount)
{
    for (std::vector<CPset>& points : curves) {
        for (CPset& point : points)
            point.position.y += amount;
    }
    UpdateSegments();
}

void CParamLib::UpdateSegments()
{
    for (int curve = 0; curve < GetCurveCount(); ++curve) {
        for (int index = 0; index < GetPointCount(curve); ++index)
            BuildSegment(curve, index);
    }
    MarkChanged();
}

void CParamLib::BuildSegment(int curve, int index)
{
    CPset* point = GetPoint(curve, index);
    if (!point)
        return;
    if (const CPset* next = GetPoint(curve, index + 1))
        point->SetSegment(FlattenCurveSegment(*point, *next, static_cast<float>(valueLimit)));
    else
        point->FreeSegment();
    MarkChanged();
}

void CParamLib::RescaleHandles(float handleScale)
{
    for (std::vector<CPset>& points : curves) {
        for (CPset& point : points) {
            if (!point.sharp)
                point.RescaleHandles(handleScale);
        }
    }
}

bool CParamLib::IsConstant() const
{
    if (!IsEnabled())
        return true;
    const float value = GetConstantValue();
    // A parameter of more than two curves holds every point of them to it, from the first on.
    const bool firstHandles = GetCurveCount() > 2;
    for (int curve = 0; curve < GetCurveCount(); ++curve) {
        if (IsEditable(curve) && !IsLevelAt(value, curves[curve], firstHandles))
            return false;
    }
    return true;
}

float CParamLib::GetConstantValue() const
{
    const CPset* first = GetPoint(std::countr_zero(editableCurves), 0);
    return IsEnabled() && first ? first->position.y : GetDefaultValue();
}

float CParamLib::ValueAtLinear(float x, int curve) const
{
    const std::span<const CPset> points = GetPoints(curve);
    if (points.empty())
        return GetDefaultValue();

    if (x >= points.back().position.x)
        return points.back().position.y;
    if (points.size() == 1)
        return points[0].position.y;
    // Before the first point, the line through the first two goes on.
    const auto next =
        std::ranges::find_if(points.subspan(1), [x](const CPset& point) { return x <= point.position.x; });
    const VECTOR2 from = next[-1].position;
    const VECTOR2 along = next->position - from;
    const auto nonZero = [](float step) { return step != 0 ? step : 1e-16f; };
    return from.y + (x - from.x) / nonZero(along.x) * nonZero(along.y);
}

void CParamLib::GetRange(float x, float& low, float& high) const
{
    if (!IsInterval()) {
        low = high = ValueAtLinear(x, 0);
        return;
    }
    // Both curves together, or the first alone; any other choice reads the second.
    low = ValueAtLinear(x, editableCurves == 1 || editableCurves == 3 ? 0 : 1);
    high = editableCurves == 3 ? ValueAtLinear(x, 1) : low;
    if (low > high)
        std::swap(low, high);
}

}  // namespace Zuverida
