#pragma once

#include "platform/render/render_device.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <functional>

namespace Zuverida::Gpu {

/// A render device with a context of its own, for pictures that no window shows.
class OffscreenDevice {
public:
    OffscreenDevice();
    ~OffscreenDevice();

    /// Lets `draw` fill a frame and answers it; a null image where there is no OpenGL. Whichever context was
    /// current before is current again afterwards.
    QImage Render(QSize size, const std::function<void(RenderDevice&)>& draw, double pixelRatio = 1);

private:
    QOffscreenSurface surface;
    QOpenGLContext context;
    std::unique_ptr<RenderDevice> device;
};

/// Whether OpenGL here is drawn by the processor, by one of Mesa's software renderers; asked once, of a context of
/// its own. False where there is no OpenGL.
bool IsSoftwareRenderer();

}  // namespace Zuverida::Gpu
