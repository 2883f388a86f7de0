#pragma once

#include <doruv/doruv.h>

DORUV_BEGIN_DECLARATIONS

/* Uses the library from C, in two contexts and with turned axes. The effect file, given by its path and as an image,
 * must have a 3D group "Show" of two members with pictures.
 * Answers the first check that failed, or NULL. */
const char* RunHostInC(const char* path, const char* image, unsigned int size);

DORUV_END_DECLARATIONS
