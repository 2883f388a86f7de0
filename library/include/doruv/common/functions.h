/* All that doruv.h and doruv3d.h have in common, family by family. Include one of those two, not this. */
#ifndef DORUV_COMMON_FUNCTIONS_H
#define DORUV_COMMON_FUNCTIONS_H

#include "actions.h"
#include "atlases.h"
#include "diagrams.h"
#include "files.h"
#include "keys.h"
#include "loading.h"
#include "particle_types.h"
#include "particles.h"
#include "physics.h"
#include "placement.h"
#include "playback.h"
#include "properties.h"
#include "rendering.h"
#include "settings.h"
#include "shapes.h"
#include "streams.h"
#include "views.h"

#endif
