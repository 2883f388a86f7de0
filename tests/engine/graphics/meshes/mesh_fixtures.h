#pragma once

#include "engine/graphics/meshes/layouts/mesh_particle_context.h"
#include "engine/graphics/meshes/mesh_builder.h"
#include "engine/graphics/meshes/mesh_list.h"
#include "tests/support/records.h"

namespace Zuverida::MeshFixtures {

inline void ExpectNear(const VECTOR3& actual, const VECTOR3& expected)
{
    EXPECT_LT(actual.Distance(expected), 1e-5f) << actual.x << ' ' << actual.y << ' ' << actual.z;
}

inline MESH_MATERIAL Textured(const std::string& name, const std::string& picture)
{
    MESH_MATERIAL material = {name};
    material.AddTexture(MeshChannel::DiffuseColor, picture);
    return material;
}

/// The colour, 0xAARRGGBB, of the cube's corner at `p`: red along x, green along y, blue along z.
inline std::uint32_t CubeColor(const VECTOR3& p)
{
    return 0xC0000000 | (p.x > 0 ? 0xF00000 : 0) | (p.y > 0 ? 0x8000 : 0) | (p.z > 0 ? 0x40 : 0);
}

/// From -1 to 1, each face with four positions of its own. The two x faces are "wood", the other four "stone".
/// On the face of axis a, u grows along axis a + 1 and v along axis a + 2.
inline MeshSource Cube()
{
    MeshSource cube = {.name = "cube", .uvSets = {{}}, .colorSets = {{}}};
    cube.materials = {Textured("wood", "wood.png"), Textured("stone", "stone.png")};
    for (int face = 0; face < 6; ++face) {
        const int axis = face / 2, first = 4 * face;
        const bool front = face % 2 == 0;
        for (const VECTOR2 uv : {VECTOR2{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
            VECTOR3& p = cube.positions.emplace_back();
            p[axis] = front ? 1 : -1;
            p[(axis + 1) % 3] = 2 * uv.x - 1;
            p[(axis + 2) % 3] = 2 * uv.y - 1;
            cube.uvSets[0].values.push_back(uv);
            cube.colorSets[0].values.push_back(SwapRedAndBlue(CubeColor(p)));
        }
        for (const int corner : front ? std::array{0, 1, 2, 0, 2, 3} : std::array{0, 2, 1, 0, 3, 2})
            cube.indices.push_back(first + corner);
        cube.triangleMaterials.insert(cube.triangleMaterials.end(), 2, axis == 0 ? 0 : 1);
    }
    return cube;
}

/// Sides 3, 4 and 5, facing +z.
inline MeshSource Triangle(VECTOR3 at = {})
{
    return {.positions = {at, at + VECTOR3{3, 0, 0}, at + VECTOR3{0, 4, 0}}, .indices = {0, 1, 2}};
}

inline CMeshListLib ListOf(const MeshSource& mesh)
{
    CMeshListLib list;
    list.AddModel(mesh.name, BuildMeshModel(mesh).value());
    return list;
}

inline MESH_ATTRIBUTE_SELECTION Select(bool normal, bool tangent, bool texCoords, bool color)
{
    MESH_ATTRIBUTE_SELECTION selection;
    selection.sets[MeshAttribute::Normal] = normal ? 0 : MESH_ATTRIBUTE_SELECTION::kUnused;
    selection.sets[MeshAttribute::Tangent] = tangent ? 0 : MESH_ATTRIBUTE_SELECTION::kUnused;
    if (texCoords)
        selection.AddUvSet(0);
    selection.color = color;
    return selection;
}

/// Shows the model's own colours.
inline COLOR_SET_ITEM OwnColors()
{
    COLOR_SET_ITEM item;
    item.AddStep();
    return item;
}

/// Starts with values that no layout writes.
struct Vertex {
    VECTOR3 position{99, 99, 99};
    VECTOR3 normal{99, 99, 99};
    MeshTangent tangent{{99, 99, 99}, 99};
    std::uint32_t color = 99;
    VECTOR2 uv{99, 99};

    bool operator==(const Vertex&) const = default;
};

/// Draws into interleaved vertices, as a host would have it.
struct Canvas {
    MESH_PARTICLE_CONTEXT context;
    MeshTextureChannel channel;
    std::vector<Vertex> vertices;
    double textureArea = 0;

    const std::vector<Vertex>& Draw(const MESH_PART& part, const MESH_COMPI& layout)
    {
        vertices.assign(context.firstVertex + layout.GetVertexCount() + 1, {});
        const auto stream = [](auto& field) { return MeshVertexStream{&field, sizeof(Vertex)}; };
        context.positions = stream(vertices[0].position);
        context.normals = stream(vertices[0].normal);
        context.tangents = stream(vertices[0].tangent);
        context.colors = stream(vertices[0].color);
        channel.u = stream(vertices[0].uv.x);
        channel.v = stream(vertices[0].uv.y);
        context.channels = {&channel, 1};
        layout.TransformParticle(part, context);
        textureArea = layout.WriteVertices(part, context);
        return vertices;
    }

    /// The first sub-mesh of the list's first model.
    const std::vector<Vertex>& Draw(CMeshListLib& list, const MESH_ATTRIBUTE_SELECTION& selection,
                                    const COLOR_SET_ITEM& item = {})
    {
        const int layout = list.FindOrBuildLayout(selection, item);
        const MESH_PART& part = list.GetFrameModel(0)->parts.front();
        return Draw(part, *part.FindLayout(0, layout));
    }
};

}  // namespace Zuverida::MeshFixtures
