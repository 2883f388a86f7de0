#include "library/core/bodies/atlases.h"

using namespace Zuverida;

int Doruv_GetNextAtlasChange(DORUV_ATLAS_CHANGE* change)
{
    return WithCurrentContext(kError, [&](LibraryContext& c) { return TakeAtlasChange(c, change); });
}

float Doruv_CreateAtlases(int width, int height, int spacing, float scaleStep)
{
    return WithCurrentContext(0.0f, [&](LibraryContext& c) {
        return CreateAtlases(c, {width, height, spacing, scaleStep});
    });
}

float Doruv_CreateAtlasesForEmitters(int width, int height, int count, const int* emitters, int spacing,
                                     float scaleStep)
{
    return Guarded(0.0f, [&] {
        return CreateAtlasesForEmitters(GetLibrary().contexts, {width, height, spacing, scaleStep}, count, emitters);
    });
}

void Doruv_SetStartingScaleForAtlas(float scale)
{
    WithCurrentContext(kNoResult, [&](LibraryContext& c) { SetStartingScale(c, scale); });
}

float Doruv_GetStartingScaleForAtlas()
{
    return WithCurrentContext(0.0f, [](LibraryContext& c) { return c.GetAtlases().startingScale; });
}
