#pragma once

#include "editor/grid/grid_window.h"

namespace Zuverida {

/// The grid of the timeline pane: four columns of the track window's family (the A/V features, the name, the parent
/// and the rest of the width), three rows, and no row selection by rectangle.
class CTimelineWnd : public CGridPatternWnd {
public:
    explicit CTimelineWnd(QWidget* parent = nullptr);

    /// A rectangle drawn over the rows selects nothing here.
    void SelectRowInRect(int topRow, GRID_ROW& row) override;
};

}  // namespace Zuverida
