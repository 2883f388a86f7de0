#include "engine/curves/curve_evaluator.h"

#include <limits>
#include <utility>

namespace Zuverida {
namespace {

constexpr float kForever = std::numeric_limits<float>::infinity();
/// Stands in for the width of a vertical step.
constexpr float kStepWidth = 0.0001f;

}  // namespace

void CCompilator::Search(float x)
{
    revision = curve->GetRevision();
    const std::span<const CPset> points = curve->GetPoints(curveIndex);
    const auto later = std::ranges::find_if(points, [x](const CPset& point) { return point.position.x > x; });
    segmentIndex = static_cast<int>(later - points.begin()) - 1;
    vertexIndex = 0;

    if (points.empty())
        Hold(0.0f, kForever, curve->GetDefaultValue());
    else if (segmentIndex < 0)
        Hold(x, later->position.x, later->position.y);
    else
        PrepareSegment();
}

void CCompilator::WalkForward(float x)
{
    const std::span<const CPset> points = curve->GetPoints(curveIndex);
    for (; segmentIndex < std::ssize(points) - 1; ++segmentIndex, vertexIndex = -1) {
        if (segmentIndex < 0)
            continue;
        const CPset& point = points[segmentIndex];
        while (++vertexIndex < std::ssize(point.vertices) - 1) {
            if (x <= point.position.x + point.vertices[vertexIndex + 1].x) {
                PrepareSegment();
                return;
            }
        }
    }
    PrepareSegment();
}

void CCompilator::PrepareSegment()
{
    const std::span<const CPset> points = curve->GetPoints(curveIndex);
    const CPset& point = points[segmentIndex];
    if (segmentIndex == std::ssize(points) - 1) {
        Hold(point.position.x, kForever, point.position.y);
        return;
    }
    if (vertexIndex >= std::ssize(point.vertices) - 1) {
        // Not flattened yet; the walk steps over it.
        Hold(point.position.x, point.position.x, point.position.y);
        return;
    }

    const VECTOR2 start = point.position + point.vertices[vertexIndex];
    const VECTOR2 end = point.position + point.vertices[vertexIndex + 1];
    const float width = end.x - start.x;
    pieceStartX = start.x;
    pieceStartY = start.y;
    pieceEndX = end.x;
    pieceSlope = (end.y - start.y) / (width == 0.0f ? kStepWidth : width);
}

void CCompilator::Hold(float fromX, float toX, float value)
{
    pieceStartX = fromX;
    pieceStartY = value;
    pieceEndX = toX;
    pieceSlope = 0.0f;
}

void CFastCompilator2::SetCurve(const CParamLib* curve)
{
    compilator.SetCurve(curve);
    compilator2.SetCurve(curve);
}

void CFastCompilator2::Reset()
{
    compilator.ResetRange();
    compilator2.ResetRange();
}

void CFastCompilator2::EvaluateUnordered(float x, float& first, float& second)
{
    const CParamLib& curve = *GetCurve();
    first = (curve.IsEditable(0) ? compilator : compilator2).Evaluate(x);
    second = curve.IsEditable(0) && curve.IsEditable(1) ? compilator2.Evaluate(x) : first;
}

bool CFastCompilator2::Evaluate(float x, float& low, float& high)
{
    EvaluateUnordered(x, low, high);
    const bool swapped = high < low;
    if (swapped)
        std::swap(low, high);
    return swapped;
}

void CFastCompilatorMinMax::EvaluatePairScaled(float x, float factor, float& low, float& high)
{
    Evaluate(x, low, high);
    low *= factor;
    high *= factor;
}

}  // namespace Zuverida
