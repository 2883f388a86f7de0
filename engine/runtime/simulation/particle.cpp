#include "engine/runtime/simulation/particle.h"

namespace Zuverida {

void CachedAngle::Compute(float radians)
{
    angle = radians;
    value = {FastSin(radians), FastCos(radians)};
}

}  // namespace Zuverida
