#include "editor/timeline/key_files.h"

#include "editor/base/language.h"
#include "editor/base/prompts.h"
#include "editor/base/qt_text.h"
#include "editor/content/file_helpers.h"
#include "editor/document/document.h"
#include "editor/timeline/key_text.h"
#include "editor/timeline/path_import.h"
#include "engine/base/file_io.h"
#include "engine/model/items/scene_item.h"

#include <QFile>
#include <QFileInfo>

namespace Zuverida {
namespace {

const QString kTextFilter = "TXT (*.txt)";

}  // namespace

void ExportKeysToFile(const CItem2* item, bool emitter3d)
{
    if (!item)
        return;
    const QString path =
        GetPrompts().AskSavePath({.slot = FolderSlot::ExportKeys, .filter = kTextFilter, .extension = "txt"});
    if (path.isEmpty())
        return;
    const std::string text = MakeKeyExport(item->timeline, item->GetTrack(emitter3d), emitter3d);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    if (WriteFileSafely(ToUtf8(path), ByteView(bytes, text.size())))
        ReportFileTrouble(QFileInfo(path).fileName(), "cannot be written");
}

void ImportPathFromFile(CParticlesDoc& document, CItem2* item, bool is3d)
{
    if (!item)
        return;
    const QString path =
        GetPrompts().AskOpenPath({.slot = FolderSlot::ImportPath, .filter = kTextFilter, .keepFolder = false});
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ReportFileTrouble(QFileInfo(path).fileName(), "does not exist");
        return;
    }
    // A file that cannot be opened leaves the last folder where it was.
    GetEditorOptions().SetLastFolder(FolderSlot::ImportPath, QFileInfo(path).absolutePath());
    const QByteArray content = file.readAll();
    if (content.isEmpty())
        return;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(content.constData());
    const UndoScope step(document);
    ImportPath(ByteView(bytes, static_cast<std::size_t>(content.size())), item->GetTrack(is3d));
}

}  // namespace Zuverida
