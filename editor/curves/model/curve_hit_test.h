#pragma once

#include "editor/curves/model/curve_editing.h"
#include "editor/curves/model/graph_mapping.h"

namespace Zuverida {

/// Half the side of a point's square, and of a handle's.
inline constexpr int kPointHalfSize = 4;
inline constexpr int kHandleHalfSize = 3;

enum class HitKind { Nothing, Plot, Segment, Point, InHandle, OutHandle, FirstMarker, SecondMarker, Separator };

/// What lies under a pixel of a graph window.
struct GraphHit {
    HitKind kind = HitKind::Nothing;
    /// For a segment, the point at which it starts.
    PointRef point;
    /// The piece of a segment's polyline; -1 where the segment is level or upright.
    int piece = -1;
    /// The window's curve; for a separator, the one behind it.
    int entry = 0;

    bool operator==(const GraphHit&) const = default;
};

/// A handle that is on show, with the position of its end.
struct ShownHandle {
    PointRef point;
    bool out = false;
    VECTOR2 end;
};

/// While a single point is selected: its handles, and those of its neighbours that face it.
std::vector<ShownHandle> GetShownHandles(const CParamLib& curve, int lineCount);

/// A handle, a point or a segment; else the empty plot, or nothing when the pixel is not in the strip.
GraphHit HitTestCurve(const CParamLib& curve, int lineCount, const GraphMapping& mapping, QPoint pixel);

/// Selects the points whose squares meet the rectangle, and no others.
void SelectPointsInRect(CParamLib& curve, int lineCount, const GraphMapping& mapping, const QRect& rect);

}  // namespace Zuverida
