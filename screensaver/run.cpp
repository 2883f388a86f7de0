#include "screensaver/run.h"

#include "engine/base/file_io.h"
#include "platform/render/render_device.h"
#include "screensaver/command_line.h"
#include "screensaver/display_mode.h"
#include "screensaver/note_window.h"
#include "screensaver/screen_window.h"
#include "screensaver/texts.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QScreen>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace Zuverida {
namespace {

constexpr int kFailed = 1;
constexpr int kBadUsage = 2;
constexpr int kParentWatchPeriod = 500;
constexpr int kSignalWatchPeriod = 100;
/// How long a message box of an error stays when nobody closes it, in milliseconds.
constexpr int kNoteLife = 10'000;

/// Set by SIGTERM and SIGINT, with which screensaver daemons end the programs that they started.
volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int)
{
    stopRequested = 1;
}

bool IsStopRequested()
{
    return stopRequested != 0;
}

/// Ends the event loop, and so puts the display's mode back, when the program is told to stop.
void WatchForStop(QTimer& timer)
{
    QObject::connect(&timer, &QTimer::timeout, [] {
        if (stopRequested)
            QGuiApplication::quit();
    });
    timer.start(kSignalWatchPeriod);
}

/// Without any display the program can still say why it cannot play, instead of aborting.
/// The connection that it answers is held until the window system has connected.
std::shared_ptr<void> ChoosePlatform()
{
    const auto isSet = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    // A display that is named but does not answer is no display either: the program then still answers its command
    // line, where the window system would only end it.
    std::shared_ptr<void> display = ConnectToDisplay();
    if (!isSet("QT_QPA_PLATFORM") && !display)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return display;
}

bool CanShowWindows()
{
    const QString platform = QGuiApplication::platformName();
    return platform != "offscreen" && platform != "minimal";
}

int Print(const std::string& message, int status)
{
    std::fprintf(stderr, "nyte: %s\n", message.c_str());
    return status;
}

/// On a display the message is also shown in a box, for a user who started the program without a terminal. The box
/// closes by itself after a while, so that a daemon that waits for the program is not held by it.
int Report(const std::string& message)
{
    Print(message, kFailed);
    if (CanShowWindows()) {
        QDeadlineTimer deadline(kNoteLife);
        NoteWindow::Show(kErrorTitle, QString::fromStdString(message),
                         [&deadline] { return IsStopRequested() || deadline.hasExpired(); });
    }
    return kFailed;
}

Bytes ReadOwnFile()
{
    return ReadFile("/proc/self/exe").value_or(Bytes());
}

std::string GetFileName(const char* path)
{
    const std::string text = path ? path : "";
    return text.substr(text.find_last_of('/') + 1);
}

int ShowAbout()
{
    const ScreensaverSettings settings = LoadTitleAndAbout(ReadOwnFile(), ".");
    if (!CanShowWindows()) {
        std::printf("%s\n%s\n", settings.title.c_str(), settings.about.c_str());
        return EXIT_SUCCESS;
    }
    NoteWindow::Show(QString::fromStdString(settings.title), QString::fromStdString(settings.about), IsStopRequested);
    return EXIT_SUCCESS;
}

PlayOrder::RandomSource MakeRandomSource()
{
    auto engine = std::make_shared<std::mt19937>(std::random_device()());
    return [engine](int count) { return std::uniform_int_distribution<int>(0, count - 1)(*engine); };
}

/// Whether this display gives the OpenGL 3.3 contexts that the render device needs.
bool HasOpenGl()
{
    QOpenGLContext context;
    if (!context.create())
        return false;
    const QSurfaceFormat format = context.format();
    return std::pair(format.majorVersion(), format.minorVersion()) >= std::pair(3, 3);
}

int Play(const CommandLine& command, const std::string& programName)
{
    // A preview is asked for by another program, which closes no box: its failures are only printed. A window that
    // is not there makes the command line one that cannot be followed.
    const bool preview = command.action == CommandLine::Action::Preview;
    const std::optional<QSize> previewSize = preview ? GetWindowSize(command.window) : std::nullopt;
    if (preview && !previewSize)
        return Print(HasDisplay() ? QString(kNoWindowText).arg(command.window).toStdString() : kNoDisplayText,
                     kBadUsage);
    const auto fail = [preview](const std::string& message) {
        return preview ? Print(message, kFailed) : Report(message);
    };

    LoadedShow loaded = LoadShow(ReadOwnFile(), ".");
    if (!loaded.show)
        return fail(loaded.error);
    const ScreensaverSettings settings = loaded.show->settings;
    std::string error;
    std::unique_ptr<EffectPlayer> player = EffectPlayer::Open(std::move(*loaded.show), MakeRandomSource(), error);
    if (!player)
        return fail(error);
    if (!CanShowWindows())
        return fail(kNoDisplayText);
    if (!HasOpenGl())
        return fail(kNoOpenGlText);

    std::unique_ptr<QWindow> parent;
    std::optional<DisplayModeSwitch> mode;
    std::unique_ptr<ScreenWindow> window;
    QTimer parentWatch;
    QTimer signalWatch;
    WatchForStop(signalWatch);
    if (preview) {
        const QSize size = *previewSize;
        parent.reset(QWindow::fromWinId(static_cast<WId>(command.window)));
        const QScreen* screen = QGuiApplication::primaryScreen();
        const float zoom = screen ? static_cast<float>(size.height()) / static_cast<float>(screen->size().height()) : 1;
        window = std::make_unique<ScreenWindow>(std::move(player), ScreenWindow::Ending::Closing, zoom);
        window->setParent(parent.get());
        window->setGeometry(QRect(QPoint(), size));
        window->show();
        // The program that asked for the preview ends it by destroying its window.
        QObject::connect(&parentWatch, &QTimer::timeout, [&command] {
            if (!GetWindowSize(command.window))
                QGuiApplication::quit();
        });
        parentWatch.start(kParentWatchPeriod);
    } else {
        if (settings.changeDisplayMode)
            mode.emplace(settings.width, settings.height);
        const bool screensaver = IsScreensaverName(programName);
        window = std::make_unique<ScreenWindow>(
            std::move(player), screensaver ? ScreenWindow::Ending::AnyInput : ScreenWindow::Ending::Escape, 1.0f);
        window->setTitle(QString::fromStdString(settings.title));
        // Where no window manager makes it full screen, it covers the screen by itself.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            window->setGeometry(screen->geometry());
        window->showFullScreen();
        window->requestActivate();
    }
    QGuiApplication::exec();
    error = window->GetError();
    window.reset();
    mode.reset();
    return error.empty() ? EXIT_SUCCESS : fail(error);
}

}  // namespace

int RunScreensaver(int argc, char** argv)
{
    // From the start, so that whatever the program shows, even a message, ends when it is told to.
    std::signal(SIGTERM, RequestStop);
    std::signal(SIGINT, RequestStop);
    const std::shared_ptr<void> display = ChoosePlatform();
    Gpu::PrepareApplication();
    QGuiApplication application(argc, argv);
    const std::optional<CommandLine> command =
        CommandLine::Parse(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
    if (!command)
        return Print(kUsageText, kBadUsage);
    if (command->action == CommandLine::Action::About)
        return ShowAbout();
    return Play(*command, GetFileName(argc > 0 ? argv[0] : nullptr));
}

}  // namespace Zuverida
