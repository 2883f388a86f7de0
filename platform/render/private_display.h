#pragma once

#include <QProcess>

namespace Zuverida::Gpu {

/// OpenGL needs a display server, even off screen. Without one (DISPLAY is empty, or names a display that does not
/// answer, as one left over from a desktop that has gone), this starts a virtual one of its
/// own for the life of the object, and points DISPLAY at it. Make it before the application object.
class PrivateDisplay {
public:
    PrivateDisplay();
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    /// False when there was no display and none could be started.
    bool IsReady() const { return ready; }

private:
    QProcess server;
    bool ready = true;
};

}  // namespace Zuverida::Gpu
