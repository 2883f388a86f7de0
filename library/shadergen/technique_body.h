#pragma once

#include "library/shadergen/group_plan.h"

namespace Zuverida {

/// The statements of one technique in one of its group's programs: they unpack its inputs, run the user's code with
/// the names of the composed program, and in the vertex program pack its outputs.
std::string WriteTechniqueBody(const TechniqueGroup& group, const TechniquePlan& technique, ShaderStage stage);

}  // namespace Zuverida
