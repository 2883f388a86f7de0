#pragma once

#include "engine/curves/curve_descriptor.h"
#include "engine/curves/curve_point.h"
#include "engine/curves/curve_view.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace Zuverida {

/// A parameter that varies over a time span: one to six curves of Bezier points, x in percent of the span.
/// The two curves of an interval parameter bound a value that is drawn at random.
///
/// A value type. All kinds of parameter share this class and differ by their descriptor; curve_kinds.h names them.
/// A new one has no points: call ResetToDefault or insert some. After editing points call UpdateSegments.
/// Pointers and spans into a curve last until a point is inserted into it or deleted.
class CParamLib : public CurveView {
public:
    static constexpr int kMaxPoints = 100;
    static constexpr int kMaxCurves = 6;
    static constexpr int kAppend = -1;
    static constexpr float kNewHandleLength = 10.0f;
    static constexpr int kInitialValueLimit = 100000;
    /// The stored value that stands for zero in a curve of signed percentages.
    static constexpr int kSignedZero = 1600;

    /// Curved segments are cut to 0..valueLimit. Reading or writing the record sets it to the top of the grid.
    int valueLimit = kInitialValueLimit;
    /// The sign mode of a parameter that may be negative.
    int setting10 = 0;
    /// A level of detail multiplies the values by `lodScale` instead of replacing the curve.
    bool lodScaled = false;
    float lodScale = 1.0f;

    explicit CParamLib(CurveKind kind = CurveKind::BareSingle);

    void Serialize(Archive& archive);
    /// Takes over all that `source` stores, but stays of its own kind. Curves that `source` lacks become empty. As
    /// writing and reading its record would, it brings the limit of both to the top of the grid.
    void CopyFrom(CParamLib& source);
    /// Compares the first curve's points, the cycle period and the sign mode.
    bool IsDifferent(const CParamLib& other) const;
    /// Also compares the further curves and the output range.
    bool operator==(const CParamLib& other) const;

    // ---- What kind of parameter it is

    const CurveDescriptor& GetDescriptor() const { return *descriptor; }
    bool IsInterval() const { return descriptor->family.curveCount > 1; }
    bool IsColorCurve() const { return descriptor->family.content != CurveContent::Number; }
    bool IsLifeCurve() const { return descriptor->family.overLife; }
    bool IsShapeCurve() const { return descriptor->family.shape; }
    bool HasOutputRange() const { return descriptor->family.scale == CurveScale::OutputRange; }
    bool AllowsNegative() const { return descriptor->range.lowerLimit < 0.0f; }
    /// A user variable's curve does so only where there is an emitter.
    bool FollowsEmitterTime(bool hasEmitter) const
    {
        return !IsLifeCurve() && (hasEmitter || !descriptor->family.user);
    }
    RandomKind GetRandomKind() const { return descriptor->family.randomKind; }
    const char* GetHelpTopic() const { return descriptor->helpTopic; }
    float GetDefaultValue() const { return descriptor->family.defaultValue; }
    float GetLowerLimit() const { return descriptor->range.lowerLimit; }
    float GetUpperLimit() const { return descriptor->range.upperLimit; }
    /// Line colour as 0x00BBGGRR.
    std::uint32_t GetCurveColor(int curve) const;

    // ---- Changes

    /// Grows with every change that affects values, and is never 0. Evaluators and tables compare it with the one
    /// that they last saw.
    std::uint64_t GetRevision() const { return revision.number; }
    /// Announces a change made through a pointer to a point. UpdateSegments does so too.
    void MarkChanged() { ++revision.number; }

    // ---- Settings

    /// The switch, which for a curve over life also needs that of the linked curve.
    bool IsEnabled() const { return enabled && (!link.curve || !IsLifeCurve() || link.curve->enabled); }
    /// The curve's own switch alone.
    bool IsSwitchedOn() const { return enabled; }
    void SetEnabled(bool on);
    /// Pairs a curve over life with the value that it multiplies. Not owned. A copy starts without a link and an
    /// assignment leaves the link alone, so an owner links its curves in each of its constructors.
    void SetLinkedCurve(const CParamLib* curve) { link.curve = curve; }
    const CParamLib* GetLinkedCurve() const { return link.curve; }

    /// The share of a particle's life after which the curve repeats; always positive.
    float GetCyclePeriod() const { return cyclePeriod; }
    void SetCyclePeriod(float period);

    /// The values that 0 and 100 percent stand for, where there is an output range.
    float GetLowerValue() const { return lowerValue; }
    float GetUpperValue() const { return upperValue; }
    void SetOutputRange(float lower, float upper);

    /// Bit i is set when curve i is in use; at least one always is.
    unsigned GetEditableCurves() const { return editableCurves; }
    bool IsEditable(int curve) const { return (editableCurves >> curve & 1u) != 0; }
    /// Deselects the points of the curves that go out of use.
    void SetEditableCurves(unsigned mask);

    // ---- Points. A curve number that the parameter lacks names an empty curve that takes no points.

    int GetCurveCount() const { return static_cast<int>(curves.size()); }
    /// The third curve of the size over life is drawn only for particles that have a depth.
    int GetDrawnCurveCount(bool particlesHaveDepth) const;

    std::span<const CPset> GetPoints(int curve = 0) const;
    std::span<CPset> GetPoints(int curve = 0);
    int GetPointCount(int curve = 0) const { return static_cast<int>(GetPoints(curve).size()); }
    /// Null for a bad index.
    const CPset* GetPoint(int curve, int index) const;
    CPset* GetPoint(int curve, int index);

    /// Inserts a curved point before `index`. Null when the curve is full. A point of a colour curve ignores `y`
    /// and takes the colour of the point before it.
    CPset* InsertPointOf(int curve, float x, float y, int index = kAppend);
    CPset* InsertPoint(float x, float y, int index = kAppend) { return InsertPointOf(0, x, y, index); }
    CPset* InsertPoint2(float x, float y, int index = kAppend) { return InsertPointOf(1, x, y, index); }
    /// Ignores a bad index.
    void DeletePointOf(int curve, int index);
    void DeletePoint(int index) { DeletePointOf(0, index); }
    void DeletePoint2(int index) { DeletePointOf(1, index); }
    void DeleteAll();
    /// Adds a sharp point at time 0 to every curve: after the points of a plain curve, to the emptied curves of the
    /// kinds with several.
    void ResetToDefault();

    /// Adds `amount` to the value of every point, and flattens the segments again.
    void RaiseValues(float amount);
    /// Flattens every segment again.
    void UpdateSegments();
    /// Flattens the one segment that starts at a point; ignores a bad index.
    void BuildSegment(int curve, int index);
    /// Brings the handles of all curved points to the editor's handle scale. The shape stays.
    void RescaleHandles(float handleScale);

    // ---- Selection

    void SelectAll();
    void DeselectAll();
    int GetSelectedCount() const;
    bool HasSelection() const { return GetSelectedCount() > 0; }
    /// Whether DeleteSelected would delete anything.
    bool HasSelectionAfterFirst() const;
    /// Spares the first point of each curve.
    void DeleteSelected();
    CPset* GetFirstSelected();
    /// The number of the first selected point of the curves in use, counted through all curves; -1 for none.
    int FindSelected() const;
    /// Move the selection one point on or back through the curves in use, wrapping around; without a selection
    /// they select the first point. They return the point, or null when there is none.
    CPset* SelectNext() { return StepSelection(1); }
    CPset* SelectPrevious() { return StepSelection(-1); }

    // ---- Values. See CCompilator for the value at a position.

    /// From a stored value to the one that the simulation uses.
    float ScaleValue(float value) const;
    /// Switched off, or all curves in use are one level line.
    bool IsConstant() const;
    /// The stored value of a constant parameter.
    float GetConstantValue() const;
    /// The stored value on the straight lines between the points; handles are ignored. Past the last point it is that
    /// point's value, and before the first it lies on the line through the first two.
    float ValueAtLinear(float x, int curve = 0) const;
    /// ValueAtLinear of the first two curves, as far as they are in use, in ascending order.
    void GetRange(float x, float& low, float& high) const;

private:
    /// Assignment is a change, whatever either side had counted.
    struct Revision {
        std::uint64_t number = 1;

        Revision() = default;
        Revision(const Revision&) = default;
        Revision& operator=(const Revision& other)
        {
            number = std::max(number, other.number) + 1;
            return *this;
        }
    };

    /// Points at a sibling, so it does not travel with the value.
    struct Link {
        const CParamLib* curve = nullptr;

        Link() = default;
        Link(const Link&) {}
        Link& operator=(const Link&) { return *this; }
    };

    bool HasCurve(int curve) const { return curve >= 0 && curve < GetCurveCount(); }
    unsigned ValidMask(unsigned mask) const;
    CPset* StepSelection(int step);
    void SerializeSettings(Archive& archive, int version);
    int SerializeFirstCurve(Archive& archive);
    void SerializeFurtherCurves(Archive& archive, int version);

    const CurveDescriptor* descriptor;
    std::vector<std::vector<CPset>> curves;
    unsigned editableCurves;
    float lowerValue;
    float upperValue;
    float cyclePeriod = 1.0f;
    bool enabled = true;
    Link link;
    Revision revision;
};

inline std::span<const CPset> CParamLib::GetPoints(int curve) const
{
    return HasCurve(curve) ? std::span<const CPset>(curves[curve]) : std::span<const CPset>();
}

inline std::span<CPset> CParamLib::GetPoints(int curve)
{
    return HasCurve(curve) ? std::span<CPset>(curves[curve]) : std::span<CPset>();
}

inline float CParamLib::ScaleValue(float value) const
{
    switch (descriptor->family.scale) {
    case CurveScale::Percent:
        return value * 0.01f;
    case CurveScale::SignedPercent:
        return (value - kSignedZero) * 0.01f;
    case CurveScale::OutputRange:
        return (upperValue - lowerValue) * value * 0.01f + lowerValue;
    case CurveScale::None:
        break;
    }
    return value;
}

}  // namespace Zuverida
