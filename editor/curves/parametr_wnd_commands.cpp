// The commands of a graph window that need the window: its menu, its dialogs and the clipboard.

#include "editor/base/commands.h"
#include "editor/curves/dialogs/coordinates_dialog.h"
#include "editor/curves/dialogs/help_window.h"
#include "editor/curves/dialogs/random_dialog.h"
#include "editor/curves/model/graph_clip.h"
#include "editor/curves/painting/glyphs.h"
#include "editor/curves/parametr_wnd.h"
#include "editor/properties/curve_icons.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

namespace Zuverida {
namespace {

using enum GraphCommand;

QByteArray GetCopiedPoints()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data ? data->data(DORUV_PARTICLES_CLIPBOARD_FORMAT_DIAGRAM) : QByteArray();
}

bool IsShiftHeld()
{
    return QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
}

/// The groups of the context menu.
std::vector<std::vector<GraphCommand>> GetMenuGroups(const CurveGraph& graph)
{
    if (graph.GetSizeState() == SizeState::Collapsed)
        return {{Help}};
    std::vector<std::vector<GraphCommand>> groups{{Curved, Connected, GraphCommand::ResetHandles},
                                                  {PreviousPoint, NextPoint}};
    if (graph.GetParam()->GetRandomKind() != RandomKind::None)
        groups.push_back({RandomSettings, RandomCurve});
    groups.push_back({Help});
    if (graph.GetCurveCount() > 1)
        groups.push_back({SideBySide, Stacked});
    return groups;
}

}  // namespace

void CParametrWnd::BindEditCommands(Commands& commands)
{
    const auto bind = [&](Command command, std::function<void()> run, std::function<bool(const CParamLib&)> canRun) {
        const auto runAndShow = [=, this] {
            gestures.Abandon();
            run();
            AfterEdit();
        };
        commands.BindWhileFocused(command, *this,
                                  {runAndShow, [=, this] { return GetParam() && canRun(*GetParam()); }});
    };
    const auto always = [](const CParamLib&) { return true; };
    const auto copy = [this] { OnEditCopy(); };
    const auto erase = [this] { graphCommands.DeleteSelected(); };
    const auto cut = [=] {
        copy();
        erase();
    };
    const auto paste = [this] { OnEditPaste(IsShiftHeld()); };
    const auto selectAll = [this] { graphCommands.SelectAll(!IsShiftHeld()); };
    bind(Command::Copy, copy, &CParamLib::HasSelection);
    bind(Command::Cut, cut, &CParamLib::HasSelection);
    bind(Command::Delete, erase, &CParamLib::HasSelectionAfterFirst);
    bind(Command::Paste, paste, always);
    bind(Command::SelectAll, selectAll, always);
    connect(this, &CParametrWnd::CurveEdited, this, [&commands] { commands.Refresh(); });
}

void CParametrWnd::OnEditCopy()
{
    auto* data = new QMimeData;
    data->setData(DORUV_PARTICLES_CLIPBOARD_FORMAT_DIAGRAM, graphCommands.Copy());
    QGuiApplication::clipboard()->setMimeData(data);
}

void CParametrWnd::OnEditPaste(bool merge)
{
    gestures.Abandon();
    graphCommands.Paste(GetCopiedPoints(), merge);
}

void CParametrWnd::ExecuteCommand(GraphCommand command, int line)
{
    const CParamLib* curve = GetParam();
    if (!curve)
        return;
    gestures.Abandon();
    if (command == EditLowerValue || command == EditUpperValue)
        return valuers.EditRangeEnd(graph.GetCurrentCurve(), command == EditUpperValue);
    if (command == Collapse || command == Restore || command == Maximise) {
        SetWindowState(command == Collapse  ? SizeState::Collapsed
                       : command == Restore ? SizeState::Normal
                                            : SizeState::Maximised);
    } else if (command == Help) {
        ShowHelpTopic(curve->GetHelpTopic(), *window());
    } else if (command == GoToPartner) {
        if (GraphWindow* partner =
                host && curve->GetLinkedCurve() ? host->ScrollToWindow(*curve->GetLinkedCurve()) : nullptr)
            partner->setFocus();
    } else if (command == RandomSettings) {
        EditRandomSettings();
    } else {
        graphCommands.Execute(command, line);
    }

    // The arrangement decides the window's height, and a curve over life goes off with its partner.
    if (host) {
        host->UpdateLayout();
        host->InvalidateWindows();
    }
    AfterEdit();
}

void CParametrWnd::SetWindowState(SizeState state)
{
    if (host)
        host->SetWindowState(*this, state);
}

void CParametrWnd::ShowContextMenu(QPoint screenPosition)
{
    if (!GetParam())
        return;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const std::vector<GraphCommand>& group : GetMenuGroups(graph)) {
        for (const GraphCommand command : group) {
            QAction* action = menu->addAction(MakeGlyphIcon(command, *GetParam(), randomFlagged, devicePixelRatio()),
                                              GetCommandText(command));
            action->setObjectName(QString::number(static_cast<int>(command)));
            action->setCheckable(command == SideBySide || command == Stacked);
            action->setChecked(command == (graph.IsStacked() ? Stacked : SideBySide));
            connect(
                action, &QAction::triggered, this, [=, this] { ExecuteCommand(command); }, Qt::QueuedConnection);
        }
        menu->addSeparator();
    }

    const bool offersCurves = graph.GetCurveCount() > 1 && GetSizeState() != SizeState::Collapsed;
    for (int entry = 0; offersCurves && entry < graph.GetCurveCount(); ++entry) {
        QAction* action = menu->addAction(GetCurveIcon(*graph.GetParam(entry)), GetCurveCaption(graph, entry));
        action->setCheckable(true);
        action->setChecked(graph.IsCurveVisible(entry));
        connect(action, &QAction::triggered, this, [=, this] {
            graph.ToggleCurve(entry);
            RevealCurve(*GetParam());
        });
    }
    menu->popup(screenPosition);
}

void CParametrWnd::EditRandomSettings()
{
    const CRandomParam* settings = graphCommands.GetRandomSettings();
    if (!settings)
        return;
    CDialogRandom dialog(*settings, *GetParam(), this);
    if (dialog.exec() != QDialog::Accepted || !GetParam())
        return;
    *graphCommands.GetRandomSettings() = dialog.GetSettings();
    graphCommands.SaveRandomSettings();
}

void CParametrWnd::EditCoordinates(PointRef point)
{
    const VECTOR2 position = GetParam()->GetPoint(point.line, point.index)->position;
    CDialogCoordinates dialog(*GetParam(), position, this);
    if (dialog.exec() == QDialog::Accepted && GetParam() && dialog.GetPosition(*GetParam()) != position) {
        graphCommands.PlacePoint(point, dialog.GetPosition(*GetParam()));
        AfterEdit();
    }
}

}  // namespace Zuverida
