#pragma once

#include <QStackedWidget>

namespace Zuverida {

class CParticlesDoc;
class CTreeDiagram;
class CViewProperties;
class Commands;

/// Shows the project tree or, in its place, the list of the selection's diagrams. It binds the command that switches
/// between them, and goes back to the tree when the selection has no diagrams.
class DiagramSwitch : public QStackedWidget {
public:
    /// It takes over `projectTree`.
    DiagramSwitch(CParticlesDoc& document, Commands& commands, QWidget* projectTree, CViewProperties& properties);

    QSize sizeHint() const override { return projectTree->sizeHint(); }

private:
    bool IsListShown() const { return currentWidget() != projectTree; }
    void ShowList(bool show);

    QWidget* projectTree;
    CTreeDiagram* list;
};

}  // namespace Zuverida
