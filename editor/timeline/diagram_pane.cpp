#include "editor/timeline/diagram_pane.h"

#include "editor/document/document.h"
#include "editor/properties/view_properties.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/emitter/particle_type.h"

#include <QTimer>

namespace Zuverida {

PropertiesDiagramPane::PropertiesDiagramPane(CParticlesDoc& document, CViewProperties& properties)
    : QObject(&properties), document(document), properties(properties)
{
    SetDiagramPane(this);
    // The windows show other curves then.
    connect(&document, &CParticlesDoc::ModelReplaced, this, [this] {
        reopened = nullptr;
        wanted.reset();
    });
}

PropertiesDiagramPane::~PropertiesDiagramPane()
{
    SetDiagramPane(nullptr);
}

void PropertiesDiagramPane::ShowEmitter(CParticleSystemLib& emitter)
{
    shownEmitter = &emitter;
    shownType = nullptr;
}

void PropertiesDiagramPane::ShowParticles(CParticlesLib& type)
{
    shownEmitter = nullptr;
    shownType = &type;
}

void PropertiesDiagramPane::OpenCurve(const CParamLib& curve)
{
    const TreeNode node = shownType ? TreeNode{&shownType->GetOwner(), shownType} : TreeNode{shownEmitter, nullptr};
    CParticleSystemLib* emitter = std::exchange(shownEmitter, nullptr);
    CParticlesLib* type = std::exchange(shownType, nullptr);
    Wanted next{document.GetPlace(node), type ? GraphOwner::Particles : GraphOwner::Emitter};
    // Only what the tree holds can be selected.
    if (!node.item || next.place.items.empty())
        return;
    const int count = type ? CParticlesLib::kParamCount : CParticleSystemLib::kParamCount;
    for (int i = 0; i < count && next.parameter < 0; ++i)
        if ((type ? type->GetParam(i) : emitter->GetParamOrShape(i)) == &curve)
            next.parameter = i;
    if (next.parameter < 0)
        return;
    const bool scheduled = wanted.has_value();
    wanted = next;
    if (!scheduled)
        QTimer::singleShot(0, this, &PropertiesDiagramPane::ShowWanted);
}

void PropertiesDiagramPane::ShowWanted()
{
    if (!wanted)
        return;
    const Wanted shown = *std::exchange(wanted, std::nullopt);
    const TreeNode node = document.FindNode(shown.place);
    if (!node.item)
        return;
    document.Select(node);
    CParamLib* curve = FindCurve(document, shown.owner, shown.parameter);
    GraphWindow* window = curve ? properties.ScrollToWindow(*curve) : nullptr;
    if (!window || window->GetSizeState() != SizeState::Collapsed)
        return;
    properties.SetWindowState(*window, SizeState::Normal);
    properties.ScrollToWindow(*curve);
    reopened = window;
}

void PropertiesDiagramPane::CloseCurve()
{
    wanted.reset();
    if (GraphWindow* window = reopened; window && window->GetSizeState() == SizeState::Normal)
        properties.SetWindowState(*window, SizeState::Collapsed);
    reopened = nullptr;
}

}  // namespace Zuverida
