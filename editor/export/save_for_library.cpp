#include "editor/export/save_for_library.h"

#include "editor/base/folders.h"
#include "editor/base/language.h"
#include "editor/base/prompts.h"
#include "editor/base/qt_text.h"
#include "editor/content/source_files.h"
#include "editor/document/document.h"
#include "editor/document/document_files.h"
#include "editor/export/export_run.h"
#include "editor/export/library_export.h"
#include "editor/export/save_easy_dialog.h"
#include "engine/model/items/tree_operations.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace Zuverida {
namespace {

constexpr std::size_t kMostNamesListed = 30;
constexpr int kFailed = 1;
constexpr int kBadUsage = 2;

/// Hosts find emitters by their paths, which repeated names make ambiguous.
QString DescribeRepeatedNames(const CFolder& root, std::size_t limit)
{
    QStringList names;
    for (const std::string& name : FindDuplicateNames(root, limit))
        names << ToQt(name);
    return names.join('\n');
}

int PrintError(const QString& text, int code)
{
    std::fprintf(stderr, "%s\n", qUtf8Printable(text));
    return code;
}

}  // namespace

bool SaveForLibrary(CParticlesDoc& document, QWidget* parent)
{
    if (const QString repeated = DescribeRepeatedNames(document.GetRootFolder(), kMostNamesListed);
        !repeated.isEmpty()) {
        GetPrompts().ShowError(Text("The same names") + "\n\n" + repeated);
        return false;
    }
    CDialogSaveEasy dialog(GetApiSaveConfig(), parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QString path = GetPrompts().AskSavePath(MakeEffectFileRequest(FolderSlot::LibraryExport));
    if (path.isEmpty())
        return false;
    const LibraryExportResult result = SaveApiState(document, path, GetApiSaveConfig());
    if (!result)
        GetPrompts().ShowError(Text("Library save failed").arg(path, ToQt(result.error)));
    return static_cast<bool>(result);
}

int RunConversion(const QStringList& arguments)
{
    if (arguments.size() != 2 && arguments.size() != 3)
        return PrintError(Text("Conversion usage"), kBadUsage);
    const QString input = arguments[arguments.size() - 2];
    const QString output = arguments.back();

    // Without a configuration of its own, the conversion saves as the dialog was last confirmed.
    CApiSaveConfig config;
    if (arguments.size() == 2) {
        config.Load();
    } else if (const QString named = arguments[0]; !config.Load(named)) {
        const bool read = QFileInfo(named).isFile() && QFile(named).open(QIODevice::ReadOnly);
        return PrintError(Text("File") + " " + named + " " +
                              (read ? Text("SA Bad config") : DescribeReadTrouble(named)) + ".",
                          kFailed);
    }

    CDoruvFileEditor file;
    if (const OpenResult opened = OpenEditorFile(file, input); !opened)
        return PrintError(DescribeOpenFailure(opened, input), kFailed);
    if (const QString repeated = DescribeRepeatedNames(file.Root(), 1); !repeated.isEmpty())
        return PrintError(Text("The same names") + "\n" + repeated, kFailed);

    // As the export does, the output's folder is made, and taken back when the save fails.
    const QString folder = QFileInfo(output).absolutePath();
    QString why;
    const std::optional<QStringList> created = MakeDirectories(folder, &why);
    if (!created)
        return PrintError(DescribeMissingFolder(folder, why), kFailed);
    ApplyPathSplitter(file.Root(), GetEditorOptions().pathSplitter);
    const LibraryExportResult result = SaveApiState(file, ToUtf8(output), config);
    if (!result) {
        RemoveFolders(*created);
        return PrintError(Text("Invalid output file") + ": " + ToQt(result.error), kFailed);
    }
    for (const std::string& written : result.files)
        std::printf("%s\n", qUtf8Printable(Text("Converted").arg(ToQt(written))));
    return EXIT_SUCCESS;
}

}  // namespace Zuverida
