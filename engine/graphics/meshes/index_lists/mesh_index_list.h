#pragma once

#include "engine/graphics/meshes/sets/mesh_triangles.h"

#include <optional>

namespace Zuverida {

class Archive;

/// An index that a vertex does not have.
inline constexpr int kNoMeshIndex = -1;

/// The vertex formats that an index list can serve.
enum class MeshIndexKind {
    MESH_INDEX_LIST_POSITION,
    MESH_INDEX_LIST_POSITION_NORMAL,
    MESH_INDEX_LIST_POSITION_TEXTURE,
    MESH_INDEX_LIST_POSITION_NORMAL_TEXTURE,
    MESH_INDEX_LIST_POSITION_NORMAL_BINORMAL,
    MESH_INDEX_LIST_POSITION_NORMAL_BINORMAL_TEXTURE,
};

inline constexpr std::size_t kMeshIndexKindCount = 6;

/// A position of a `CMeshParticle` with its normal and the two directions of its tangent frame.
struct MESH_CORNER_KEY {
    int position = 0;
    int normal = kNoMeshIndex;
    int firstFrame = kNoMeshIndex;
    int secondFrame = kNoMeshIndex;

    bool operator==(const MESH_CORNER_KEY&) const = default;
    void Serialize(Archive& archive);
};

/// One vertex as a renderer wants it: an index for each attribute of its format.
struct MESH_INDEX_ENTRY {
    int position = 0;
    int normal = kNoMeshIndex;
    int texCoord = kNoMeshIndex;
    int firstFrame = kNoMeshIndex;
    int secondFrame = kNoMeshIndex;

    bool operator==(const MESH_INDEX_ENTRY&) const = default;
    void Serialize(Archive& archive);
};

/// The distinct vertices of a `CMeshParticle` in one format, in the order in which their corners were met.
struct MESH_INDEX_LIST {
    MeshIndexKind kind = MeshIndexKind::MESH_INDEX_LIST_POSITION;
    std::vector<MESH_INDEX_ENTRY> entries;

    void Clear() { entries.clear(); }
    /// The entry for a corner: those of its indices that the format carries.
    MESH_INDEX_ENTRY Assign(const MESH_CORNER_KEY& key, int texCoord) const;
    /// Whether the entry agrees with the corner in all that the format carries.
    bool Matches(const MESH_INDEX_ENTRY& entry, const MESH_CORNER_KEY& key, int texCoord) const;
    /// The first entry that matches, which is added when there is none. It searches the whole list.
    int FindOrAdd(const MESH_CORNER_KEY& key, int texCoord);
};

/// Nothing for a code that is no kind.
std::optional<MESH_INDEX_LIST> CreateMeshIndexList(unsigned code);

}  // namespace Zuverida
