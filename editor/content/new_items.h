#pragma once

// Emitters and particle types as the user gets them. Identifiers, unique names and meta data are the tree's business.

#include "engine/pictures/filer.h"

#include <memory>

namespace Zuverida {

class CParticleSystemLib;
class CParticlesLib;

/// An emitter without particle types, named in the user's language.
std::shared_ptr<CParticleSystemLib> CreateEmitter();

/// Inserts a type that is named in the user's language and shows the default picture. An index outside the list
/// appends. Null when the emitter is full.
CParticlesLib* CreateParticlesType(CParticleSystemLib& emitter, int index = -1);

/// "001.png", decoded: the one in the folder "Textures" beside the program, or else a soft white spot.
Filer MakeDefaultPicture();

}  // namespace Zuverida
