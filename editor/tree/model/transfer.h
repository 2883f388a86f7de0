#pragma once

// Copying and moving the selected node with all below it. Each is one undo step and selects what has arrived; a
// refusal answers false and changes nothing.

#include "editor/tree/model/nodes.h"

namespace Zuverida {

class CParticlesDoc;

/// The copy follows the node, under a name that no sibling has.
bool Duplicate(CParticlesDoc& document);

/// The copy keeps the name and gets identifiers of its own. What it says of nodes that were not copied stays.
bool CopySelected(CParticlesDoc& document, const Destination& destination);
/// Identifiers stay, so whatever names the node still finds it.
bool MoveSelected(CParticlesDoc& document, const Destination& destination);

/// A node that is held over another, or over the root.
struct NodeDrop {
    TreeNode dragged;
    TreeNode target;
    bool copy = false;
    bool insideKey = false;
    /// The user sees the dragged node above the target.
    bool fromAbove = false;

    bool CanDrop() const;
    /// The key decides only where the target leaves a choice.
    bool GoesInside() const;
    /// A move lands on the far side of the target, and a copy on the near side.
    Destination GetDestination(const CFolder& root) const;
};

/// `drop.dragged` must be selected. The first drop ever explains the keys.
bool Drop(CParticlesDoc& document, const NodeDrop& drop);

}  // namespace Zuverida
