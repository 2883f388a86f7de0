#pragma once

#include "editor/properties/property_page.h"
#include "engine/model/emitter/particle_settings.h"

namespace Zuverida {

/// Whether the particles of the selected type are plain ones, follow a path, or are beams or trails; and below that
/// choice, the settings of the chosen kind.
class CDialogBeam : public PropertyPage {
public:
    CDialogBeam(CParticlesDoc& document, Commands& commands);

private:
    QWidget* MakeKindChoice();
    QWidget* MakePathSettings();
    QWidget* MakeMissingPathHint();

    CParticlesLib& Type() const { return *document.GetSelectedParticles(); }
    void OnAdditionalType(ParticleKind kind);
    /// Three keys that make a first path to follow.
    void GivePath();
};

}  // namespace Zuverida
