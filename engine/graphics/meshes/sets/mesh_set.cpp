#include "engine/graphics/meshes/sets/mesh_set.h"

#include "engine/base/archive.h"
#include "engine/graphics/meshes/distinct_values.h"

namespace Zuverida {
namespace {

enum class TriangleSource { Own, VertexSet, Sequential, Last = Sequential };

constexpr int kNoVertexSet = -1;

int FindSharingVertexSet(const MeshTriangleList& triangles, const MeshTriangleSources& sources)
{
    for (int i = static_cast<int>(sources.vertexSets.size()) - 1; i >= 0; --i)
        if (triangles.SharesStorageWith(sources.vertexSets[i]))
            return i;
    return kNoVertexSet;
}

MESH_SUBMESH_INDEX IndexSubMesh(const MeshTriangleList& triangles, const MESH_SUBMESH& subMesh)
{
    MESH_SUBMESH_INDEX index;
    std::vector<int>& used = index.vertexMap;
    for (const int t : subMesh.triangles) {
        const MESH_TRIANGLE& triangle = index.triangles.emplace_back(triangles[t]);
        used.insert(used.end(), triangle.begin(), triangle.end());
    }
    std::ranges::sort(used);
    used.erase(std::unique(used.begin(), used.end()), used.end());
    used.shrink_to_fit();

    for (MESH_TRIANGLE& triangle : index.triangles)
        for (int& corner : triangle)
            corner = static_cast<int>(std::ranges::lower_bound(used, corner) - used.begin());
    return index;
}

}  // namespace

void TransferReservedWord(Archive& archive)
{
    archive.Exchange<std::int32_t>(0);
}

void MeshTangent::Serialize(Archive& archive)
{
    archive.Transfer(direction, handedness);
}

void MESH_SUBMESH::Serialize(Archive& archive)
{
    TransferReservedWord(archive);
    archive.Transfer(material);
    archive.TransferList(triangles);
}

void MESH_SUBMESH_INDEX::Serialize(Archive& archive)
{
    TransferReservedWord(archive);
    archive.TransferList(triangles);
    archive.TransferList(vertexMap);
    archive.Require(AreCornersBelow(triangles, vertexMap.size()), "sub-mesh corner out of range");
}

void MESH_SMOOTHING_SET::Append(const MESH_SMOOTHING_SET& other)
{
    masks.insert(masks.end(), other.masks.begin(), other.masks.end());
}

void MESH_SMOOTHING_SET::Serialize(Archive& archive)
{
    TransferReservedWord(archive);
    archive.Transfer(name);
    archive.TransferList(masks);
    archive.Transfer(generated);
}

void MESH_SET::SplitBySubMeshes(std::span<const MESH_SUBMESH> subMeshes)
{
    subMeshIndices.clear();
    for (const MESH_SUBMESH& subMesh : subMeshes)
        subMeshIndices.push_back(IndexSubMesh(triangles, subMesh));
}

void MESH_SET::SerializeTriangles(Archive& archive, const MeshTriangleSources& sources)
{
    // The sequential list goes first: a vertex set may hold it too, and it needs no vertex set to be read back.
    int vertexSet = triangles.IsSequential() ? kNoVertexSet : FindSharingVertexSet(triangles, sources);
    TriangleSource source = triangles.IsSequential()    ? TriangleSource::Sequential
                            : vertexSet != kNoVertexSet ? TriangleSource::VertexSet
                                                        : TriangleSource::Own;
    int count = triangles.GetCount();
    archive.TransferEnum(source, TriangleSource::Last);
    archive.Transfer(vertexSet, count);

    if (source == TriangleSource::Own) {
        std::vector<MESH_TRIANGLE> list = triangles.ToVector();
        archive.TransferElements(list, count);
        if (archive.IsLoading())
            triangles = MeshTriangleList(std::move(list));
    } else if (source == TriangleSource::VertexSet) {
        archive.Require(IsIndexBelow(vertexSet, sources.vertexSets.size()), "unknown vertex set");
        triangles = sources.vertexSets[vertexSet];
    } else {
        archive.Require(count >= 0 && count <= sources.sequentialCount, "too many sequential triangles");
        triangles = MeshTriangleList::Sequential(count);
    }
}

bool MESH_SET::IndicesFit(std::size_t valueCount) const
{
    const auto fits = [&](const MESH_SUBMESH_INDEX& index) { return AreIndicesBelow(index.vertexMap, valueCount); };
    return triangles.Fits(valueCount) && std::ranges::all_of(subMeshIndices, fits);
}

template <typename Value>
void MeshValueSet<Value>::WeldAndRemap()
{
    DistinctValues<Value> distinct;
    const std::vector<int> map = distinct.FindOrAddAll(Values());
    std::vector<Value> welded = std::move(distinct).Take();
    if (welded.size() == map.size())
        return;
    SetValues(std::move(welded));
    triangles = triangles.Remapped(map);
}

template <typename Value>
void MeshValueSet<Value>::Append(const MeshValueSet& other)
{
    if (GetCount() + other.GetCount() == 0)
        return;
    const int offset = GetCount();
    std::vector<MESH_TRIANGLE> allTriangles = triangles.ToVector();
    for (const auto& [a, b, c] : other.triangles.ToVector())
        allTriangles.push_back({a + offset, b + offset, c + offset});
    std::vector<Value> allValues(Values().begin(), Values().end());
    allValues.insert(allValues.end(), other.Values().begin(), other.Values().end());

    triangles = MeshTriangleList(std::move(allTriangles));
    SetValues(std::move(allValues));
    generated = generated && other.generated;
}

template <typename Value>
void MeshValueSet<Value>::Serialize(Archive& archive, const MeshTriangleSources& sources,
                                    const SharedValues<Value>& pool)
{
    TransferReservedWord(archive);
    archive.Transfer(name);
    SerializeTriangles(archive, sources);
    const bool ownsValues = archive.Exchange(!pool || values != pool);
    archive.TransferList(subMeshIndices);
    archive.Transfer(generated);
    if (ownsValues) {
        TransferSharedValues(archive, values);
    } else {
        archive.Exchange(GetCount());
        values = pool;
    }
    archive.Require(IndicesFit(Values().size()), "mesh index out of range");
}

template <typename Value>
void TransferSharedValues(Archive& archive, SharedValues<Value>& values)
{
    std::vector<Value> list = values ? *values : std::vector<Value>();
    archive.TransferList(list);
    if (archive.IsLoading())
        values = std::make_shared<const std::vector<Value>>(std::move(list));
}

template struct MeshValueSet<VECTOR2>;
template struct MeshValueSet<VECTOR3>;
template struct MeshValueSet<MeshTangent>;
template struct MeshValueSet<std::uint32_t>;
template void TransferSharedValues(Archive&, SharedValues<VECTOR2>&);
template void TransferSharedValues(Archive&, SharedValues<VECTOR3>&);
template void TransferSharedValues(Archive&, SharedValues<MeshTangent>&);
template void TransferSharedValues(Archive&, SharedValues<std::uint32_t>&);

}  // namespace Zuverida
