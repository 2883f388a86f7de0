#include "platform/render/offscreen_device.h"

#include <QOpenGLFunctions>

namespace Zuverida::Gpu {
namespace {

class ScopedContext {
public:
    ScopedContext(QOpenGLContext& context, QSurface& surface)
        : context(context), isCurrent(context.isValid() && context.makeCurrent(&surface))
    {
    }
    ScopedContext(const ScopedContext&) = delete;
    ScopedContext& operator=(const ScopedContext&) = delete;
    ~ScopedContext()
    {
        if (previous)
            previous->makeCurrent(previousSurface);
        else if (isCurrent)
            context.doneCurrent();
    }

    explicit operator bool() const { return isCurrent; }

private:
    QOpenGLContext* previous = QOpenGLContext::currentContext();
    QSurface* previousSurface = previous ? previous->surface() : nullptr;
    QOpenGLContext& context;
    bool isCurrent;
};

}  // namespace

OffscreenDevice::OffscreenDevice()
{
    surface.create();
    context.setShareContext(QOpenGLContext::globalShareContext());
    context.create();
    if (const ScopedContext current{context, surface})
        device = RenderDevice::Create();
}

OffscreenDevice::~OffscreenDevice()
{
    const ScopedContext current(context, surface);
    device.reset();
}

QImage OffscreenDevice::Render(QSize size, const std::function<void(RenderDevice&)>& draw, double pixelRatio)
{
    const ScopedContext current(context, surface);
    if (!current || !device)
        return {};
    device->BeginFrame(size, pixelRatio);
    draw(*device);
    return device->ReadPixels();
}

bool IsSoftwareRenderer()
{
    static const bool software = [] {
        QOffscreenSurface surface;
        surface.create();
        QOpenGLContext context;
        context.create();
        const ScopedContext current(context, surface);
        if (!current)
            return false;
        const auto* name = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
        const QByteArray renderer = QByteArray(name ? name : "").toLower();
        return renderer.contains("llvmpipe") || renderer.contains("softpipe") || renderer.contains("swrast");
    }();
    return software;
}

}  // namespace Zuverida::Gpu
