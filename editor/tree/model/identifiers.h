#pragma once

// The identifiers of items and the keys of particle types, which share one range. 0 and -1 mean none.

#include "engine/model/items/tree_node.h"

namespace Zuverida {

inline bool IsIdentifier(int id)
{
    return id != 0 && id != -1;
}

/// One that no node below `root` has. It is drawn from the engine's generator.
int NewItemId(const CFolder& root);

/// The parent key of the types below `parent`: 0 for an emitter, and for a type its key, which it gets if it has none.
int GetKeyForChildren(const CFolder& root, const TreeNode& parent);

/// Gives a new identifier to each node below `incoming` whose own is in use below `host`. References inside `incoming`
/// follow; those to anything outside it stay. `root` is the document's, whose identifiers the new ones avoid.
void RenumberClashingIds(const CFolder& incoming, const CItem2& host, const CFolder& root);

}  // namespace Zuverida
