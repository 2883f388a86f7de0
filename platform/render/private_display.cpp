#include "platform/render/private_display.h"

#include <X11/Xlib.h>

#include <csignal>
#include <sys/prctl.h>

namespace Zuverida::Gpu {
namespace {

constexpr int kStartTimeoutMs = 30'000;

/// Whether the display that DISPLAY names answers: one that is left over from a desktop that has gone does not.
bool CanOpenDisplay()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XCloseDisplay(display);
    return true;
}

}  // namespace

PrivateDisplay::PrivateDisplay()
{
    if (!qEnvironmentVariableIsEmpty("DISPLAY") && CanOpenDisplay())
        return;
    // The server goes with us, however we end.
    server.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    server.start("Xvfb", {"-displayfd", "1", "-screen", "0", "640x480x24", "-nolisten", "tcp"});
    while (!server.canReadLine() && server.waitForReadyRead(kStartTimeoutMs)) {
    }
    const QByteArray number = server.readLine().trimmed();
    ready = !number.isEmpty();
    if (ready)
        qputenv("DISPLAY", ":" + number);
}

PrivateDisplay::~PrivateDisplay()
{
    if (server.state() == QProcess::NotRunning)
        return;
    server.terminate();
    server.waitForFinished();
}

}  // namespace Zuverida::Gpu
