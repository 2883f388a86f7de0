#pragma once

#include "editor/sceneview/scene_window.h"

namespace Zuverida {

/// The preview of the levels-of-detail dialog: what is selected plays in it, with the levels that the dialog edits, so
/// that the level for the camera's distance shows. The mouse neither moves nor picks anything; the wheel moves the
/// camera, as in the scene window. While a curve window of the dialog is active, it shows how far the effect has
/// played.
class CTVLOD : public CTV {
public:
    explicit CTVLOD(ScenePreview& preview, QWidget* parent = nullptr) : CTV(preview, parent) {}

    bool ShowsEmitterForm() const override { return false; }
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
