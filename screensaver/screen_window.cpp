#include "screensaver/screen_window.h"

#include "platform/render/render_device.h"
#include "screensaver/texts.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace Zuverida {
namespace {

constexpr int kFramePeriod = 16;
/// After a pause, such as a suspended machine, the show goes on where it was instead of catching up.
constexpr double kLongestStep = 100;
/// A move of the mouse from where it was first seen that ends a screensaver, in pixels either way.
constexpr double kRealMove = 4;

}  // namespace

ScreenWindow::ScreenWindow(std::unique_ptr<EffectPlayer> player, Ending ending, float zoom)
    : QOpenGLWindow(NoPartialUpdate), player(std::move(player)), ending(ending), zoom(zoom)
{
    // Full screen, nothing is there to point at; a preview lies in another program's window, whose pointer it keeps.
    if (ending != Ending::Closing)
        setCursor(Qt::BlankCursor);
    frameTimer.setTimerType(Qt::PreciseTimer);
    connect(&frameTimer, &QTimer::timeout, this, [this] { update(); });
}

ScreenWindow::~ScreenWindow()
{
    // The device and the textures belong to this window's context.
    makeCurrent();
    player.reset();
    device.reset();
    doneCurrent();
}

void ScreenWindow::Fail(std::string why)
{
    error = std::move(why);
    frameTimer.stop();
    close();
}

void ScreenWindow::initializeGL()
{
    device = Gpu::RenderDevice::Create();
    if (!device) {
        Fail(kNoOpenGlText);
        return;
    }
    clock.start();
    frameTimer.start(kFramePeriod);
}

void ScreenWindow::paintGL()
{
    if (!device || !error.empty())
        return;
    const double elapsed = std::min(static_cast<double>(clock.restart()), kLongestStep);
    if (!player->Advance(elapsed)) {
        Fail(kNoneLoadsText);
        return;
    }
    device->BeginFrame(size(), devicePixelRatio());
    player->Draw(*device, zoom);
    device->Present(defaultFramebufferObject());
}

void ScreenWindow::keyPressEvent(QKeyEvent* event)
{
    if (ending == Ending::AnyInput || (ending == Ending::Escape && event->key() == Qt::Key_Escape))
        close();
}

void ScreenWindow::mousePressEvent(QMouseEvent*)
{
    if (ending == Ending::AnyInput)
        close();
}

void ScreenWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (ending != Ending::AnyInput)
        return;
    const QPointF position = event->globalPosition();
    if (!firstMousePosition)
        firstMousePosition = position;
    const QPointF moved = position - *firstMousePosition;
    if (std::abs(moved.x()) > kRealMove || std::abs(moved.y()) > kRealMove)
        close();
}

}  // namespace Zuverida
