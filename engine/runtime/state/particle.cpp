#include "engine/runtime/state/particle.h"

namespace Zuverida {

SinCos CachedAngle::Compute(float radians)
{
    return {FastSin(radians), FastCos(radians)};
}

}  // namespace Zuverida
