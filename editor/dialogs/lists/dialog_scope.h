#pragma once

#include "editor/document/autosave.h"
#include "editor/document/document.h"

#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace Zuverida {

class CItem2;
class CTrack;
class CTV;

/// What every dialog that edits the model in place holds while it is open: nothing is recorded and no copy is saved
/// automatically. The dialog puts back what it changed for a while before its opener records the outcome, so the
/// scope ends before `BeginUndo`.
class [[nodiscard]] DialogScope {
public:
    explicit DialogScope(CParticlesDoc& document) : document(document), undo(document) {}
    /// Puts back the item's own track and restarts the scene windows that it stopped.
    ~DialogScope();
    DialogScope(const DialogScope&) = delete;
    DialogScope& operator=(const DialogScope&) = delete;

    /// Makes the dialog's own scene window the current one: the clocks of the scene windows of `mainWindow` stand
    /// still until the scope ends.
    void UseSceneWindow(QWidget* mainWindow);
    /// Puts a bare track of the same side in place of the item's transform track until the scope ends, so that the
    /// item plays at the origin without keys.
    void UseTemporaryTrack(CItem2& item, bool is3d);
    /// Puts the item's own track back now, and plays the effect again from its start.
    void RestoreTrack();
    bool HasTemporaryTrack() const { return trackOwner != nullptr; }

private:
    CParticlesDoc& document;
    UndoSuspension undo;
    Autosave::Pause autosave;
    std::vector<CTV*> stoppedWindows;
    CItem2* trackOwner = nullptr;
    bool trackIs3d = false;
    std::shared_ptr<CTrack> ownTrack;
};

/// The window rectangle that a dialog had when it last closed, kept in a file of 16 bytes in the work folder: left,
/// top, right and bottom in screen pixels, signed 32-bit little-endian. A missing or short file is ignored.
void RestoreDialogRect(QWidget& dialog, const char* fileName);
/// `bottom` replaces the window's own, when given.
void SaveDialogRect(const QWidget& dialog, const char* fileName, std::optional<int> bottom = std::nullopt);

}  // namespace Zuverida
