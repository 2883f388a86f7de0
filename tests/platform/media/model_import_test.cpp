#include "platform/media/model_import.h"
#include "tests/support/test_files.h"
#include "tests/support/test_media.h"

namespace Zuverida {
namespace {

std::optional<MESH_MODEL> Import(std::string_view text, const std::string& path = "ship.obj")
{
    return FBX::ImportModel(Bytes(text.begin(), text.end()), path);
}

TEST(ModelImport, MakesOnePartOfEachNodeOfTriangles)
{
    const TemporaryFolder folder;
    WriteTextFile(folder.Path("ship.mtl"), "newmtl hull\nmap_Kd art\\hull.png\nnewmtl sail\nmap_bump folds.tga\n");
    const auto model = Import("mtllib ship.mtl\nv 0 0 0\nv 4 0 0\nv 0 2 0\nv 4 2 0\nvt 0 0.25\n"
                              "o body\nusemtl hull\nf 1/1 2/1 3/1\nusemtl sail\nf 2 3 4\nf 1 3 4\n"
                              "o flag\nf 1 2 4 3\nf 1 2 3\n"
                              "o mast\nf 1 2 4\n",
                              folder.Path("ship.obj"));
    ASSERT_TRUE(model);
    ASSERT_EQ(model->parts.size(), 2u) << "the node with a quad is skipped";
    EXPECT_EQ(model->groups.at(0).partCount, 2);
    EXPECT_EQ(model->groups.at(0).bounds.max, (VECTOR3{4, 2, 0}));

    const MESH_PART& body = model->parts[0];
    ASSERT_EQ(body.subMeshes.size(), 2u);
    EXPECT_EQ(body.subMeshes[1].triangles, (std::vector{1, 2}));
    EXPECT_EQ(body.vertexSets.at(0).GetCorners(1)[2], (VECTOR3{4, 2, 0}));
    EXPECT_EQ(body.uvSets.at(0).GetCorners(0)[0], (VECTOR2{0, 0.25f}));

    MESH_MATERIAL hull, sail;
    // The importer gives each texture of these files the first texture-coordinate set, which has no name.
    hull.AddTexture(MeshChannel::DiffuseColor, "hull.png").uvSetName = "0";
    sail.AddTexture(MeshChannel::Bump, "folds.tga").uvSetName = "0";
    EXPECT_TRUE(model->materials.at(0).Equals(hull));
    EXPECT_TRUE(model->materials.at(1).Equals(sail));
}

// A triangle with two texture-coordinate sets, its colour picture clamped, mirrored and moved, its bumps plain.
constexpr std::string_view kTexturedGltf = R"({"asset": {"version": "2.0"}, "extensionsUsed": ["KHR_texture_transform"],
  "buffers": [{"byteLength": 92, "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAQAAAAAAAAAAAAAAAAAAAAEAAAAAAAAAAAAAAAAAAAIA/AAAAAAAAAAAAAIA/AAAAAAAAAAAAAAA/AAAAAAAAAAAAAAA/AAABAAIAAAA="}],
  "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 24},
                  {"buffer": 0, "byteOffset": 60, "byteLength": 24}, {"buffer": 0, "byteOffset": 84, "byteLength": 6}],
  "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [4, 2, 0]},
                {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC2"},
                {"bufferView": 2, "componentType": 5126, "count": 3, "type": "VEC2"},
                {"bufferView": 3, "componentType": 5123, "count": 3, "type": "SCALAR"}],
  "images": [{"uri": "art/hull.png"}, {"uri": "bumps.png"}],
  "samplers": [{"wrapS": 33071, "wrapT": 33648}],
  "textures": [{"source": 0, "sampler": 0}, {"source": 1}],
  "materials": [{"name": "hull", "normalTexture": {"index": 1},
                 "pbrMetallicRoughness": {"baseColorTexture": {"index": 0, "texCoord": 1, "extensions":
                     {"KHR_texture_transform": {"offset": [0.25, 0.5], "scale": [2, 3], "rotation": 0.5}}}}}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "TEXCOORD_0": 1, "TEXCOORD_1": 2}, "indices": 3,
                              "material": 0}]}],
  "nodes": [{"mesh": 0}], "scenes": [{"nodes": [0]}], "scene": 0})";

TEST(ModelImport, FillsEachTextureLayerWithHowItIsLaidOn)
{
    const auto model = Import(kTexturedGltf, "hull.gltf");
    ASSERT_TRUE(model);
    ASSERT_EQ(model->materials.size(), 1u);
    const auto& channels = model->materials[0].channels;
    ASSERT_TRUE(channels[static_cast<int>(MeshChannel::DiffuseColor)] &&
                channels[static_cast<int>(MeshChannel::NormalMap)]);
    const MESH_TEXTURE_LAYER& colour =
        channels[static_cast<int>(MeshChannel::DiffuseColor)]->textures.at(0).layers.at(0);
    EXPECT_EQ(colour.fileName, "hull.png");
    EXPECT_EQ(colour.wrapU, 1) << "clamped";
    EXPECT_EQ(colour.wrapV, 2) << "mirrored";
    EXPECT_EQ(colour.uvScale, (VECTOR2{2, 3}));
    EXPECT_NE(colour.uvTranslation, VECTOR2());
    EXPECT_FLOAT_EQ(std::abs(colour.rotation.z), 0.5f);
    EXPECT_EQ(colour.uvSetName, "1");
    EXPECT_EQ(colour.blendMode, MESH_TEXTURE_LAYER::kNone);

    MESH_TEXTURE_LAYER plain;
    plain.fileName = "bumps.png";
    plain.materialUse = 0;
    plain.uvSetName = "0";
    EXPECT_EQ(channels[static_cast<int>(MeshChannel::NormalMap)]->textures.at(0).layers, std::vector{plain});
}

TEST(ModelImport, KeepsRedInTheLowByteAndNamesAMissingMaterial)
{
    const auto model = Import("v 0 0 0 1 0.5 0.25\nv 4 0 0 1 1 1\nv 0 2 0 1 1 1\nf 1 2 3\n");
    ASSERT_TRUE(model);
    EXPECT_EQ(model->parts.at(0).colorSets.at(0).GetCorners(0)[0], 0xFF3F7FFF);
    EXPECT_EQ(model->materials.at(0).name, "Empty Material ZP");
}

TEST(ModelImport, ReadsNoFileOutsideTheModelsFolder)
{
    const TemporaryFolder elsewhere, folder;
    WriteTextFile(elsewhere.Path("a.mtl"), "newmtl m\nmap_Kd secret.png\n");
    const auto model =
        Import("mtllib " + elsewhere.Path("a.mtl") + "\nusemtl m\n" + std::string(kTriangleObj), folder.Path("a.obj"));
    ASSERT_TRUE(model);
    EXPECT_TRUE(model->materials.at(0).GetTextureFileNames().empty());
}

TEST(ModelImport, RefusesWhatHasNoTriangles)
{
    for (const char* text : {"", "this is not a model file at all", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n",
                             "v nan 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 3\n", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 9\n"})
        for (const char* name : {"a.obj", "a.fbx"})
            EXPECT_FALSE(Import(text, name)) << name << ": " << text;
}

TEST(ModelImport, ReadsEveryType)
{
    for (const std::string name :
         {"FBX/spider.fbx", "3DS/fels.3ds", "Collada/duck_triangulate.dae", "DXF/wuson.dxf", "OBJ/spider.obj"}) {
        const std::string path = "/usr/share/assimp/models/" + name;
        EXPECT_TRUE(FBX::ImportModel(ReadFile(path).value(), path)) << name;
    }
}

}  // namespace
}  // namespace Zuverida
