#pragma once

// Operations on the points of a parameter. Each leaves the curve ready to be drawn and played; the caller opens the
// undo step. A "line" is one of the parameter's curves, and `lineCount` the number of those that are drawn.

#include "engine/curves/curve.h"

#include <optional>

namespace Zuverida {

/// Neighbouring points keep this far apart in time.
inline constexpr float kMinTimeGap = 0.01f;

struct PointRef {
    int line = 0;
    int index = 0;

    bool operator==(const PointRef&) const = default;
};

/// The drawn lines that are in use.
std::vector<int> GetEditableLines(const CParamLib& curve, int lineCount);

/// Inserts a point before the first that is not earlier. Null outside the grid and for a full line. It alone leaves
/// `UpdateSegments` to its caller, who goes on to shape the point.
CPset* AddPoint(CParamLib& curve, int line, VECTOR2 position);

/// Inserts a point into the segment that starts at `start`, and answers its index. A curved segment, of whose polyline
/// `piece` was hit, keeps its shape; with a `piece` of -1 the new point is a corner.
std::optional<int> InsertIntoSegment(CParamLib& curve, PointRef start, int piece, VECTOR2 position);

/// Moves the selected points, each no further than its neighbours and the grid allow. Several points of one line move
/// together or not at all. Colour stops move in time only.
void DragSelection(CParamLib& curve, int lineCount, VECTOR2 delta);
/// Puts a point at any position of the grid, past its neighbours too; a line's first point stays at time 0, except
/// a colour stop, which moves in time wherever it is and keeps its colour.
void PlacePoint(CParamLib& curve, PointRef point, VECTOR2 position);
void SetHandle(CParamLib& curve, PointRef point, bool out, VECTOR2 handle);

// The first selected point decides what these make of all selected ones.
void ToggleCurved(CParamLib& curve, float handleScale);
void ToggleConnected(CParamLib& curve);
void ResetHandles(CParamLib& curve, float handleScale);

void DeleteSelectedPoints(CParamLib& curve);
void SelectAllPoints(CParamLib& curve, int lineCount);

}  // namespace Zuverida
