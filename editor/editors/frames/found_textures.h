#pragma once

// What becomes of the textures that lie beside a model file. The caller holds the undo step.

#include <span>

namespace Zuverida {

class CGraphicsModel;
class CMeshListLib;
class CParticlesLib;
class CPictureListLib;
struct EffectResources;

/// Asks the user, and gives the type a new shared material of the textures, or the only one as its picture.
/// `textures` comes from `CollectTextureLists`, and the type has a current layer.
void OfferTextures(EffectResources& resources, CParticlesLib& type, const CMeshListLib& models,
                   std::span<const CPictureListLib> textures);

/// The same for a model item, whose own material gains the layers: the `FoundTexturesHandler` for `SetFiles`.
void OfferTextures(EffectResources& resources, CGraphicsModel& item, const CMeshListLib& models,
                   std::span<const CPictureListLib> textures);

}  // namespace Zuverida
