#pragma once

#include "engine/model/shapes/source_provider.h"

namespace Zuverida {

/// Draws the texts and imports the models of emitter shapes.
const ShapeSourceProvider& GetShapeSourceProvider();

}  // namespace Zuverida
