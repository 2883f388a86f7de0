#pragma once

#include "engine/base/math.h"
#include "engine/graphics/meshes/sets/mesh_triangles.h"

#include <string>

namespace Zuverida {

/// The kinds of vertex attribute, in the order in which a part stores its sets.
enum class MeshAttribute { Position, TexCoord, Normal, Tangent, Binormal, Color };

inline constexpr std::array kMeshAttributes = {MeshAttribute::Position, MeshAttribute::TexCoord, MeshAttribute::Normal,
                                               MeshAttribute::Tangent,  MeshAttribute::Binormal, MeshAttribute::Color};

/// One `T` for each kind of attribute.
template <typename T>
struct PerMeshAttribute {
    std::array<T, kMeshAttributes.size()> items;

    T& operator[](MeshAttribute kind) { return items[static_cast<std::size_t>(kind)]; }
    const T& operator[](MeshAttribute kind) const { return items[static_cast<std::size_t>(kind)]; }
    bool operator==(const PerMeshAttribute&) const = default;
};

struct MeshTangent {
    VECTOR3 direction;
    /// +1 or -1: the binormal is handedness * (normal x direction).
    float handedness = 1;

    bool operator==(const MeshTangent&) const = default;
    void Serialize(Archive& archive);
};

/// The triangles of a part that have one material.
struct MESH_SUBMESH {
    /// Among the model's materials.
    int material = 0;
    /// Indices into the triangle list of each of the part's sets.
    std::vector<int> triangles;

    void Serialize(Archive& archive);
};

/// What one sub-mesh uses of one set, renumbered from 0 so that drawing transforms nothing else.
struct MESH_SUBMESH_INDEX {
    /// Corners are indices into `vertexMap`.
    std::vector<MESH_TRIANGLE> triangles;
    /// The set's value for each vertex of the sub-mesh, in the order that the set's own values had before a model
    /// pooled them.
    std::vector<int> vertexMap;

    void Serialize(Archive& archive);
};

/// The triangle lists that a set's record may name instead of holding its own.
struct MeshTriangleSources {
    /// The length of the model's sequential list.
    int sequentialCount = 0;
    /// Of the part's vertex sets that precede the set.
    std::vector<MeshTriangleList> vertexSets;
};

/// Immutable, so that sets, pools and copies of a model share them. Null is the empty list.
template <typename Value>
using SharedValues = std::shared_ptr<const std::vector<Value>>;

/// What all attribute sets have. Each attribute has triangles of its own over values of its own, as in model files:
/// corner c of triangle t is the same place in every set of a part.
struct MESH_SET {
    std::string name;
    MeshTriangleList triangles;
    /// One for each sub-mesh of the part once it is split, else none.
    std::vector<MESH_SUBMESH_INDEX> subMeshIndices;
    /// The values were made up by `Generate`, not imported.
    bool generated = false;

    void SplitBySubMeshes(std::span<const MESH_SUBMESH> subMeshes);

protected:
    void SerializeTriangles(Archive& archive, const MeshTriangleSources& sources);
    bool IndicesFit(std::size_t valueCount) const;
};

/// An attribute set with its values. Copying one is cheap.
template <typename Value>
struct MeshValueSet : MESH_SET {
    SharedValues<Value> values;

    std::span<const Value> Values() const { return values ? std::span(*values) : std::span<const Value>(); }
    int GetCount() const { return static_cast<int>(Values().size()); }
    void SetValues(std::vector<Value> list) { values = std::make_shared<const std::vector<Value>>(std::move(list)); }
    /// The values at the corners of triangle t.
    std::array<Value, 3> GetCorners(int t) const
    {
        const MESH_TRIANGLE corners = triangles[t];
        return {(*values)[corners[0]], (*values)[corners[1]], (*values)[corners[2]]};
    }

    /// Collapses equal values, keeping the order of first occurrence. Not for a set that is split.
    void WeldAndRemap();
    /// Puts the other's values and triangles after this set's.
    void Append(const MeshValueSet& other);

    /// `pool` is the model's pooled array of this kind. Refuses indices outside the values.
    void Serialize(Archive& archive, const MeshTriangleSources& sources, const SharedValues<Value>& pool);
};

/// A count and the values, for a set or a pool.
template <typename Value>
void TransferSharedValues(Archive& archive, SharedValues<Value>& values);

/// Which triangles shade smoothly into each other: those whose masks share a bit.
struct MESH_SMOOTHING_SET {
    static constexpr std::uint32_t kDefaultGroup = 0x80000000;

    std::string name;
    /// One for each triangle.
    std::vector<std::uint32_t> masks;
    bool generated = false;

    /// All triangles in one group.
    void Generate(int triangleCount);
    void Append(const MESH_SMOOTHING_SET& other);
    void Serialize(Archive& archive);
};

struct MESH_VERTEX_SET : MeshValueSet<VECTOR3> {};

struct MESH_UV_SET : MeshValueSet<VECTOR2> {
    /// Maps each pair of triangles onto the unit square.
    void Generate(const MESH_VERTEX_SET& vertices);
};

struct MESH_NORMAL_SET : MeshValueSet<VECTOR3> {
    /// Unit normals along (P1 - P0) x (P2 - P0); flat ones without `smoothing`.
    void Generate(const MESH_VERTEX_SET& vertices, const MESH_SMOOTHING_SET* smoothing);
};

struct MESH_TANGENT_SET : MeshValueSet<MeshTangent> {
    /// For each corner, the direction in which u grows over its triangle, at right angles to its normal.
    void Generate(const MESH_VERTEX_SET& vertices, const MESH_UV_SET& texCoords, const MESH_NORMAL_SET& normals);
};

struct MESH_BINORMAL_SET : MeshValueSet<VECTOR3> {};

/// Values are 0xAABBGGRR.
struct MESH_COLOR_SET : MeshValueSet<std::uint32_t> {
    /// Opaque white everywhere.
    void Generate(const MESH_VERTEX_SET& vertices);
};

/// Every mesh record starts with a word that is written as 0 and ignored when read.
void TransferReservedWord(Archive& archive);

}  // namespace Zuverida
