// The values that sets get when a model file has none.

#include "engine/graphics/meshes/sets/mesh_set.h"
#include "engine/graphics/meshes/sets/tangent_frames.h"

namespace Zuverida {
namespace {

constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFF;
constexpr VECTOR3 kNormalOfNoArea = {0, 1, 0};

/// Not normalised, so that larger triangles weigh more in a sum.
std::vector<VECTOR3> FaceVectors(const MESH_VERTEX_SET& vertices)
{
    std::vector<VECTOR3> faces;
    for (int t = 0; t < vertices.triangles.GetCount(); ++t) {
        const auto [p0, p1, p2] = vertices.GetCorners(t);
        faces.push_back(Cross(p2 - p1, p0 - p2));
    }
    return faces;
}

std::vector<std::vector<int>> TrianglesAtEachPosition(const MESH_VERTEX_SET& vertices)
{
    std::vector<std::vector<int>> users(vertices.GetCount());
    for (int t = 0; t < vertices.triangles.GetCount(); ++t)
        for (const int position : vertices.triangles[t])
            if (users[position].empty() || users[position].back() != t)
                users[position].push_back(t);
    return users;
}

/// For each corner, the sum of the faces that meet there and share a smoothing group with its own.
std::vector<VECTOR3> SmoothedCorners(const MESH_VERTEX_SET& vertices, std::span<const VECTOR3> faces,
                                     std::span<const std::uint32_t> masks)
{
    const std::vector<std::vector<int>> users = TrianglesAtEachPosition(vertices);
    std::vector<VECTOR3> corners;
    for (int t = 0; t < vertices.triangles.GetCount(); ++t) {
        for (const int position : vertices.triangles[t]) {
            // Always summed in triangle order, so that the corners of one smooth vertex come out equal and weld.
            VECTOR3& sum = corners.emplace_back();
            for (const int other : users[position])
                if (other == t || (masks[other] & masks[t]) != 0)
                    sum += faces[other];
        }
    }
    return corners;
}

VECTOR3 UnitOr(const VECTOR3& v, const VECTOR3& fallback)
{
    const VECTOR3 unit = v.Normalized();
    return unit.IsFinite() && unit.LengthSquared() > 0.5f ? unit : fallback;
}

MeshTangent CornerTangent(const TangentFrame& face, const VECTOR3& normal)
{
    const VECTOR3 direction = UnitOr(face.tangent - normal * Dot(normal, face.tangent), AnyTangent(normal));
    return {direction, Dot(Cross(normal, face.tangent), face.binormal) < 0 ? -1.0f : 1.0f};
}

/// A generated set keeps a list of its own, written out with its set, even where every corner has its own value.
MeshTriangleList OwnSequentialList(int count)
{
    return MeshTriangleList(MeshTriangleList::Sequential(count).ToVector());
}

template <typename Function>
MeshTriangleList MakeTriangles(const MESH_VERTEX_SET& vertices, Function triangleAt)
{
    std::vector<MESH_TRIANGLE> triangles;
    for (int t = 0; t < vertices.triangles.GetCount(); ++t)
        triangles.push_back(triangleAt(t));
    return MeshTriangleList(std::move(triangles));
}

}  // namespace

void MESH_SMOOTHING_SET::Generate(int triangleCount)
{
    masks.assign(triangleCount, kDefaultGroup);
    generated = true;
}

void MESH_UV_SET::Generate(const MESH_VERTEX_SET& vertices)
{
    SetValues({{0, 1}, {0, 0}, {1, 0}, {1, 1}});
    triangles = MakeTriangles(vertices, [](int t) { return t % 2 ? MESH_TRIANGLE{0, 2, 3} : MESH_TRIANGLE{0, 1, 2}; });
    generated = true;
}

void MESH_COLOR_SET::Generate(const MESH_VERTEX_SET& vertices)
{
    SetValues({kOpaqueWhite});
    triangles = MakeTriangles(vertices, [](int) { return MESH_TRIANGLE{0, 0, 0}; });
    generated = true;
}

void MESH_NORMAL_SET::Generate(const MESH_VERTEX_SET& vertices, const MESH_SMOOTHING_SET* smoothing)
{
    std::vector<VECTOR3> normals = FaceVectors(vertices);
    if (smoothing && smoothing->masks.size() == normals.size()) {
        normals = SmoothedCorners(vertices, normals, smoothing->masks);
        triangles = OwnSequentialList(vertices.triangles.GetCount());
    } else {
        triangles = MakeTriangles(vertices, [](int t) { return MESH_TRIANGLE{t, t, t}; });
    }
    for (VECTOR3& normal : normals)
        normal = UnitOr(normal, kNormalOfNoArea);
    SetValues(std::move(normals));
    generated = true;
}

void MESH_TANGENT_SET::Generate(const MESH_VERTEX_SET& vertices, const MESH_UV_SET& texCoords,
                                const MESH_NORMAL_SET& normals)
{
    // However small a triangle is on its texture, it may be mirrored there.
    constexpr float kFlatLimit = std::numeric_limits<float>::min();

    const int count = vertices.triangles.GetCount();
    std::vector<MeshTangent> tangents;
    for (int t = 0; t < count; ++t) {
        const TangentFrame face = ComputeTriangleTangent(vertices.GetCorners(t), texCoords.GetCorners(t), kFlatLimit);
        for (const VECTOR3& normal : normals.GetCorners(t))
            tangents.push_back(CornerTangent(face, normal));
    }
    SetValues(std::move(tangents));
    triangles = OwnSequentialList(count);
    generated = true;
}

}  // namespace Zuverida
