#pragma once

#include "library/shadergen/group_plan.h"

namespace Zuverida {

/// Lists the variables and the constants of both programs, and gives the samplers the slots behind those of the layers.
/// False when a constant has no valid size, and when there are more textures, rectangles or curves than can be bound.
bool PlanUniforms(const TechniqueGroup& group, GroupPlan& plan);

}  // namespace Zuverida
