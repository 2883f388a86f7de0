#pragma once

#include "editor/dialogs/lists/dialog_scope.h"
#include "engine/model/emitter/event_list.h"

#include <QDialog>

class QPushButton;

namespace Zuverida {

class CGridEventWnd;
class CParticleSystemLib;

/// The events of one particle type, a row each: what happens to a particle, what it refers to, and what is done then.
///
/// Every edit goes straight into the type's own list, so the scene plays it at once; the dialog keeps the list as it
/// was. OK exchanges the two, so that the opener can apply the edited list as one undo step; Cancel puts the old one
/// back. Inside the dialog, Ctrl+Z and Ctrl+Shift+Z (or Ctrl+Y) step through the states that the list has had since
/// it opened. The window's place is kept in "event1.pto".
class CDialogEvent : public QDialog {
public:
    CDialogEvent(CParticlesDoc& document, CParticleSystemLib& emitter, CEventList& list, QWidget* parent = nullptr);
    ~CDialogEvent() override;

    /// After OK, the edited list; until then the list as it was.
    const CEventList& GetBackup() const { return backup; }
    CGridEventWnd& GetGrid() const { return *grid; }

    void accept() override;
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Keeps the list as the user's last gesture left it, when that changed it.
    void RecordState();
    void StepHistory(int by);

    DialogScope scope;
    CEventList& list;
    CEventList backup;
    CGridEventWnd* grid;
    std::vector<CEventList> history;
    std::size_t shown = 0;
};

/// The Events command: the dialog on the selected particle type, whose outcome becomes one undo step.
void RunEventDialog(CParticlesDoc& document, QWidget* parent);

}  // namespace Zuverida
