#include "engine/curves/keys/path_cache.h"

#include <algorithm>

namespace Zuverida {

KeyVector TRACK_PATH_CACHE::GetPoint(const CKeyPosition& from, const CKeyPosition& to, float fraction,
                                     const KeySpace& space)
{
    const auto inSpace = [&](KeyVector v) { return space.is3d ? v : KeyVector{v.x, v.y, 0}; };
    const KeyVector end = to.value - from.value;
    const Segment wanted = {inSpace(from.outHandle * space.handleScale).ToVector3(),
                            inSpace(end + to.inHandle * space.handleScale).ToVector3(), inSpace(end).ToVector3()};
    if (wanted != segment) {
        segment = wanted;
        Build();
    }
    return inSpace(from.value) + KeyVector::From(Sample(fraction));
}

void TRACK_PATH_CACHE::Build()
{
    float length = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const float t = static_cast<float>(i) / (points.size() - 1);
        points[i] = CubicBezier(t, segment.control1, segment.control2, segment.end);
        length += points[i].Distance(points[i - 1]);
        distances[i] = length;
    }
    if (length > 0) {
        for (float& distance : distances)
            distance /= length;
    }
}

VECTOR3 TRACK_PATH_CACHE::Sample(float fraction) const
{
    const auto reached = std::lower_bound(distances.begin() + 1, distances.end() - 1, fraction);
    const auto end = static_cast<std::size_t>(reached - distances.begin());
    const float span = distances[end] - distances[end - 1];
    if (!(span > 0))
        return points[end];
    return points[end - 1] + (points[end] - points[end - 1]) * ((fraction - distances[end - 1]) / span);
}

}  // namespace Zuverida
