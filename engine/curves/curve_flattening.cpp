#include "engine/curves/curve_flattening.h"

#include <algorithm>
#include <limits>

namespace Zuverida {
namespace {

using Polyline = std::vector<VECTOR2>;

constexpr VECTOR2 kOrigin{0.0f, 0.0f};

bool IsStraight(const CPset& start, const CPset& end)
{
    return start.sharp && end.sharp;
}

Polyline SampleSegment(const CPset& start, const CPset& end)
{
    const VECTOR2 last = end.position - start.position;
    if (IsStraight(start, end))
        return {kOrigin, last};

    const VECTOR2 control1 = start.sharp ? kOrigin : start.outHandle * start.factor;
    const VECTOR2 control2 = end.sharp ? last : last + end.inHandle * end.factor;
    Polyline line(kBezierVertexCount);
    for (int i = 0; i < kBezierVertexCount; ++i)
        line[i] = CubicBezier(static_cast<float>(i) / (kBezierVertexCount - 1), control1, control2, last);
    return line;
}

/// The spot at time `x` on the line through two vertices.
VECTOR2 CutAt(float x, const VECTOR2& a, const VECTOR2& b)
{
    const auto nonZero = [](float difference) { return difference == 0.0f ? 0.001f : difference; };
    return {x, a.y + (x - a.x) / nonZero(b.x - a.x) * nonZero(b.y - a.y)};
}

/// Where the line runs past its end in time, it goes straight up or down to it instead.
void CutOvershoot(Polyline& line)
{
    const VECTOR2 last = line.back();
    const auto beyond = std::find_if(line.begin() + 1, line.end() - 1, [&](const VECTOR2& v) { return v.x > last.x; });
    if (beyond == line.end() - 1)
        return;
    *beyond = CutAt(last.x, beyond[-1], *beyond);
    line.erase(beyond + 1, line.end() - 1);
}

/// Likewise for the part that lies before its start.
void CutUndershoot(Polyline& line)
{
    for (auto v = line.end() - 2; v != line.begin(); --v) {
        if (v->x < 0.0f) {
            *v = CutAt(0.0f, *v, v[1]);
            line.erase(line.begin() + 1, v);
            return;
        }
    }
}

/// A cubic turns back in time at most once; that loop becomes a vertical step.
void CutBackwardRun(Polyline& line)
{
    const auto turn = std::ranges::is_sorted_until(line, {}, &VECTOR2::x);
    if (turn == line.end())
        return;
    const float reached = turn[-1].x;
    const auto resumed = std::find_if(turn, line.end(), [&](const VECTOR2& v) { return v.x >= reached; });
    if (resumed == line.end())
        return;
    resumed[-1] = CutAt(reached, resumed[-1], *resumed);
    line.erase(turn, resumed - 1);
}

}  // namespace

std::vector<VECTOR2> FlattenCurveSegment(const CPset& start, const CPset& end, float valueLimit)
{
    Polyline line = SampleSegment(start, end);
    if (IsStraight(start, end))
        return line;

    CutOvershoot(line);
    CutUndershoot(line);
    CutBackwardRun(line);
    for (VECTOR2& v : line)
        v.y = std::max(std::min(v.y, valueLimit - start.position.y), -start.position.y);
    return line;
}

double FindSegmentParameter(std::span<const CPset> points, int index, int piece, float x, float y)
{
    if (index < 0 || index >= std::ssize(points) - 1)
        return -1.0;

    const Polyline line = SampleSegment(points[index], points[index + 1]);
    const VECTOR2 query = VECTOR2{x, y} - points[index].position;
    const int pieceCount = static_cast<int>(line.size()) - 1;

    double parameter = -1.0;
    float nearest = std::numeric_limits<float>::infinity();
    for (int i = 0; i < pieceCount; ++i) {
        if (piece != kEveryPiece && piece != i)
            continue;
        const VECTOR2 along = line[i + 1] - line[i];
        const VECTOR2 offset = query - line[i];
        const float length2 = along.LengthSquared();
        const float share = length2 > 0.0f ? std::clamp(Dot(offset, along) / length2, 0.0f, 1.0f) : 0.0f;
        const float distance2 = (offset - along * share).LengthSquared();
        if (distance2 < nearest) {
            nearest = distance2;
            parameter = (i + static_cast<double>(share)) / pieceCount;
        }
    }
    return parameter;
}

}  // namespace Zuverida
