#pragma once

class QWidget;

namespace Zuverida {

class ShownScene;

/// Shows how far the scene has played in the active graph window of `mainWindow`, if there is one, while the editor
/// shows the position; otherwise the window shows no mark. For every frame.
void UpdateGraphTimeMarker(const QWidget& mainWindow, const ShownScene& scene);

}  // namespace Zuverida
