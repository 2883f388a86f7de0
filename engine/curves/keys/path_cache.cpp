#include "engine/curves/keys/path_cache.h"

#include <algorithm>

namespace Zuverida {

namespace {

KeyVector InSpace(KeyVector v, const KeySpace& space)
{
    return space.is3d ? v : KeyVector{v.x, v.y, 0};
}

}  // namespace

KeyVector TRACK_PATH_CACHE::GetPoint(const CKeyPosition& from, const CKeyPosition& to, float fraction,
                                     const KeySpace& space)
{
    Prepare(from, to, space);
    return InSpace(from.value, space) + KeyVector::From(Sample(fraction));
}

float TRACK_PATH_CACHE::GetParameter(const CKeyPosition& from, const CKeyPosition& to, float fraction,
                                     const KeySpace& space)
{
    Prepare(from, to, space);
    if (!(distances.back() > 0))
        return fraction;
    const std::size_t end = FindSample(fraction);
    const float span = distances[end] - distances[end - 1];
    const float within = span > 0 ? (fraction - distances[end - 1]) / span : 1;
    return (static_cast<float>(end - 1) + within) / (points.size() - 1);
}

float TRACK_PATH_CACHE::GetLengthShare(const CKeyPosition& from, const CKeyPosition& to, float parameter,
                                       const KeySpace& space)
{
    Prepare(from, to, space);
    if (!(distances.back() > 0))
        return parameter;
    const float place = std::clamp(parameter, 0.0f, 1.0f) * (points.size() - 1);
    const auto before = std::min(static_cast<std::size_t>(place), points.size() - 2);
    return distances[before] + (distances[before + 1] - distances[before]) * (place - before);
}

void TRACK_PATH_CACHE::Prepare(const CKeyPosition& from, const CKeyPosition& to, const KeySpace& space)
{
    const KeyVector end = to.value - from.value;
    const Segment wanted = {InSpace(from.outHandle * space.handleScale, space).ToVector3(),
                            InSpace(end + to.inHandle * space.handleScale, space).ToVector3(),
                            InSpace(end, space).ToVector3()};
    if (wanted != segment) {
        segment = wanted;
        Build();
    }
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

std::size_t TRACK_PATH_CACHE::FindSample(float fraction) const
{
    return static_cast<std::size_t>(std::lower_bound(distances.begin() + 1, distances.end() - 1, fraction) -
                                    distances.begin());
}

VECTOR3 TRACK_PATH_CACHE::Sample(float fraction) const
{
    const std::size_t end = FindSample(fraction);
    const float span = distances[end] - distances[end - 1];
    if (!(span > 0))
        return points[end];
    return points[end - 1] + (points[end] - points[end - 1]) * ((fraction - distances[end - 1]) / span);
}

}  // namespace Zuverida
