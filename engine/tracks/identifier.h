#pragma once

#include "engine/base/random.h"

namespace Zuverida {

/// `wanted`, or a random identifier in its place for as long as `isTaken(identifier)`.
template <typename IsTaken>
int PickFreeIdentifier(int wanted, IsTaken isTaken)
{
    constexpr int kMaxIdentifier = 100000000;
    while (isTaken(wanted))
        wanted = RandomInt(1, kMaxIdentifier);
    return wanted;
}

}  // namespace Zuverida
