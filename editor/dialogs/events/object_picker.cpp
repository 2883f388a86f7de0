#include "editor/dialogs/events/object_picker.h"

#include "editor/base/language.h"
#include "editor/document/document.h"
#include "editor/tree/model/nodes.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/model/items/scene_item.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTreeWidget>

namespace Zuverida {
namespace {

constexpr int kNodeRole = Qt::UserRole;

}  // namespace

bool AcceptsNode(PickerFilter filter, const TreeNode& node)
{
    switch (filter) {
    case PickerFilter::Obstacles:
        return !node.type && node.item->IsObstacle();
    case PickerFilter::Winds:
        return !node.type && node.item->IsWind();
    case PickerFilter::FirstLevelTypes:
    case PickerFilter::CreatedTypes:
        return node.type && !node.type->GetParentParticles();
    }
    return false;
}

CDialogTreeParam::CDialogTreeParam(CParticlesDoc& document, PickerFilter filter, std::optional<TreeNode> preselected,
                                   QWidget* parent)
    : QDialog(parent), document(document), filter(filter), preselected(preselected), tree(new QTreeWidget)
{
    setWindowTitle(Text("TreeParam_Title"));
    tree->setObjectName("1395");
    tree->setHeaderHidden(true);
    tree->setMinimumSize(320, 380);
    auto* buttons = new QDialogButtonBox;
    ok = buttons->addButton(Text("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName("1");
    buttons->addButton(Text("Cancel"), QDialogButtonBox::RejectRole)->setObjectName("2");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tree);
    layout->addWidget(buttons);

    Build();
    // By the selection, not the current row: a tree that takes the focus makes a row current that nobody chose.
    connect(tree, &QTreeWidget::itemSelectionChanged, this, [this] { OnSelectionChanged(); });
    for (const auto signal : {&QTreeWidget::itemExpanded, &QTreeWidget::itemCollapsed})
        connect(tree, signal, this, [this](QTreeWidgetItem* row) { UpdateImage(*row); });
    OnSelectionChanged();
    tree->setFocus();
}

void CDialogTreeParam::Build()
{
    QTreeWidgetItem* found = nullptr;
    for (const TreeNode& node : ListRows(document.GetRootFolder())) {
        if (!AcceptsNode(filter, node))
            continue;
        std::vector<TreeNode> chain{node};
        for (auto parent = node.Parent(); parent; parent = parent->Parent())
            chain.insert(chain.begin(), *parent);
        QTreeWidgetItem* row = AddChain(chain);
        if (preselected && node == *preselected)
            found = row;
    }
    if (found) {
        // Opened before the tree reports its expansions, so their open pictures are set here.
        for (QTreeWidgetItem* up = found->parent(); up; up = up->parent()) {
            up->setExpanded(true);
            UpdateImage(*up);
        }
        tree->setCurrentItem(found);
    }
}

QTreeWidgetItem* CDialogTreeParam::AddChain(const std::vector<TreeNode>& chain)
{
    QTreeWidgetItem* parent = tree->invisibleRootItem();
    for (const TreeNode& node : chain) {
        QTreeWidgetItem* row = nullptr;
        for (int i = 0; i < parent->childCount() && !row; ++i) {
            const int index = parent->child(i)->data(0, kNodeRole).toInt();
            row = nodes[index] == node ? parent->child(i) : nullptr;
        }
        if (!row) {
            row = new QTreeWidgetItem(parent, {QString::fromStdString(node.Name())});
            row->setData(0, kNodeRole, static_cast<int>(nodes.size()));
            nodes.push_back(node);
            UpdateImage(*row);
        }
        parent = row;
    }
    return parent;
}

void CDialogTreeParam::UpdateImage(QTreeWidgetItem& row)
{
    const TreeNode& node = nodes[row.data(0, kNodeRole).toInt()];
    // Child types are never offered, and a switched-off type may still be a target, so every type looks the same.
    if (node.type) {
        row.setIcon(0, images.GetTypeIcon());
        return;
    }
    const bool open = row.isExpanded() && row.childCount() > 0;
    row.setIcon(0, images.GetIcon(document.File().icons, node, open));
}

const QTreeWidgetItem* CDialogTreeParam::GetSelectedRow() const
{
    const QList<QTreeWidgetItem*> selected = tree->selectedItems();
    return selected.isEmpty() ? nullptr : selected.front();
}

void CDialogTreeParam::OnSelectionChanged()
{
    const QTreeWidgetItem* row = GetSelectedRow();
    ok->setEnabled(row && row->childCount() == 0);
}

void CDialogTreeParam::accept()
{
    const QTreeWidgetItem* row = GetSelectedRow();
    if (!row || row->childCount() > 0)
        return;
    chosen = nodes[row->data(0, kNodeRole).toInt()];
    QDialog::accept();
}

}  // namespace Zuverida
