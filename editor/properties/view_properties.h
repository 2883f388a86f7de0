#pragma once

#include "editor/document/undo_history.h"
#include "editor/properties/pane_contents.h"

#include <array>

class QLabel;

namespace Zuverida {

class GraphStack;
class PageTabs;

/// The properties pane: the pages of the selected item, and below them the graphs of the selected emitter or particle
/// type. A maximised graph has the pane to itself. It follows the document, and never changes it by showing it.
class CViewProperties : public QWidget {
public:
    static constexpr int kDefaultWidth = 460;

    CViewProperties(CParticlesDoc& document, Commands& commands, PaneContents contents);

    /// Brings the graph of a curve of the selection into view; null when there is none.
    GraphWindow* ScrollToWindow(const CParamLib& curve);
    /// Collapses or opens a window of the graphs shown.
    void SetWindowState(GraphWindow& window, SizeState state);
    /// Shows the selection afresh: its pages and its graphs, from the document as it stands.
    void RebuildAll();

    QSize sizeHint() const override { return {kDefaultWidth, 0}; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnModelReplaced();
    void RefreshAfterEdit();
    void Forget();
    void DropModel();
    void ArrangeParts();
    void LimitPageHeight();
    /// Made on first use; null when neither an emitter nor a particle type is selected.
    GraphStack* ObtainStack();

    CParticlesDoc& document;
    Commands& commands;
    GraphFactory createGraph;

    PageTabs* pages;
    QLabel* hint;
    /// By `GraphOwner`.
    std::array<GraphStack*, 2> stacks{};
    GraphStack* shownStack = nullptr;
    bool stacksAreUnited = false;

    NodePlace shownPlace;
    int shownChangeCount = 0;
};

}  // namespace Zuverida
