#include "editor/properties/diagram_switch.h"

#include "editor/base/commands.h"
#include "editor/properties/tree_diagram.h"
#include "editor/properties/view_properties.h"

namespace Zuverida {

DiagramSwitch::DiagramSwitch(CParticlesDoc& document, Commands& commands, QWidget* projectTree,
                             CViewProperties& properties)
    : projectTree(projectTree), list(new CTreeDiagram(document))
{
    addWidget(projectTree);
    addWidget(list);
    list->showCurve = [&properties](const CParamLib& curve) { properties.ScrollToWindow(curve); };
    list->onRightClick = [&commands] { commands.Run(Command::EmittersDiagrams); };

    const auto hasDiagrams = [&document] { return document.GetSelectedEmitter() != nullptr; };
    commands.Bind(Command::EmittersDiagrams,
                  {[this] { ShowList(!IsListShown()); }, hasDiagrams, [this] { return IsListShown(); }});
    connect(&document, &CParticlesDoc::ViewsOutdated, this, [this, hasDiagrams] {
        if (IsListShown())
            ShowList(hasDiagrams());
    });
}

void DiagramSwitch::ShowList(bool show)
{
    if (show)
        list->Fill();
    setCurrentWidget(show ? list : projectTree);
}

}  // namespace Zuverida
