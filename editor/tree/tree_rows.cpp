#include "editor/tree/tree_rows.h"

#include "editor/base/qt_text.h"
#include "editor/tree/icons/icon_pairs.h"
#include "editor/tree/model/editing.h"
#include "editor/tree/model/nodes.h"
#include "engine/base/scoped_value.h"
#include "engine/model/emitter/emitter_definition.h"

#include <QLineEdit>
#include <QTreeWidgetItemIterator>

namespace Zuverida {

class TreeRows::Row : public QTreeWidgetItem {
public:
    explicit Row(TreeRows& tree) : tree(tree)
    {
        setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    }

    QVariant data(int column, int role) const override
    {
        if (role != Qt::DecorationRole)
            return QTreeWidgetItem::data(column, role);
        const TreeNode node = tree.GetNode(this);
        return node.item ? tree.images.GetIcon(tree.document.File().icons, node, isExpanded() && childCount() > 0)
                         : QIcon();
    }

    /// A typed name goes to the document, and comes back from there.
    void setData(int column, int role, const QVariant& value) override
    {
        if (role != Qt::EditRole)
            QTreeWidgetItem::setData(column, role, value);
        else if (const TreeNode node = tree.GetNode(this); node.item && value.toString() != text(0))
            Rename(tree.document, node, ToUtf8(value.toString()));
    }

    NodePlace place;

private:
    TreeRows& tree;
};

TreeRows::TreeRows(CParticlesDoc& document, QWidget* parent) : QTreeWidget(parent), document(document)
{
    setHeaderHidden(true);
    setIconSize(kIconSize);
    setUniformRowHeights(true);
    setEditTriggers(SelectedClicked);

    connect(&document, &CParticlesDoc::ModelReplaced, this, &TreeRows::OnModelReplaced);
    connect(&document, &CParticlesDoc::ViewsOutdated, this, &TreeRows::Follow);
    // Pictures are looked up when they are painted.
    connect(&document, &CParticlesDoc::StateChanged, viewport(), qOverload<>(&QWidget::update));
    connect(this, &QTreeWidget::itemExpanded, this, [this](auto* row) { OnItemExpanded(row, true); });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](auto* row) { OnItemExpanded(row, false); });
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!following)
            this->document.Select(GetNode(selectedItems().value(0)));
    });
    Follow();
}

TreeNode TreeRows::GetNode(const QTreeWidgetItem* row) const
{
    return row ? document.FindNode(static_cast<const Row*>(row)->place) : TreeNode{};
}

QTreeWidgetItem* TreeRows::FindRow(const TreeNode& node) const
{
    const NodePlace place = document.GetPlace(node);
    QTreeWidgetItem* itemRow = invisibleRootItem();
    for (const int index : place.items)
        itemRow = itemRow ? itemRow->child(index) : nullptr;
    if (!node.item || !itemRow)
        return nullptr;
    for (QTreeWidgetItemIterator row(itemRow); *row; ++row) {
        if (static_cast<const Row*>(*row)->place == place)
            return *row;
    }
    return nullptr;
}

void TreeRows::OnRename()
{
    FinishRename();
    if (QTreeWidgetItem* row = FindRow(document.GetSelection())) {
        scrollToItem(row);
        editItem(row);
    }
}

void TreeRows::CancelRename()
{
    for (QLineEdit* field : viewport()->findChildren<QLineEdit*>()) {
        if (!field->isHidden())
            closeEditor(field, QAbstractItemDelegate::NoHint);
    }
}

// Ctrl is the key for copying, so it must not take the selection off the row that is about to be dragged.
QItemSelectionModel::SelectionFlags TreeRows::selectionCommand(const QModelIndex& index, const QEvent*) const
{
    return index.isValid() ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::NoUpdate;
}

void TreeRows::OnModelReplaced()
{
    CancelRename();
    images.ForgetUnused();
    const bool isAnotherDocument = !document.CanUndo() && !document.CanRedo();
    if (isAnotherDocument)
        openTypes.clear();
}

void TreeRows::Follow()
{
    const ScopedValue guard(following, true);
    const TreeNode selection = document.GetSelection();
    if (state() == EditingState && GetNode(currentItem()) != selection)
        CancelRename();

    OpenAncestors(selection);
    if (selection.type) {
        for (const auto& type : EmitterOf(selection).GetParticlesTypes()) {
            if (selection.type->IsDescendantOf(*type))
                openTypes.insert(type->key);
        }
    }
    FollowChildren(*invisibleRootItem(), {}, {});
    FollowSelection();
    viewport()->update();
}

void TreeRows::FollowChildren(QTreeWidgetItem& parentRow, const TreeNode& parent, const NodePlace& parentPlace)
{
    const std::vector<TreeNode> children = ChildrenOf(document.GetRootFolder(), parent);
    while (parentRow.childCount() > std::ssize(children))
        delete parentRow.takeChild(parentRow.childCount() - 1);
    QList<QTreeWidgetItem*> newRows;
    while (parentRow.childCount() + newRows.size() < std::ssize(children))
        newRows << new Row(*this);
    if (!newRows.isEmpty())
        parentRow.addChildren(newRows);

    for (int index = 0; const TreeNode& node : children) {
        auto& row = static_cast<Row&>(*parentRow.child(index));
        row.place = parentPlace;
        if (node.type)
            row.place.type = EmitterOf(node).IndexOf(*node.type);
        else
            row.place.items.push_back(index);
        row.setText(0, ToQt(node.Name()));
        FollowChildren(row, node, row.place);
        if (row.isExpanded() != IsOpen(node)) {
            scheduleDelayedItemsLayout();  // one layout for all rows, in place of one for each
            row.setExpanded(IsOpen(node));
        }
        ++index;
    }
}

void TreeRows::FollowSelection()
{
    QTreeWidgetItem* row = FindRow(document.GetSelection());
    if (!row) {
        selectionModel()->clear();
    } else if (row != currentItem() || !row->isSelected()) {
        setCurrentItem(row);
        scrollToItem(row);
    }
}

bool TreeRows::IsOpen(const TreeNode& node) const
{
    return node.type ? openTypes.contains(node.type->key) : node.item->expanded;
}

void TreeRows::SetOpen(const TreeNode& node, bool open)
{
    if (!node.type)
        node.item->expanded = open;
    else if (open)
        openTypes.insert(node.type->key);
    else
        openTypes.erase(node.type->key);
}

void TreeRows::OnItemExpanded(const QTreeWidgetItem* row, bool open)
{
    const TreeNode node = GetNode(row);
    if (following || !node.item)
        return;
    SetOpen(node, open);
    if (!open && IsWithin(document.GetSelection(), node))
        document.Select(node);
}

}  // namespace Zuverida
