#pragma once

namespace Zuverida {

/// How many times the program has called `operator new` so far. Linking this replaces the program's allocator.
long CountAllocations();

}  // namespace Zuverida
