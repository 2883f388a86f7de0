#pragma once

// What an effect file cannot hold. Each check tells the user when it answers false.

#include "engine/model/items/tree_node.h"

namespace Zuverida {

/// Of folders within folders; well inside what a file may nest.
inline constexpr int kMaxFolderDepth = 32;

/// Whether the emitter of `parent` can take `count` more particle types.
bool CheckRoomForTypes(const TreeNode& parent, int count);
/// Whether `item` with all below it can go into the folder `parent`.
bool CheckRoomForItem(const TreeNode& parent, const CItem2& item);

}  // namespace Zuverida
