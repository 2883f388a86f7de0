#include "engine/base/archive.h"
#include "engine/curves/curve.h"

namespace Zuverida {
namespace {

constexpr std::int32_t kCurveMarker = 0x6289FE31;
constexpr int kCurveVersion = 10;
constexpr int kIntervalCurves = 2;

/// Version 0 knew only corners.
void ReadCornerPoint(Archive& archive, CPset& point)
{
    archive.Transfer(point.position, point.selected);
    point.sharp = true;
    point.inHandle = {-CParamLib::kNewHandleLength, 0.0f};
    point.outHandle = {CParamLib::kNewHandleLength, 0.0f};
}

void TransferPoints(Archive& archive, std::vector<CPset>& points, int count, int version)
{
    if (archive.IsLoading()) {
        archive.Require(count >= 0 && count <= CParamLib::kMaxPoints, "bad number of curve points");
        points.assign(count, CPset());
    }
    for (CPset& point : points) {
        if (version > 0)
            point.Serialize(archive);
        else
            ReadCornerPoint(archive, point);
    }
}

void TransferCurve(Archive& archive, std::vector<CPset>& points, int version)
{
    TransferPoints(archive, points, archive.Exchange(static_cast<std::int32_t>(points.size())), version);
}

}  // namespace

void CParamLib::Serialize(Archive& archive)
{
    if (archive.IsLoading()) {
        MarkChanged();
        cyclePeriod = 1.0f;
        lodScaled = false;
        lodScale = 1.0f;
        setting10 = 0;
    } else if (const int top = GetGridTop(); top != 0 && archive.context.sharedBlocks) {
        // A snapshot must not lag: undo compares it with the next one to see whether anything has changed.
        valueLimit = top;
    }

    const int version = SerializeFirstCurve(archive);
    SerializeView(archive, version);
    SerializeSettings(archive, version);
    if (IsInterval())
        SerializeFurtherCurves(archive, version);
    if (HasOutputRange())
        archive.Transfer(lowerValue, upperValue);

    // The stored limit can lag a save behind the grid, so the grid decides wherever the record has one.
    if (version <= 5)
        valueLimit = kInitialValueLimit;
    else if (const int top = GetGridTop(); top != 0)
        valueLimit = top;

    if (archive.IsLoading()) {
        // In this order the values do not depend on the reader's handle scale, not even in the last bit.
        UpdateSegments();
        RescaleHandles(archive.context.handleScale);
    }
}

/// Returns the record's version.
int CParamLib::SerializeFirstCurve(Archive& archive)
{
    const std::int32_t marker = archive.Exchange(kCurveMarker);
    if (marker != kCurveMarker) {
        // A record without a header starts with its point count.
        TransferPoints(archive, curves[0], marker, kCurveVersion);
        return kCurveVersion;
    }

    const int version = archive.Version(kCurveVersion);
    if (version > 1)
        archive.Transfer(valueLimit);
    archive.Transfer(enabled);
    if (version > 2)
        archive.Transfer(valueZoom, valueAutoFit);
    TransferCurve(archive, curves[0], version);
    return version;
}

void CParamLib::SerializeSettings(Archive& archive, int version)
{
    if (version > 7) {
        const float period = archive.Exchange(cyclePeriod);
        if (archive.IsLoading())
            SetCyclePeriod(period);
    }
    if (version > 8)
        archive.Transfer(lodScaled, lodScale);
    if (version > 9)
        archive.Transfer(setting10);
}

void CParamLib::SerializeFurtherCurves(Archive& archive, int version)
{
    TransferCurve(archive, curves[1], version);
    const auto mask = archive.Exchange<std::uint32_t>(editableCurves);

    if (descriptor->family.curveCount > kIntervalCurves) {
        const int count = archive.Exchange<std::int32_t>(GetCurveCount());
        archive.Require(count <= kMaxCurves, "too many curves in a parameter");
        curves.resize(std::max(count, kIntervalCurves));
        for (int curve = kIntervalCurves; curve < count; ++curve)
            TransferCurve(archive, curves[curve], kCurveVersion);
    }
    editableCurves = ValidMask(mask);
}

}  // namespace Zuverida
