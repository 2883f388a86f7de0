#pragma once

#include "platform/render/render_device.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <optional>
#include <stdexcept>
#include <sys/prctl.h>

namespace Zuverida {

/// The application object of a test or a benchmark, on a display and with user folders of its own.
class PrivateDesktop {
public:
    PrivateDesktop()
    {
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"})
            qputenv(name, home.path().toUtf8());
        qputenv("QT_QPA_PLATFORM", "xcb");
        StartDisplay();

        Gpu::PrepareApplication();
        application.emplace(argumentCount, arguments);
    }

    ~PrivateDesktop()
    {
        application.reset();
        display.terminate();
        display.waitForFinished();
    }

private:
    void StartDisplay()
    {
        display.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
        display.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1600x1000x24", "-nolisten", "tcp", "-noreset"});
        while (!display.canReadLine()) {
            if (!display.waitForReadyRead(60'000))
                throw std::runtime_error("Xvfb did not start; scripts/setup installs it");
        }
        qputenv("DISPLAY", ":" + display.readLine().trimmed());
    }

    char programName[6] = "tests";
    char* arguments[2] = {programName, nullptr};
    int argumentCount = 1;
    QTemporaryDir home;
    QProcess display;
    std::optional<QApplication> application;
};

}  // namespace Zuverida
