#include "editor/document/document.h"

#include "editor/base/language.h"
#include "editor/base/options.h"
#include "editor/base/qt_text.h"
#include "editor/document/document_content.h"
#include "engine/base/archive.h"
#include "engine/graphics/materials/material_library.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/items/tree_operations.h"
#include "engine/tracks/track.h"

#include <QFileInfo>

#include <algorithm>

namespace Zuverida {
namespace {

/// Null without content: shapes keep what they hold.
const ShapeSourceProvider* GetShapeSources()
{
    const DocumentContent* content = GetDocumentContent();
    return content ? &content->GetShapeSources() : nullptr;
}

}  // namespace

CParticlesDoc::CParticlesDoc() : file(MakeEmptyFile()) {}

CDoruvFileEditor CParticlesDoc::MakeEmptyFile() const
{
    CDoruvFileEditor empty;
    empty.settings.handleScale = GetEditorOptions().curveCoefficient;
    // Every document is read at this scale, so the tracks made in it start there too.
    CTrack::SetNewHandleScale(empty.settings.handleScale);
    // Captions are stored in the user's language; names of the user's own stay as they are.
    empty.settings.storedText = [](std::string_view name) {
        return GetLanguageManager().HasText(name) ? ToUtf8(Text(name)) : std::string(name);
    };
    return empty;
}

void CParticlesDoc::NoteFolder() const
{
    if (!path.isEmpty())
        GetEditorOptions().documentFolder = QFileInfo(path).absolutePath();
}

void CParticlesDoc::New()
{
    Q_EMIT StartingAfresh();
    StartWith(MakeEmptyFile(), {}, false);
}

OpenResult CParticlesDoc::Open(const QString& source)
{
    return OpenCopy(source, source, false);
}

OpenResult CParticlesDoc::OpenCopy(const QString& source, const QString& newPath, bool modified)
{
    CDoruvFileEditor opened = MakeEmptyFile();
    OpenResult result = OpenEditorFile(opened, source);
    if (!result)
        return result;
    StartWith(std::move(opened), newPath, modified);
    return result;
}

void CParticlesDoc::StartWith(CDoruvFileEditor content, const QString& newPath, bool modified)
{
    pending.reset();
    history.Clear();
    latestBytes = {};
    path = newPath;
    NoteFolder();
    savedStateId = modified ? std::nullopt : std::optional(history.GetStateId());
    ReplaceModel(std::move(content), {});
}

SaveOptions CParticlesDoc::GetSaveOptions() const
{
    SaveOptions options;
    options.writeLevelData = GetEditorOptions().saveAlways;
    if (const DocumentContent* content = GetDocumentContent())
        options.renderText = [content](const CGraphicsText& text) { return content->RenderText(text); };
    return options;
}

SaveResult CParticlesDoc::Save(const QString& target)
{
    CommitUndo();
    if (const DocumentContent* content = GetDocumentContent())
        content->ApplyPathSplitter(GetRootFolder(), GetEditorOptions().pathSplitter);
    ResetAllShapes(GetRootFolder(), GetShapeSources());
    SaveResult result = file.Save(ToUtf8(target), GetSaveOptions());
    if (result) {
        path = target;
        NoteFolder();
        savedStateId = history.GetStateId();
        Q_EMIT StateChanged();
    }
    return result;
}

SaveResult CParticlesDoc::SaveCopy(const QString& target)
{
    // Saving refreshes what the tree holds for games, which a pending record would take for an edit.
    try {
        CDoruvFileEditor copy = MakeEmptyFile();
        copy.Restore(file.TakeSnapshot());
        ResetAllShapes(copy.Root(), GetShapeSources());
        return copy.Save(ToUtf8(target), GetSaveOptions());
    } catch (const ArchiveError& error) {
        return {error.what()};
    }
}

void CParticlesDoc::MarkModified()
{
    if (IsUndoSuspended())
        return;
    savedStateId.reset();
    ++unrecordedChanges;
    Q_EMIT StateChanged();
}

TreeNode CParticlesDoc::GetSelection() const
{
    CItem2* item = selectedItem.lock().get();
    const CItem* top = item;
    while (top && top->GetParent())
        top = top->GetParent();
    if (top != &GetRootFolder())
        return {};
    if (selectedType && item->IsParticleSystem())
        for (const auto& type : static_cast<CParticleSystemLib*>(item)->GetParticlesTypes())
            if (type.get() == selectedType)
                return {item, type.get()};
    return {item};
}

void CParticlesDoc::Select(const TreeNode& node)
{
    if (node == GetSelection()) {
        Q_EMIT SelectionRepeated();
        return;
    }
    CommitUndo();
    SelectAfterEdit(node);
}

void CParticlesDoc::SelectAfterEdit(const TreeNode& node)
{
    SetSelection(node);
    UpdateViews();
}

void CParticlesDoc::SetSelection(const TreeNode& node)
{
    selectedItem = node.item ? node.item->weak_from_this() : std::weak_ptr<CItem2>();
    selectedType = node.type;
}

CParticleSystemLib* CParticlesDoc::GetSelectedEmitter() const
{
    return dynamic_cast<CParticleSystemLib*>(GetSelectedObject());
}

NodePlace CParticlesDoc::GetPlace(const TreeNode& node) const
{
    NodePlace place;
    for (const CItem* item = node.item; item && item->GetParent(); item = item->GetParent())
        place.items.insert(place.items.begin(), item->GetParent()->IndexOf(*item));
    if (node.type)
        place.type = static_cast<const CParticleSystemLib*>(node.item)->IndexOf(*node.type);
    return place;
}

TreeNode CParticlesDoc::FindNode(const NodePlace& place) const
{
    CItem2* item = nullptr;
    const CFolder* folder = &GetRootFolder();
    for (const int index : place.items) {
        if (!folder || index < 0 || index >= folder->GetChildCount())
            return {};
        item = folder->Children()[index].get();
        folder = dynamic_cast<const CFolder*>(item);
    }
    const auto* emitter = dynamic_cast<const CParticleSystemLib*>(item);
    return {item, emitter ? emitter->GetParticlesType(place.type) : nullptr};
}

void CParticlesDoc::BeginUndo()
{
    if (!pending && !IsUndoSuspended())
        pending = TakeSnapshot();
}

void CParticlesDoc::CommitUndo()
{
    if (!pending || openScopes > 0 || IsUndoSuspended())
        return;
    DocumentSnapshot after = TakeSnapshot();
    if (!after.HasSameContent(*pending))
        history.Push({std::move(*pending), std::move(after)});
    pending.reset();
    Q_EMIT StateChanged();
}

void CParticlesDoc::CancelUndo()
{
    if (const std::optional<DocumentSnapshot> before = std::exchange(pending, std::nullopt))
        if (!TakeSnapshot().HasSameContent(*before))
            Restore(*before);
}

void CParticlesDoc::Undo()
{
    CommitUndo();
    if (openScopes == 0 && history.CanUndo())
        Restore(history.Undo());
}

void CParticlesDoc::Redo()
{
    CommitUndo();
    if (CanRedo())
        Restore(history.Redo());
}

namespace {

/// That of a new history.
constexpr int kInnerStartState = 0;

}  // namespace

bool CParticlesDoc::IsModified() const
{
    // An inner history starts from the state of the outer one.
    if (innerStart)
        return outerHistory.GetStateId() != savedStateId || history.GetStateId() != kInnerStartState;
    return history.GetStateId() != savedStateId;
}

void CParticlesDoc::BeginInnerHistory()
{
    CommitUndo();
    outerHistory = std::exchange(history, CTRLZ_Command());
    innerStart = TakeSnapshot();
    Q_EMIT StateChanged();
}

void CParticlesDoc::EndInnerHistory(bool keep)
{
    if (!innerStart)
        return;
    CommitUndo();
    const DocumentSnapshot start = *std::exchange(innerStart, std::nullopt);
    // Undo back to the start leaves the same model, which need not write the same bytes again.
    const bool atStart = history.GetStateId() == kInnerStartState;
    history = std::exchange(outerHistory, CTRLZ_Command());
    DocumentSnapshot now = TakeSnapshot();
    if (!atStart && !now.HasSameContent(start)) {
        if (keep)
            history.Push({start, std::move(now)});
        else
            Restore(start);
    }
    Q_EMIT StateChanged();
}

DocumentSnapshot CParticlesDoc::TakeSnapshot()
{
    EffectSnapshot snapshot = file.TakeSnapshot();
    latestBytes = ChunkedBytes(snapshot.bytes, latestBytes);
    return {latestBytes, std::move(snapshot.blocks), GetPlace(GetSelection())};
}

void CParticlesDoc::Restore(const DocumentSnapshot& snapshot)
{
    CDoruvFileEditor restored = MakeEmptyFile();
    restored.Restore({snapshot.bytes.Join(), snapshot.blocks});
    latestBytes = snapshot.bytes;
    ReplaceModel(std::move(restored), snapshot.selection);
}

void CParticlesDoc::ReplaceModel(CDoruvFileEditor content, const NodePlace& selection)
{
    std::swap(file, content);
    SetSelection(FindNode(selection));
    {
        const UndoSuspension suspension(*this);
        Q_EMIT ModelReplaced();
    }
    UpdateViews();
    Q_EMIT StateChanged();
}

void CParticlesDoc::UpdateViews()
{
    // Only what has just come in needs any work: snapshots keep the pixels and triangles of shapes.
    ResetAllShapes(GetRootFolder(), GetShapeSources());
    const UndoSuspension suspension(*this);
    Q_EMIT ViewsOutdated();
}

void CParticlesDoc::RelayPictures(CParticlesLib& type)
{
    type.ResolveMaterial();
    Q_EMIT PicturesOutdated();
}

void CParticlesDoc::ApplyOptions()
{
    CommitUndo();
    // The materials' layers take the new scale of their handles at once; reading brings every other curve to it.
    if (file.Resources().library)
        file.Resources().library->materials.ApplyLayerTimeScale(GetEditorOptions().curveCoefficient);
    Restore(TakeSnapshot());
}

UndoScope::UndoScope(CParticlesDoc& document) : document(document), exceptionsAtStart(std::uncaught_exceptions())
{
    // A drag or a typed value that is still pending is a step of its own.
    document.CommitUndo();
    document.BeginUndo();
    ++document.openScopes;
}

UndoScope::~UndoScope()
{
    if (--document.openScopes > 0)
        return;
    if (std::uncaught_exceptions() > exceptionsAtStart)
        document.CancelUndo();
    else
        document.CommitUndo();
}

void ToggleFlag(CParticlesDoc& document, bool& flag)
{
    const UndoScope step(document);
    flag = !flag;
    document.UpdateViews();
}

void AddAutomaticVariables(CShaderFolder& variables)
{
    variables.AddAutomaticVariables(
        [](const char* key) { return GetLanguageManager().HasText(key) ? ToUtf8(Text(key)) : std::string(); });
}

OpenResult OpenEditorFile(CDoruvFileEditor& file, const QString& path)
{
    OpenResult result = file.Open(ToUtf8(path));
    // So that the file has them when it is saved, whether or not the shaders were edited.
    if (result)
        AddAutomaticVariables(file.Resources().library->variables);
    return result;
}

}  // namespace Zuverida

#include "moc_document.cpp"
