#include "engine/runtime/state/emitter_path.h"

#include "engine/curves/curve_point.h"
#include "engine/tracks/track.h"

#include <algorithm>
#include <ranges>

namespace Zuverida {
namespace {

std::vector<BEAM_POINT> Measure(auto&& positions)
{
    std::vector<BEAM_POINT> points;
    float length = 0;
    for (const VECTOR3& position : positions) {
        if (!points.empty()) {
            points.back().segmentLength = points.back().position.Distance(position);
            points.back().runningLength = length += points.back().segmentLength;
        }
        points.push_back({position, 0, length});
    }
    return points;
}

CPset ToCurvePoint(const CKeyPosition& key, const KeySpace& space)
{
    CPset point(space.is3d);
    point.factor = space.handleScale;
    point.SetPosition3d(key.value.ToVector3());
    point.SetInHandle3d(key.inHandle.ToVector3());
    point.SetOutHandle3d(key.outHandle.ToVector3());
    if (!space.is3d)
        point.positionZ = 0;
    return point;
}

}  // namespace

std::vector<BEAM_POINT> MeasurePath(std::span<const VECTOR3> positions)
{
    return Measure(positions);
}

std::vector<VECTOR3> FlattenKeySpan(const CKeyArrayPosition& keys, int key, const KeySpace& space)
{
    CPset start = ToCurvePoint(keys.GetKey(key), space);
    const CPset end = ToCurvePoint(keys.GetKey(key + 1), space);
    start.BuildSegment(end, keys.curved, space.is3d);

    std::vector<VECTOR3> line{start.Position3d()};
    for (std::size_t vertex = 1; vertex + 1 < start.vertices.size(); ++vertex) {
        const VECTOR2 offset = start.vertices[vertex];
        line.push_back(start.Position3d() + VECTOR3{offset.x, offset.y, space.is3d ? start.vertexValues[vertex] : 0});
    }
    line.push_back(end.Position3d());
    return line;
}

void EmitterPath::SetPoints(std::span<const VECTOR3> positions)
{
    points = Measure(positions);
    reversed = Measure(positions | std::views::reverse);
}

std::vector<VECTOR3> EmitterPath::SampleTrack(const CTrack& track)
{
    const CKeyArrayPosition& keys = track.GetTransform().position;
    const KeySpace space = track.GetKeySpace();
    sampledKeys = std::make_shared<CKeyArrayPosition>(keys);

    std::vector<VECTOR3> line;
    for (int index = 1; index < keys.GetKeyCount(); ++index) {
        if (!line.empty())
            line.pop_back();
        std::ranges::copy(FlattenKeySpan(keys, index - 1, space), std::back_inserter(line));
    }
    return line;
}

bool EmitterPath::Matches(const CTrack& track) const
{
    return sampledKeys && sampledKeys->HasSamePath(track.GetTransform().position);
}

}  // namespace Zuverida
