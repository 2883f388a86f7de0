#include "engine/base/archive.h"
#include "engine/graphics/meshes/index_lists/mesh_particle.h"
#include "engine/graphics/meshes/sets/mesh_set.h"

namespace Zuverida {
namespace {

/// Most lists are stored after a capacity, which says nothing about the data.
template <typename T>
void TransferWithCapacity(Archive& archive, std::vector<T>& list)
{
    archive.Exchange(static_cast<std::int32_t>(list.size()));
    archive.TransferList(list);
}

bool IsAbsentOrBelow(int index, std::size_t count)
{
    return index == kNoMeshIndex || IsIndexBelow(index, count);
}

}  // namespace

void MESH_PARTICLE_TRIANGLE::Serialize(Archive& archive)
{
    archive.Transfer(keys, texCoords);
}

void MESH_PART_INDEX::Serialize(Archive& archive)
{
    TransferReservedWord(archive);
    TransferWithCapacity(archive, vertexMap);
    TransferWithCapacity(archive, triangles);
    archive.Require(AreCornersBelow(triangles, vertexMap.size()), "local corner out of range");
}

void MESH_PARTICLE_PART::Clear()
{
    triangles.clear();
    for (std::vector<int>* used : {&usedPositions, &usedNormals, &usedNormalsAndFrames, &usedTexCoords})
        used->clear();
    indices = {};
}

void MESH_PARTICLE_PART::Serialize(Archive& archive)
{
    TransferReservedWord(archive);
    archive.Transfer(texts);
    archive.TransferList(triangles);
    for (std::vector<int>* used : {&usedPositions, &usedNormals, &usedNormalsAndFrames, &usedTexCoords})
        TransferWithCapacity(archive, *used);
    for (std::optional<MESH_PART_INDEX>& index : indices) {
        if (archive.Exchange(index.has_value()))
            archive.Transfer(index ? *index : index.emplace());
        else
            index.reset();
    }
}

void CMeshParticle::Serialize(Archive& archive)
{
    if (archive.IsLoading())
        *this = {};
    TransferReservedWord(archive);
    TransferWithCapacity(archive, positions);
    archive.Transfer(options);
    TransferWithCapacity(archive, directions);
    TransferWithCapacity(archive, texCoords);
    archive.TransferList(cornerKeys);
    archive.TransferList(parts);
    archive.Transfer(totals.triangles, totals.usedPositions, totals.usedDirections, totals.usedTexCoords);
    for (unsigned code = 0; code < lists.size(); ++code) {
        std::optional<MESH_INDEX_LIST>& list = lists[code];
        if (!archive.Exchange(list.has_value()))
            continue;
        if (!list)
            list = CreateMeshIndexList(code);
        TransferWithCapacity(archive, list->entries);
        for (const MESH_INDEX_ENTRY& entry : list->entries)
            archive.Require(IsValid(entry), "index list entry out of range");
    }
    archive.Transfer(bounds.largestExtent, bounds.extent, bounds.relativeExtent);
    for (const MESH_PARTICLE_PART& part : parts)
        Validate(archive, part);
}

bool CMeshParticle::IsValid(const MESH_INDEX_ENTRY& entry) const
{
    return IsIndexBelow(entry.position, positions.size()) && IsAbsentOrBelow(entry.texCoord, texCoords.size()) &&
           IsAbsentOrBelow(entry.normal, directions.size()) && IsAbsentOrBelow(entry.firstFrame, directions.size()) &&
           IsAbsentOrBelow(entry.secondFrame, directions.size());
}

bool CMeshParticle::IsValid(const MESH_PARTICLE_TRIANGLE& triangle) const
{
    const auto isValidCorner = [&](int corner) {
        const MESH_CORNER_KEY& key = cornerKeys[triangle.keys[corner]];
        return IsValid(
            MESH_INDEX_ENTRY{key.position, key.normal, triangle.texCoords[corner], key.firstFrame, key.secondFrame});
    };
    return AreIndicesBelow(triangle.keys, cornerKeys.size()) && std::ranges::all_of(std::array{0, 1, 2}, isValidCorner);
}

void CMeshParticle::Validate(const Archive& archive, const MESH_PARTICLE_PART& part) const
{
    for (const MESH_PARTICLE_TRIANGLE& triangle : part.triangles)
        archive.Require(IsValid(triangle), "mesh corner out of range");
    archive.Require(AreIndicesBelow(part.usedPositions, positions.size()) &&
                        AreIndicesBelow(part.usedNormals, directions.size()) &&
                        AreIndicesBelow(part.usedNormalsAndFrames, directions.size()) &&
                        AreIndicesBelow(part.usedTexCoords, texCoords.size()),
                    "used index out of range");
    for (std::size_t kind = 0; kind < lists.size(); ++kind)
        if (const std::optional<MESH_PART_INDEX>& index = part.indices[kind])
            archive.Require(lists[kind] && AreIndicesBelow(index->vertexMap, lists[kind]->entries.size()),
                            "local vertex out of range");
}

}  // namespace Zuverida
