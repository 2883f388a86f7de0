#include "editor/sceneview/capture/icon_capture.h"

#include "editor/sceneview/drawing/scene_renderer.h"
#include "editor/sceneview/preview/shown_scene.h"
#include "platform/render/offscreen_device.h"

namespace Zuverida {
namespace {

constexpr double kSmallestSide = 5;

/// Of the icon's shape, around the frame rectangle, and as far inside the window as it can be.
QRectF ChooseArea(const QRectF& frame, QSize window, QSize icon)
{
    QSizeF size = QSizeF(icon).scaled(frame.size(), Qt::KeepAspectRatioByExpanding);
    if (size.width() > window.width() || size.height() > window.height())
        size.scale(window, Qt::KeepAspectRatio);
    const QPointF corner = frame.center() - QPointF(size.width(), size.height()) / 2;
    return {QPointF(std::max(std::min(corner.x(), window.width() - size.width()), 0.0),
                    std::max(std::min(corner.y(), window.height() - size.height()), 0.0)),
            size};
}

}  // namespace

QImage CaptureIcon(SceneRenderer& renderer, const ShownScene& scene, QSize windowSize, QSize iconSize)
{
    if (!scene.IsPlayable() || iconSize.isEmpty())
        return {};
    const SceneView view(scene, windowSize);
    const QRectF area = ChooseArea(GetEmitterFormRect(view, *scene.GetOwner()).normalized(), view.size, iconSize);
    if (area.width() < kSmallestSide || area.height() < kSmallestSide)
        return {};

    QImage frame = Gpu::OffscreenDevice().Render(view.size, [&](Gpu::RenderDevice& device) {
        renderer.Render(device, scene, view, {.clearColour = 0xFF000000, .background = false, .aids = false});
    });
    if (frame.isNull())
        return {};
    return frame.convertToFormat(QImage::Format_RGB32)
        .copy(area.toRect())
        .scaled(iconSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace Zuverida
