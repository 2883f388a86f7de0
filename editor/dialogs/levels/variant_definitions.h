#pragma once

// The definitions with which a variant of a level changes the curves of an emitter's particle types.

#include <memory>

namespace Zuverida {

class CParamLib;
class CParticleSystemLib;

/// A variant's copy of a particle type's curve starts as the type's own, and changes nothing until it is switched on.
void CopyAsUnchanged(CParamLib& copy, CParamLib& own);

/// A variant's definition for `emitter`: a type for each of its types, whose curves change nothing yet.
std::shared_ptr<CParticleSystemLib> MakeVariantDefinition(const CParticleSystemLib& emitter);

/// Gives the variant's definition the types of `emitter` in the same order: the changes of a type that it has move
/// to that type's place, a type that it lacks is added with its curves unchanged, and what is left over is dropped.
void AlignDefinition(CParticleSystemLib& definition, const CParticleSystemLib& emitter);

/// Whether the variant's definition has a type for each of `emitter`'s, in the same order.
bool FollowsTypes(const CParticleSystemLib& definition, const CParticleSystemLib& emitter);

}  // namespace Zuverida
