#pragma once

namespace Zuverida {

class Archive;
class CParticlesLib;

/// The part of a particle type's record (of `version`) that holds the pictures of its material's layers: for every
/// frame its names and its place in an atlas, which is all that a game with its own textures needs, and then the
/// picture list itself unless the context leaves pictures out.
void SerializeLayerPictures(Archive& archive, CParticlesLib& type, int version);

}  // namespace Zuverida
