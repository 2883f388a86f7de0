#pragma once

#include "engine/graphics/meshes/mesh_material.h"
#include "engine/graphics/meshes/mesh_part.h"

namespace Zuverida {

/// A run of parts that belong together. An import makes one group of all its parts.
struct MESH_GROUP {
    int firstPart = 0;
    int partCount = 0;
    /// Of all its parts; unlike theirs, the sizes are the true extents.
    MESH_BOUNDS bounds;

    void Serialize(Archive& archive);
};

/// The most sets of each kind that a mesh of the imported scene had. For information: what was read is not checked.
struct MeshImportSettings {
    bool hasMeshes = false;
    int uvSetCount = 0;
    int normalSetCount = 0;
    int tangentSetCount = 0;
    int colorSetCount = 0;
    int smoothingSetCount = 0;

    void Serialize(Archive& archive);
};

enum class MeshOptimization {
    /// Equal values within a set become one.
    Weld,
    /// Also, all sets of a kind share one list of values.
    Pool,
    /// Also, each group becomes one part, split by material and ready to be drawn.
    Merge,
};

/// A 3D model. `BuildMeshModel` makes one from plain arrays.
///
/// It is a value: a copy shares the immutable vertex data and has layouts of its own. A model that was read has only
/// valid indices.
struct MESH_MODEL {
    std::vector<MESH_PART> parts;
    std::vector<MESH_MATERIAL> materials;
    std::vector<MESH_GROUP> groups;
    MeshImportSettings settings;

    bool IsEmpty() const { return parts.empty(); }
    void Clear() { *this = {}; }

    /// By exact name; -1 when there is none.
    int FindMaterial(std::string_view name) const;
    int AddMaterial(MESH_MATERIAL material);
    /// Three positions for each triangle of each part.
    std::vector<VECTOR3> GetTriangleCorners() const;

    /// Of every group and its parts.
    void ComputeBounds();
    void MergeGroups();
    /// Gives all sub-meshes whose materials are equal the first such material, and within each part makes them one.
    void JoinEqualMaterials();
    void Optimize(MeshOptimization level);

    void Serialize(Archive& archive);

private:
    int SerializeSequentialTriangles(Archive& archive) const;
    void Validate(const Archive& archive) const;

    MeshPools pools;
};

}  // namespace Zuverida
