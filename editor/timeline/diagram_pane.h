#pragma once

#include "editor/document/undo_history.h"
#include "editor/properties/graph_window.h"
#include "editor/timeline/diagram_groups.h"

#include <QObject>
#include <QPointer>

#include <optional>

namespace Zuverida {

class CParticlesDoc;
class CViewProperties;

/// Shows the curve of the current diagram group in the properties pane: the emitter or the particle type is
/// selected, as a click in the project tree selects it, and the curve's graph is brought into view and opened; it is
/// collapsed again when the group ceases to be current, if it was collapsed before. An emitter outside the project
/// tree (one that a track's resource plays) cannot be selected, and its curves stay unshown.
///
/// The selection changes once the click that chose the curve has been handled, since every pane follows it, the
/// track window with its groups among them. It takes the pane's place for the diagram groups while it lives.
class PropertiesDiagramPane final : public QObject, public DiagramPane {
public:
    PropertiesDiagramPane(CParticlesDoc& document, CViewProperties& properties);
    ~PropertiesDiagramPane() override;

    void ShowEmitter(CParticleSystemLib& emitter) override;
    void ShowParticles(CParticlesLib& type) override;
    void OpenCurve(const CParamLib& curve) override;
    void CloseCurve() override;

private:
    /// What is to be shown, by places and numbers, which outlive any change of the model.
    struct Wanted {
        NodePlace place;
        GraphOwner owner = GraphOwner::Emitter;
        int parameter = -1;
    };
    void ShowWanted();

    CParticlesDoc& document;
    CViewProperties& properties;
    /// Between the group's two calls, what it shows.
    CParticleSystemLib* shownEmitter = nullptr;
    CParticlesLib* shownType = nullptr;
    std::optional<Wanted> wanted;
    /// The graph that was opened from collapsed, and goes back when its curve closes.
    QPointer<GraphWindow> reopened;
};

}  // namespace Zuverida
