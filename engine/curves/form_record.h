#pragma once

#include "engine/base/math.h"
#include "engine/curves/curve_point.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Zuverida {

/// An open or closed chain of Bezier points. Segment i runs from point i to the next.
struct CContour {
    std::uint8_t kind = 0;
    bool closed = false;
    std::vector<CPset> points;

    /// The record does not say whether its points are 3D; the form does. Segments are left to the caller.
    void Serialize(Archive& archive, bool is3d);
    /// Flattens the segment that starts at a point; ignores a bad index.
    void UpdateSegment(int index, bool curved, bool is3d);
    void UpdateAllSegments(bool curved, bool is3d);
};

/// The points of the smooth closed curve that stands for the ellipse inscribed in a rectangle: its left, top, right
/// and bottom, in that order, with their handles.
std::array<CBezierPoint, 4> GetEllipsePoints(const FRECT& r);

/// What is stored of a form: a vector shape, such as the outline of a mask, with its placement and editing state.
/// Plain data; the editor's forms add the behaviour.
struct FormRecord {
    bool is3d = false;
    /// The pivot and its offset are 3D points, projected for the view.
    bool placement3d = false;
    bool visible = true;
    /// The selection cannot change.
    bool locked = false;
    bool selected = false;
    bool editMode = false;
    /// New points are corners, and neither handles nor segments can be picked.
    bool handlesOff = false;
    /// New points are smooth.
    bool smooth = true;
    /// Segments are Bezier curves, not straight lines.
    bool curved = true;

    /// Those of a 3D form are in 3D; their projection is not stored.
    std::vector<CContour> contours;

    /// Offset, scale, rotation and pivot apply.
    bool transformed = true;
    /// Added to every point before scaling and rotation.
    VECTOR2 pivotOffset;
    VECTOR3 pivotOffset3d;
    /// Degrees about the pivot.
    double angle = 0.0;
    VECTOR2 pivot;
    VECTOR3 pivot3d;
    float scale = 1.0f;

    /// The outline's rectangle in the view, and the one that hit tests use.
    FRECT viewBounds;
    FRECT hitBounds;
    bool perAxisZoom = true;
    /// These two belong to whoever made the form.
    int ownerValue = 0;
    int kind = -1;
    /// What the line manipulator's rings turn: the screen ring (degrees) and the axis rings.
    float manipulatorAngle = 0.0f;
    QUATERNION orientation;
    /// Edit mode began a transform, which is applied when it ends.
    bool transformBegun = false;
    /// A gesture reaches only the forms with the tag of the one pressed.
    int tag = 0;

    bool hasFrame = true;
    bool noSideMarkers = false;
    bool anchorShown = true;
    bool pivotMovable = true;
    bool editable = true;
    bool resizable = true;
    bool rotatable = true;

    FormRecord() = default;
    explicit FormRecord(bool form3d) : is3d(form3d), placement3d(form3d) {}

    /// Reading also flattens the contours.
    void Serialize(Archive& archive);
    void UpdateContours();
};

}  // namespace Zuverida
