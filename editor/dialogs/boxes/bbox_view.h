#pragma once

#include "editor/sceneview/scene_window.h"
#include "engine/base/math.h"
#include "engine/model/items/item_settings.h"

#include <utility>
#include <vector>

namespace Zuverida {

class LargestBoxRun;

/// The edges of the box that a record holds, widened on every side by its margin. Per axis the smaller of the two
/// stored values is the low side, so that a box typed the wrong way round still shows. A 2D box is the rectangle of
/// its x and y sides; a 3D one has all twelve edges.
std::vector<std::pair<VECTOR3, VECTOR3>> GetBoxOutline(const BBOX_SETTINGS& settings, bool is3d);

/// The scene window of the largest-box dialog: what is selected plays in it, with the outline of the box that the
/// dialog holds over it, green for a 2D emitter and white for a 3D one, and with no grid or forms. While a calculation
/// runs, it is what steps the scene's emitter, and the window says how far into the pass it is and which pass it is.
class CTVBBox : public CTV {
public:
    CTVBBox(ScenePreview& preview, const BBOX_SETTINGS& settings, bool is3d, QWidget* parent = nullptr);

    bool UsesDepthBuffer() const override { return is3d; }
    bool ShowsEmitterForm() const override { return false; }
    /// The item runs at the origin while it is measured: the window offers no square or path that would move it.
    bool ShowsTrackShapes() const override { return false; }
    /// Nor does the mouse change it in any other way while the dialog measures it.
    bool EditsShownItem() const override { return false; }
    /// A calculation plays the scene itself: the window does not take it to the timeline's time meanwhile, which would
    /// put another state in place of the one that is measured.
    bool IsStopped() const override { return !run && CTV::IsStopped(); }
    /// Null while no calculation runs.
    void ShowRun(const LargestBoxRun* shown);

protected:
    void DrawStatistics(QPainter& painter, const SceneView& view) override;

private:
    const BBOX_SETTINGS& settings;
    bool is3d;
    const LargestBoxRun* run = nullptr;
};

}  // namespace Zuverida
