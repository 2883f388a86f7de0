#include "engine/graphics/meshes/index_lists/mesh_particle.h"

#include "engine/graphics/meshes/distinct_values.h"
#include "engine/graphics/meshes/mesh_bounds.h"

namespace Zuverida {
namespace {

/// Refills one list of every part with the indices that `indicesOf(triangle, corner)` names, and answers their total.
template <typename Function>
int CollectUsed(std::span<MESH_PARTICLE_PART> parts, std::vector<int> MESH_PARTICLE_PART::*member, Function indicesOf)
{
    int total = 0;
    for (MESH_PARTICLE_PART& part : parts) {
        std::vector<int>& used = part.*member;
        used.clear();
        for (const MESH_PARTICLE_TRIANGLE& triangle : part.triangles)
            for (int corner = 0; corner < 3; ++corner)
                std::ranges::remove_copy(indicesOf(triangle, corner), std::back_inserter(used), kNoMeshIndex);
        std::ranges::sort(used);
        used.erase(std::unique(used.begin(), used.end()), used.end());
        total += static_cast<int>(used.size());
    }
    return total;
}

}  // namespace

const MESH_INDEX_LIST& CMeshParticle::EnsureIndexList(MeshIndexKind kind)
{
    std::optional<MESH_INDEX_LIST>& list = lists[static_cast<int>(kind)];
    if (!list)
        BuildIndexList(list.emplace(MESH_INDEX_LIST{kind}));
    return *list;
}

void CMeshParticle::BuildIndexList(MESH_INDEX_LIST& list)
{
    DistinctValues<MESH_INDEX_ENTRY> entries;
    for (MESH_PARTICLE_PART& part : parts) {
        DistinctValues<int> vertices;
        std::vector<int> corners;
        for (const MESH_PARTICLE_TRIANGLE& triangle : part.triangles) {
            for (int corner = 0; corner < 3; ++corner) {
                const MESH_INDEX_ENTRY entry =
                    list.Assign(cornerKeys[triangle.keys[corner]], triangle.texCoords[corner]);
                corners.push_back(vertices.FindOrAdd(entries.FindOrAdd(entry)));
            }
        }
        part.indices[static_cast<int>(list.kind)] = {std::move(vertices).Take(), GroupCorners(corners)};
    }
    list.entries = std::move(entries).Take();
}

int CMeshParticle::GetIndexedVertexCount(std::size_t part, MeshIndexKind kind)
{
    EnsureIndexList(kind);
    const std::optional<MESH_PART_INDEX>& index = parts[part].indices[static_cast<int>(kind)];
    return index ? static_cast<int>(index->vertexMap.size()) : 0;
}

void CMeshParticle::CollectUsedPositions()
{
    if (positions.empty())
        return;
    totals.usedPositions =
        CollectUsed(parts, &MESH_PARTICLE_PART::usedPositions, [&](const auto& triangle, int corner) {
            return std::array{cornerKeys[triangle.keys[corner]].position};
        });
}

void CMeshParticle::CollectUsedTexCoords()
{
    if (texCoords.empty())
        return;
    totals.usedTexCoords = CollectUsed(parts, &MESH_PARTICLE_PART::usedTexCoords, [](const auto& triangle, int corner) {
        return std::array{triangle.texCoords[corner]};
    });
}

void CMeshParticle::CollectUsedDirections(bool withFrames)
{
    if (directions.empty())
        return;
    const auto member = withFrames ? &MESH_PARTICLE_PART::usedNormalsAndFrames : &MESH_PARTICLE_PART::usedNormals;
    totals.usedDirections = CollectUsed(parts, member, [&](const auto& triangle, int corner) {
        const MESH_CORNER_KEY& key = cornerKeys[triangle.keys[corner]];
        return withFrames ? std::array{key.normal, key.firstFrame, key.secondFrame}
                          : std::array{key.normal, kNoMeshIndex, kNoMeshIndex};
    });
}

void CMeshParticle::RemoveDegenerateTriangles()
{
    const auto isDegenerate = [&](const MESH_PARTICLE_TRIANGLE& triangle) {
        const auto at = [&](int corner) { return cornerKeys[triangle.keys[corner]].position; };
        return at(0) == at(1) || at(1) == at(2) || at(0) == at(2);
    };
    for (MESH_PARTICLE_PART& part : parts) {
        for (std::size_t t = 0; t < part.triangles.size();) {
            if (isDegenerate(part.triangles[t])) {
                part.triangles[t] = part.triangles.back();
                part.triangles.pop_back();
            } else {
                ++t;
            }
        }
    }
}

void CMeshParticle::CountTriangles()
{
    RemoveDegenerateTriangles();
    totals.triangles = 0;
    for (const MESH_PARTICLE_PART& part : parts)
        totals.triangles += static_cast<int>(part.triangles.size());
}

void CMeshParticle::ComputeBounds()
{
    MeshBoundsBuilder builder;
    for (const VECTOR3& position : positions)
        builder.Add(position);
    const MESH_BOUNDS box = builder.Finish();
    bounds = {box.largestSize, box.size, box.relativeSize};
}

}  // namespace Zuverida
