#pragma once

#include "editor/widgets/control_valuer.h"
#include "engine/model/emitter/type_settings.h"

#include <QTabWidget>

namespace Zuverida {

/// The settings of a legacy beam, which older files may hold. A running beam takes most of them at its start: those
/// edits restart the preview, and the numbers that shape its paths lay them out again while it plays.
class LegacyBeamPages : public QTabWidget {
public:
    /// Its controls join those of the page around it, and are refreshed with them.
    LegacyBeamPages(CParticlesDoc& document, CControlValuer& controls);

private:
    QWidget* MakeGeneralPage();
    QWidget* MakeNoisePage();
    QWidget* MakeSegmentPage();
    QWidget* MakeTexturePage();
    QWidget* MakeSurfacePage();
    void AddPage(const QString& title, QWidget* page);

    template <typename Field>
    ValueBinding Bind(Field PATH_BEAM_SETTINGS::*field) const;
    /// For a setting that the running beam's paths hold: they are laid out again, and the preview plays on.
    template <typename Field>
    ValueBinding BindRebuilding(Field PATH_BEAM_SETTINGS::*field) const;
    /// The same, but only a change of the stored value lays the paths out again.
    template <typename Field>
    ValueBinding BindRebuildingOnChange(Field PATH_BEAM_SETTINGS::*field) const;
    /// For a setting that the running beam takes up as it goes, so that the preview plays on.
    template <typename Field>
    ValueBinding BindWithoutRestart(Field PATH_BEAM_SETTINGS::*field) const;
    const PATH_BEAM_SETTINGS& Beam() const;

    CParticlesDoc& document;
    CControlValuer& controls;
};

}  // namespace Zuverida
