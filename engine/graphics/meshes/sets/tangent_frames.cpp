#include "engine/graphics/meshes/sets/tangent_frames.h"

namespace Zuverida {
namespace {

constexpr float kParallel = 0.9999f;

/// Normalising gives a unit vector, or zero or NaN where there was no direction.
bool IsDirection(const VECTOR3& normalised)
{
    return normalised.LengthSquared() > 0.25f;
}

TangentFrame Orthogonalise(const TangentFrame& sum, const VECTOR3& normal)
{
    const VECTOR3 t = sum.tangent.Normalized();
    const VECTOR3 b = sum.binormal.Normalized();
    const VECTOR3 projected = t - normal * Dot(t, normal);
    VECTOR3 tangent = projected.Normalized();
    const VECTOR3 binormal = (b - normal * Dot(b, normal) - projected * Dot(b, t)).Normalized();

    if (IsDirection(binormal)) {
        if (!IsDirection(tangent))
            return {Cross(binormal, normal), binormal};
        if (Dot(binormal, tangent) <= kParallel)
            return {tangent, binormal};
    } else if (!IsDirection(tangent)) {
        tangent = AnyTangent(normal);
    }
    return {tangent, Cross(normal, tangent)};
}

}  // namespace

VECTOR3 AnyTangent(const VECTOR3& normal)
{
    const VECTOR3 axis = std::abs(normal.y) > std::abs(normal.x) ? VECTOR3{1, 0, 0} : VECTOR3{0, 1, 0};
    return Cross(normal, axis).Normalized();
}

TangentFrame ComputeTriangleTangent(const std::array<VECTOR3, 3>& positions, const std::array<VECTOR2, 3>& texCoords,
                                    float flatLimit)
{
    const VECTOR3 e1 = positions[1] - positions[0];
    const VECTOR3 e2 = positions[2] - positions[0];
    const VECTOR2 d1 = texCoords[1] - texCoords[0];
    const VECTOR2 d2 = texCoords[2] - texCoords[0];
    // The results are normalised, so only the sign of the determinant matters.
    const float sign = d1.x * d2.y - d1.y * d2.x <= -flatLimit ? -1.0f : 1.0f;
    return {((e1 * d2.y - e2 * d1.y) * sign).Normalized(), ((e2 * d1.x - e1 * d2.x) * sign).Normalized()};
}

std::vector<TangentFrame> ComputeTangentFrames(std::span<const MESH_TRIANGLE> triangles,
                                               std::span<const VECTOR3> positions, std::span<const VECTOR2> texCoords,
                                               std::span<const VECTOR3> normals)
{
    std::vector<TangentFrame> frames(positions.size());
    for (const auto& [a, b, c] : triangles) {
        const TangentFrame face = ComputeTriangleTangent({positions[a], positions[b], positions[c]},
                                                         {texCoords[a], texCoords[b], texCoords[c]});
        for (const int vertex : {a, b, c}) {
            frames[vertex].tangent += face.tangent;
            frames[vertex].binormal += face.binormal;
        }
    }
    for (std::size_t vertex = 0; vertex < frames.size(); ++vertex)
        frames[vertex] = Orthogonalise(frames[vertex], normals[vertex]);
    return frames;
}

}  // namespace Zuverida
