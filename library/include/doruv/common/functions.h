/* All that doruv.h and doruv3d.h have in common, family by family. Include one of those two, not this. */
#ifndef DORUV_COMMON_FUNCTIONS_H
#define DORUV_COMMON_FUNCTIONS_H

#include "atlases.h"
#include "files.h"
#include "loading.h"
#include "rendering.h"
#include "settings.h"
#include "shapes.h"
#include "streams.h"
#include "views.h"

#endif
