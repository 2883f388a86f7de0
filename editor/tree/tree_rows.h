#pragma once

#include "editor/document/document.h"
#include "editor/tree/icons/tree_images.h"

#include <QTreeWidget>

#include <set>

namespace Zuverida {

/// A tree control that mirrors the document: its nodes, which of them are open, and its selection, both ways.
/// Rows hold places and no pointers, and are reused, so following the document never disturbs a click or the scrolling.
class TreeRows : public QTreeWidget {
public:
    TreeRows(CParticlesDoc& document, QWidget* parent);

    /// The root for no row.
    TreeNode GetNode(const QTreeWidgetItem* row) const;
    /// Null for a node that the tree does not show.
    QTreeWidgetItem* FindRow(const TreeNode& node) const;

    /// Lets the user type over the name of the selected node. Escape leaves the name as it was.
    void OnRename();
    /// Accepts a name that is being typed, and takes the focus.
    void FinishRename() { setFocus(); }

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event) const override;

    CParticlesDoc& document;

private:
    class Row;

    void OnModelReplaced();
    void Follow();
    void FollowChildren(QTreeWidgetItem& parentRow, const TreeNode& parent, const NodePlace& parentPlace);
    void FollowSelection();
    void CancelRename();
    bool IsOpen(const TreeNode& node) const;
    void SetOpen(const TreeNode& node, bool open);
    void OnItemExpanded(const QTreeWidgetItem* row, bool open);

    TreeImages images;
    /// Particle types do not store whether they are open; these are the keys of those that are.
    std::set<int> openTypes;
    bool following = false;
};

}  // namespace Zuverida
