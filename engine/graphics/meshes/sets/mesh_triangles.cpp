#include "engine/graphics/meshes/sets/mesh_triangles.h"

namespace Zuverida {

std::vector<MESH_TRIANGLE> GroupCorners(std::span<const int> corners)
{
    std::vector<MESH_TRIANGLE> triangles(corners.size() / 3);
    for (std::size_t t = 0; t < triangles.size(); ++t)
        triangles[t] = {corners[3 * t], corners[3 * t + 1], corners[3 * t + 2]};
    return triangles;
}

MeshTriangleList::MeshTriangleList(std::vector<MESH_TRIANGLE> triangles)
    : stored(std::make_shared<const std::vector<MESH_TRIANGLE>>(std::move(triangles))),
      count(static_cast<int>(stored->size()))
{
    // Seen without its sign, a negative corner needs more values than any list has.
    for (const MESH_TRIANGLE& triangle : *stored)
        for (const int corner : triangle)
            valuesNeeded = std::max(valuesNeeded, std::uint64_t{static_cast<std::uint32_t>(corner)} + 1);
}

MeshTriangleList MeshTriangleList::Sequential(int count)
{
    MeshTriangleList list;
    list.count = count;
    list.valuesNeeded = 3 * static_cast<std::uint64_t>(count);
    return list;
}

std::vector<MESH_TRIANGLE> MeshTriangleList::ToVector() const
{
    std::vector<MESH_TRIANGLE> triangles(count);
    for (int t = 0; t < count; ++t)
        triangles[t] = (*this)[t];
    return triangles;
}

MeshTriangleList MeshTriangleList::Remapped(std::span<const int> map) const
{
    std::vector<MESH_TRIANGLE> triangles = ToVector();
    for (MESH_TRIANGLE& triangle : triangles)
        for (int& corner : triangle)
            corner = map[corner];
    return MeshTriangleList(std::move(triangles));
}

}  // namespace Zuverida
