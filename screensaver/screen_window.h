#pragma once

#include "screensaver/effect_player.h"

#include <QElapsedTimer>
#include <QOpenGLWindow>
#include <QTimer>

#include <optional>

namespace Zuverida {

/// The window in which the show plays: full screen, or inside another program's window for a preview.
class ScreenWindow : public QOpenGLWindow {
public:
    enum class Ending {
        /// A key, a mouse button or a real move of the mouse ends it.
        AnyInput,
        /// Escape or closing the window ends it.
        Escape,
        /// Only closing it, or the end of its parent.
        Closing,
    };

    ScreenWindow(std::unique_ptr<EffectPlayer> player, Ending ending, float zoom);
    ~ScreenWindow() override;

    /// Why the show could not go on; empty while it can.
    const std::string& GetError() const { return error; }

protected:
    void initializeGL() override;
    void paintGL() override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void Fail(std::string why);

    std::unique_ptr<EffectPlayer> player;
    std::unique_ptr<Gpu::RenderDevice> device;
    Ending ending;
    float zoom;
    QTimer frameTimer;
    QElapsedTimer clock;
    /// Where the mouse was first seen; moves smaller than a few pixels from there are jitter.
    std::optional<QPointF> firstMousePosition;
    std::string error;
};

}  // namespace Zuverida
