// Linking this file gives a test program an application, on a display and with user folders of its own.

#include "platform/render/render_device.h"
#include "tests/support/test_files.h"

#include <QApplication>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/prctl.h>

namespace Zuverida {
namespace {

class GuiEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        home.emplace();
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"})
            qputenv(name, home->Path().c_str());
        qputenv("QT_QPA_PLATFORM", "xcb");
        ASSERT_NO_FATAL_FAILURE(StartDisplay());

        Gpu::PrepareApplication();
        application.emplace(argumentCount, arguments);
    }

    void TearDown() override
    {
        application.reset();
        display->terminate();
        display->waitForFinished();
        display.reset();
        home.reset();
    }

private:
    void StartDisplay()
    {
        display.emplace();
        display->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
        display->start("Xvfb", {"-displayfd", "1", "-screen", "0", "1600x1000x24", "-nolisten", "tcp", "-noreset"});
        while (!display->canReadLine())
            ASSERT_TRUE(display->waitForReadyRead(60'000)) << "Xvfb did not start; scripts/setup installs it";
        qputenv("DISPLAY", ":" + display->readLine().trimmed());
    }

    char programName[6] = "tests";
    char* arguments[2] = {programName, nullptr};
    int argumentCount = 1;
    std::optional<TemporaryFolder> home;
    std::optional<QProcess> display;
    std::optional<QApplication> application;
};

[[maybe_unused]] const auto* const environment = testing::AddGlobalTestEnvironment(new GuiEnvironment);

}  // namespace
}  // namespace Zuverida

/// The graphics driver and the font library keep memory until the process ends, and are unloaded before the leak
/// check could tell theirs from ours.
extern "C" __attribute__((visibility("default"))) const char* __asan_default_options()
{
    return "detect_leaks=0";
}
