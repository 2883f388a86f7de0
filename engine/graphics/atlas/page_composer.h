#pragma once

#include "engine/pictures/image.h"

#include <vector>

namespace Zuverida {

class CTextureList;

/// Drains the builder's queue into pictures, as a host does into textures.
///
/// `pages` holds what earlier calls left, and starts empty. Pages have four bytes per pixel. A picture without bytes,
/// or with bytes that do not decode, leaves its place transparent; a stored atlas gives an empty picture.
void ComposePages(CTextureList& atlases, std::vector<DORUV_IMAGE>& pages);

}  // namespace Zuverida
