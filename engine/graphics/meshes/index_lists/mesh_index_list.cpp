#include "engine/graphics/meshes/index_lists/mesh_index_list.h"

#include "engine/base/archive.h"

namespace Zuverida {
namespace {

struct Carried {
    bool normal;
    bool texCoord;
    bool frame;
};

/// In the order of `MeshIndexKind`.
constexpr Carried kCarried[kMeshIndexKindCount] = {
    {false, false, false}, {true, false, false}, {false, true, false},
    {true, true, false},   {true, false, true},  {true, true, true},
};

}  // namespace

void MESH_CORNER_KEY::Serialize(Archive& archive)
{
    archive.Transfer(position, normal, firstFrame, secondFrame);
}

void MESH_INDEX_ENTRY::Serialize(Archive& archive)
{
    archive.Transfer(position, normal, texCoord, firstFrame, secondFrame);
}

MESH_INDEX_ENTRY MESH_INDEX_LIST::Assign(const MESH_CORNER_KEY& key, int texCoord) const
{
    const Carried& carried = kCarried[static_cast<int>(kind)];
    const auto keep = [](bool isCarried, int index) { return isCarried ? index : kNoMeshIndex; };
    return {key.position, keep(carried.normal, key.normal), keep(carried.texCoord, texCoord),
            keep(carried.frame, key.firstFrame), keep(carried.frame, key.secondFrame)};
}

bool MESH_INDEX_LIST::Matches(const MESH_INDEX_ENTRY& entry, const MESH_CORNER_KEY& key, int texCoord) const
{
    // The entries of a beam hold more than their format carries.
    const MESH_CORNER_KEY entryKey = {entry.position, entry.normal, entry.firstFrame, entry.secondFrame};
    return Assign(entryKey, entry.texCoord) == Assign(key, texCoord);
}

int MESH_INDEX_LIST::FindOrAdd(const MESH_CORNER_KEY& key, int texCoord)
{
    const auto matches = [&](const MESH_INDEX_ENTRY& entry) { return Matches(entry, key, texCoord); };
    const auto number = std::ranges::find_if(entries, matches) - entries.begin();
    if (number == std::ssize(entries))
        entries.push_back(Assign(key, texCoord));
    return static_cast<int>(number);
}

std::optional<MESH_INDEX_LIST> CreateMeshIndexList(unsigned code)
{
    if (code >= kMeshIndexKindCount)
        return std::nullopt;
    return MESH_INDEX_LIST{static_cast<MeshIndexKind>(code)};
}

}  // namespace Zuverida
