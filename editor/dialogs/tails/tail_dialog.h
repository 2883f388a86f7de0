#pragma once

#include "editor/tree/icons/tree_images.h"
#include "editor/widgets/dialog_ext.h"
#include "engine/model/emitter/type_settings.h"

#include <map>

class QTreeWidget;
class QTreeWidgetItem;

namespace Zuverida {

class CParticlesLib;

/// The tree of the tail dialog: the particle types of the emitter whose type is selected in the project tree (with
/// nothing selected, the whole project), with the project tree's texts and icons.
class CTreeTail {
public:
    explicit CTreeTail(QTreeWidget& tree) : tree(tree) {}

    /// Fills the tree and answers the row of `opened`; null when it is not there. Every type copied keeps its tail
    /// settings as they are now in `saved`.
    QTreeWidgetItem* Copy(CParticlesDoc& document, const CParticlesLib* opened,
                          std::map<CParticlesLib*, DORUV_TAIL>& saved);
    /// Null for a row that is no particle type.
    CParticlesLib* GetParticles(const QTreeWidgetItem* row) const;

private:
    QTreeWidgetItem* CopyChildren(CParticlesDoc& document, const TreeNode& node, QTreeWidgetItem& under,
                                  const CParticlesLib* opened, std::map<CParticlesLib*, DORUV_TAIL>& saved);

    QTreeWidget& tree;
    std::vector<TreeNode> nodes;
    TreeImages images;
};

/// How the particle types of an emitter fill the way when a host moves the emitter with its tail. It edits the types'
/// records in place; the opener keeps the outcome as one step or puts them back.
class CDialogTail : public CDialogValuer {
public:
    CDialogTail(CParticlesDoc& document, QWidget* parent = nullptr);

    /// The records of the types that the tree shows, as they were when the dialog opened.
    const std::map<CParticlesLib*, DORUV_TAIL>& GetSaved() const { return saved; }
    /// The type whose settings are shown; null for none.
    CParticlesLib* GetShown() const { return shown; }

private:
    void Refresh();
    DORUV_TAIL& Tail();

    QTreeWidget* tree;
    CTreeTail tails;
    std::map<CParticlesLib*, DORUV_TAIL> saved;
    CParticlesLib* shown = nullptr;
    /// What the controls work on while no type is shown.
    DORUV_TAIL spare;
};

/// Whether a tail flag that is on changes anything for `type`: single source only with several sources (a parent type,
/// or fixed directions or heights), direction not for a flat emitter in a 3D scene. The dialog shows such a flag on but
/// lets nobody change it.
bool IsFlagMeaningful(const CParticlesLib& type, bool DORUV_TAIL::*flag);

/// Tail configuration: one undo step when OK changed the tail of any type, and none otherwise.
void RunTailDialog(CParticlesDoc& document, QWidget* parent);

}  // namespace Zuverida
