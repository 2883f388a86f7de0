#include "engine/curves/keys/bezier_split.h"

#include <numeric>

namespace Zuverida {

CBezierPoint BezierInterpolateKeys3d(float t, CBezierPoint& a, CBezierPoint& b, float handleScale)
{
    const float u = 1 - t;
    const VECTOR3 out = a.OutHandle3d() * handleScale;
    const VECTOR3 in = b.InHandle3d() * handleScale;
    const VECTOR3 p0 = a.Position3d(), p3 = b.Position3d();
    const VECTOR3 p1 = p0 + out, p2 = p3 + in;

    const VECTOR3 point = p0 * (u * u * u) + p1 * (3 * t * u * u) + p2 * (3 * t * t * u) + p3 * (t * t * t);
    const VECTOR3 left = p0 + out * t;
    const VECTOR3 middle = p1 + (p2 - p1) * t;
    const VECTOR3 right = p3 + in * u;

    CBezierPoint key;
    key.SetPosition3d(point);
    key.SetInHandle3d((left + (middle - left) * t - point) / handleScale);
    key.SetOutHandle3d((right + (middle - right) * u - point) / handleScale);
    a.SetOutHandle3d(out * t / handleScale);
    b.SetInHandle3d(in * u / handleScale);
    return key;
}

CBezierPoint BezierInterpolateKeys(float t, CBezierPoint& a, CBezierPoint& b, float handleScale)
{
    CBezierPoint flatA{a.position, a.inHandle, a.outHandle};
    CBezierPoint flatB{b.position, b.inHandle, b.outHandle};
    const CBezierPoint key = BezierInterpolateKeys3d(t, flatA, flatB, handleScale);
    a.outHandle = flatA.outHandle;
    b.inHandle = flatB.inHandle;
    return key;
}

std::vector<CBezierPoint> InsertBezierKeysAt(CBezierPoint& a, CBezierPoint& b, std::span<const float> positions,
                                             float handleScale)
{
    // Each split is of what the one before has left: the steps from there on and the rest after the last, added up in
    // their order.
    std::vector<float> steps(positions.size());
    std::adjacent_difference(positions.begin(), positions.end(), steps.begin());
    const float rest = positions.empty() ? 1 : 1 - positions.back();

    std::vector<CBezierPoint> keys;
    keys.reserve(positions.size());
    for (std::size_t j = 0; j < steps.size(); ++j) {
        const float left = std::accumulate(steps.begin() + static_cast<std::ptrdiff_t>(j), steps.end(), 0.0f) + rest;
        const float share = left > 0 ? steps[j] / left : 1;
        keys.push_back(BezierInterpolateKeys(share, keys.empty() ? a : keys.back(), b, handleScale));
    }
    return keys;
}

std::vector<CBezierPoint> InsertBezierKeysEvenly(CBezierPoint& a, CBezierPoint& b, int count, float handleScale)
{
    std::vector<float> positions;
    for (int i = 1; i <= count; ++i)
        positions.push_back(static_cast<float>(i) / (count + 1.0f));
    // Morphs between stored outlines are shaped by this.
    if (count == 3)
        positions.back() = 0.8f;
    return InsertBezierKeysAt(a, b, positions, handleScale);
}

}  // namespace Zuverida
