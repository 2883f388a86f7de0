// The other 3D emitters of the project that may stand in for a variant.

#include "editor/dialogs/levels/lod_dialog.h"

#include "editor/document/document.h"
#include "editor/tree/model/identifiers.h"
#include "editor/tree/model/nodes.h"
#include "engine/model/emitter/emitter_definition.h"

#include <QComboBox>
#include <QListWidget>
#include <QTreeWidget>

namespace Zuverida {
namespace {

constexpr int kNodeRole = Qt::UserRole;

}  // namespace

void CDialogLOD::BuildOtherEmitters()
{
    others->clear();
    otherNodes.clear();
    const CLODVariant* current = CurrentVariant();
    // An identifier that no item carries any more names none.
    const std::vector<TreeNode> rows = ListRows(document.GetRootFolder());
    if (current && current->NamesOtherItem() && std::ranges::none_of(rows, [&](const TreeNode& node) {
            return !node.type && node.Id() == current->otherEmitter;
        }))
        CurrentVariant()->otherEmitter = 0;

    std::vector<int> taken;
    for (const CLOD& level : Main().levels) {
        for (const CLODVariant& variant : level.variants) {
            if (&variant != current && variant.useOtherEmitter)
                taken.push_back(variant.otherEmitter);
        }
    }
    const TreeNode selected = document.GetSelection();
    QTreeWidgetItem* chosen = nullptr;
    for (const TreeNode& node : rows) {
        if (!IsNodeItemReady(node, selected) || node.item == &item ||
            (IsIdentifier(node.Id()) && std::ranges::find(taken, node.Id()) != taken.end()))
            continue;
        std::vector<TreeNode> chain{node};
        for (auto parent = node.Parent(); parent; parent = parent->Parent())
            chain.insert(chain.begin(), *parent);
        QTreeWidgetItem* under = others->invisibleRootItem();
        for (const TreeNode& link : chain) {
            QTreeWidgetItem* row = nullptr;
            for (int index = 0; index < under->childCount() && !row; ++index) {
                const int at = under->child(index)->data(0, kNodeRole).toInt();
                row = otherNodes[static_cast<std::size_t>(at)] == link ? under->child(index) : nullptr;
            }
            if (!row) {
                row = new QTreeWidgetItem(under, {QString::fromStdString(link.Name())});
                row->setData(0, kNodeRole, static_cast<int>(otherNodes.size()));
                row->setIcon(0, images.GetIcon(document.File().icons, link, false));
                otherNodes.push_back(link);
            }
            under = row;
            // A folder that plays as a group stands in from its row above its emitters.
            if (current && IsIdentifier(current->otherEmitter) && !link.type && link.Id() == current->otherEmitter)
                chosen = row;
        }
    }
    others->expandAll();
    others->setCurrentItem(chosen);
}

void CDialogLOD::UpdateOtherImage(QTreeWidgetItem& row)
{
    const TreeNode& node = otherNodes[static_cast<std::size_t>(row.data(0, kNodeRole).toInt())];
    const bool open = row.isExpanded() && row.childCount() > 0;
    row.setIcon(0, images.GetIcon(document.File().icons, node, open));
}

void CDialogLOD::OnOtherEmitterChosen()
{
    CLODVariant* variant = CurrentVariant();
    const QTreeWidgetItem* row = others->currentItem();
    if (!variant || !row)
        return;
    const TreeNode& node = otherNodes[static_cast<std::size_t>(row->data(0, kNodeRole).toInt())];
    // An emitter, or a folder that plays as one group.
    const auto* folder = dynamic_cast<const CFolder*>(node.item);
    if (node.type || !(node.item->IsParticleSystem() || (folder && folder->animated)))
        return;
    if (!IsIdentifier(node.Id())) {
        const int id = NewItemId(document.GetRootFolder());
        formerIds.push_back(std::exchange(node.Id(), id));
        givenIds.emplace_back(node, id);
    }
    variant->otherEmitter = node.Id();
}

}  // namespace Zuverida
