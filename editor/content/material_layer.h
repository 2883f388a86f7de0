#pragma once

namespace Zuverida {

class CParticlesLib;
class CTrackMaterial;

/// The layer of the type's material that the editor shows. Null when the material is gone or has no layers.
CTrackMaterial* GetCurrentLayer(CParticlesLib& type);

}  // namespace Zuverida
