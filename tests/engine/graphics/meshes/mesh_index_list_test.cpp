#include "engine/graphics/meshes/index_lists/beam_mesh.h"
#include "engine/graphics/meshes/index_lists/mesh_particle.h"
#include "tests/support/records.h"

namespace Zuverida {
namespace {

using Triangles = std::vector<MESH_TRIANGLE>;
using enum MeshIndexKind;

/// Two parts over three positions. The second's corners differ from the first's in, one each, the normal, the frame
/// and the texture coordinates.
CMeshParticle TwoParts()
{
    CMeshParticle mesh;
    mesh.positions = {{0, 0, 0}, {4, 0, 0}, {0, -2, 0}};
    mesh.directions.resize(5);
    mesh.texCoords.resize(4);
    mesh.cornerKeys = {{0, 0, 1, 2}, {1, 0, 1, 2}, {2, 0, 1, 2}, {2, 3, 1, 2}, {1, 0, 1, 4}};
    mesh.AddPart().triangles = {{{0, 1, 2}, {0, 1, 2}}};
    mesh.AddPart().triangles = {{{3, 4, 0}, {2, 1, 3}}};
    return mesh;
}

TEST(MeshIndexList, EachKindTellsCornersApartByWhatItCarries)
{
    const std::vector<int> secondPartByKind[] = {{2, 1, 0}, {3, 1, 0}, {2, 1, 3}, {3, 1, 4}, {3, 4, 0}, {3, 4, 5}};
    CMeshParticle mesh = TwoParts();
    for (unsigned code = 0; code < 6; ++code) {
        MESH_INDEX_LIST byHand = CreateMeshIndexList(code).value();
        for (const MESH_PARTICLE_PART& part : mesh.parts)
            for (int corner = 0; corner < 3; ++corner)
                byHand.FindOrAdd(mesh.cornerKeys[part.triangles[0].keys[corner]], part.triangles[0].texCoords[corner]);

        EXPECT_EQ(mesh.GetIndexedVertexCount(1, byHand.kind), 3);
        EXPECT_EQ(mesh.parts[1].indices[code], (MESH_PART_INDEX{secondPartByKind[code], {{0, 1, 2}}})) << code;
        EXPECT_EQ(mesh.EnsureIndexList(byHand.kind).entries, byHand.entries) << code;
    }
    EXPECT_EQ(mesh.EnsureIndexList(MESH_INDEX_LIST_POSITION_TEXTURE).entries[3], (MESH_INDEX_ENTRY{0, -1, 3, -1, -1}));
    EXPECT_FALSE(CreateMeshIndexList(6));
}

TEST(MeshParticle, CountsWhatItsPartsUse)
{
    CMeshParticle mesh = TwoParts();
    mesh.parts[0].triangles = {{{2, 3, 0}, {}}, {{0, 1, 2}, {0, 1, 2}}, {{1, 0, 3}, {}}, {{1, 0, 4}, {}}};
    mesh.CountTriangles();
    mesh.CollectUsedPositions();
    mesh.CollectUsedTexCoords();
    mesh.CollectUsedDirections(false);
    mesh.CollectUsedDirections(true);
    mesh.ComputeBounds();

    EXPECT_EQ(mesh.parts[0].triangles[0].keys, (MESH_TRIANGLE{1, 0, 3})) << "the last sound triangle fills the gap";
    EXPECT_EQ(mesh.totals.triangles, 3);
    EXPECT_EQ(mesh.totals.usedPositions, 6);
    EXPECT_EQ(mesh.totals.usedDirections, 9);
    EXPECT_EQ(mesh.parts[1].usedTexCoords, (std::vector{1, 2, 3}));
    EXPECT_EQ(mesh.parts[1].usedNormals, (std::vector{0, 3}));
    EXPECT_EQ(mesh.bounds.relativeExtent, (VECTOR3{1, 0.5f, 0}));
}

TEST(MeshParticle, ReadsAndWritesItsRecord)
{
    const auto record = [](int key, int entryPosition, int localVertex) {
        const Bytes part = MakeBytes(0, "a", "b", 1, 0, 0, key, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, true, 0, 1, 1,
                                     localVertex, 1, 1, 0, 0, 0, Bytes(5));
        return MakeBytes(0, 1, 1, 1.f, 2.f, 3.f, Bytes{4, 5}, 0, 0, 1, 1, 6.f, 7.f, 1, 0, -1, -1, -1, 1, part, 1, 1, 0,
                         0, true, 1, 1, entryPosition, -1, -1, -1, -1, Bytes(5), std::array<float, 7>{8});
    };
    CMeshParticle mesh;
    LoadFromBytes(mesh, record(0, 0, 0));
    EXPECT_EQ(mesh.texCoords, (std::vector<VECTOR2>{{6, 7}}));
    EXPECT_EQ(mesh.bounds.largestExtent, 8);
    EXPECT_EQ(SaveToBytes(mesh), record(0, 0, 0));

    ExpectEveryCutRefused<CMeshParticle>(record(0, 0, 0));
    for (const Bytes& damaged : {record(1, 0, 0), record(0, 1, 0), record(0, 0, 1)})
        EXPECT_THROW(LoadFromBytes(mesh, damaged), ArchiveError);
}

TEST(MeshParticle, BuildsFromABeamWhoseSegmentsMayBeEmpty)
{
    const VECTOR3 left[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, right[] = {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}};
    const VECTOR2 leftUv[] = {{0, 0}, {1, 0}, {2, 0}}, rightUv[] = {{0, 1}, {1, 1}, {2, 1}};
    const auto strip = [&](std::size_t points) { return BeamMeshStrip{{left, points}, {right, points}}; };
    const BeamMeshStrip strips[] = {strip(3), strip(0), strip(1), strip(2)};
    std::vector<BeamMeshSegment> segments;
    for (const BeamMeshStrip& one : strips)
        segments.push_back({{&one, 1}, leftUv, rightUv});
    BeamMeshSource beam;
    beam.getPath = [&](int) { return std::span(segments); };
    beam.scrollDistance = 1;
    beam.textureLength = 4;

    CMeshParticle mesh = TwoParts();
    mesh.parts.at(0).texts = {"front", "back"};
    mesh.EnsureIndexList(MESH_INDEX_LIST_POSITION_NORMAL);
    mesh.BuildFromBeam(beam);
    mesh.BuildFromBeam(beam);
    CopyThroughMemory(mesh, mesh);

    EXPECT_EQ(mesh.parts.at(0).indices[0]->triangles,
              (Triangles{{0, 2, 1}, {1, 2, 3}, {2, 4, 3}, {3, 4, 5}, {8, 10, 9}, {9, 10, 11}}));
    EXPECT_EQ(mesh.totals.triangles, 6);
    EXPECT_EQ(mesh.parts.size(), 1u);
    EXPECT_EQ(mesh.parts[0].texts, (std::array<std::string, 2>{"front", "back"})) << "clearing a part keeps its texts";
    EXPECT_FALSE(mesh.parts[0].indices[1].has_value());
    EXPECT_EQ(mesh.GetIndexedVertexCount(0, MESH_INDEX_LIST_POSITION), 12);
    EXPECT_EQ(mesh.positions[3], right[1]);
    EXPECT_EQ(mesh.texCoords[3], (VECTOR2{0.75f, 1}));
    EXPECT_EQ(mesh.directions, (std::vector<VECTOR3>{{0, 0, 1}}));
    EXPECT_EQ(mesh.EnsureIndexList(MESH_INDEX_LIST_POSITION).entries[9], (MESH_INDEX_ENTRY{9, 0, 9, -1, -1}));
}

TEST(MeshParticle, ChoosesABeamsPathsByParticleAndAge)
{
    const std::uint8_t table[] = {10, 11, 12, 13, 14};
    const struct {
        BeamSlotSettings settings;
        int particle, age;
        std::vector<int> expected;
    } cases[] = {
        {{false, 2, 0}, 1, 0, {10}},      {{true, 2, 0}, 1, 900, {12, 13}},
        {{true, 2, 4}, 1, 250, {10, 11}}, {{true, 9, 0}, 3, 0, {10, 11, 12, 13, 14}},
        {{true, 0, -4}, 0, 250, {14}},
    };
    for (const auto& c : cases) {
        std::vector<int> asked;
        const auto getPath = [&](int slot) {
            asked.push_back(slot);
            return std::span<const BeamMeshSegment>();
        };
        CMeshParticle().BuildFromBeam({getPath, table, c.settings, c.particle, c.age});
        EXPECT_EQ(asked, c.expected) << &c - cases;
    }
}

}  // namespace
}  // namespace Zuverida
