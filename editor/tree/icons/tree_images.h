#pragma once

#include "engine/base/bytes.h"
#include "engine/model/items/tree_node.h"

#include <QIcon>

#include <map>
#include <vector>

namespace Zuverida {

struct TreeIcons;

/// The number of the picture that a node shows. Those from `kFirstItemIcon` on are the document's.
int GetNodeImage(const TreeNode& node, bool open);

/// The pictures of the project tree: its fixed ones, and those of the document, decoded when first shown.
class TreeImages {
public:
    TreeImages();

    /// An emitter whose picture is missing or damaged shows the default one.
    QIcon GetIcon(const TreeIcons& icons, const TreeNode& node, bool open);
    /// The picture of an enabled type without children, whatever the type: for a list where types are leaves.
    QIcon GetTypeIcon() const;
    /// Drops what was decoded from pictures that no document and no undo step has any more.
    void ForgetUnused();

private:
    std::vector<QIcon> fixed;
    QIcon defaults[2];
    /// Null where the default is to be shown.
    std::map<SharedBytes, QIcon> decoded;
};

}  // namespace Zuverida
