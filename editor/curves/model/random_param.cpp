#include "editor/curves/model/random_param.h"

#include "editor/base/folders.h"
#include "editor/base/log.h"
#include "editor/base/options.h"
#include "editor/base/qt_text.h"
#include "editor/curves/model/curve_editing.h"
#include "editor/curves/model/graph_grid.h"
#include "engine/base/archive.h"
#include "engine/base/random.h"
#include "engine/model/shapes/shape_table.h"

#include <QSaveFile>

namespace Zuverida {
namespace {

constexpr int kHalfTurn = 180;
constexpr int kWidestDefaultSpan = 1500;
constexpr float kEarliestTime = 0.1f, kLatestTime = 100;
constexpr int kLongestFile = 1024;
/// Far more kinds of shape than there are, and few enough for the longest file.
constexpr int kMostStoredShapes = 32;

RandomRange GetDefaultValues(const CParamLib& curve)
{
    const GraphGrid grid(curve);
    if (grid.valueOffset < 0)
        return {-kHalfTurn, kHalfTurn};
    const bool wide = grid.GetValueTop() - grid.valueOffset > kWidestDefaultSpan;
    return {grid.valueOffset, wide ? grid.valueOffset + kHalfTurn : grid.GetValueTop()};
}

void GenerateLine(CParamLib& curve, int line, const RandomLine& settings)
{
    const GraphGrid grid(curve);
    while (curve.GetPointCount(line) > 0)
        curve.DeletePointOf(line, 0);
    const int count = RandomInt(settings.pointCount.from, settings.pointCount.to);
    for (int i = 0; i < count; ++i) {
        const float time = i == 0 ? 0 : RandomFloat(kEarliestTime, kLatestTime);
        const float value = RandomFloat(settings.values.from, settings.values.to) - grid.valueOffset;
        if (CPset* point = AddPoint(curve, line, grid.Clamp({time, value})))
            point->sharp = true;
    }
}

}  // namespace

void RandomRange::Serialize(Archive& archive)
{
    archive.Transfer(from, to);
    archive.Require(archive.IsStoring() || from <= to, "a range runs backwards");
}

void RandomLine::Serialize(Archive& archive)
{
    archive.Transfer(pointCount, values);
}

void CRandomParamInterval::Serialize(Archive& archive)
{
    archive.Transfer(second, secondRepeatsFirst, firstOn, secondOn);
    const int shapeCount = archive.Exchange(static_cast<std::int32_t>(shapeRanges.size()));
    archive.Require(shapeCount >= 0 && shapeCount <= kMostStoredShapes, "bad number of shapes");
    // The shapes that a file has no ranges for get none: their lines keep the values that they have.
    if (!archive.IsStoring())
        shapeRanges.resize(shapeCount);
    for (int shape = 0; shape < shapeCount; ++shape)
        archive.Transfer(shapeRanges[shape][0], shapeRanges[shape][1]);
}

CRandomParam::CRandomParam(const CParamLib& curve, const CEmiterLib* shapes)
{
    first.values = GetDefaultValues(curve);
    if (curve.GetRandomKind() == RandomKind::OverLife)
        return;
    interval.emplace().second = first;
    for (int shape = 0; shapes && shape < kShapeKindCount; ++shape) {
        const RandomRange values = GetDefaultValues(shapes->GetShape(static_cast<ShapeKind>(shape)).sizeCurve);
        interval->shapeRanges.push_back({values, values});
    }
}

void CRandomParam::Serialize(Archive& archive)
{
    archive.Transfer(first, automatic);
    if (interval)
        archive.Transfer(*interval);
    archive.Require(archive.IsStoring() || (archive.GetBytesLeft() == 0 && IsSound()), "settings of another graph");
}

bool CRandomParam::IsSound() const
{
    const auto isSound = [most = interval ? kMostPoints : kMostPointsOverLife](const RandomLine& line) {
        return line.pointCount.from >= 1 && line.pointCount.to <= most;
    };
    return isSound(first) && (!interval || isSound(interval->second));
}

QString CRandomParam::GetFileName(int number)
{
    return GetWorkFolder() + (GetEditorOptions().uniteDiagrams ? "c7_3d" : "d7_3d") + QString::number(number) + ".pto";
}

void CRandomParam::Load(int number)
{
    QFile file(GetFileName(number));
    GetLog().Write("Загрузка настроек случайного генератора из файла: " + file.fileName());
    // Without a file the settings are the defaults, which is no failure.
    if (file.open(QIODevice::ReadOnly)) {
        try {
            CRandomParam loaded = *this;
            LoadFromBytes(loaded, ViewOf(file.read(kLongestFile)));
            *this = loaded;
        } catch (const ArchiveError& error) {
            GetLog().Write("Ignored " + file.fileName() + ": " + error.what());
            return;
        }
    }
    GetLog().Write("Загрузка настроек случайного генератора прошла успешно");
}

void CRandomParam::Save(int number)
{
    QSaveFile file(GetFileName(number));
    if (!file.open(QIODevice::WriteOnly) || file.write(ToByteArray(SaveToBytes(*this))) < 0 || !file.commit())
        GetLog().Write("Could not write " + file.fileName());
}

bool CRandomParam::HasShapeRange(int shape) const
{
    return interval && shape >= 0 && shape < std::ssize(interval->shapeRanges);
}

void CRandomParam::LoadShapeRange(int shape)
{
    if (!HasShapeRange(shape))
        return;
    first.values = interval->shapeRanges[shape][0];
    interval->second.values = interval->shapeRanges[shape][1];
}

void CRandomParam::StoreShapeRange(int shape)
{
    if (HasShapeRange(shape))
        interval->shapeRanges[shape] = {first.values, interval->second.values};
}

void CRandomParam::Generate(CParamLib& curve) const
{
    if (!interval || interval->firstOn)
        GenerateLine(curve, 0, first);
    if (interval && interval->secondOn)
        GenerateLine(curve, 1, interval->secondRepeatsFirst ? first : interval->second);
    curve.UpdateSegments();
}

}  // namespace Zuverida
