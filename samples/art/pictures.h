#pragma once

#include "engine/pictures/image.h"

namespace Zuverida {

DORUV_IMAGE DrawGlow();

}  // namespace Zuverida
