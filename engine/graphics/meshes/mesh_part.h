#pragma once

#include "engine/graphics/meshes/layouts/mesh_layout.h"
#include "engine/graphics/meshes/mesh_bounds.h"
#include "engine/graphics/meshes/sets/mesh_set.h"

namespace Zuverida {

/// The value lists that all sets of a kind in a model share once it is optimised.
struct MeshPools {
    SharedValues<VECTOR3> positions;
    SharedValues<VECTOR2> texCoords;
    SharedValues<VECTOR3> normals;
    SharedValues<MeshTangent> tangents;
    SharedValues<VECTOR3> binormals;
    SharedValues<std::uint32_t> colors;
};

/// What is remembered of each imported mesh that went into a part.
struct MESH_PART_ORIGIN {
    int colorSetCount = 0;
    /// The part's sub-meshes that took its triangles. For comparing: numbers that were read are not checked.
    std::vector<int> subMeshes;

    void Serialize(Archive& archive);
};

/// One mesh of a model: its attribute sets, which all have the same number of triangles, and its triangles grouped by
/// material. Once it is split it can be compiled into layouts and drawn. A part that was read has only valid indices.
struct MESH_PART {
    static constexpr int kNoSubMesh = -1;

    std::string name;
    std::vector<MESH_SUBMESH> subMeshes;
    std::vector<MESH_VERTEX_SET> vertexSets;
    std::vector<MESH_UV_SET> uvSets;
    std::vector<MESH_NORMAL_SET> normalSets;
    std::vector<MESH_TANGENT_SET> tangentSets;
    std::vector<MESH_BINORMAL_SET> binormalSets;
    std::vector<MESH_COLOR_SET> colorSets;
    std::vector<MESH_SMOOTHING_SET> smoothingSets;
    /// See `FindSubMesh`.
    std::vector<int> materialMap;
    /// One for each sub-mesh once the part is split, else none.
    std::vector<MESH_LAYOUT_LIST> layoutLists;
    std::vector<MESH_PART_ORIGIN> origins;
    /// Each size is 1 more than the extent, so that a flat model can be scaled too.
    MESH_BOUNDS bounds;

    int GetTriangleCount() const { return vertexSets.empty() ? 0 : vertexSets.front().triangles.GetCount(); }
    /// Null when there is no such set.
    const MESH_SET* FindSet(MeshAttribute kind, int number) const;
    /// The sub-mesh that has material `slot` of the model list, or `kNoSubMesh`.
    int FindSubMesh(int slot) const { return IsIndexBelow(slot, materialMap.size()) ? materialMap[slot] : kNoSubMesh; }
    /// Null for a sub-mesh or a layout that the part lacks.
    const MESH_COMPI* FindLayout(int subMesh, int layout) const;

    /// Generates sets of that kind until the part has `count` of them. Positions and binormals cannot be generated.
    void ProvideSet(MeshAttribute kind, int count = 1);
    void ComputeBounds();
    /// Drops what drawing never needs, and welds every set. The part is no longer split.
    void Compact();
    /// Takes the other's triangles after its own, sub-meshes of one material joining. The part is no longer split.
    void Merge(MESH_PART other);
    /// Makes sub-meshes of one material one. The part is no longer split.
    void JoinSubMeshes();

    void SplitBySubMeshes();
    bool IsSplit() const { return !layoutLists.empty(); }
    /// Compiles one more layout for a sub-mesh of a split part, and answers its number.
    int AddLayout(int subMesh, const MESH_ATTRIBUTE_SELECTION& selection, const COLOR_SET_ITEM& item);
    int FindOrAddColorCache(int subMesh, const COLOR_SET_ITEM& item);

    /// Sets may refer to the model's pools and to its sequential list, of which only the length matters.
    void Serialize(Archive& archive, const MeshPools& pools, int sequentialCount);

private:
    void Unsplit();
    void MergeSets(MESH_PART& other);
    void MergeSmoothing(MESH_PART& other);
    /// Answers the sub-mesh that took each of `sources`.
    std::vector<int> TakeSubMeshes(std::span<const MESH_SUBMESH> sources, int firstTriangle);
    void Validate(const Archive& archive) const;
};

/// Calls `visit(kind, sets, pool)` for every kind in order, with pointers to its members of `MESH_PART` and
/// `MeshPools`.
template <typename Visitor>
void ForEachSetKind(Visitor visit)
{
    visit(MeshAttribute::Position, &MESH_PART::vertexSets, &MeshPools::positions);
    visit(MeshAttribute::TexCoord, &MESH_PART::uvSets, &MeshPools::texCoords);
    visit(MeshAttribute::Normal, &MESH_PART::normalSets, &MeshPools::normals);
    visit(MeshAttribute::Tangent, &MESH_PART::tangentSets, &MeshPools::tangents);
    visit(MeshAttribute::Binormal, &MESH_PART::binormalSets, &MeshPools::binormals);
    visit(MeshAttribute::Color, &MESH_PART::colorSets, &MeshPools::colors);
}

/// Calls `visit(set)` for every attribute set of a part.
template <typename Part, typename Visitor>
void ForEachSet(Part& part, Visitor visit)
{
    ForEachSetKind([&](MeshAttribute, auto sets, auto) {
        for (auto& set : part.*sets)
            visit(set);
    });
}

}  // namespace Zuverida
