#include "editor/app/application.h"

#include "editor/app/main_frame.h"
#include "editor/base/folders.h"
#include "editor/base/language.h"
#include "editor/base/log.h"
#include "editor/base/options.h"
#include "editor/base/tee_file_mode.h"
#include "editor/content/editor_content.h"
#include "editor/export/api_save_config.h"
#include "editor/export/export_run.h"
#include "editor/export/save_for_library.h"
#include "editor/export/video_modes.h"
#include "platform/render/private_display.h"
#include "platform/render/render_device.h"

#include <QApplication>
#include <QGuiApplication>
#include <QStyle>

#include <clocale>
#include <cstdio>

namespace Zuverida {
namespace {

constexpr int kBadUsage = 2;

int Print(std::FILE* stream, const QString& text, int exitCode)
{
    std::fprintf(stream, "%s\n", qUtf8Printable(text));
    return exitCode;
}

/// A table in the work folder wins over one beside the program.
void LoadLanguage()
{
    for (const QString& folder : {GetProgramFolder(), GetWorkFolder()})
        if (GetLanguageManager().Load(folder + "language.lng"))
            GetLog().Write("Read " + folder + "language.lng");
}

int RunEditor(int& argc, char** argv, const QString& path, bool asCopy)
{
    Gpu::PrepareApplication();
    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");  // Qt has just taken the user's, and the model readers would follow it
    ApplyStyle();

    GetLog().Write("Starting " + GetVersionText());
    GetLog().Write("Work folder " + GetWorkFolder());
    LoadLanguage();
    GetEditorOptions().Load();
    GetLog().Write("Options read");
    GetApiSaveConfig().Load();

    CMainFrame frame;
    frame.show();
    GetLog().Write("Main window shown");
    QTimer::singleShot(0, &frame, [&] { frame.OpenFirstDocument(path, asCopy); });
    const int exitCode = application.exec();
    if (GetApiSaveConfig().saveAtExit)
        GetApiSaveConfig().Save();
    SaveVideoModes();
    GetLog().Write("Ended");
    return exitCode;
}

/// Needs no display: text shapes are drawn off screen.
int RunConversionWithoutWindows(int& argc, char** argv, const QStringList& arguments)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    LoadLanguage();
    GetEditorOptions().Load();
    return RunConversion(arguments);
}

/// Draws off screen, on a display server of its own when there is no desktop.
int RunExportWithoutWindows(int& argc, char** argv, const QStringList& arguments)
{
    const Gpu::PrivateDisplay display;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Gpu::PrepareApplication();
    QGuiApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    LoadLanguage();
    GetEditorOptions().Load();
    return RunExportCommand(arguments);
}

}  // namespace

int RunApplication(int argc, char** argv)
{
    // Read before Qt starts, so that what needs no window needs no display either.
    QStringList arguments(argv + 1, argv + argc);
    if (arguments.contains("--help") || arguments.contains("-h"))
        return Print(stdout, Text("Usage"), EXIT_SUCCESS);
    if (arguments.contains("--version"))
        return Print(stdout, GetVersionText(), EXIT_SUCCESS);
    InstallDocumentContent();

    if (arguments.value(0).compare("/c", Qt::CaseInsensitive) == 0)
        return RunConversionWithoutWindows(argc, argv, arguments.mid(1));
    if (arguments.value(0).compare("/e", Qt::CaseInsensitive) == 0)
        return RunExportWithoutWindows(argc, argv, arguments.mid(1));

    SetTeeFileMode(StartsInTeeFileMode(arguments));
    const bool asCopy = arguments.removeOne("--copy");
    if (arguments.size() > 1 || arguments.value(0).startsWith('-') || (asCopy && arguments.isEmpty()))
        return Print(stderr, Text("Usage"), kBadUsage);
    return RunEditor(argc, argv, arguments.value(0), asCopy);
}

void ApplyStyle()
{
    QApplication::setStyle("Fusion");
    QApplication::setPalette(QApplication::style()->standardPalette());
    QFont font = QApplication::font();
    font.setPixelSize(12);  // the owner-drawn views are laid out in pixels
    QApplication::setFont(font);
}

}  // namespace Zuverida
