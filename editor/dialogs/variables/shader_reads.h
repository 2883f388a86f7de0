#pragma once

// Which variables the shaders of particle types read.

#include "editor/dialogs/variables/variable_grid.h"

#include <vector>

namespace Zuverida {

class CParticlesLib;
class CShaderBaseItem;

/// The shader items that the materials of these particle types draw with.
std::vector<const CShaderBaseItem*> GatherShaderItems(const std::vector<const CParticlesLib*>& types);

/// Whether a shader reads the variable: an emitter's through a bound constant of a technique, a particle type's as
/// an input of each particle. Only a diagram, or a float of an emitter, can be read so.
bool IsReadByShaders(const CMeta& variable, VariableOwner owner, const std::vector<const CShaderBaseItem*>& items);

}  // namespace Zuverida
