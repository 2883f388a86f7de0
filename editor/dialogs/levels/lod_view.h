#pragma once

#include "editor/sceneview/drawing/scene_renderer.h"
#include "editor/sceneview/scene_window.h"

#include <memory>

namespace Zuverida {

/// The preview of the levels-of-detail dialog: what is selected plays in it, with the levels that the dialog edits, so
/// that the level for the camera's distance shows. The mouse neither moves nor picks anything; the wheel moves the
/// camera, as in the scene window. While a curve window of the dialog is active, it shows how far the effect has
/// played. It shows no grid and none of the scene's shapes or handles.
class CTVLOD : public CTV {
public:
    explicit CTVLOD(ScenePreview& preview, QWidget* parent = nullptr)
        : CTV(preview, parent, std::make_unique<GridlessSceneRenderer>())
    {
    }

    bool ShowsEmitterForm() const override { return false; }
    bool ShowsTrackShapes() const override { return false; }
    bool EditsShownItem() const override { return false; }
    /// The level that the effect shows now: 0 for the emitter as it is, n for the nth level that has a usable variant;
    /// -1 without levels or before the first step.
    int GetShownLevel() const;

protected:
    void DrawStatistics(QPainter& painter, const SceneView& view) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace Zuverida
