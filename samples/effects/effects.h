#pragma once

// Each of these appends to the top level of a file.

namespace Zuverida {

class CFolder;

void AddCampfire(CFolder& root);

/// For the benchmarks: the same fountain with 1,000, 10,000 and 100,000 living particles.
void AddFountains(CFolder& root);

}  // namespace Zuverida
