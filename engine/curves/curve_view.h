#pragma once

#include "engine/base/math.h"

namespace Zuverida {

class Archive;
struct CurveDescriptor;

/// One whole number for each axis of a graph: x for time, y for value.
struct GraphPair {
    int x = 0;
    int y = 0;

    void Serialize(Archive& archive);
    bool operator==(const GraphPair&) const = default;
};

/// How the editor shows a curve; stored with it. The values come from files unchecked.
struct CurveView {
    float valueZoom = 1.0f;
    /// The value axis is fitted to the graph's height.
    bool valueAutoFit = true;
    /// Whether the graph is collapsed, expanded or maximised.
    int graphSize = 1;
    /// The graph's height and scroll position as the properties pane last had them; -1 for none.
    int markedPoint = -1;
    GraphPair markedPointPixel{-1, -1};
    GraphPair scrollPosition;
    /// The scroll position that the view returns to.
    GraphPair viewOrigin;
    GraphPair viewExtent;
    /// Pixels per grid cell.
    VECTOR2 cellScale;
    VECTOR2 cellScale2;
    /// The smallest cell that fitting may choose.
    VECTOR2 defaultCellScale;
    /// Units per grid cell.
    GraphPair gridStep;
    GraphPair gridCount;
    /// Shown value minus stored value.
    int displayOffset = 0;
    /// Pixels kept free below the zero line.
    int axisOffset = 0;
    /// Listed in its graph window. A level of detail varies only the curves that it shows.
    bool shown = true;
    /// The curves of a window are stacked, not side by side.
    bool locked = false;
    /// The curve's share of its window in each of the two arrangements.
    float modeValue1 = 0.5f;
    float modeValue2 = 0.5f;

    /// Back to the view of a new curve.
    void ResetView(const CurveDescriptor& descriptor);
    /// Makes the grid of a colour or opacity strip fill an area of this many pixels.
    void FitToWindow(int width, int height);
    /// The value at the top of the grid; 0 when the grid is unusable.
    int GetGridTop() const;

protected:
    /// The part of a curve record of `version` that follows its points.
    void SerializeView(Archive& archive, int version);
};

}  // namespace Zuverida
