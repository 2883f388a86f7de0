// The panel of the storage dialog: its cells, the uses that a right click lists, and the drags between cells.

#include "editor/editors/storage/storage_dialog.h"

#include "editor/base/language.h"
#include "editor/content/list_usage.h"
#include "engine/model/file/effect_file.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

namespace Zuverida {

CManagerBlank::CManagerBlank(CDialogManager& owner) : owner(owner)
{
    setObjectName("1138");
}

GroupObject* CManagerBlank::GetCurrentEntry() const
{
    Group* group = GetCurrentGroup();
    GroupObject* entry = group ? group->GetAt(GetCurrentCell()) : nullptr;
    return entry && entry->IsValid() ? entry : nullptr;
}

bool CManagerBlank::CanDrag() const
{
    return owner.GetMode() & CDialogManager::kDrag;
}

void CManagerBlank::OnDropOnCell(int target, bool copy)
{
    owner.MergeOnto(target, copy);
}

void CManagerBlank::mousePressEvent(QMouseEvent* event)
{
    // Not in the middle of a drag or a band, whose release the menu would take.
    const bool listsUses = event->button() == Qt::RightButton && !IsLeftGestureRunning(*event);
    ATreeBlank::mousePressEvent(event);
    if (listsUses && GetCurrentSection()) {
        const int cell = GetCurrentSection()->HitTest(event->position().toPoint());
        if (cell >= 0)
            ShowUses(cell, event->globalPosition().toPoint());
    }
}

void CManagerBlank::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Anywhere on the panel, as Select does.
    if (event->button() == Qt::LeftButton)
        owner.accept();
}

void CManagerBlank::ShowUses(int cell, QPoint globalPoint)
{
    GroupObject* entry = GetCurrentGroup()->GetAt(cell);
    if (!entry || !entry->IsValid())
        return;
    CDoruvFileEditor& file = GetCurrentGroup()->GetFile();
    const ListUsage usage = GetUsage(file, *entry->GetList());
    if (usage.IsEmpty())
        return;
    QMenu menu(this);
    menu.setObjectName("uses");
    std::vector<std::pair<QAction*, TreeNode>> lines;
    for (const TreeNode& node : usage.nodes) {
        QAction* line = menu.addAction(DescribeNode(node));
        line->setEnabled(!owner.Chooses() && owner.IsTreeEditable());
        line->setCheckable(true);
        line->setChecked(owner.IsSelectedInTree(node));
        lines.emplace_back(line, node);
    }
    if (!usage.materials.isEmpty() && !menu.isEmpty())
        menu.addSeparator();
    for (const QString& material : usage.materials)
        menu.addAction(Text("Storage material use") + material)->setEnabled(false);
    if (!usage.variables.isEmpty() && !menu.isEmpty())
        menu.addSeparator();
    for (const QString& variable : usage.variables)
        menu.addAction(Text("Storage variable use") + variable)->setEnabled(false);
    const QAction* chosen = menu.exec(globalPoint);
    for (const auto& [line, node] : lines)
        if (line == chosen)
            owner.SelectInTree(node);
}

void CManagerBlank::dragEnterEvent(QDragEnterEvent* event)
{
    event->setAccepted(!owner.Chooses() && event->mimeData()->hasUrls());
}

void CManagerBlank::dropEvent(QDropEvent* event)
{
    if (owner.Chooses() || !event->mimeData()->hasUrls())
        return;
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    const int cell = GetCurrentSection() ? GetCurrentSection()->HitTest(event->position().toPoint()) : -1;
    if (std::unique_ptr<CListLib> loaded = GetCurrentGroup() ? GetCurrentGroup()->LoadFiles(paths) : nullptr)
        owner.ApplyLoaded(*loaded, cell);
    event->acceptProposedAction();
}

}  // namespace Zuverida
