#pragma once

// The actions of a running type as hosts see them: a flat list, to which they add and from which they remove.

#include "engine/model/emitter/event_list.h"

#include <vector>

namespace Zuverida {

class CDimension;
class CDoruvEmitter;

/// The numbers are those of the C interfaces.
enum class AddActionResult {
    Rejected = -2,
    Added = -1,
    StrayMagnetData = 0  ///< not added: the factor action of an obstacle or wind came with magnet properties
};

/// Adds an action, or replaces the one of the same kind on the same object. A failure changes nothing.
/// @param limited whether a creation respects the particle limit of the created type.
AddActionResult AddAction(CDimension& dimension, const DORUV_ACTION& action, bool limited = true);

/// The type's own actions, then those of its obstacles, its winds and its magnets.
std::vector<DORUV_ACTION> ListActions(const CDimension& dimension);

/// Removes an action of that list. An object that has no action left is detached.
void RemoveAction(CDimension& dimension, const DORUV_ACTION& action);

/// Removes all actions and reports of all parts.
void ClearActions(CDoruvEmitter& emitter);

/// Removes from all parts of `user` every magnet and every creation that names an emitter. Do so for all emitters of
/// a context before unloading one whose `aimedAt` is set.
void DetachMagnetsTo(CDoruvEmitter& user, int emitterIndex);

/// Gives a duplicate, once its parts have their handle slots, the actions of its source. Those that name a part of
/// the source then name that part of the duplicate.
void CopyActions(CDoruvEmitter& duplicate, CDoruvEmitter& source);

}  // namespace Zuverida
