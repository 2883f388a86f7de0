#pragma once

#include "editor/widgets/control_valuer.h"

namespace Zuverida {

class Commands;

/// The settings of a particle type that is a trail or a beam, and how its strip is drawn. The running effect follows
/// them without a restart.
class CDialogTrails : public QWidget {
public:
    /// Its controls join those of the page around it, and are refreshed with them.
    CDialogTrails(CParticlesDoc& document, Commands& commands, CControlValuer& controls);

private:
    QWidget* MakeTrailSettings();
    QWidget* MakeBeamSettings();
    QWidget* MakeNoiseSettings();
    QWidget* MakeRenderSettings(Commands& commands);

    const CParticlesLib& Type() const { return *document.GetSelectedParticles(); }
    bool Is3d() const;

    CParticlesDoc& document;
    CControlValuer& controls;
};

}  // namespace Zuverida
