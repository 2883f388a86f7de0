#pragma once

#include "editor/properties/graph_window.h"

#include <functional>
#include <vector>

namespace Zuverida {

class PropertyPage;

struct PageRow {
    const char* textKey;
    /// Whether the page has a tab for the present selection.
    std::function<bool(const CParticlesDoc&)> isShown;
    std::function<PropertyPage*(CParticlesDoc&, Commands&)> create;
    /// Files dropped on the graph windows go to this page while it has a tab.
    bool takesGraphDrops = false;
};

/// Makes the window for a parameter, by its number in `EmitterParam` or `ParticleParam`. Null when the parameter has
/// no window of its own.
using GraphFactory = std::function<GraphWindow*(const GraphContext&, int parameter)>;

/// What the properties pane is filled with. The pane owns what the functions make.
struct PaneContents {
    /// In the order of the tabs.
    std::vector<PageRow> pages;
    GraphFactory createGraph;
};

}  // namespace Zuverida
