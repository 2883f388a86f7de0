#pragma once

#include "editor/grid/grid_window.h"

class QDockWidget;
class QMainWindow;

namespace Zuverida {

/// The grid of the timeline pane: four columns of the track window's family (the A/V features, the name, the parent
/// and the rest of the width), three rows, and no row selection by rectangle.
class CTimelineWnd : public CGridPatternWnd {
public:
    explicit CTimelineWnd(QWidget* parent = nullptr);

    /// A rectangle drawn over the rows selects nothing here.
    void SelectRowInRect(int topRow, GRID_ROW& row) override;
    /// Room for the header and the three rows.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
};

class Commands;

/// The timeline pane: a pane of the main window, docked below its panes and hidden at first, holding a
/// `CTimelineWnd`. Its command shows and hides it.
QDockWidget* AddTimelinePane(QMainWindow& frame, Commands& commands);

}  // namespace Zuverida
