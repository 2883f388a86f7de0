#include "editor/document/document_files.h"

#include "editor/base/folders.h"
#include "editor/base/language.h"
#include "editor/base/log.h"
#include "editor/base/qt_text.h"
#include "editor/document/document.h"
#include "engine/model/items/tree_operations.h"

#include <QFileInfo>

#include <algorithm>

namespace Zuverida {
namespace {

/// Files from before pictures were trimmed draw faster once they are.
void OfferTextureOptimisation(CParticlesDoc& document)
{
    CDoruvFileEditor& file = document.File();
    if (file.texturesOptimised || file.Root().GetChildCount() == 0 ||
        !GetPrompts().Confirm(Text("Warning"), Text("Optimize texturs")))
        return;
    const UndoScope step(document);
    OptimiseTextures(file);
    document.UpdateViews();
}

bool SaveTo(CParticlesDoc& document, const QString& path)
{
    GetLog().Write("Saving " + path);
    return Report(document.Save(path), path);
}

/// What a later program would write: "4.0 (release)". Anything else was damaged on its way.
bool IsReadableVersionName(const std::string& name)
{
    constexpr std::size_t kLongestName = 40;
    return !name.empty() && name.size() <= kLongestName && name.front() >= '0' && name.front() <= '9' &&
           std::ranges::all_of(name, [](char c) { return c >= ' ' && c <= '~'; });
}

}  // namespace

bool SaveModified(CParticlesDoc& document)
{
    document.CommitUndo();
    if (!document.IsModified())
        return true;
    const SaveAnswer answer = GetPrompts().AskToSave(Text("Save changes").arg(GetDocumentTitle(document)));
    return answer == SaveAnswer::Discard || (answer == SaveAnswer::Save && SaveDocument(document));
}

bool NewDocument(CParticlesDoc& document)
{
    if (!SaveModified(document))
        return false;
    document.New();
    return true;
}

bool OpenDocumentFile(CParticlesDoc& document, QString path)
{
    if (path.isEmpty())
        path = GetPrompts().AskOpenPath(MakeEffectFileRequest());
    if (path.isEmpty() || !SaveModified(document))
        return false;
    path = QFileInfo(path).absoluteFilePath();
    GetLog().Write("Opening " + path);
    if (!Report(document.Open(path), path))
        return false;
    OfferTextureOptimisation(document);
    return true;
}

bool SaveDocument(CParticlesDoc& document)
{
    return document.GetPath().isEmpty() ? SaveDocumentAs(document) : SaveTo(document, document.GetPath());
}

bool SaveDocumentAs(CParticlesDoc& document)
{
    FileRequest request = MakeEffectFileRequest();
    request.name = document.GetPath().isEmpty() ? GetDocumentTitle(document) : document.GetPath();
    const QString path = GetPrompts().AskSavePath(request);
    return !path.isEmpty() && SaveTo(document, path);
}

void SelectFirstEffect(CParticlesDoc& document)
{
    for (CItem2* item : document.GetRootFolder().Items()) {
        if (item->IsParticleSystem() || (item->IsFolder() && static_cast<CFolder*>(item)->animated)) {
            document.Select({item});
            return;
        }
    }
}

void OptimiseTextures(CDoruvFileEditor& file)
{
    file.Resources().pictures->RefreshPictures(0);
    TrimPictures(file.Root(), 0);
    file.texturesOptimised = true;
}

QString GetDocumentTitle(const CParticlesDoc& document)
{
    return document.GetPath().isEmpty() ? Text("Untitled") : QFileInfo(document.GetPath()).fileName();
}

FileRequest MakeEffectFileRequest(FolderSlot slot)
{
    return {slot, Text("Effect files") + " (*.ptc)", {}, "ptc"};
}

QString DescribeOpenFailure(const OpenResult& result, const QString& path)
{
    switch (result.status) {
    case OpenStatus::Unreadable:
        return Text("File") + " " + path + " " + DescribeReadTrouble(path);
    case OpenStatus::UnknownVersion:
        if (!IsReadableVersionName(result.detail))
            return Text("Invalidate file") + "\n\n" + path + " " + Text("Damaged version");
        return Text("Invalidate version") + " " + ToQt(result.detail);
    case OpenStatus::TooOld:
        return Text("File too old") + " " + ToQt(result.detail);
    case OpenStatus::NotEffectFile:
        return Text("Invalidate file") + "\n\n" + path + " " + Text("Not an effect file");
    default:
        // The detail ends with the byte at which reading stopped.
        return Text("Invalidate file") + "\n\n" + path + (result.detail.empty() ? "" : ": ") + ToQt(result.detail);
    }
}

bool Report(const OpenResult& result, const QString& path)
{
    if (!result)
        GetPrompts().ShowError(DescribeOpenFailure(result, path));
    return static_cast<bool>(result);
}

bool Report(const SaveResult& result, const QString& path)
{
    if (!result)
        GetPrompts().ShowError(Text("Cannot save").arg(path, ToQt(result.error)));
    return static_cast<bool>(result);
}

}  // namespace Zuverida
