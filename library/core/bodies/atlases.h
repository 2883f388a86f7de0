#pragma once

#include "library/core/guards.h"
#include "library/include/doruv/common/atlases.h"

namespace Zuverida {

/// New shader programs come ahead of the changes of the pages.
int TakeAtlasChange(LibraryContext& context, DORUV_ATLAS_CHANGE* change);
float CreateAtlases(LibraryContext& context, const AtlasSettings& settings);
/// Each context is given its own emitters, in the order in which the contexts first appear.
float CreateAtlasesForEmitters(const CBridgeAPI& registry, const AtlasSettings& settings, int count,
                               const int* emitters);
/// Leaves the scale as it is for one that is not above 0 or not finite.
void SetStartingScale(LibraryContext& context, float scale);

}  // namespace Zuverida
