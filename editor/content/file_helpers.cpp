#include "editor/content/file_helpers.h"

#include "editor/base/folders.h"
#include "editor/base/language.h"
#include "editor/base/prompts.h"
#include "editor/base/qt_text.h"
#include "engine/base/file_io.h"
#include "engine/base/file_names.h"

#include <QFileInfo>

#include <algorithm>

namespace Zuverida {
namespace {

/// A message names no more files than this.
constexpr int kNamedFiles = 10;

QString ListFiles(const QStringList& lines)
{
    return lines.mid(0, kNamedFiles).join('\n') + (lines.size() > kNamedFiles ? "\n..." : "");
}

bool MayReplace(std::span<const OutputFile> files)
{
    QStringList existing;
    for (const OutputFile& file : files)
        if (QFileInfo::exists(file.path))
            existing << file.path;
    if (existing.size() > 1)
        return GetPrompts().Confirm(Text("Warning"), Text("Files exist").arg(ListFiles(existing)));
    return existing.isEmpty() || ConfirmOverwrite(existing.front());
}

}  // namespace

QString MakeFileFilter(FileFilter filter, bool withAllSupported)
{
    const TextLookup text = [](std::string_view key) { return ToUtf8(Text(key)); };
    // Captions and their patterns take turns.
    const QStringList fields = ToQt(ImageFormatTable::BuildFilter(withAllSupported, filter, text)).split('|');
    QStringList items;
    for (int index = 0; index + 1 < fields.size() && !fields[index].isEmpty(); index += 2)
        items << fields[index].section(" (*", 0, 0) + " (" + fields[index + 1].split(';').join(' ') + ")";
    return items.join(";;");
}

const CVideoField& GetVideoField()
{
    static const CVideoField field([](std::string_view key) { return ToUtf8(Text(key)); });
    return field;
}

QString PutFilterFirst(const QString& filter, const QString& extension)
{
    QStringList items = filter.split(";;");
    const QString pattern = "*." + extension.toLower();
    for (qsizetype index = 0; index < items.size(); ++index) {
        const QString patterns = items[index].section('(', -1).chopped(1);
        if (patterns.split(' ').contains(pattern, Qt::CaseInsensitive)) {
            items.move(index, 0);
            break;
        }
    }
    return items.join(";;");
}

QString AskSavePathOfSameType(const std::string& storedName, FolderSlot slot)
{
    const QString extension = ToQt(GetFileExtension(storedName));
    return GetPrompts().AskSavePath({
        .slot = slot,
        .filter = extension + " (*." + extension + ")",
        .extension = extension,
        .confirmOverwrite = false,
    });
}

void ReportFileTrouble(const QString& name, std::string_view troubleKey)
{
    GetPrompts().ShowError(Text("File") + " " + name + " " + Text(troubleKey) + ".");
}

void ReportUnreadableFile(const QString& name, const QString& path)
{
    GetPrompts().ShowError(Text("File") + " " + name + " " + DescribeReadTrouble(path) + ".");
}

QString GetFrameFileName(const QString& path, int index, int count)
{
    if (count <= 1)
        return path;
    const QString stem = ToQt(RemoveFileExtension(ToUtf8(path)));
    return stem + QString::number(index + 1) + path.mid(stem.size());
}

bool WriteOutputFiles(std::span<const OutputFile> files)
{
    if (!MayReplace(files))
        return false;
    QStringList failures;
    for (const OutputFile& file : files) {
        if (const std::optional<Bytes> content = file.makeContent(); !content)
            failures << file.path + ": " + Text("Nothing to write");
        else if (const std::error_code error = WriteFileSafely(ToUtf8(file.path), *content))
            failures << file.path + ": " + ToQt(error.message());
    }
    if (!failures.isEmpty())
        GetPrompts().ShowError(Text("Files not saved").arg(ListFiles(failures)));
    return failures.isEmpty();
}

}  // namespace Zuverida
