#include "engine/graphics/meshes/sets/tangent_frames.h"
#include "tests/engine/graphics/meshes/mesh_fixtures.h"

#include <functional>

namespace Zuverida::MeshFixtures {
namespace {

using Triangles = std::vector<MESH_TRIANGLE>;

TEST(MeshSet, WeldingKeepsFirstOccurrencesAndLeavesSharersAlone)
{
    MESH_VERTEX_SET set;
    set.SetValues({{1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {-0.0f, 0, 0}, {2, 0, 0}});
    set.triangles = MeshTriangleList({{0, 1, 2}, {2, 3, 4}});
    const MESH_VERTEX_SET sharer = set;
    set.WeldAndRemap();

    EXPECT_EQ(*set.values, (std::vector<VECTOR3>{{1, 0, 0}, {0, 0, 0}, {2, 0, 0}}));
    EXPECT_EQ(set.triangles.ToVector(), (Triangles{{0, 1, 0}, {0, 1, 2}}));
    EXPECT_EQ(sharer.triangles.ToVector(), (Triangles{{0, 1, 2}, {2, 3, 4}}));
}

TEST(MeshSet, AppendingTwoEmptySetsChangesNothing)
{
    MESH_UV_SET set;
    set.generated = true;
    set.triangles = MeshTriangleList::Sequential(2);
    set.Append(MESH_UV_SET{});

    EXPECT_TRUE(set.generated);
    EXPECT_TRUE(set.triangles.IsSequential());
    EXPECT_EQ(set.triangles.GetCount(), 2);
}

TEST(MeshSet, NormalsAreSmoothedByAreaWithinGroups)
{
    // A large triangle facing +z and a small one facing +y meet along the x axis; the last has no area.
    MeshSource fold = {.positions = {{0, 0, 0}, {1, 0, 0}, {0, 4, 0}, {0, 0, 3}},
                       .indices = {0, 1, 2, 1, 0, 3, 2, 2, 2}};
    const struct {
        std::vector<std::uint32_t> masks;
        VECTOR3 onTheEdge;
    } cases[] = {{{}, {0, 0, 1}}, {{0, 0, 0}, {0, 0, 1}}, {{1, 2, 0}, {0, 0, 1}}, {{3, 2, 0}, {0, 0.6f, 0.8f}}};
    for (const auto& c : cases) {
        fold.smoothingMasks = c.masks;
        const MESH_NORMAL_SET normals = BuildMeshModel(fold)->parts[0].normalSets[0];
        ExpectNear(normals.GetCorners(0)[0], c.onTheEdge);
        ExpectNear(normals.GetCorners(0)[2], {0, 0, 1});
        EXPECT_FLOAT_EQ(normals.GetCorners(2)[0].Length(), 1);
    }
}

TEST(MeshSet, TangentFramesFollowTheTexture)
{
    const std::vector<VECTOR3> positions = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {5, 5, 5}};
    const std::vector<VECTOR3> normals(5, {0, 0, 1});
    const Triangles triangles = {{0, 1, 2}, {0, 2, 3}};
    const struct {
        std::vector<VECTOR2> uv;
        TangentFrame expected;
    } cases[] = {
        {{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {}}, {{1, 0, 0}, {0, 1, 0}}},
        {{{1, 0}, {0, 0}, {0, 1}, {1, 1}, {}}, {{-1, 0, 0}, {0, 1, 0}}},
        {{{}, {}, {}, {}, {}}, {{-1, 0, 0}, {0, -1, 0}}},
    };
    for (const auto& c : cases) {
        const std::vector<TangentFrame> frames = ComputeTangentFrames(triangles, positions, c.uv, normals);
        ExpectNear(frames[2].tangent, c.expected.tangent);
        ExpectNear(frames[2].binormal, c.expected.binormal);
        EXPECT_FLOAT_EQ(frames[4].tangent.Length(), 1) << "a vertex without triangles";
    }
}

// Values that do not weld leave one for each corner, yet a generated set still stores a list of its own, as a read
// set with its own triangles does.
TEST(MeshSet, GeneratedSetsKeepTriangleListsOfTheirOwn)
{
    MeshSource mesh = Triangle();
    mesh.normalSets = {{.values = {{0, 0, 1}, {0, 0.6f, 0.8f}, {0.6f, 0, 0.8f}}}};
    MESH_MODEL model = BuildMeshModel(mesh).value();
    MESH_PART& part = model.parts[0];
    part.ProvideSet(MeshAttribute::Tangent);
    MESH_SMOOTHING_SET smoothing;
    smoothing.masks = {1};
    part.normalSets.emplace_back().Generate(part.vertexSets[0], &smoothing);
    ASSERT_EQ(part.tangentSets[0].GetCount(), 3);

    MESH_MODEL read;
    LoadFromBytes(read, SaveToBytes(model));
    const MESH_PART& readPart = read.parts[0];
    for (const MESH_SET* set : std::array<const MESH_SET*, 2>{&readPart.tangentSets[0], &readPart.normalSets[1]}) {
        EXPECT_FALSE(set->triangles.IsSequential());
        EXPECT_EQ(set->triangles.ToVector(), (Triangles{{0, 1, 2}}));
        EXPECT_TRUE(set->generated);
    }
    EXPECT_EQ(*readPart.tangentSets[0].values, *part.tangentSets[0].values);
}

TEST(MeshBuilder, FillsInWhatAMeshLacks)
{
    MeshSource mesh = Triangle({-10, -10, -10});
    mesh.indices = {0, 1, 2, 0, 1, 2, 0, 1, 2};
    const MESH_MODEL model = BuildMeshModel(mesh).value();
    const MESH_PART& part = model.parts[0];

    EXPECT_EQ(model.FindMaterial("Empty Material ZP"), 0);
    EXPECT_EQ(model.FindMaterial("empty material zp"), -1);
    EXPECT_EQ(part.subMeshes[0].triangles, (std::vector{0, 1, 2}));
    EXPECT_EQ(part.uvSets[0].triangles.ToVector(), (Triangles{{0, 1, 2}, {0, 2, 3}, {0, 1, 2}}));
    EXPECT_EQ(*part.colorSets[0].values, std::vector{0xFFFFFFFFu});
    EXPECT_EQ(part.bounds.max, (VECTOR3{-7, -6, -10}));
    EXPECT_EQ(part.bounds.size, (VECTOR3{4, 5, 1}));
    EXPECT_EQ(model.groups[0].bounds.relativeSize, (VECTOR3{0.75f, 1, 0}));
}

// A set number picks the same set in every part: one that a mesh lacks is generated, not taken from its first set.
TEST(MeshBuilder, GivesEveryPartTheSetsOfTheMeshThatHasTheMost)
{
    MeshSource meshes[] = {Triangle(), Triangle({10, 0, 0})};
    meshes[0].uvSets = {{.values = {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}}}};
    meshes[1].uvSets = {{.values = {{1, 1}, {2, 2}, {3, 3}}}, {.values = {{4, 4}, {5, 5}, {6, 6}}}};
    meshes[1].colorSets = {{.values = {1, 2, 3}}, {.values = {4, 5, 6}}};
    meshes[1].tangentSets = {{.values = {{{0, 1, 0}, -1}}, .indices = {0, 0, 0}}};
    meshes[1].smoothingMasks = {1};
    const MESH_MODEL model = BuildMeshModel(meshes).value();

    EXPECT_EQ(model.settings.uvSetCount, 2);
    EXPECT_EQ(model.settings.colorSetCount, 2);
    const MESH_PART& lacking = model.parts[0];
    ASSERT_EQ(lacking.uvSets.size(), 2u);
    EXPECT_EQ(lacking.uvSets[0].GetCorners(0)[1], (VECTOR2{0.5f, 0.5f}));
    EXPECT_EQ(lacking.uvSets[1].GetCorners(0), (std::array<VECTOR2, 3>{{{0, 1}, {0, 0}, {1, 0}}}));
    ASSERT_EQ(lacking.colorSets.size(), 2u);
    EXPECT_EQ(lacking.colorSets[1].GetCorners(0)[0], 0xFFFFFFFFu);
    ASSERT_EQ(lacking.tangentSets.size(), 1u);
    EXPECT_FLOAT_EQ(lacking.tangentSets[0].GetCorners(0)[0].direction.Length(), 1);
    ASSERT_EQ(lacking.smoothingSets.size(), 1u);
    EXPECT_EQ(lacking.smoothingSets[0].masks, std::vector{MESH_SMOOTHING_SET::kDefaultGroup});
    EXPECT_EQ(lacking.normalSets.size(), 1u);
    EXPECT_EQ(lacking.origins.at(0).colorSetCount, 2);

    const MESH_PART& full = model.parts[1];
    EXPECT_EQ(full.uvSets.size(), 2u);
    EXPECT_EQ(full.uvSets[1].GetCorners(0)[2], (VECTOR2{6, 6}));
    EXPECT_EQ(full.colorSets[1].GetCorners(0)[2], 6u);
    EXPECT_EQ(full.tangentSets[0].GetCorners(0)[0], (MeshTangent{{0, 1, 0}, -1}));

    // A model that joins this one in a list starts from its settings.
    const MESH_MODEL joining = BuildMeshModel(meshes[0], model.settings).value();
    EXPECT_EQ(joining.settings.uvSetCount, 2);
    EXPECT_EQ(joining.settings.tangentSetCount, 1);
    const MESH_PART& part = joining.parts[0];
    EXPECT_EQ(part.uvSets.size(), 2u);
    EXPECT_EQ(part.colorSets.size(), 2u);
    EXPECT_EQ(part.tangentSets.size(), 1u);
    EXPECT_EQ(part.smoothingSets.size(), 1u);
}

TEST(MeshBuilder, RefusesArraysThatDoNotFit)
{
    const std::function<void(MeshSource&)> faults[] = {
        [](MeshSource& m) { m.indices.clear(); },
        [](MeshSource& m) { m.indices.push_back(0); },
        [](MeshSource& m) { m.indices[0] = 3; },
        [](MeshSource& m) { m.indices[0] = -1; },
        [](MeshSource& m) {
            m.uvSets = {{.values = {{0, 0}, {1, 1}}}};
        },
        [](MeshSource& m) {
            m.uvSets = {{.values = {{0, 0}}, .indices = {0, 0, 1}}};
        },
        [](MeshSource& m) {
            m.smoothingMasks = {1, 1};
        },
        [](MeshSource& m) { m.triangleMaterials = {1}; },
    };
    for (const auto& fault : faults) {
        MeshSource mesh = Triangle();
        fault(mesh);
        EXPECT_FALSE(BuildMeshModel(mesh)) << &fault - faults;
    }
}

TEST(MeshModel, PoolsValuesAcrossPartsAndStoresThemOnce)
{
    const MeshSource meshes[] = {Triangle(), Triangle({3, 0, 0})};
    MESH_MODEL model = BuildMeshModel(meshes).value();
    const std::vector<VECTOR3> corners = model.GetTriangleCorners();
    model.Optimize(MeshOptimization::Pool);
    MESH_MODEL read;
    LoadFromBytes(read, SaveToBytes(model));

    EXPECT_EQ(read.parts[0].vertexSets[0].GetCount(), 5);
    EXPECT_EQ(read.parts[0].vertexSets[0].values, read.parts[1].vertexSets[0].values);
    EXPECT_EQ(read.GetTriangleCorners(), corners);
}

TEST(MeshModel, MergingJoinsMaterialsAndCoversEveryTriangleInEverySet)
{
    MeshSource meshes[] = {Triangle(), Triangle({10, 0, 0}), Triangle({20, 0, 0})};
    meshes[1].materials = {Textured("other", "other.png")};
    meshes[1].uvSets = {{.values = {{1, 1}, {2, 2}, {3, 3}}}, {.values = {{4, 4}, {5, 5}, {6, 6}}}};
    meshes[2].tangentSets = {{.values = {{{0, 1, 0}, -1}}, .indices = {0, 0, 0}}};
    MESH_MODEL model = BuildMeshModel(meshes).value();
    const std::vector<VECTOR3> corners = model.GetTriangleCorners();
    model.Optimize(MeshOptimization::Merge);
    CopyThroughMemory(model, model);

    ASSERT_EQ(model.parts.size(), 1u);
    const MESH_PART& part = model.parts[0];
    EXPECT_EQ(model.GetTriangleCorners(), corners);
    EXPECT_EQ(part.subMeshes[0].triangles, (std::vector{0, 2}));
    EXPECT_EQ(part.subMeshes[1].triangles, std::vector{1});
    EXPECT_EQ(part.origins[1].subMeshes, std::vector{1});
    EXPECT_EQ(part.uvSets[1].GetCorners(1)[2], (VECTOR2{6, 6}));
    EXPECT_EQ(part.uvSets[1].GetCorners(2), part.uvSets[0].GetCorners(2));
    EXPECT_EQ(part.tangentSets[0].GetCorners(2)[0], (MeshTangent{{0, 1, 0}, -1}));
    EXPECT_EQ(part.bounds.max.x, 23);
}

// Merging leaves one part for each group. Were only the first of them split, the others would have no layouts, and the
// groups after the first would never be drawn.
TEST(MeshModel, MergingSplitsThePartOfEveryGroup)
{
    const MeshSource meshes[] = {Triangle(), Triangle({10, 0, 0}), Triangle({20, 0, 0})};
    MESH_MODEL model = BuildMeshModel(meshes).value();
    model.groups = {{.firstPart = 0, .partCount = 2}, {.firstPart = 2, .partCount = 1}};
    model.Optimize(MeshOptimization::Merge);
    ASSERT_EQ(model.parts.size(), 2u);
    for (const MESH_PART& part : model.parts)
        EXPECT_TRUE(part.IsSplit());
}

// The second triangle's first corner is new to the pool and its second the first of the pool: the sub-mesh keeps
// them in that order.
TEST(MeshModel, MergingNumbersASubMeshsVerticesByItsOwnSet)
{
    const MeshSource meshes[] = {Triangle(), Triangle({-3, 0, 0})};
    MESH_MODEL model = BuildMeshModel(meshes).value();
    model.groups = {{.firstPart = 0, .partCount = 1}, {.firstPart = 1, .partCount = 1}};
    const std::vector<VECTOR3> corners = model.GetTriangleCorners();
    model.Optimize(MeshOptimization::Merge);
    CopyThroughMemory(model, model);

    const MESH_SUBMESH_INDEX& index = model.parts[1].vertexSets[0].subMeshIndices.at(0);
    EXPECT_EQ(index.vertexMap, (std::vector{3, 0, 4}));
    EXPECT_EQ(index.triangles, (std::vector{MESH_TRIANGLE{0, 1, 2}}));
    EXPECT_EQ(model.GetTriangleCorners(), corners);
}

/// A model of one triangle, field by field, whose sets use every source of triangles and values.
struct ModelRecord {
    int groupParts = 1, material = 0, subMeshTriangle = 0, corner = 2, uvSource = 1, uvVertexSet = 0;
    int sequentialTriangles = 1, mappedSubMesh = 0, channels = 17;

    Bytes Make() const
    {
        const Bytes bounds = MakeBytes(0, std::array<float, 16>{});
        const Bytes pools = MakeBytes(0, 3, 0.f, 0.f, 1.f, 0.f, 0.f, 1.f, 0, 0, 0, 0);
        const Bytes vertexSet = MakeBytes(0, "v", 0, -1, 1, 0, 1, corner, true, 0, false, 3,
                                          std::array{0.f, 0.f, 0.f, 3.f, 0.f, 0.f, 0.f, 4.f, 0.f});
        const Bytes uvSet = MakeBytes(0, "uv", uvSource, uvVertexSet, 1, false, 0, false, 3);
        const Bytes colorSet = MakeBytes(0, "c", 2, -1, sequentialTriangles, true, 0, true, 3, 7, 8, 9);
        const Bytes part = MakeBytes(0, "part", 1, 0, material, 1, subMeshTriangle, 1, vertexSet, 1, uvSet, 0, 0, 0, 1,
                                     colorSet, 1, 0, "s", 1, 5, true, 1, mappedSubMesh, 0, 1, 0, 1, 1, 0, bounds);
        const Bytes layer = MakeBytes(0, "layer", "a.png", 1, 2.f, 3, 4, 5, true, false, std::array<float, 13>{}, -1,
                                      "map", 6, std::array{7, 8, 9, 10, 11});
        const Bytes materialRecord = MakeBytes(0, "m", channels, true, 0, 1, 0, 1, layer, Bytes(channels - 1));
        return MakeBytes(0, 1, 0, 1, 2, pools, 1, 0, 0, groupParts, bounds, 1, 1, 0, 0, 0, 1, 1, 1, part, 1,
                         materialRecord);
    }
};

TEST(MeshModel, ReadsAndWritesItsRecord)
{
    const Bytes bytes = ModelRecord().Make();
    MESH_MODEL model;
    LoadFromBytes(model, bytes);

    EXPECT_EQ(model.GetTriangleCorners(), Triangle().positions);
    EXPECT_EQ(model.parts[0].uvSets[0].GetCorners(0)[1], (VECTOR2{1, 0}));
    EXPECT_EQ(model.parts[0].colorSets[0].GetCorners(0), (std::array{7u, 8u, 9u}));
    EXPECT_EQ(model.materials[0].GetTextureFileNames(), std::vector<std::string>{"a.png"});
    EXPECT_EQ(SaveToBytes(model), bytes);
    ExpectEveryCutRefused<MESH_MODEL>(bytes);
}

TEST(MeshModel, RefusesNumbersOutOfRange)
{
    const ModelRecord records[] = {
        {.groupParts = 2},
        {.groupParts = -1},
        {.material = 1},
        {.subMeshTriangle = 1},
        {.corner = 3},
        {.corner = -1},
        {.uvSource = 3},
        {.uvVertexSet = 1},
        {.sequentialTriangles = 2},
        {.sequentialTriangles = 0},
        {.mappedSubMesh = 1},
        {.channels = 18},
    };
    for (const ModelRecord& record : records) {
        MESH_MODEL model;
        EXPECT_THROW(LoadFromBytes(model, record.Make()), ArchiveError) << &record - records;
    }
}

}  // namespace
}  // namespace Zuverida::MeshFixtures
