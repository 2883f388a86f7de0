#pragma once

#include "engine/graphics/meshes/layouts/color_cache.h"
#include "engine/graphics/meshes/sets/mesh_set.h"

#include <optional>

namespace Zuverida {

struct MESH_PART;
struct MESH_PARTICLE_CONTEXT;

/// Which of a part's sets the vertices are made of.
struct MESH_ATTRIBUTE_SELECTION {
    static constexpr int kUnused = -1;

    /// The set's number among those of its kind. Positions are always used.
    PerMeshAttribute<int> sets = {{0, kUnused, kUnused, kUnused, kUnused, kUnused}};
    /// The UV sets that the texture channels choose from.
    std::vector<int> uvSets;
    /// The vertices carry a colour.
    bool color = false;

    bool Uses(MeshAttribute kind) const { return sets[kind] != kUnused; }
    /// Selects the UV set unless it is selected already, and answers its ordinal in `uvSets`.
    int AddUvSet(int number);

    bool operator==(const MESH_ATTRIBUTE_SELECTION&) const = default;
    void Serialize(Archive& archive);
};

/// The kinds of layout, as they are stored. COLOR is the particle's colour on every vertex; COLORSET is a colour for
/// each vertex from a colour cache.
enum class MeshLayoutCode {
    MESH_COMPI_VERTEX,
    MESH_COMPI_VERTEX_COLOR,
    MESH_COMPI_VERTEX_NORMAL,
    MESH_COMPI_VERTEX_NORMAL_COLOR,
    MESH_COMPI_VERTEX_NORMAL_TANGENT,
    MESH_COMPI_VERTEX_NORMAL_TANGENT_COLOR,
    MESH_COMPI_VERTEX_NORMAL_TANGENT_UV,
    MESH_COMPI_VERTEX_NORMAL_TANGENT_UV_COLOR,
    MESH_COMPI_VERTEX_UV,
    MESH_COMPI_VERTEX_UV_COLOR,
    MESH_COMPI_VERTEX_NORMAL_UV,
    MESH_COMPI_VERTEX_NORMAL_UV_COLOR,
    MESH_COMPI_VERTEX_COLORSET,
    MESH_COMPI_VERTEX_NORMAL_TANGENT_UV_COLORSET,
    MESH_COMPI_VERTEX_NORMAL_TANGENT_COLORSET,
    MESH_COMPI_VERTEX_NORMAL_UV_COLORSET,
    MESH_COMPI_VERTEX_NORMAL_COLORSET,
    MESH_COMPI_VERTEX_UV_COLORSET,
    Last = MESH_COMPI_VERTEX_UV_COLORSET,
};

/// What a kind of layout writes besides positions.
struct MeshLayoutFormat {
    enum class Color { None, Particle, ColorSet };

    bool normal;
    bool tangent;
    bool texCoords;
    Color color;

    bool operator==(const MeshLayoutFormat&) const = default;
};

const MeshLayoutFormat& GetMeshLayoutFormat(MeshLayoutCode code);
/// Tangents without normals are left out.
MeshLayoutCode ChooseMeshLayout(const MESH_ATTRIBUTE_SELECTION& selection, const COLOR_SET_ITEM& item);

/// One sub-mesh compiled for one selection and one colour-set item: a vertex for each distinct combination of
/// attributes, and triangles over those vertices.
///
/// It holds only indices. The values stay in the part that it was built for, which every operation is given.
/// Drawing changes nothing in either, so particles and emitters share them.
class MESH_COMPI {
public:
    /// The part is split. A set number that it lacks means the first set, which is generated when there is none.
    void Build(MESH_PART& part, int subMeshNumber, const MESH_ATTRIBUTE_SELECTION& wanted,
               const COLOR_SET_ITEM& colorItem);

    MeshLayoutCode GetLayoutCode() const { return code; }
    const MESH_ATTRIBUTE_SELECTION& GetRequestedSelection() const { return requested ? *requested : selection; }
    const COLOR_SET_ITEM& GetColorItem() const { return item; }

    int GetVertexCount() const { return vertexCount; }
    /// In the sub-mesh's order; corners count from this layout's first vertex.
    std::span<const MESH_TRIANGLE> GetTriangles() const { return triangles; }
    /// Where a vertex is found in the scratch's positions and distances.
    int GetPositionIndex(int vertex) const { return indices[MeshAttribute::Position][vertex]; }

    /// Places the sub-mesh at the particle: fills the scratch's positions and distances. That serves every layout of
    /// the same sub-mesh and position set.
    void TransformParticle(const MESH_PART& part, MESH_PARTICLE_CONTEXT& context) const;
    /// After `TransformParticle`: writes the vertices into the context's streams. Answers the area that the triangles
    /// cover on the first channel's texture (the whole texture is 1) when the context asks for it, else 0.
    double WriteVertices(const MESH_PART& part, MESH_PARTICLE_CONTEXT& context) const;
    /// The area of all triangles as the model stores them, before any particle places them.
    double GetSurfaceArea(const MESH_PART& part) const;
    /// After `TransformParticle`: the area of all triangles as the particle draws them.
    double GetDrawnArea(const MESH_PARTICLE_CONTEXT& context) const;
    /// Turns the selected binormals into the scratch, one for each vertex of the sub-mesh. No layout writes them.
    void TransformBinormals(const MESH_PART& part, MESH_PARTICLE_CONTEXT& context) const;

    void Serialize(Archive& archive);
    /// Whether a layout that was read can be drawn as that sub-mesh of that part.
    bool IsValidFor(const MESH_PART& part, int subMeshNumber) const;

private:
    static constexpr int kNoCache = -1;

    void CompileVertices(const MESH_PART& part);
    bool IsBuiltAsRequested() const;
    bool HasValidAttributes(const MESH_PART& part) const;
    bool HasValidIndices(const MESH_PART& part, MeshAttribute kind, int set, std::span<const int> list) const;
    bool HasValidColors(const MESH_PART& part) const;
    const MESH_COLOR_CACHE& GetColorCache(const MESH_PART& part) const;

    void TransformNormals(const MESH_PART& part, MESH_PARTICLE_CONTEXT& context) const;
    void TransformTangents(const MESH_PART& part, MESH_PARTICLE_CONTEXT& context) const;
    void ModulateColors(const MESH_PART& part, MESH_PARTICLE_CONTEXT& context) const;
    void WriteColors(const MESH_PART& part, MESH_PARTICLE_CONTEXT& context) const;
    double WriteTexCoords(const MESH_PART& part, MESH_PARTICLE_CONTEXT& context) const;

    MeshLayoutCode code = MeshLayoutCode::MESH_COMPI_VERTEX;
    int subMesh = -1;
    MESH_ATTRIBUTE_SELECTION selection;
    /// Only when building had to replace a set number.
    std::optional<MESH_ATTRIBUTE_SELECTION> requested;
    COLOR_SET_ITEM item;
    int colorCache = kNoCache;

    int vertexCount = 0;
    /// For each vertex, the vertex of the selected set's `MESH_SUBMESH_INDEX`; empty for a kind that is not used.
    /// With a colour cache, the colours are indices into that.
    PerMeshAttribute<std::vector<int>> indices;
    /// The same for each of the selection's UV sets.
    std::vector<std::vector<int>> uvIndices;
    std::vector<MESH_TRIANGLE> triangles;
};

/// What has been compiled of one sub-mesh. A layout's number is its place here, and means the same in every sub-mesh
/// of a model list.
struct MESH_LAYOUT_LIST {
    std::vector<MESH_COMPI> layouts;
    std::vector<MESH_COLOR_CACHE> colorCaches;

    void Serialize(Archive& archive);
};

}  // namespace Zuverida
