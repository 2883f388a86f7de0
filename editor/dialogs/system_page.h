#pragma once

#include "editor/properties/property_page.h"

namespace Zuverida {

/// The timing, the limits and the randomness of the selected emitter as a whole.
class CDialogParamsSystem : public PropertyPage {
public:
    explicit CDialogParamsSystem(CParticlesDoc& document);

private:
    /// For a setting that a running emitter takes at its start.
    QWidget* MakeValuer(int id, const QString& label, const ValuerRange& range, const ValueBinding& field);
    QWidget* MakeDuration();
    QWidget* MakeHoldPortion();
    QWidget* MakeLoopMode();
    QWidget* MakeChaos();
};

}  // namespace Zuverida
