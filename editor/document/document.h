#pragma once

#include "editor/document/undo_history.h"
#include "engine/model/file/effect_file.h"
#include "engine/model/items/tree_node.h"

#include <QObject>

namespace Zuverida {

class CParticlesLib;
class CShaderFolder;

/// The open effect file with its selection and its undo history. It needs no window and shows no message
/// (document_files.h has the commands that do); panes edit it and follow its signals.
///
/// To edit: hold an `UndoScope` while changing the model, then call `UpdateViews` if more than a value changed. A
/// drag, which outlasts any scope, calls `BeginUndo` before each change; releasing the button commits it.
/// Undo, redo and opening replace every object of the model, so nobody keeps a pointer beyond `ModelReplaced`.
class CParticlesDoc : public QObject {
    Q_OBJECT

public:
    CParticlesDoc();

    CDoruvFileEditor& File() { return file; }
    CFolder& GetRootFolder() const { return file.Root(); }

    // The file

    void New();
    /// A failure changes nothing.
    OpenResult Open(const QString& path);
    /// Opens `source` as unsaved work that belongs to `path`, or to no file when that is empty.
    OpenResult OpenCopy(const QString& source, const QString& path, bool modified);
    SaveResult Save(const QString& path);
    /// Writes the work as it is now, and leaves the document and its history alone.
    SaveResult SaveCopy(const QString& path);
    /// What every file written by the editor starts from.
    SaveOptions GetSaveOptions() const;

    /// Empty until the first save.
    const QString& GetPath() const { return path; }
    bool IsModified() const;
    /// For a change that is no undo step. Does nothing while undo is suspended.
    void MarkModified();

    // The selection

    /// `item` is null when nothing is selected, or when what was selected has left the tree.
    TreeNode GetSelection() const;
    /// Does nothing when the node is selected already.
    void Select(const TreeNode& node);
    /// `Select` and `UpdateViews` in one, for the end of an edit that may have removed what was selected.
    void SelectAfterEdit(const TreeNode& node);
    /// The selected item; for a particle type, its emitter.
    CItem2* GetSelectedObject() const { return GetSelection().item; }
    CParticleSystemLib* GetSelectedEmitter() const;
    CParticlesLib* GetSelectedParticles() const { return GetSelection().type; }

    NodePlace GetPlace(const TreeNode& node) const;
    /// No node when the place has none.
    TreeNode FindNode(const NodePlace& place) const;

    // Undo

    /// Opens the pending record, before a change. Does nothing while one is pending or undo is suspended.
    void BeginUndo();
    /// Makes the pending record a step, unless nothing has changed. Does nothing inside an `UndoScope`.
    void CommitUndo();
    /// Takes back whatever was changed since the pending record was opened, and leaves no step.
    void CancelUndo();
    bool HasPendingUndo() const { return pending.has_value(); }
    bool IsUndoSuspended() const { return suspensions > 0; }

    bool CanUndo() const { return openScopes == 0 && (history.CanUndo() || pending); }
    bool CanRedo() const { return openScopes == 0 && history.CanRedo(); }
    /// Both first commit a pending record.
    void Undo();
    void Redo();
    /// For a modal editor whose edits count as one: until `EndInnerHistory`, undo and redo move only among the edits
    /// made since. Calls do not nest.
    void BeginInnerHistory();
    /// With `keep`, all that changed since the start becomes one step of the outer history, and none when nothing
    /// did; without, it is taken back. The outer history returns either way.
    void EndInnerHistory(bool keep);
    bool HasInnerHistory() const { return innerStart.has_value(); }

    /// Moves whenever the content has changed for good: on commit, undo, redo, opening and `MarkModified`.
    int GetChangeCount() const { return history.GetChangeCount() + unrecordedChanges; }

    // Telling the panes. Undo is suspended while they follow.

    /// After items, types, shapes or pictures were added, removed or exchanged: panes rebuild, the preview restarts.
    void UpdateViews();
    /// After a value changed that the running effect only takes at its start.
    void RestartAnimation() { Q_EMIT RestartRequested(); }
    /// After a legacy beam's setting changed that its running paths hold a copy of: the running effect lays them out
    /// again and plays on.
    void RebuildLegacyBeams() { Q_EMIT LegacyBeamsOutdated(); }
    /// After an edit that is best seen moving: the main scene plays, even when it was paused.
    void PlayAnimation() { Q_EMIT PlayRequested(); }
    /// After a variable changed that the shaders or the running particle types read: the scenes compose their shaders
    /// and compile the types' variables again, and draw anew.
    void RefreshRenderStates() { Q_EMIT RenderStatesOutdated(); }
    /// After a change that moves a particle type's pictures to other places (they repeat now, or no longer do): the
    /// type lays them out again, and the scenes pack and draw them anew before their next frame.
    void RelayPictures(CParticlesLib& type);
    /// After the user changed the editor's options.
    void ApplyOptions();
    /// Before an emitter changes between a flat and a spatial scene: the running effect takes the placement that its
    /// items store, from which it goes on in the other.
    void RequestStoredPlacement() { Q_EMIT StoredPlacementRequested(); }

Q_SIGNALS:
    /// The old objects still live while this is sent, but are no longer the document's: drop every pointer to them.
    /// `ViewsOutdated` follows.
    void ModelReplaced();
    /// Also sent after every change of the selection.
    void ViewsOutdated();
    /// The user chose what was selected already, as by a click on it in the tree: views show it afresh.
    void SelectionRepeated();
    void RestartRequested();
    void LegacyBeamsOutdated();
    void PlayRequested();
    void RenderStatesOutdated();
    void PicturesOutdated();
    void StoredPlacementRequested();
    /// `New` is about to start an empty document: the panes forget how they showed the last one, and show the new
    /// one as at the first start. `ModelReplaced` follows.
    void StartingAfresh();
    /// The path, the modified mark, the change count or what can be undone has changed.
    void StateChanged();

private:
    friend class UndoScope;
    friend class UndoSuspension;

    DocumentSnapshot TakeSnapshot();
    void Restore(const DocumentSnapshot& snapshot);
    void StartWith(CDoruvFileEditor content, const QString& newPath, bool modified);
    void ReplaceModel(CDoruvFileEditor content, const NodePlace& selection);
    void SetSelection(const TreeNode& node);
    CDoruvFileEditor MakeEmptyFile() const;
    /// File dialogs start beside the document.
    void NoteFolder() const;

    CDoruvFileEditor file;
    QString path;
    std::weak_ptr<CItem2> selectedItem;
    const CParticlesLib* selectedType = nullptr;

    CTRLZ_Command history;
    std::optional<DocumentSnapshot> pending;
    /// While an inner history runs: the outer one, and the state at its start.
    CTRLZ_Command outerHistory;
    std::optional<DocumentSnapshot> innerStart;
    /// The latest snapshot, with which the next one shares what has not changed.
    ChunkedBytes latestBytes;
    /// None when no state of the history is the one on disk.
    std::optional<int> savedStateId = 0;
    int unrecordedChanges = 0;
    int openScopes = 0;
    int suspensions = 0;
};

/// Makes all that is changed while it lives one undo step. Scopes nest; the outermost one counts. When it is left by
/// an exception, the changes are taken back.
class [[nodiscard]] UndoScope {
public:
    explicit UndoScope(CParticlesDoc& document);
    UndoScope(const UndoScope&) = delete;
    UndoScope& operator=(const UndoScope&) = delete;
    ~UndoScope();

private:
    CParticlesDoc& document;
    int exceptionsAtStart;
};

/// While it lives, nothing is recorded and the document is not marked modified: for filling controls from the model.
class [[nodiscard]] UndoSuspension {
public:
    explicit UndoSuspension(CParticlesDoc& document) : document(document) { ++document.suspensions; }
    UndoSuspension(const UndoSuspension&) = delete;
    UndoSuspension& operator=(const UndoSuspension&) = delete;
    ~UndoSuspension() { --document.suspensions; }

private:
    CParticlesDoc& document;
};

/// Turns a switch of the model over as one undo step, and updates the views.
void ToggleFlag(CParticlesDoc& document, bool& flag);

/// Gives a folder of shader values those that the renderer supplies, with notes in the user's language, unless it has
/// them.
void AddAutomaticVariables(CShaderFolder& variables);
/// Reads an effect file as the editor has it, with the values that the renderer supplies: the window and the command
/// line read every file through it.
OpenResult OpenEditorFile(CDoruvFileEditor& file, const QString& path);

}  // namespace Zuverida
