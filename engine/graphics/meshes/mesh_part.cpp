#include "engine/graphics/meshes/mesh_part.h"

#include "engine/base/archive.h"

#include <utility>

namespace Zuverida {
namespace {

constexpr float kSizeMargin = 1;

template <typename Set, typename... Inputs>
void GenerateSet(const MESH_PART& part, std::vector<Set>& sets, const Inputs&... inputs)
{
    Set& set = sets.emplace_back();
    set.Generate(part.vertexSets.front(), inputs...);
    set.WeldAndRemap();
    if (part.IsSplit())
        set.SplitBySubMeshes(part.subMeshes);
}

/// A set that a part lacks has always meant its first one, so copies of that change nothing for it.
template <typename Set>
void PadSets(std::vector<Set>& sets, std::size_t count)
{
    if (!sets.empty())
        sets.resize(count, Set(sets.front()));
}

bool IsSplitBy(const MESH_SET& set, std::span<const MESH_SUBMESH> subMeshes)
{
    return std::ranges::equal(set.subMeshIndices, subMeshes, [](const auto& index, const auto& subMesh) {
        return index.triangles.size() == subMesh.triangles.size();
    });
}

bool AreLayoutsValid(const MESH_PART& part, int subMesh)
{
    const auto cacheFits = [&](const MESH_COLOR_CACHE& cache) {
        return cache.triangles.size() == part.subMeshes[subMesh].triangles.size();
    };
    const auto layoutFits = [&](const MESH_COMPI& layout) { return layout.IsValidFor(part, subMesh); };
    const MESH_LAYOUT_LIST& list = part.layoutLists[subMesh];
    return std::ranges::all_of(list.colorCaches, cacheFits) && std::ranges::all_of(list.layouts, layoutFits);
}

}  // namespace

void MESH_PART_ORIGIN::Serialize(Archive& archive)
{
    TransferReservedWord(archive);
    archive.Transfer(colorSetCount);
    archive.TransferList(subMeshes);
}

const MESH_SET* MESH_PART::FindSet(MeshAttribute kind, int number) const
{
    const MESH_SET* found = nullptr;
    ForEachSetKind([&](MeshAttribute candidate, auto sets, auto) {
        if (candidate == kind && IsIndexBelow(number, (this->*sets).size()))
            found = &(this->*sets)[number];
    });
    return found;
}

const MESH_COMPI* MESH_PART::FindLayout(int subMesh, int layout) const
{
    if (!IsIndexBelow(subMesh, layoutLists.size()) || !IsIndexBelow(layout, layoutLists[subMesh].layouts.size()))
        return nullptr;
    return &layoutLists[subMesh].layouts[layout];
}

void MESH_PART::ProvideSet(MeshAttribute kind, int count)
{
    while (!vertexSets.empty() && count > 0 && !FindSet(kind, count - 1)) {
        if (kind == MeshAttribute::TexCoord) {
            GenerateSet(*this, uvSets);
        } else if (kind == MeshAttribute::Color) {
            GenerateSet(*this, colorSets);
        } else if (kind == MeshAttribute::Normal) {
            GenerateSet(*this, normalSets, smoothingSets.empty() ? nullptr : &smoothingSets.front());
        } else if (kind == MeshAttribute::Tangent) {
            ProvideSet(MeshAttribute::TexCoord);
            ProvideSet(MeshAttribute::Normal);
            GenerateSet(*this, tangentSets, uvSets.front(), normalSets.front());
        } else {
            return;
        }
    }
}

void MESH_PART::ComputeBounds()
{
    MeshBoundsBuilder box;
    for (const MESH_VERTEX_SET& set : vertexSets)
        for (int t = 0; t < set.triangles.GetCount(); ++t)
            for (const VECTOR3& corner : set.GetCorners(t))
                box.Add(corner);
    bounds = box.Finish(kSizeMargin);
}

void MESH_PART::Compact()
{
    Unsplit();
    if (!normalSets.empty())
        smoothingSets.clear();
    binormalSets.clear();
    ForEachSet(*this, [](auto& set) { set.WeldAndRemap(); });
}

void MESH_PART::Merge(MESH_PART other)
{
    Unsplit();
    other.Unsplit();
    const int colorSetCount = other.origins.empty() ? 0 : other.origins.front().colorSetCount;
    origins.push_back({colorSetCount, TakeSubMeshes(other.subMeshes, GetTriangleCount())});
    MergeSets(other);
    ComputeBounds();
}

void MESH_PART::JoinSubMeshes()
{
    Unsplit();
    const std::vector<int> receivers = TakeSubMeshes(std::exchange(subMeshes, {}), 0);
    for (MESH_PART_ORIGIN& origin : origins)
        for (int& number : origin.subMeshes)
            number = IsIndexBelow(number, receivers.size()) ? receivers[number] : kNoSubMesh;
    materialMap.clear();
}

std::vector<int> MESH_PART::TakeSubMeshes(std::span<const MESH_SUBMESH> sources, int firstTriangle)
{
    std::vector<int> receivers;
    for (const MESH_SUBMESH& source : sources) {
        auto target = std::ranges::find(subMeshes, source.material, &MESH_SUBMESH::material);
        if (target == subMeshes.end())
            target = subMeshes.insert(target, {source.material, {}});
        for (const int triangle : source.triangles)
            target->triangles.push_back(firstTriangle + triangle);
        receivers.push_back(static_cast<int>(target - subMeshes.begin()));
    }
    return receivers;
}

void MESH_PART::MergeSets(MESH_PART& other)
{
    // Every set must cover every triangle, so first each side makes up for what only the other has.
    for (const MeshAttribute kind : kMeshAttributes) {
        if (FindSet(kind, 0) || other.FindSet(kind, 0)) {
            ProvideSet(kind);
            other.ProvideSet(kind);
        }
    }
    MergeSmoothing(other);
    ForEachSetKind([&](MeshAttribute, auto member, auto) {
        auto& ours = this->*member;
        auto& theirs = other.*member;
        const std::size_t count = std::max(ours.size(), theirs.size());
        PadSets(ours, count);
        PadSets(theirs, count);
        ours.resize(std::min(ours.size(), theirs.size()));
        for (std::size_t i = 0; i < ours.size(); ++i)
            ours[i].Append(theirs[i]);
    });
}

void MESH_PART::MergeSmoothing(MESH_PART& other)
{
    const std::size_t count = std::max(smoothingSets.size(), other.smoothingSets.size());
    for (MESH_PART* part : {this, &other})
        while (part->smoothingSets.size() < count)
            part->smoothingSets.emplace_back().Generate(part->GetTriangleCount());
    for (std::size_t i = 0; i < count; ++i)
        smoothingSets[i].Append(other.smoothingSets[i]);
}

void MESH_PART::SplitBySubMeshes()
{
    ForEachSet(*this, [&](MESH_SET& set) { set.SplitBySubMeshes(subMeshes); });
    layoutLists.assign(subMeshes.size(), {});
}

void MESH_PART::Unsplit()
{
    ForEachSet(*this, [](MESH_SET& set) { set.subMeshIndices.clear(); });
    layoutLists.clear();
}

int MESH_PART::AddLayout(int subMesh, const MESH_ATTRIBUTE_SELECTION& selection, const COLOR_SET_ITEM& item)
{
    MESH_COMPI layout;
    layout.Build(*this, subMesh, selection, item);
    std::vector<MESH_COMPI>& layouts = layoutLists[subMesh].layouts;
    layouts.push_back(std::move(layout));
    return static_cast<int>(layouts.size()) - 1;
}

int MESH_PART::FindOrAddColorCache(int subMesh, const COLOR_SET_ITEM& item)
{
    std::vector<MESH_COLOR_CACHE>& caches = layoutLists[subMesh].colorCaches;
    const auto number = std::ranges::find(caches, item, &MESH_COLOR_CACHE::item) - caches.begin();
    if (number == std::ssize(caches)) {
        ProvideSet(MeshAttribute::Color);
        caches.emplace_back().Build(*this, subMesh, item);
    }
    return static_cast<int>(number);
}

void MESH_PART::Serialize(Archive& archive, const MeshPools& pools, int sequentialCount)
{
    TransferReservedWord(archive);
    archive.Transfer(name);
    archive.TransferList(subMeshes);
    MeshTriangleSources sources = {sequentialCount, {}};
    ForEachSetKind([&](MeshAttribute kind, auto sets, auto pool) {
        archive.TransferList(this->*sets, [&](auto& set) {
            set.Serialize(archive, sources, pools.*pool);
            if (kind == MeshAttribute::Position)
                sources.vertexSets.push_back(set.triangles);
        });
    });
    archive.TransferList(smoothingSets);
    archive.TransferList(materialMap);
    archive.TransferList(layoutLists);
    archive.TransferList(origins);
    archive.Transfer(bounds);
    if (archive.IsLoading())
        Validate(archive);
}

void MESH_PART::Validate(const Archive& archive) const
{
    ForEachSet(*this, [&](const MESH_SET& set) {
        archive.Require(set.triangles.GetCount() == GetTriangleCount(), "mesh sets differ in length");
        archive.Require(!IsSplit() || IsSplitBy(set, subMeshes), "mesh set does not match the sub-meshes");
    });
    for (const MESH_SUBMESH& subMesh : subMeshes)
        archive.Require(AreIndicesBelow(subMesh.triangles, GetTriangleCount()), "sub-mesh triangle out of range");
    for (const int subMesh : materialMap)
        archive.Require(subMesh == kNoSubMesh || IsIndexBelow(subMesh, subMeshes.size()), "unknown sub-mesh");

    archive.Require(!IsSplit() || layoutLists.size() == subMeshes.size(), "layouts do not match the sub-meshes");
    for (int subMesh = 0; subMesh < std::ssize(layoutLists); ++subMesh)
        archive.Require(AreLayoutsValid(*this, subMesh), "damaged mesh layout");
}

}  // namespace Zuverida
