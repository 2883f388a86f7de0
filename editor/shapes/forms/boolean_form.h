#pragma once

// Boolean combination of the areas of two forms. Crossings are found on the flattened outlines, the Bezier
// segments are split there, and the result is traced along the pieces that are kept, so that it follows the
// curves it came from.

#include "editor/shapes/forms/form.h"

#include <memory>
#include <vector>

namespace Zuverida {

struct CROSS_CONTOUR;

/// An entry of a crossing outline: a point of the contour, or a crossing with the other form.
struct CROSS_POINT {
    CBezierPoint point;
    CROSS_CONTOUR* owner = nullptr;
    int index = -1;
    /// The outline from this entry to the next lies inside the other form.
    bool inside = false;
    /// A crossing's place along the segment of the ordinary point before it.
    float parameter = -1;
    bool visited = false;
    /// The same crossing in the other form's outline; none for an ordinary point.
    CROSS_POINT* partner = nullptr;
    /// An end of a stretch where the two outlines run together.
    bool overlap = false;
};

struct CROSS_CONTOUR {
    /// The contour with its handles as drawn (straight forms have none), whose segments the parameters refer to.
    CContour shape;
    std::vector<std::unique_ptr<CROSS_POINT>> entries;
};

struct CROSS_FORM {
    std::vector<std::unique_ptr<CROSS_CONTOUR>> contours;
};

/// The stretches of A whose inside flag equals keepA and those of B whose flag equals keepB form the result:
/// (0, 0) union, (1, 1) intersection, (0, 1) A minus B, (1, 0) B minus A.
class CBooleanForm {
public:
    /// Finds and classifies every crossing; the forms are only read.
    CBooleanForm(const CForm& a, const CForm& b);
    /// Serves one call: the entries it takes are marked.
    void Apply(CForm& result, bool keepA, bool keepB);

    const CROSS_FORM& GetCrossA() const { return crossA; }
    const CROSS_FORM& GetCrossB() const { return crossB; }

private:
    CROSS_FORM crossA;
    CROSS_FORM crossB;
};

/// The crossing of segments P0-P1 and Q0-Q1: 0 none, 1 a crossing in `out[0]`, 2 a common stretch whose ends are
/// `out[0]` and `out[1]`.
int IntersectSegmentLines(VECTOR2 p0, VECTOR2 p1, VECTOR2 q0, VECTOR2 q1, VECTOR2 out[2]);

/// The form whose area is the combination, as the mask modes need it.
FormRecord CombineForms(const FormRecord& a, const FormRecord& b, bool keepA, bool keepB);

}  // namespace Zuverida
