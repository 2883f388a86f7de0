#pragma once

#include "editor/curves/model/graph_commands.h"

namespace Zuverida {

/// One of the small drawn controls of a graph window. That of `GraphCommand::Help` is the curve's icon and caption.
struct GraphButton {
    GraphCommand command;
    QRect rect;
    /// The curve that it belongs to; the current one for the window's own.
    int entry = 0;
};

/// All controls of a window that is so wide, the window's own first.
std::vector<GraphButton> LayOutButtons(const CurveGraph& graph, int width);

/// Where a collapsed window shows the value of a line.
QRect GetFirstPointTab(int width, int line, int lineCount);

}  // namespace Zuverida
