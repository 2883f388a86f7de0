#pragma once

#include "engine/base/math.h"
#include "engine/graphics/meshes/index_lists/mesh_index_list.h"

#include <string>

namespace Zuverida {

struct BeamMeshSource;
struct BeamMeshSegment;

struct MESH_PARTICLE_TRIANGLE {
    /// Into the mesh's corner keys.
    MESH_TRIANGLE keys = {};
    MESH_TRIANGLE texCoords = {};

    bool operator==(const MESH_PARTICLE_TRIANGLE&) const = default;
    void Serialize(Archive& archive);
};

/// What one part uses of one index list, numbered from 0.
struct MESH_PART_INDEX {
    /// The list's entry for each local vertex.
    std::vector<int> vertexMap;
    /// Corners are local vertices.
    std::vector<MESH_TRIANGLE> triangles;

    bool operator==(const MESH_PART_INDEX&) const = default;
    void Serialize(Archive& archive);
};

/// A group of triangles of a `CMeshParticle`.
struct MESH_PARTICLE_PART {
    /// For whoever fills the mesh; they are only stored.
    std::array<std::string, 2> texts;
    std::vector<MESH_PARTICLE_TRIANGLE> triangles;

    // Ascending indices into the mesh's arrays, as last collected.
    std::vector<int> usedPositions;
    std::vector<int> usedNormals;
    std::vector<int> usedNormalsAndFrames;
    std::vector<int> usedTexCoords;

    /// By kind; present for the lists that the mesh has built.
    std::array<std::optional<MESH_PART_INDEX>, kMeshIndexKindCount> indices;

    /// Drops the triangles, the used indices and the records of every kind; the texts stay.
    void Clear();
    bool operator==(const MESH_PARTICLE_PART&) const = default;
    void Serialize(Archive& archive);
};

/// An indexed triangle mesh whose corners become a renderer's vertices through index lists, which are built when asked
/// for. It can also be made from the strips of a beam. A mesh that was read has only valid indices.
class CMeshParticle {
public:
    /// Sums over the parts, as last counted or collected.
    struct Totals {
        int triangles = 0;
        int usedPositions = 0;
        int usedDirections = 0;
        int usedTexCoords = 0;
    };

    struct Bounds {
        float largestExtent = 0;
        VECTOR3 extent;
        /// extent / largestExtent; 0 when the mesh is a point.
        VECTOR3 relativeExtent;
    };

    std::vector<VECTOR3> positions;
    /// Normals and the directions of tangent frames.
    std::vector<VECTOR3> directions;
    std::vector<VECTOR2> texCoords;
    std::vector<MESH_CORNER_KEY> cornerKeys;
    std::vector<MESH_PARTICLE_PART> parts;
    /// For whoever fills the mesh; they are only stored.
    std::array<std::uint8_t, 2> options = {};
    Totals totals;
    Bounds bounds;

    MESH_PARTICLE_PART& AddPart() { return parts.emplace_back(); }

    /// Builds the list, and every part's view of it, unless it exists: later changes to the mesh do not reach it.
    const MESH_INDEX_LIST& EnsureIndexList(MeshIndexKind kind);
    /// The vertices of a part in that format; 0 for a part that was added after the list was built.
    int GetIndexedVertexCount(std::size_t part, MeshIndexKind kind);

    void CollectUsedPositions();
    void CollectUsedTexCoords();
    /// With `withFrames` it fills `usedNormalsAndFrames`, else `usedNormals`.
    void CollectUsedDirections(bool withFrames);
    /// Removes the triangles that use a position twice. A part's last triangle fills each gap.
    void RemoveDegenerateTriangles();
    /// Removes degenerate triangles first.
    void CountTriangles();
    void ComputeBounds();

    /// Becomes one part with a position list, whose entries also name each vertex's normal and texture coordinates.
    /// The triangles exist only in the part's view of that list. Building again reuses the memory.
    void BuildFromBeam(const BeamMeshSource& beam);

    void Serialize(Archive& archive);

private:
    void BuildIndexList(MESH_INDEX_LIST& list);
    void StartBeam();
    void AddBeamStrip(const BeamMeshSegment& segment, int strip, float scroll);
    void AddBeamNormals(const BeamMeshSegment& segment);
    void FinishBeam(std::size_t normalCount);
    bool IsValid(const MESH_INDEX_ENTRY& entry) const;
    bool IsValid(const MESH_PARTICLE_TRIANGLE& triangle) const;
    void Validate(const Archive& archive, const MESH_PARTICLE_PART& part) const;

    std::array<std::optional<MESH_INDEX_LIST>, kMeshIndexKindCount> lists;
};

}  // namespace Zuverida
