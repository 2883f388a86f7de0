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
    hull.AddTexture(MeshChannel::DiffuseColor, "hull.png");
    sail.AddTexture(MeshChannel::Bump, "folds.tga");
    EXPECT_TRUE(model->materials.at(0).Equals(hull));
    EXPECT_TRUE(model->materials.at(1).Equals(sail));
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
