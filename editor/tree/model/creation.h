#pragma once

// New items and particle types. Each goes behind its siblings under a name that none of them has, is selected, and
// is one undo step. A refusal answers false and changes nothing.

#include "engine/model/items/item.h"

namespace Zuverida {

class CParticlesDoc;

/// Where something goes, seen from another node.
enum class Placement { Beside, Inside };

/// With nothing selected, both placements mean the top level.
bool CanCreateItem(const CParticlesDoc& document, Placement placement);
bool CreateItem(CParticlesDoc& document, ItemKind kind, Placement placement);

/// A type inside another is born from that one's particles.
bool CanCreateParticles(const CParticlesDoc& document, Placement placement);
bool CreateParticles(CParticlesDoc& document, Placement placement);

}  // namespace Zuverida
