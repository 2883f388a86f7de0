#include "editor/dialogs/events/event_dialog.h"

#include "editor/base/dialog_buttons.h"
#include "editor/base/language.h"
#include "editor/base/prompts.h"
#include "editor/dialogs/events/event_grid.h"
#include "editor/tree/model/nodes.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/model/items/tree_node.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

namespace Zuverida {
namespace {

constexpr const char* kStateFile = "event1.pto";

}  // namespace

CDialogEvent::CDialogEvent(CParticlesDoc& document, CParticleSystemLib& emitter, CEventList& list, QWidget* parent)
    : QDialog(parent), scope(document), list(list), backup(list), grid(new CGridEventWnd(document, emitter, list))
{
    setWindowTitle(Text("Event_Title"));
    auto* create = MakeDialogButton(static_cast<int>(ListCommand::Create), "Meta_Create");
    auto* remove = MakeDialogButton(static_cast<int>(ListCommand::Delete), "Meta_Delete");
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(create);
    bottom->addWidget(remove);
    bottom->addStretch();
    bottom->addWidget(MakeOkCancel(*this));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid, 1);
    layout->addLayout(bottom);
    resize(960, 400);

    grid->BindButtons(*this, {create, remove});
    grid->RebuildRows();
    if (list.current >= 0 && list.current < list.GetCount())
        grid->SetSelectedRow(list.current);
    RestoreDialogRect(*this, kStateFile);

    history.push_back(list);
    // The keys of the main window's Undo and Redo.
    for (const auto& [keys, by] : {std::pair{"Ctrl+Z", -1}, {"Ctrl+Y", 1}, {"Ctrl+Shift+Z", 1}})
        connect(new QShortcut(QKeySequence(keys), this), &QShortcut::activated, this, [this, by] { StepHistory(by); });
    // Cells write into the list in many ways; what a gesture changed is seen once it has ended.
    qApp->installEventFilter(this);
}

bool CDialogEvent::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::MouseButtonRelease || type == QEvent::KeyRelease) && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this)
        QTimer::singleShot(0, this, &CDialogEvent::RecordState);
    return false;
}

void CDialogEvent::RecordState()
{
    if (list == history[shown])
        return;
    history.resize(shown + 1);
    history.push_back(list);
    shown = history.size() - 1;
}

void CDialogEvent::StepHistory(int by)
{
    RecordState();
    if ((by < 0 && shown == 0) || (by > 0 && shown + 1 >= history.size()))
        return;
    shown += by;
    list = history[shown];
    grid->RebuildRows();
}

CDialogEvent::~CDialogEvent()
{
    SaveDialogRect(*this, kStateFile);
}

void CDialogEvent::accept()
{
    std::swap(list, backup);
    QDialog::accept();
}

void CDialogEvent::reject()
{
    list = backup;
    grid->ForgetGivenIdentifiers();
    QDialog::reject();
}

void RunEventDialog(CParticlesDoc& document, QWidget* parent)
{
    CParticlesLib* type = document.GetSelectedParticles();
    if (!type)
        return;
    CParticleSystemLib& emitter = type->GetOwner();
    const bool is3d = emitter.Is3d(false);
    if (emitter.Is3d(true) && !is3d)
        GetPrompts().ShowInformation(Text("Warning"), Text("Event 3d scene message"));
    else if (!is3d && GetItemState(document.GetSelection()) == ItemState::Spatial)
        GetPrompts().ShowInformation(Text("Warning"), Text("Event 2d in 3d message"));

    std::optional<CEventList> edited;
    std::vector<std::pair<TreeNode, int>> named;
    {
        CDialogEvent dialog(document, emitter, type->events, parent);
        if (dialog.exec() == QDialog::Accepted) {
            // A node that was given an identifier to be named by gets it in the step, so that undoing takes it back.
            named = dialog.GetGrid().TakeGivenIdentifiers();
            if (type->events != dialog.GetBackup())
                edited = dialog.GetBackup();
        }
    }
    if (!edited)
        return;
    {
        const UndoScope step(document);
        for (const auto& [node, identifier] : named)
            node.Id() = identifier;
        type->events = std::move(*edited);
    }
    document.UpdateViews();
}

}  // namespace Zuverida
