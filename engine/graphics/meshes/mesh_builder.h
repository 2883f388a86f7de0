#pragma once

#include "engine/graphics/meshes/mesh_model.h"

namespace Zuverida {

/// One attribute of a `MeshSource`.
template <typename Value>
struct MeshAttributeSource {
    std::vector<Value> values;
    /// One for each corner. Without them the values are one for each position, or else one for each corner.
    std::vector<int> indices;
    std::string name;
};

/// A triangle mesh as plain arrays. Only positions and indices are needed:
///
///     const MeshSource leaf = {.positions = {{0, 0, 0}, {0, 9, 0}, {9, 0, 0}},
///                              .indices = {0, 1, 2},
///                              .uvSets = {{.values = {{0, 1}, {0, 0}, {1, 1}}}}};
///     list.AddModel("leaf", *BuildMeshModel(leaf));
struct MeshSource {
    std::string name;
    std::vector<VECTOR3> positions;
    /// Three for each triangle.
    std::vector<int> indices;

    /// Without one, each pair of triangles shows the whole texture.
    std::vector<MeshAttributeSource<VECTOR2>> uvSets;
    /// Without one, normals are computed.
    std::vector<MeshAttributeSource<VECTOR3>> normalSets;
    /// Without one, tangents are computed when something is first drawn with them.
    std::vector<MeshAttributeSource<MeshTangent>> tangentSets;
    /// 0xAABBGGRR. Without one, white.
    std::vector<MeshAttributeSource<std::uint32_t>> colorSets;
    /// For computed normals, one for each triangle: those that share a bit shade smoothly. None gives flat faces.
    std::vector<std::uint32_t> smoothingMasks;

    /// Meshes share materials by name. A model list tells them apart by their textures alone.
    std::vector<MESH_MATERIAL> materials;
    /// One for each triangle, into `materials`. None means the first.
    std::vector<int> triangleMaterials;
};

/// A model with one part for each mesh that has triangles, all in one group, with bounds and not yet optimised. Each
/// part has as many sets of each kind as the mesh that has the most, and at least as many as `least` gives; those it
/// lacks are generated. Nothing when there is no triangle at all, or an array has the wrong length or an index out of
/// range.
std::optional<MESH_MODEL> BuildMeshModel(std::span<const MeshSource> meshes, const MeshImportSettings& least = {});

inline std::optional<MESH_MODEL> BuildMeshModel(const MeshSource& mesh, const MeshImportSettings& least = {})
{
    return BuildMeshModel(std::span(&mesh, 1), least);
}

}  // namespace Zuverida
