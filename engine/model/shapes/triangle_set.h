#pragma once

#include "engine/base/math.h"

#include <array>
#include <span>
#include <vector>

namespace Zuverida {

class Archive;

using TriangleCorners = std::array<VECTOR3, 3>;

/// A triangle prepared for drawing points on it: its shadow on a coordinate plane, laid with its longest edge along
/// the first axis, and the frame that leads back into space.
struct SurfaceTriangle {
    enum class Plane { XY, XZ, YZ, Last = YZ };

    float baseLength = 0;
    float height = 0;
    float apex = 0;   ///< where the third corner lies along the base
    float angle = 0;  ///< radians; turns the base onto the plane's first axis
    Plane plane = Plane::XY;
    VECTOR3 origin;
    VECTOR3 firstEdge;  ///< the base
    VECTOR3 secondEdge;

    void SetVertices(TriangleCorners corners);
    /// A point drawn evenly over the triangle; takes two draws for every try.
    VECTOR3 PointIn() const;
    bool IsFinite() const;

    void Serialize(Archive& archive);

private:
    /// From the frame laid along the base to the projection plane, relative to the origin.
    VECTOR2 TurnIntoPlane(float u, float v) const;
    /// The point of the triangle's plane whose shadow is `inPlane`, relative to the origin; nothing across the
    /// projection plane when the edges' shadows are parallel there.
    VECTOR3 LiftIntoSpace(VECTOR2 inPlane) const;
};

/// A node of the tree that sorts triangles by their share of the surface.
template <typename Child>
struct TRIANGLE_BASE {
    double weight = 0;  ///< the area of all triangles below
    std::vector<Child> children;
};

using TRIANGLE_SORT4 = TRIANGLE_BASE<SurfaceTriangle>;
using TRIANGLE_SORT3 = TRIANGLE_BASE<TRIANGLE_SORT4>;
using TRIANGLE_SORT2 = TRIANGLE_BASE<TRIANGLE_SORT3>;
using TRIANGLE_SORT1 = TRIANGLE_BASE<TRIANGLE_SORT2>;

/// The surface of a model, from which points are drawn. Triangles whose shares of the area lie within the same
/// thousandth are drawn equally often.
///
/// A set never changes once it is made, so shapes share it by pointer.
class EmiterModelSupportLib {
public:
    /// Triangles with corners that are not finite are left out.
    static EmiterModelSupportLib Build(std::span<const TriangleCorners> triangles);

    bool IsEmpty() const { return root.children.empty(); }
    double GetArea() const { return root.weight; }
    /// The origin when the set is empty.
    VECTOR3 PickPoint() const;
    /// Three for each triangle.
    std::vector<VECTOR3> ListCorners() const;

    static EmiterModelSupportLib Read(Archive& archive);
    void Write(Archive& archive) const;

private:
    TRIANGLE_SORT1 root;
};

}  // namespace Zuverida
