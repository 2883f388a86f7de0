#pragma once

#include <functional>

namespace Zuverida {
/// What a scene window asks of the track window that shows the timeline of what it shows. The track window lies
/// above the scene, so the pane that holds both fills this (`CTrackWnd::LinkToScene` has the track window's part); a
/// part left empty is not asked.
struct TrackWindowLink {
    /// Whether the 3D ground grid marks the position of what is shown; it does without an answer.
    std::function<bool()> groundMark;
    /// Whether a press in the track window is moving the current time, which the playback cache then follows at once.
    std::function<bool()> isDraggingTime;
    /// Paints the track window again, after the pointer changed something in the scene.
    std::function<void()> update;
};

}  // namespace Zuverida
