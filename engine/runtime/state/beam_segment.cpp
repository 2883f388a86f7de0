#include "engine/runtime/state/beam_segment.h"

namespace Zuverida {
namespace {

/// The texture is stretched over the edge, or else repeats every `repeatLength`.
void MapEdge(BeamSurface::Edge& edge, float v, float start, bool stretch, float repeatLength)
{
    edge.texCoords.clear();
    float length = 0;
    for (std::size_t point = 0; point < edge.points.size(); ++point) {
        if (point > 0)
            length += edge.points[point - 1].Distance(edge.points[point]);
        edge.texCoords.push_back({start + length, v});
    }
    const float divisor = stretch ? length : repeatLength;
    for (VECTOR2& coordinate : edge.texCoords)
        coordinate.x = divisor != 0 ? coordinate.x / divisor : 0;
}

}  // namespace

void BeamSegment::SetRange(const BeamPath& path, float from, float to, const PATH_BEAM_SETTINGS& settings)
{
    frames.clear();
    if (from == to && settings.overhang == 0)
        return;

    const BEAM_CURSOR start = path.Locate(from), end = path.Locate(to);
    startDistance = start.distance;
    startDirection = start.GetDirection();
    endDirection = end.GetDirection();

    const std::size_t pieceCount = path.GetPoints().size() - 1;
    const bool wraps = path.IsClosed() && to > from && end.distance <= start.distance;
    frames.push_back(BEAM_FRAME::At(start));
    for (std::size_t point = start.piece + 1; point <= end.piece + (wraps ? pieceCount : 0); ++point)
        frames.push_back(path.GetFrames()[point % pieceCount]);
    frames.push_back(BEAM_FRAME::At(end));
}

void BeamSegment::SetSize(float along, float across)
{
    surface.left.points.clear();
    surface.right.points.clear();
    for (const BEAM_FRAME& frame : frames) {
        VECTOR3 middle = frame.position;
        if (&frame == &frames.front())
            middle -= startDirection * (along / 2);
        else if (&frame == &frames.back())
            middle += endDirection * (along / 2);
        const VECTOR3 side = frame.normal * (frame.miter * across / 2);
        surface.left.points.push_back(middle + side);
        surface.right.points.push_back(middle - side);
    }
}

void BeamSegment::SetTextureLength(float length, const PATH_BEAM_SETTINGS& settings)
{
    const float start = settings.noSegments ? startDistance : 0;
    MapEdge(surface.left, 0, start, settings.stretchTexture, length);
    MapEdge(surface.right, 1, start, settings.stretchTexture, length);
}

}  // namespace Zuverida
