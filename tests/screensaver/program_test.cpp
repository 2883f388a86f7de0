// The program as a user starts it: built from the template, on the display of the tests.

#include "samples/builder/item_builder.h"
#include "screensaver/show_source.h"
#include "screensaver/texts.h"
#include "tests/screensaver/colour_effects.h"
#include "tests/support/test_files.h"

#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QRasterWindow>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

// Last, for the macros that Xlib defines.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace Zuverida {
namespace {

constexpr int kStartTime = 20'000;
/// Less than a message box of an error stays by itself: a program that ends within it has shown none that waits.
constexpr int kWithoutWaiting = 5'000;
/// As `Start`'s platform: no display at all, so that the program chooses for itself.
const QString kNoDisplay;

/// What the middle of the screen shows: R, G or B for the three colours, K for black, ? for anything else.
char Classify(QRgb pixel)
{
    const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
    if (r < 40 && g < 40 && b < 40)
        return 'K';
    if (r > 180 && g < 90 && b < 90)
        return 'R';
    if (g > 180 && r < 90 && b < 90)
        return 'G';
    if (b > 180 && r < 90 && g < 90)
        return 'B';
    return '?';
}

QRgb PixelAt(QPoint point, WId window = 0)
{
    return QGuiApplication::primaryScreen()->grabWindow(window, point.x(), point.y(), 1, 1).toImage().pixel(0, 0);
}

QPoint ScreenCentre()
{
    return QGuiApplication::primaryScreen()->geometry().center();
}

/// Runs an X tool of the test machine and answers what it printed.
QString RunTool(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    tool.waitForFinished(kStartTime);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

/// Whether the pointer that the display shows now has no pixel that can be seen.
bool IsPointerHidden()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    bool hidden = image != nullptr;
    for (int index = 0; image && index < image->width * image->height; ++index)
        hidden = hidden && (image->pixels[index] >> 24) == 0;
    if (image)
        XFree(image);
    XCloseDisplay(display);
    return hidden;
}

/// Another program's window, which the preview is to fill.
class WhiteWindow : public QRasterWindow {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(QRect(QPoint(), size()), Qt::white); }
};

class ScreensaverProgram : public testing::Test {
protected:
    void TearDown() override
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }

    void Start(const std::string& program, const QStringList& arguments, const std::string& folder,
               const QString& platform = "xcb")
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (platform.isEmpty()) {
            for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
                environment.remove(name);
        } else {
            environment.insert("QT_QPA_PLATFORM", platform);
        }
        // Qt's platform plugins and the graphics driver are unloaded before the leak check could name their memory.
        environment.insert("ASAN_OPTIONS", "detect_leaks=0");
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(QString::fromStdString(folder));
        process.start(QString::fromStdString(program), arguments);
        ASSERT_TRUE(process.waitForStarted(kStartTime));
    }

    /// The exit status; -1 when it is still running after `milliseconds`.
    int WaitForExit(int milliseconds = kStartTime)
    {
        QDeadlineTimer deadline(milliseconds);
        while (process.state() != QProcess::NotRunning && !deadline.hasExpired())
            QTest::qWait(20);
        if (process.state() != QProcess::NotRunning)
            return -1;
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    }

    /// The colours that the middle of the screen shows, each run of one colour once, black left out.
    std::string WatchColours(int milliseconds, std::size_t enough)
    {
        std::string seen;
        QDeadlineTimer deadline(milliseconds);
        while (!deadline.hasExpired() && seen.size() < enough && process.state() == QProcess::Running) {
            const char colour = Classify(PixelAt(ScreenCentre()));
            if (colour != 'K' && colour != '?' && (seen.empty() || seen.back() != colour))
                seen += colour;
            QTest::qWait(30);
        }
        return seen;
    }

    /// Waits for the window of that title, and answers its geometry as xdotool prints it.
    QString FindWindow(const QString& title)
    {
        return RunTool("xdotool", {"search", "--sync", "--name", "^" + title + "$", "getwindowgeometry"});
    }

    /// Whether the window of that title covers the screen within the start time. A window may be mapped at its own
    /// size before the window manager makes it full screen, so its geometry is asked again until then.
    bool CoversTheScreen(const QString& title)
    {
        const QSize screen = QGuiApplication::primaryScreen()->size();
        const QString size = QString("Geometry: %1x%2").arg(screen.width()).arg(screen.height());
        QDeadlineTimer deadline(kStartTime);
        while (!FindWindow(title).contains(size)) {
            if (deadline.hasExpired())
                return false;
            QTest::qWait(100);
        }
        return true;
    }

    std::string Stderr() { return process.readAllStandardError().toStdString(); }

    TemporaryFolder built, moved, elsewhere;
    QProcess process;
};

TEST_F(ScreensaverProgram, AScreensaverPlaysItsItemsInOrderFullScreenUntilTheMouseMoves)
{
    ScreensaverSettings settings;
    settings.title = "Three colours";
    settings.entries = {{"Red", -1, 0, 0}, {"Green", -1, 1, 1}, {"Blues", -1, 2, 2}};
    BuildScreensaver(built.Path("Three.SCR"), settings, EffectBytes(MakeThreeColours()));
    std::filesystem::rename(built.Path("Three.SCR"), moved.Path("Three.SCR"));

    ASSERT_NO_FATAL_FAILURE(Start(moved.Path("Three.SCR"), {}, elsewhere.Path()));
    EXPECT_TRUE(CoversTheScreen("Three colours"));
    EXPECT_EQ(WatchColours(60'000, 4), "RGBR") << Stderr();

    // A loaded machine may take a while to hear of the pointer: it moves again until the program ends.
    int exitCode = -1;
    for (int attempt = 0; attempt < 10 && exitCode == -1; ++attempt) {
        RunTool("xdotool", {"mousemove", "20", "20"});
        QTest::qWait(200);
        RunTool("xdotool", {"mousemove", "400", "300"});
        exitCode = WaitForExit(kStartTime / 4);
    }
    EXPECT_EQ(exitCode, 0) << Stderr();
}

TEST_F(ScreensaverProgram, AViewerPlaysTheGroupsInTheirOrderAndEndsOnEscapeOnly)
{
    ScreensaverSettings settings;
    settings.title = "Viewer";
    // The display offers no such size, so its own stays.
    settings.changeDisplayMode = true;
    settings.width = 333;
    settings.sortMode = ScreensaverSettings::GroupByFirstCharacter;
    settings.onePerGroup = false;
    settings.entries = {{"Green", -1, 1, 0}, {"Blues", -1, 2, 1}, {"Red", -1, 0, 2}};
    BuildScreensaver(built.Path("Viewer.exe"), settings, EffectBytes(MakeThreeColours()));

    ASSERT_NO_FATAL_FAILURE(Start(built.Path("Viewer.exe"), {"/s"}, elsewhere.Path()));
    EXPECT_TRUE(CoversTheScreen("Viewer"));
    EXPECT_EQ(WatchColours(60'000, 4), "GBRG") << Stderr();

    RunTool("xdotool", {"mousemove", "20", "20"});
    RunTool("xdotool", {"mousemove", "400", "300"});
    EXPECT_TRUE(IsPointerHidden()) << "it plays full screen, as a screensaver does";
    RunTool("xdotool", {"key", "a"});
    EXPECT_EQ(WaitForExit(500), -1) << "a viewer goes on";
    RunTool("xdotool", {"key", "Escape"});
    EXPECT_EQ(WaitForExit(), 0) << Stderr();

    // A screensaver daemon ends its programs with a signal, after which the display's mode is put back.
    ASSERT_NO_FATAL_FAILURE(Start(built.Path("Viewer.exe"), {}, elsewhere.Path()));
    FindWindow("Viewer");
    process.terminate();
    EXPECT_EQ(WaitForExit(), 0) << Stderr();
}

TEST_F(ScreensaverProgram, ShowsTheTitleAndTheAboutText)
{
    ScreensaverSettings settings;
    settings.title = "Snowfall";
    settings.about = "Made by Ann, 2026";
    BuildScreensaver(built.Path("Snow.scr"), settings, EffectBytes(MakeThreeColours()));

    ASSERT_NO_FATAL_FAILURE(Start(built.Path("Snow.scr"), {"/C"}, elsewhere.Path(), "offscreen"));
    EXPECT_EQ(WaitForExit(), 0);
    EXPECT_EQ(process.readAllStandardOutput().toStdString(), "Snowfall\nMade by Ann, 2026\n");

    ASSERT_NO_FATAL_FAILURE(Start(built.Path("Snow.scr"), {"/c"}, elsewhere.Path()));
    const QString geometry = FindWindow("Snowfall");
    const QRegularExpressionMatch place = QRegularExpression("Position: (\\d+),(\\d+).*Geometry: (\\d+)x(\\d+)",
                                                             QRegularExpression::DotMatchesEverythingOption)
                                              .match(geometry);
    ASSERT_TRUE(place.hasMatch()) << geometry.toStdString();
    const QPoint middle(place.captured(1).toInt() + place.captured(3).toInt() / 2,
                        place.captured(2).toInt() + place.captured(4).toInt() / 2);
    EXPECT_LE((middle - ScreenCentre()).manhattanLength(), 40)
        << "the box is in the middle: " << geometry.toStdString();
    EXPECT_EQ(WaitForExit(300), -1) << "the box waits for its user";
    RunTool("xdotool", {"key", "Return"});
    EXPECT_EQ(WaitForExit(), 0) << Stderr();

    // A daemon that ends the program is obeyed while a box waits, too.
    ASSERT_NO_FATAL_FAILURE(Start(built.Path("Snow.scr"), {"/c"}, elsewhere.Path()));
    EXPECT_FALSE(FindWindow("Snowfall").isEmpty());
    process.terminate();
    EXPECT_EQ(WaitForExit(), 0) << Stderr();
}

TEST_F(ScreensaverProgram, APreviewDrawsIntoTheWindowThatItIsGiven)
{
    ScreensaverSettings settings;
    settings.entries = {{"Red", -1, 0, 0}};
    settings.sortMode = ScreensaverSettings::Alphabetical;
    CDoruvFileEditor effect;
    effect.Root().InsertChild(MakeColourEmitter("Red", 0xFF0000, 60'000));
    BuildScreensaver(built.Path("Red.scr"), settings, EffectBytes(std::move(effect)));

    WhiteWindow host;
    host.setGeometry(200, 150, 320, 240);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    const QPoint middle(160, 120);
    EXPECT_EQ(Classify(PixelAt(middle, host.winId())), '?') << "the window starts white";

    ASSERT_NO_FATAL_FAILURE(Start(built.Path("Red.scr"), {"/p", QString::number(host.winId())}, elsewhere.Path()));
    QDeadlineTimer deadline(kStartTime);
    while (Classify(PixelAt(middle, host.winId())) != 'R' && !deadline.hasExpired())
        QTest::qWait(50);
    EXPECT_EQ(Classify(PixelAt(middle, host.winId())), 'R') << Stderr();
    EXPECT_EQ(Classify(PixelAt({2, 2}, host.winId())), 'K') << "it fills the whole window";
    EXPECT_NE(Classify(PixelAt(ScreenCentre() + QPoint(300, 0))), 'R') << "and nothing beyond it";
    EXPECT_EQ(WaitForExit(300), -1);

    host.destroy();
    EXPECT_EQ(WaitForExit(), 0) << "the preview ends with its window";
}

TEST_F(ScreensaverProgram, ExitsWithAMessageWhenItHasNothingToPlay)
{
    const Bytes program = ReadFile(ZUVERIDA_SCREENSAVER_TEMPLATE).value();
    Bytes cutFooter = AppendResources(program, {{kEffectResource, EffectBytes(MakeThreeColours())}});
    cutFooter.resize(cutFooter.size() - 4);
    Bytes halfEffect = EffectBytes(MakeThreeColours());
    halfEffect.resize(halfEffect.size() / 2);
    const struct {
        const char* what;
        Bytes program;
        std::string message;
    } cases[] = {
        {"a template without resources", program, DescribeMissingEffect(elsewhere.Path())},
        {"a cut footer", cutFooter, DescribeMissingEffect(elsewhere.Path())},
        {"an effect cut in half", AppendResources(program, {{kEffectResource, halfEffect}}), kDamagedEffectText},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(WriteFileSafely(built.Path("Broken.scr"), c.program));
        std::filesystem::permissions(built.Path("Broken.scr"), std::filesystem::perms::owner_all);
        ASSERT_NO_FATAL_FAILURE(Start(built.Path("Broken.scr"), {}, elsewhere.Path(), "offscreen"));
        EXPECT_EQ(WaitForExit(), 1) << c.what;
        EXPECT_EQ(Stderr(), std::string("nyte: ") + c.message + "\n") << c.what;
    }

    // On a display, the message is also a box for a user who started it by hand: a key closes it, and so does a
    // daemon's signal.
    ASSERT_NO_FATAL_FAILURE(Start(ZUVERIDA_SCREENSAVER_TEMPLATE, {}, elsewhere.Path()));
    EXPECT_FALSE(FindWindow(kErrorTitle).isEmpty());
    EXPECT_EQ(WaitForExit(300), -1);
    RunTool("xdotool", {"key", "Return"});
    EXPECT_EQ(WaitForExit(), 1);
    ASSERT_NO_FATAL_FAILURE(Start(ZUVERIDA_SCREENSAVER_TEMPLATE, {}, elsewhere.Path()));
    EXPECT_FALSE(FindWindow(kErrorTitle).isEmpty());
    process.terminate();
    EXPECT_EQ(WaitForExit(), 1) << "SIGTERM ends it, as it ends a message of its own";

    // Nobody may be there to close it: it closes by itself.
    ASSERT_FALSE(WriteFileSafely(elsewhere.Path("data.sce"), halfEffect));
    ASSERT_NO_FATAL_FAILURE(Start(ZUVERIDA_SCREENSAVER_TEMPLATE, {}, elsewhere.Path()));
    EXPECT_FALSE(FindWindow(kErrorTitle).isEmpty());
    EXPECT_EQ(WaitForExit(kStartTime * 2), 1);
    EXPECT_EQ(Stderr(), std::string("nyte: ") + kDamagedEffectText + "\n");

    ASSERT_NO_FATAL_FAILURE(Start(ZUVERIDA_SCREENSAVER_TEMPLATE, {"/p", "window"}, elsewhere.Path(), "offscreen"));
    EXPECT_EQ(WaitForExit(), 2) << "a command line that it does not know";
}

TEST_F(ScreensaverProgram, WhatAnotherProgramAsksForThatCannotBeDoneEndsAtOnceWithoutABox)
{
    // A preview whose effect is damaged, in a window that is there.
    WhiteWindow host;
    host.setGeometry(200, 150, 320, 240);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    Bytes halfEffect = EffectBytes(MakeThreeColours());
    halfEffect.resize(halfEffect.size() / 2);
    ASSERT_FALSE(WriteFileSafely(elsewhere.Path("data.sce"), halfEffect));

    const std::string usage = std::string("nyte: ") + kUsageText + "\n";
    const std::string noDisplay = std::string("nyte: ") + kNoDisplayText + "\n";
    const struct {
        QStringList arguments;
        int status;
        std::string message;
        /// Without a display, the host's window is not there either, and the display is what is missing.
        int statusWithoutDisplay;
        std::string messageWithoutDisplay;
    } cases[] = {
        {{"/P", "12345"}, 2, "nyte: There is no window with the number 12345.\n", 2, noDisplay},
        {{"/P", "abc"}, 2, usage, 2, usage},
        {{"/P"}, 2, usage, 2, usage},
        {{"/P:"}, 2, usage, 2, usage},
        {{"/x"}, 2, usage, 2, usage},
        {{"/P", QString::number(host.winId())}, 1, std::string("nyte: ") + kDamagedEffectText + "\n", 2, noDisplay},
    };
    for (const QString& platform : {QString("xcb"), kNoDisplay}) {
        for (const auto& c : cases) {
            const std::string what = c.arguments.join(' ').toStdString() + (platform.isEmpty() ? ", no display" : "");
            ASSERT_NO_FATAL_FAILURE(Start(ZUVERIDA_SCREENSAVER_TEMPLATE, c.arguments, elsewhere.Path(), platform));
            EXPECT_EQ(WaitForExit(kWithoutWaiting), platform.isEmpty() ? c.statusWithoutDisplay : c.status) << what;
            EXPECT_EQ(Stderr(), platform.isEmpty() ? c.messageWithoutDisplay : c.message) << what;
        }
    }
}

TEST_F(ScreensaverProgram, PlaysWithThePlaceWhereTheEmitterStartsInTheMiddleAsExportedFramesShowIt)
{
    // Far enough down that the middle of the screen stays black unless the show is framed around the emitter.
    CDoruvFileEditor effect;
    Place(effect.Root().InsertChild(MakeColourEmitter("Red", 0xFF0000, 60'000)), {0, 400});
    ScreensaverSettings settings;
    settings.title = "Low";
    settings.entries = {{"Red", -1, 0, 0}};
    BuildScreensaver(built.Path("Low.exe"), settings, EffectBytes(std::move(effect)));

    ASSERT_NO_FATAL_FAILURE(Start(built.Path("Low.exe"), {}, elsewhere.Path()));
    EXPECT_TRUE(CoversTheScreen("Low"));
    EXPECT_EQ(WatchColours(kStartTime, 1), "R") << Stderr();
}

}  // namespace
}  // namespace Zuverida
