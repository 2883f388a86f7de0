#pragma once

namespace Zuverida {

class Archive;
class ParticlePool;

/// Refuses a loaded pool unless every slot in use is on exactly one list, and every stored view and previous state has
/// one owner at most. Links the particles to their previous states.
void CheckLoadedPool(const Archive& archive, ParticlePool& pool);

}  // namespace Zuverida
