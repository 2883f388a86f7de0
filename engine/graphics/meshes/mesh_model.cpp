#include "engine/graphics/meshes/mesh_model.h"

#include "engine/base/archive.h"
#include "engine/graphics/meshes/distinct_values.h"

namespace Zuverida {
namespace {

/// Makes all sets of one kind share `pool`; a single set keeps its own values.
template <typename Set, typename Value>
void PoolValues(std::span<MESH_PART> parts, std::vector<Set> MESH_PART::*member, SharedValues<Value>& pool)
{
    std::vector<Set*> sets;
    for (MESH_PART& part : parts)
        for (Set& set : part.*member)
            sets.push_back(&set);
    pool = nullptr;
    if (sets.size() < 2)
        return;

    DistinctValues<Value> distinct;
    for (Set* set : sets) {
        const std::vector<int> map = distinct.FindOrAddAll(set->Values());
        set->triangles = set->triangles.Remapped(map);
        // The sub-meshes keep their vertices in the order of the set's own values.
        for (MESH_SUBMESH_INDEX& index : set->subMeshIndices)
            for (int& value : index.vertexMap)
                value = map[value];
    }
    pool = std::make_shared<const std::vector<Value>>(std::move(distinct).Take());
    for (Set* set : sets)
        set->values = pool;
}

}  // namespace

void MESH_GROUP::Serialize(Archive& archive)
{
    TransferReservedWord(archive);
    archive.Transfer(firstPart, partCount, bounds);
}

void MeshImportSettings::Serialize(Archive& archive)
{
    archive.TransferAs<std::int32_t>(hasMeshes);
    archive.Transfer(uvSetCount, normalSetCount, tangentSetCount);
    TransferReservedWord(archive);
    archive.Transfer(colorSetCount, smoothingSetCount);
}

int MESH_MODEL::FindMaterial(std::string_view name) const
{
    const auto found = std::ranges::find(materials, name, &MESH_MATERIAL::name);
    return found == materials.end() ? -1 : static_cast<int>(found - materials.begin());
}

int MESH_MODEL::AddMaterial(MESH_MATERIAL material)
{
    materials.push_back(std::move(material));
    return static_cast<int>(materials.size()) - 1;
}

std::vector<VECTOR3> MESH_MODEL::GetTriangleCorners() const
{
    std::vector<VECTOR3> corners;
    for (const MESH_PART& part : parts)
        for (int t = 0; t < part.GetTriangleCount(); ++t)
            for (const VECTOR3& corner : part.vertexSets.front().GetCorners(t))
                corners.push_back(corner);
    return corners;
}

void MESH_MODEL::ComputeBounds()
{
    for (MESH_GROUP& group : groups) {
        MeshBoundsBuilder box;
        for (int i = 0; i < group.partCount; ++i) {
            MESH_PART& part = parts[group.firstPart + i];
            part.ComputeBounds();
            box.Add(part.bounds.min);
            box.Add(part.bounds.max);
        }
        group.bounds = box.Finish();
    }
}

void MESH_MODEL::MergeGroups()
{
    int removed = 0;
    for (MESH_GROUP& group : groups) {
        if (group.partCount > 0)
            group.firstPart -= removed;
        if (group.partCount < 2)
            continue;
        const auto first = parts.begin() + group.firstPart;
        const auto end = first + group.partCount;
        for (auto other = first + 1; other != end; ++other)
            first->Merge(std::move(*other));
        first->Compact();
        parts.erase(first + 1, end);
        removed += group.partCount - 1;
        group.partCount = 1;
    }
}

void MESH_MODEL::JoinEqualMaterials()
{
    for (MESH_PART& part : parts) {
        for (MESH_SUBMESH& subMesh : part.subMeshes) {
            const auto isEqual = [&](const MESH_MATERIAL& other) { return other.Equals(materials[subMesh.material]); };
            subMesh.material = static_cast<int>(std::ranges::find_if(materials, isEqual) - materials.begin());
        }
        part.JoinSubMeshes();
    }
}

void MESH_MODEL::Optimize(MeshOptimization level)
{
    for (MESH_PART& part : parts)
        part.Compact();
    if (level == MeshOptimization::Weld)
        return;
    // Merging splits before pooling, so that a sub-mesh numbers its vertices by the values of its own set.
    if (level == MeshOptimization::Merge) {
        MergeGroups();
        for (MESH_PART& part : parts)
            part.SplitBySubMeshes();
    }
    ForEachSetKind([&](MeshAttribute, auto sets, auto pool) { PoolValues(parts, sets, pools.*pool); });
}

void MESH_MODEL::Serialize(Archive& archive)
{
    if (archive.IsLoading())
        Clear();
    TransferReservedWord(archive);
    const int sequentialCount = SerializeSequentialTriangles(archive);
    ForEachSetKind([&](MeshAttribute, auto, auto pool) { TransferSharedValues(archive, pools.*pool); });
    archive.TransferList(groups);
    archive.Transfer(settings);
    archive.TransferList(parts, [&](MESH_PART& part) { part.Serialize(archive, pools, sequentialCount); });
    archive.TransferList(materials);
    Validate(archive);
}

/// The record spells out the longest sequential list, although only its length says anything.
int MESH_MODEL::SerializeSequentialTriangles(Archive& archive) const
{
    int longest = 0;
    for (const MESH_PART& part : parts) {
        ForEachSet(part, [&](const MESH_SET& set) {
            if (set.triangles.IsSequential())
                longest = std::max(longest, set.triangles.GetCount());
        });
    }
    std::vector<MESH_TRIANGLE> triangles = MeshTriangleList::Sequential(longest).ToVector();
    archive.TransferList(triangles);
    return static_cast<int>(triangles.size());
}

void MESH_MODEL::Validate(const Archive& archive) const
{
    std::int64_t nextPart = 0;
    for (const MESH_GROUP& group : groups) {
        if (group.partCount == 0)
            continue;
        archive.Require(group.partCount > 0 && group.firstPart >= nextPart, "mesh groups overlap");
        nextPart = std::int64_t{group.firstPart} + group.partCount;
    }
    archive.Require(nextPart <= std::ssize(parts), "mesh group out of range");
    for (const MESH_PART& part : parts)
        for (const MESH_SUBMESH& subMesh : part.subMeshes)
            archive.Require(IsIndexBelow(subMesh.material, materials.size()), "unknown mesh material");
}

}  // namespace Zuverida
