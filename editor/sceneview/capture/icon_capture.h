#pragma once

#include <QImage>

namespace Zuverida {

class SceneRenderer;
class ShownScene;

/// The particles inside the owner's frame rectangle, on black, as a window of `windowSize` shows them now. The
/// rectangle is first widened to the shape of the icon. Null when nothing plays or the rectangle is too small.
QImage CaptureIcon(SceneRenderer& renderer, const ShownScene& scene, QSize windowSize, QSize iconSize);

}  // namespace Zuverida
