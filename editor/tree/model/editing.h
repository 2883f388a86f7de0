#pragma once

// Changes to nodes that exist. Each is one undo step; a refusal answers false and changes nothing.

#include "engine/model/items/tree_node.h"

#include <memory>

namespace Zuverida {

class CParticlesDoc;

/// Any name will do, an empty one and a sibling's too.
void Rename(CParticlesDoc& document, const TreeNode& node, std::string name);

/// Switches a particle type on or off.
void ToggleMark(CParticlesDoc& document, CParticlesLib& type);

/// Makes a folder play its emitters as one effect, or stop doing so.
void ToggleAnimated(CParticlesDoc& document, CFolder& folder);
/// Switches whether the emitters of such a folder start together.
void ToggleSimultaneous(CParticlesDoc& document, CFolder& folder);

// The selected node changes places with a sibling; a particle type takes its descendants along.
bool CanMoveUp(const CParticlesDoc& document);
bool CanMoveDown(const CParticlesDoc& document);
bool MoveUp(CParticlesDoc& document);
bool MoveDown(CParticlesDoc& document);

/// A node is selected; in the tee-file mode, only a particle type. Also what Duplicate asks.
bool CanDeleteSelected(const CParticlesDoc& document);
/// Deletes the selected node with all below it, and selects the next sibling, else the previous one, else the parent.
bool DeleteSelected(CParticlesDoc& document);

// For the operations themselves.

/// Takes a particle type and its descendants out of their emitter, in the order that they had there.
std::vector<std::unique_ptr<CParticlesLib>> RemoveTypeBlock(const CParticlesLib& head);
/// Ends an operation: opens the way to `node`, selects it and refreshes the views, once.
void ShowResult(CParticlesDoc& document, const TreeNode& node);

}  // namespace Zuverida
