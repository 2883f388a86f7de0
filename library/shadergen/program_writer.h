#pragma once

#include "library/shadergen/group_plan.h"

namespace Zuverida {

/// The text of one of a group's two programs. The code of users is not checked: only the host's compiler finds its
/// mistakes.
///
/// In GLSL the text is a fragment: the functions, the constants and the body of the entry function.
std::string WriteProgram(const TechniqueGroup& group, const GroupPlan& plan, ShaderStage stage);

/// The GLSL fragment of a group whose language is GLSL, completed into a program in the fixed-function style: the
/// uniforms, the packed slots on the texture coordinate sets, the globals, and `main` around the bodies. The
/// library's own composition never writes it.
std::string WriteCompleteGlslProgram(const TechniqueGroup& group, const GroupPlan& plan, ShaderStage stage);

}  // namespace Zuverida
