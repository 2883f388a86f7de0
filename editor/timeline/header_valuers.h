#pragma once

#include <vector>

namespace Zuverida {

class CElementValuer;
class CTrackWnd;

/// The valuers of the band above the rows, for what the project tree has selected: the visibility range of an
/// emitter, the scale of a background picture, the start of a background video, and the clip planes of a camera.
/// Each is a free cell of the window, shown and enabled as the selection allows; changes are undo steps.
std::vector<CElementValuer*> AddHeaderValuers(CTrackWnd& window);

}  // namespace Zuverida
