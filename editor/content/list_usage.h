#pragma once

// Who links to a managed list of pictures or models.

#include "engine/model/items/tree_node.h"

#include <QStringList>

#include <vector>

namespace Zuverida {

class CDoruvFileEditor;
class CListLib;

struct ListUsage {
    std::vector<TreeNode> nodes;  ///< in tree order
    QStringList materials;        ///< the names of shared materials
    QStringList variables;        ///< and of shader variables

    bool IsEmpty() const { return nodes.empty() && materials.empty() && variables.empty(); }
};

ListUsage GetUsage(const CDoruvFileEditor& file, const CListLib& managed);

/// As a list of users shows it: "folder/emitter->type", and "/emitter" at the top.
QString DescribeNode(const TreeNode& node);

/// Makes every link to `managed` name the list `id` of the same manager instead. False when there was none.
bool ApplyToItems(CDoruvFileEditor& file, const CListLib& managed, int id);

}  // namespace Zuverida
