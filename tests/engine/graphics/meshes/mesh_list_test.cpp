#include "engine/base/random.h"
#include "tests/engine/graphics/meshes/mesh_fixtures.h"

#include <cstring>

namespace Zuverida::MeshFixtures {
namespace {

/// A model file followed by two files that are linked to it.
CMeshListLib LinkedFiles()
{
    CMeshListLib list;
    auto owner = std::make_unique<FilerMesh>();
    owner->name = "cube.obj";
    owner->SetData({1, 2, 3});
    owner->BuildModel(BuildMeshModel(Cube()).value());
    list.InsertFiler(std::move(owner));
    for (int i = 0; i < 2; ++i) {
        auto linked = std::make_unique<FilerMesh>();
        linked->LinkTo(AsMesh(*list.GetFiler(0)), 0);
        list.InsertFiler(std::move(linked));
    }
    return list;
}

TEST(MeshList, LinkedFilesShareOneModelThroughCopyingSavingAndRemoval)
{
    const CMeshListLib original = LinkedFiles();
    CMeshListLib list = original;
    EXPECT_NE(list.GetFrameModel(0), original.GetFrameModel(0));
    for (const int count : {3, 2, 1}) {
        LoadFromBytes(list, SaveToBytes(list));
        EXPECT_EQ(list.GetFrameCount(), count);
        EXPECT_EQ(list.GetModelCount(), 1);
        EXPECT_EQ(list.GetFrameModel(count - 1), list.GetModel(0));
        EXPECT_EQ(list.GetFiler(0)->Data().size(), 3u);
        EXPECT_EQ(list.GetMaterial(1)->name, "stone");
        list.RemoveFrame(0);
    }
    EXPECT_EQ(list.GetMaterialCount(), 0);
    EXPECT_EQ(list.FindOrBuildLayout({}, {}), CMeshListLib::kNoLayout);
}

FilerMesh& FileOf(CMeshListLib& list, int index)
{
    return static_cast<FilerMesh&>(*list.GetFiler(index));
}

TEST(MeshList, KeepsEachFilesStateAndCountsFilesWithoutAModel)
{
    CMeshListLib list = LinkedFiles();
    FileOf(list, 2).LinkTo(FileOf(list, 0), 5);
    list.InsertFiler(std::make_unique<FilerMesh>());
    FileOf(list, 3).state = 3;
    list.AddModel("triangle", BuildMeshModel(Triangle()).value());
    const Bytes bytes = SaveToBytes(list);

    CMeshListLib read;
    LoadFromBytes(read, bytes);
    EXPECT_EQ(SaveToBytes(read), bytes);
    const int states[] = {0, 0, 5, 3, 0};
    for (int file = 0; file < 5; ++file)
        EXPECT_EQ(FileOf(read, file).state, states[file]) << file;
    EXPECT_EQ(read.GetModelCount(), 3);
    EXPECT_EQ(read.GetModel(0), read.GetFrameModel(2));
    EXPECT_EQ(read.GetModel(1), nullptr);
    EXPECT_EQ(read.GetModel(2), read.GetFrameModel(4));
    EXPECT_EQ(read.GetModel(3), nullptr);

    FilerMesh cleared = FileOf(read, 2);
    cleared.Clear();
    EXPECT_EQ(cleared.state, FilerMesh::kNoState);
    EXPECT_EQ(FilerMesh().state, FilerMesh::kNoState);
}

TEST(MeshList, AFileThatLinksToNoEarlierFileIsLeftWithoutAModel)
{
    CMeshListLib list = ListOf(Cube());
    auto linked = std::make_unique<FilerMesh>();
    linked->LinkTo(FileOf(list, 0), 5);
    list.InsertFiler(std::move(linked));
    const Bytes bytes = SaveToBytes(list);
    // The last file ends in its linked file's number and its state; the list's own fields follow.
    const std::size_t place = bytes.size() - 4 * (2 + 2 * list.GetMaterialCount() + 4) - 8;
    std::int32_t stored[2] = {};
    std::memcpy(stored, &bytes[place], sizeof stored);
    ASSERT_EQ(stored[0], 0);
    ASSERT_EQ(stored[1], 5);

    for (const std::int32_t number : {0, -1, 1, 7}) {
        Bytes changed = bytes;
        std::memcpy(&changed[place], &number, 4);
        CMeshListLib read;
        LoadFromBytes(read, changed);
        const bool linked = number == 0;
        EXPECT_EQ(read.GetFrameModel(1) != nullptr, linked) << number;
        EXPECT_EQ(read.GetModelCount(), linked ? 1 : 2) << number;
        EXPECT_EQ(FileOf(read, 1).state, 5) << number;
    }
}

TEST(MeshList, KeepsTheModelWhereSourcesAreLeftOut)
{
    CMeshListLib full = LinkedFiles(), exported, played;
    LoadFromBytes(exported, SaveToBytes(full, {.writeSourceFiles = false}));
    LoadFromBytes(played, SaveToBytes(full), {.keepEditorData = false});
    for (CMeshListLib* list : {&exported, &played}) {
        EXPECT_FALSE(list->GetFiler(0)->HasData());
        EXPECT_FALSE(list->GetFiler(2)->HasData());
        EXPECT_EQ(Canvas().Draw(*list, {}), Canvas().Draw(full, {}));
    }
}

TEST(MeshList, NumbersMaterialsByTheirTexturesAndLayoutsAcrossModels)
{
    CMeshListLib list = ListOf(Cube());
    list.FindOrBuildLayout({}, {});
    const int lit = list.FindOrBuildLayout(Select(true, true, true, true), OwnColors());
    MeshSource pebble = Triangle();
    pebble.materials = {Textured("unused", "moss.png"), Textured("granite", "stone.png")};
    pebble.triangleMaterials = {1};
    list.AddModel("pebble", BuildMeshModel(pebble).value());
    CopyThroughMemory(list, list);

    const MESH_PART& part = list.GetFrameModel(1)->parts[0];
    EXPECT_EQ(list.GetMaterialCount(), 3);
    EXPECT_EQ(part.materialMap, (std::vector{-1, 1, 0}));
    EXPECT_EQ(part.FindLayout(1, lit)->GetLayoutCode(), MeshLayoutCode::MESH_COMPI_VERTEX_NORMAL_TANGENT_UV_COLORSET);
    EXPECT_EQ(Canvas().Draw(part, *part.FindLayout(0, lit)), std::vector<Vertex>(1)) << "no triangles, no vertices";
    EXPECT_EQ(list.FindOrBuildLayout(Select(true, true, true, true), OwnColors()), lit);
}

TEST(MeshList, DrawsAllTrianglesOfMaterialsThatDifferOnlyInName)
{
    MeshSource cube = Cube();
    cube.materials = {{"red"}, {"blue"}};
    CMeshListLib list = ListOf(cube);
    const MESH_PART& part = list.GetFrameModel()->parts[0];
    EXPECT_EQ(list.GetMaterialCount(), 1);
    EXPECT_EQ(part.FindLayout(part.FindSubMesh(0), list.FindOrBuildLayout({}, {}))->GetTriangles().size(), 12u);
}

TEST(MeshList, LinksReachTheManagersModels)
{
    CMeshManager manager;
    CMeshListLib cube, triangle, secondCube;
    cube.LinkToShared(manager, ListOf(Cube()));
    triangle.LinkToShared(manager, ListOf(Triangle()));
    secondCube.LinkToShared(manager, ListOf(Cube()));
    EXPECT_EQ(manager.GetListCount(), 2);

    CMeshManager readManager;
    CMeshListLib link;
    LoadFromBytes(readManager, SaveToBytes(manager));
    LoadFromBytes(link, SaveToBytes(secondCube), {.models = &readManager});
    EXPECT_TRUE(link.IsLink());
    EXPECT_EQ(link.GetMaterialCount(), 2);
    EXPECT_EQ(Canvas().Draw(link, {}), Canvas().Draw(cube, {}));
}

TEST(MeshList, ChoosesFrames)
{
    const struct {
        MeshFrameAnimation animation;
        int age, life, frames, expected;
    } cases[] = {
        {{.overLife = true}, 0, 1000, 10, 0},
        {{.overLife = true}, 500, 1000, 10, 4},
        {{.overLife = true}, 1000, 1000, 10, 9},
        {{.overLife = true}, 5, 0, 10, 9},
        {{.frameRate = 10}, 350, 1000, 4, 3},
        {{.frameRate = 10}, 450, 1000, 4, 0},
        {{.frameRate = -10}, 150, 1000, 4, 3},
        {{.frameRate = std::numeric_limits<float>::quiet_NaN()}, 150, 1000, 4, 0},
        {{.randomStart = true, .frameRate = 10}, 250, 1000, 4, 1},
        {{.randomRate = true, .frameRate = 20, .maxFrameRate = 29}, 100, 1000, 4, 2},
    };
    SetRandomSeed(1234);
    for (const auto& c : cases)
        EXPECT_EQ(CMeshListLib::GetFrameIndex(c.age, c.life, 7, c.frames, c.animation), c.expected) << &c - cases;
    EXPECT_EQ(GetRandomSeed(), 1234u);
}

/// Draws every layout that a renderer could ask for, and checks what it would rely on.
void DrawEverything(CMeshListLib& list)
{
    const int layouts[] = {list.FindOrBuildLayout(Select(true, true, true, true), OwnColors()),
                           list.FindOrBuildLayout(Select(true, false, true, false), {})};
    for (int frame = 0; frame < list.GetFrameCount(); ++frame) {
        const MESH_MODEL* model = list.GetFrameModel(frame);
        if (!model || model->IsEmpty() || !model->parts[0].IsSplit())
            continue;
        const MESH_PART& part = model->parts[0];
        for (int subMesh = 0; subMesh < std::ssize(part.subMeshes); ++subMesh) {
            for (const int number : layouts) {
                const MESH_COMPI* layout = part.FindLayout(subMesh, number);
                ASSERT_TRUE(layout && AreCornersBelow(layout->GetTriangles(), layout->GetVertexCount()));
                ASSERT_EQ(Canvas().Draw(part, *layout).back(), Vertex());
            }
        }
    }
}

TEST(MeshList, DamageIsRefusedOrHarmless)
{
    CMeshListLib list = ListOf(Triangle());
    list.AddModel("second", BuildMeshModel(Triangle({1, 1, 1})).value());
    list.FindOrBuildLayout(Select(true, true, true, true), OwnColors());
    const Bytes bytes = SaveToBytes(list);

    for (std::size_t place = 0; place < bytes.size(); ++place) {
        for (const int change : {1, 3, -1}) {
            Bytes damaged = bytes;
            damaged[place] += change;
            try {
                LoadFromBytes(list, damaged, {.keepEditorData = false});
            } catch (const ArchiveError&) {
                continue;
            }
            DrawEverything(list);
        }
    }
}

TEST(MeshList, RefusesUnknownLayoutCodesAndMaterials)
{
    const auto emptyLayout = [](int code) {
        const Bytes selection = MakeBytes(0, 0, -1, -1, -1, -1, -1, 0, false);
        const Bytes item = MakeBytes(0, 0, true, true, true, false, true);
        return MakeBytes(code, 0, 0, selection, false, item, -1, 0, Bytes(6), 0, 0);
    };
    MESH_COMPI layout;
    LoadFromBytes(layout, emptyLayout(17));
    EXPECT_EQ(SaveToBytes(layout), emptyLayout(17));
    EXPECT_THROW(LoadFromBytes(layout, emptyLayout(18)), ArchiveError);

    CMeshListLib list;
    EXPECT_EQ(SaveToBytes(list), MakeBytes(1, -1, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_THROW(LoadFromBytes(list, MakeBytes(1, -1, 0, 0, 1, 0, 0, 0, 0, 0, 0)), ArchiveError);
}

}  // namespace
}  // namespace Zuverida::MeshFixtures
