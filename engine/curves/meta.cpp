#include "engine/curves/meta.h"

#include "engine/base/archive.h"
#include "engine/base/random.h"
#include "engine/curves/curve_evaluator.h"

#include <utility>

namespace Zuverida {
namespace {

constexpr int kMetaVersion = 1;
constexpr int kMetaListVersion = 1;

template <class Curve>
void TransferCurve(Archive& archive, std::optional<Curve>& curve, int& value)
{
    if (!archive.Exchange(curve.has_value()))
        return;
    if (archive.IsLoading())
        curve.emplace();
    curve->Serialize(archive);
    archive.Transfer(value);
}

}  // namespace

const char* GetMetaTypeName(MetaType type)
{
    constexpr const char* kNames[] = {"bool", "int", "float", "string", "diagram"};
    return kNames[static_cast<int>(type)];
}

void CMeta::Serialize(Archive& archive)
{
    if (archive.IsLoading())
        Clear();
    const int version = archive.Version(kMetaVersion);
    archive.Transfer(name);
    archive.TransferEnum(type, MetaType::Last);
    archive.Transfer(boolValue, intValue, floatValue, stringValue);
    if (version > 0) {
        TransferCurve(archive, emitterCurve, emitterCurveValue);
        TransferCurve(archive, particleCurve, particleCurveValue);
        TransferCurve(archive, lifeCurve, lifeCurveValue);
    }
}

void CMeta::Clear()
{
    emitterCurve.reset();
    particleCurve.reset();
    lifeCurve.reset();
    emitterCurveValue = particleCurveValue = lifeCurveValue = 0;
}

float CMeta::DrawEmitterValue(float x) const
{
    if (!emitterCurve)
        return 0.0f;
    CFastCompilator2 evaluator;
    evaluator.SetCurve(&*emitterCurve);
    float low = 0.0f;
    float high = 0.0f;
    evaluator.Evaluate(x, low, high);
    return RandomFloat(low, high);
}

bool CMeta::operator==(const CMeta& other) const
{
    // A curve's number counts only while the curve is there.
    return name == other.name && type == other.type && boolValue == other.boolValue && intValue == other.intValue &&
           floatValue == other.floatValue && stringValue == other.stringValue && emitterCurve == other.emitterCurve &&
           (!emitterCurve || emitterCurveValue == other.emitterCurveValue) && particleCurve == other.particleCurve &&
           (!particleCurve || particleCurveValue == other.particleCurveValue) && lifeCurve == other.lifeCurve &&
           (!lifeCurve || lifeCurveValue == other.lifeCurveValue);
}

CMetaList::CMetaList(const CMetaList& other)
    : entries(other.entries), currentIndex(other.entries.empty() ? -1 : other.currentIndex)
{
}

CMetaList& CMetaList::operator=(const CMetaList& other)
{
    if (this != &other) {
        entries = other.entries;
        currentIndex = other.entries.empty() ? -1 : other.currentIndex;
    }
    return *this;
}

void CMetaList::Serialize(Archive& archive)
{
    if (archive.Version(kMetaListVersion) > 0)
        archive.Transfer(currentIndex);
    else
        currentIndex = -1;
    archive.TransferList(entries);
}

void CMetaList::RemoveAt(int index)
{
    if (HasEntry(index))
        entries.erase(entries.begin() + index);
}

void CMetaList::SwapEntries(int first, int second)
{
    if (HasEntry(first) && HasEntry(second))
        std::swap(entries[first], entries[second]);
}

}  // namespace Zuverida
