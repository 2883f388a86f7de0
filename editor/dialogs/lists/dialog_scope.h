#pragma once

#include "editor/document/autosave.h"
#include "editor/document/document.h"

#include <optional>

class QWidget;

namespace Zuverida {

/// What every dialog that edits the model in place holds while it is open: nothing is recorded and no copy is saved
/// automatically. The dialog puts back what it changed for a while before its opener records the outcome, so the
/// scope ends before `BeginUndo`.
class [[nodiscard]] DialogScope {
public:
    explicit DialogScope(CParticlesDoc& document) : undo(document) {}

private:
    UndoSuspension undo;
    Autosave::Pause autosave;
};

/// The window rectangle that a dialog had when it last closed, kept in a file of 16 bytes in the work folder: left,
/// top, right and bottom in screen pixels, signed 32-bit little-endian. A missing or short file is ignored.
void RestoreDialogRect(QWidget& dialog, const char* fileName);
/// `bottom` replaces the window's own, when given.
void SaveDialogRect(const QWidget& dialog, const char* fileName, std::optional<int> bottom = std::nullopt);

}  // namespace Zuverida
