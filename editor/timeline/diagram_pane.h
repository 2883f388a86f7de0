#pragma once

#include "editor/timeline/diagram_groups.h"

#include <QObject>
#include <QPointer>

namespace Zuverida {

class CParticlesDoc;
class CViewProperties;
class GraphWindow;

/// Shows the curve of the current diagram group in the properties pane: the emitter or the particle type is
/// selected, as a click in the project tree selects it, and the curve's graph is brought into view and opened; it is
/// collapsed again when the group ceases to be current, if it was collapsed before. An emitter outside the project
/// tree (one that a track's resource plays) cannot be selected, and its curves stay unshown.
///
/// It takes the pane's place for the diagram groups while it lives.
class PropertiesDiagramPane final : public QObject, public DiagramPane {
public:
    PropertiesDiagramPane(CParticlesDoc& document, CViewProperties& properties);
    ~PropertiesDiagramPane() override;

    void ShowEmitter(CParticleSystemLib& emitter) override;
    void ShowParticles(CParticlesLib& type) override;
    void OpenCurve(const CParamLib& curve) override;
    void CloseCurve() override;

private:
    CParticlesDoc& document;
    CViewProperties& properties;
    /// The graph that was opened from collapsed, and goes back when its curve closes.
    QPointer<GraphWindow> reopened;
};

}  // namespace Zuverida
