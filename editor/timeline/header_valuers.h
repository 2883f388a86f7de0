#pragma once

#include <vector>

namespace Zuverida {

class CElementValuer;
class CTrackWnd;

/// The valuers of the band above the rows, each a free cell of the window.
struct HeaderCells {
    CElementValuer *intervalStart, *intervalEnd, *nearPlane, *farPlane, *backgroundScale, *videoStart;
    CElementValuer *viewportWidth, *viewportHeight, *meshStep;
    /// All of them, in the order above.
    std::vector<CElementValuer*> all;
};

/// The valuers of the band above the rows, for what the project tree has selected: the visibility range of an
/// emitter, the scale of a background picture, the start of a background video, the clip planes and the viewport of
/// a camera, and the grid step of an obstacle. Each is shown and enabled as the selection allows; a cell that follows
/// another one shows only with it. Changes are undo steps.
HeaderCells AddHeaderValuers(CTrackWnd& window);

}  // namespace Zuverida
