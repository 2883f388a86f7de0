#include "editor/timeline/diagram_pane.h"

#include "editor/document/document.h"
#include "editor/properties/view_properties.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/emitter/particle_type.h"

namespace Zuverida {
namespace {

/// Whether the node stands in the document's tree, where it can be selected.
bool IsInTree(const CParticlesDoc& document, const TreeNode& node)
{
    return !document.GetPlace(node).items.empty();
}

}  // namespace

PropertiesDiagramPane::PropertiesDiagramPane(CParticlesDoc& document, CViewProperties& properties)
    : QObject(&properties), document(document), properties(properties)
{
    SetDiagramPane(this);
    // The windows show other curves then.
    connect(&document, &CParticlesDoc::ModelReplaced, this, [this] { reopened = nullptr; });
}

PropertiesDiagramPane::~PropertiesDiagramPane()
{
    SetDiagramPane(nullptr);
}

void PropertiesDiagramPane::ShowEmitter(CParticleSystemLib& emitter)
{
    const TreeNode node{&emitter, nullptr};
    if (IsInTree(document, node))
        document.Select(node);
}

void PropertiesDiagramPane::ShowParticles(CParticlesLib& type)
{
    const TreeNode node{&type.GetOwner(), &type};
    if (IsInTree(document, node))
        document.Select(node);
}

void PropertiesDiagramPane::OpenCurve(const CParamLib& curve)
{
    GraphWindow* window = properties.ScrollToWindow(curve);
    if (!window || window->GetSizeState() != SizeState::Collapsed)
        return;
    properties.SetWindowState(*window, SizeState::Normal);
    properties.ScrollToWindow(curve);
    reopened = window;
}

void PropertiesDiagramPane::CloseCurve()
{
    if (GraphWindow* window = reopened; window && window->GetSizeState() == SizeState::Normal)
        properties.SetWindowState(*window, SizeState::Collapsed);
    reopened = nullptr;
}

}  // namespace Zuverida
