#include "editor/tree/model/merge.h"

#include "editor/base/language.h"
#include "editor/base/prompts.h"
#include "editor/base/qt_text.h"
#include "editor/base/tee_file_mode.h"
#include "editor/document/document.h"
#include "editor/document/document_files.h"
#include "editor/tree/icons/icon_pairs.h"
#include "editor/tree/model/identifiers.h"
#include "editor/tree/model/nodes.h"
#include "engine/model/file/resource_merge.h"
#include "engine/model/items/tree_operations.h"

#include <QFileInfo>

namespace Zuverida {
namespace {

void MoveIcons(CDoruvFileEditor& source, CDoruvFileEditor& target)
{
    // Afterwards no index on either side points past its own file's pictures, into the other's.
    CheckCustomIcons(source);
    CheckCustomIcons(target);
    std::vector<SharedBytes>& images = target.icons.images;
    ShiftResourceOffsets(source.Root(), static_cast<int>(images.size()));
    images.insert(images.end(), source.icons.images.begin(), source.icons.images.end());
}

bool MergeFile(CDoruvFileEditor& target, const QString& path)
{
    // A file that is not there is named without its folder.
    if (!QFileInfo::exists(path)) {
        GetPrompts().ShowError(Text("File") + " " + QFileInfo(path).fileName() + " " + Text("does not exist") + ".");
        return false;
    }
    CDoruvFileEditor source;
    source.settings = target.settings;
    if (!Report(source.Open(ToUtf8(path)), path))
        return false;

    if (!source.texturesOptimised)
        OptimiseTextures(source);
    MoveIcons(source, target);
    RenumberClashingIds(source.Root(), target.Root(), target.Root());
    MergeResources(source.Root(), source.Resources(), target.Resources());
    // A host finds an item by its path, so one that is named like an item already there gets a free name, as a
    // new item does.
    for (auto& item : source.Root().RemoveChildren()) {
        item->SetName(MakeUniqueChildName(target.Root(), {}, item->name));
        target.Root().InsertChild(std::move(item));
    }
    return true;
}

}  // namespace

bool MergeFiles(CParticlesDoc& document, const QStringList& paths)
{
    // Files dropped with Shift too: the tee-file mode merges nothing.
    if (!CanMerge())
        return false;
    const UndoScope step(document);
    bool merged = false;
    for (const QString& path : paths)
        merged |= MergeFile(document.File(), path);
    if (merged)
        document.UpdateViews();
    return merged;
}

bool Merge(CParticlesDoc& document)
{
    if (!CanMerge())
        return false;
    const QString path = GetPrompts().AskOpenPath(MakeEffectFileRequest());
    return !path.isEmpty() && MergeFiles(document, {path});
}

bool CanSaveSelected(const CParticlesDoc& document)
{
    return !IsTeeFileMode() && document.GetSelectedObject() && !document.GetSelectedParticles();
}

bool CanMerge()
{
    return !IsTeeFileMode();
}

bool SaveSelected(CParticlesDoc& document)
{
    if (!CanSaveSelected(document))
        return false;
    const QString path = GetPrompts().AskSavePath(MakeEffectFileRequest());
    if (path.isEmpty())
        return false;

    document.CommitUndo();
    SaveOptions options = document.GetSaveOptions();
    options.only = document.GetSelectedObject();
    if (!Report(document.File().Save(ToUtf8(path), options), path))
        return false;
    // The document's own file then holds only a part of it, and closing must not take the rest for saved.
    if (QFileInfo(path) == QFileInfo(document.GetPath()))
        document.MarkModified();
    return true;
}

}  // namespace Zuverida
