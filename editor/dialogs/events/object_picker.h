#pragma once

#include "editor/tree/icons/tree_images.h"

#include <QDialog>

#include <optional>

class QTreeWidget;
class QTreeWidgetItem;
class QPushButton;

namespace Zuverida {

class CParticlesDoc;

/// What the picker offers.
enum class PickerFilter { Obstacles = 0, Winds = 1, FirstLevelTypes = 2, CreatedTypes = 3 };

/// Whether the picker offers `node` under `filter`: obstacles, winds, or particle types that no other type emits.
bool AcceptsNode(PickerFilter filter, const TreeNode& node);

/// The modal dialog in which the user picks one obstacle, wind or particle type of the project as the target of an
/// event. It shows the project tree reduced to what the filter accepts and the nodes on the way there; only a leaf can
/// be chosen.
class CDialogTreeParam : public QDialog {
public:
    CDialogTreeParam(CParticlesDoc& document, PickerFilter filter, std::optional<TreeNode> preselected,
                     QWidget* parent = nullptr);

    /// After OK.
    std::optional<TreeNode> GetChosen() const { return chosen; }

    void accept() override;

private:
    void Build();
    QTreeWidgetItem* AddChain(const std::vector<TreeNode>& chain);
    void UpdateImage(QTreeWidgetItem& row);
    /// Null when nothing is selected.
    const QTreeWidgetItem* GetSelectedRow() const;
    void OnSelectionChanged();

    CParticlesDoc& document;
    PickerFilter filter;
    std::optional<TreeNode> preselected;
    std::optional<TreeNode> chosen;
    std::vector<TreeNode> nodes;
    TreeImages images;
    QTreeWidget* tree;
    QPushButton* ok;
};

}  // namespace Zuverida
