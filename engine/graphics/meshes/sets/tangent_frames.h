#pragma once

#include "engine/base/math.h"
#include "engine/graphics/meshes/sets/mesh_triangles.h"

namespace Zuverida {

/// The directions in which u and v grow on a surface.
struct TangentFrame {
    VECTOR3 tangent;
    VECTOR3 binormal;
};

/// Unit directions for one triangle; zero where the triangle gives none. Texture coordinates whose doubled, signed
/// area is nearer to 0 than `flatLimit` count as not mirrored.
TangentFrame ComputeTriangleTangent(const std::array<VECTOR3, 3>& positions, const std::array<VECTOR2, 3>& texCoords,
                                    float flatLimit = 0.0001f);

/// A frame for each vertex of an indexed mesh, averaged over its triangles and at right angles to its normal.
/// The three lists are equally long.
std::vector<TangentFrame> ComputeTangentFrames(std::span<const MESH_TRIANGLE> triangles,
                                               std::span<const VECTOR3> positions, std::span<const VECTOR2> texCoords,
                                               std::span<const VECTOR3> normals);

/// A unit tangent for a surface whose texture coordinates suggest none.
VECTOR3 AnyTangent(const VECTOR3& normal);

}  // namespace Zuverida
