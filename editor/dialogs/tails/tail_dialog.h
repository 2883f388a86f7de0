#pragma once

#include "editor/tree/icons/tree_images.h"
#include "editor/widgets/dialog_ext.h"
#include "engine/base/math.h"
#include "engine/model/emitter/type_settings.h"
#include "engine/model/items/item_settings.h"

#include <QTimer>

#include <map>
#include <memory>
#include <optional>

class QTreeWidget;
class QTreeWidgetItem;

namespace Zuverida {

class Commands;
class CSceneToolbar;

class CItem2;
class CParticlesLib;
class CParticleSystemLib;
class CTVTail;
class ScenePreview;

/// The tree of the tail dialog: the particle types of the emitter whose type is selected in the project tree (with
/// nothing selected, the whole project), with the project tree's texts and icons: a row that is expanded and has
/// rows below it shows the open picture, as in the project tree.
class CTreeTail {
public:
    explicit CTreeTail(QTreeWidget& tree);

    /// Fills the tree and answers the row of `opened`; null when it is not there. Every type copied keeps its tail
    /// settings as they are now in `saved`.
    QTreeWidgetItem* Copy(CParticlesDoc& document, const CParticlesLib* opened,
                          std::map<CParticlesLib*, DORUV_TAIL>& saved);
    /// Null for a row that is no particle type.
    CParticlesLib* GetParticles(const QTreeWidgetItem* row) const;

private:
    QTreeWidgetItem* CopyChildren(CParticlesDoc& document, const TreeNode& node, QTreeWidgetItem& under,
                                  const CParticlesLib* opened, std::map<CParticlesLib*, DORUV_TAIL>& saved);
    void ShowIcon(QTreeWidgetItem& row);

    QTreeWidget& tree;
    CParticlesDoc* document = nullptr;
    std::vector<TreeNode> nodes;
    TreeImages images;
};

/// How the particle types of an emitter fill the way when a host moves the emitter with its tail. It edits the types'
/// records in place; the opener keeps the outcome as one step or puts them back.
///
/// Beside them a preview plays the emitter and moves it with its tail, every few seconds, between two positions or to
/// random ones, or at once to a point clicked; those movement settings are the emitter's `TAIL_PREVIEW`.
class CDialogTail : public CDialogValuer {
public:
    /// With the main window's `commands`, the scene's frame has their switches of the form, the grid and the axes.
    CDialogTail(CParticlesDoc& document, Commands* commands = nullptr, QWidget* parent = nullptr);
    ~CDialogTail() override;

    /// The movement settings as the dialog has them now, and the item that keeps them; null when nothing plays.
    const TAIL_PREVIEW& GetMovement() const { return movement; }
    CItem2* GetMovementOwner() const { return movementOwner; }
    CTVTail& GetPreview() const { return *view; }
    /// One move of the preview's emitter to its next target.
    void MoveStep();

    /// The records of the types that the tree shows, as they were when the dialog opened.
    const std::map<CParticlesLib*, DORUV_TAIL>& GetSaved() const { return saved; }
    /// The type whose settings are shown; null for none.
    CParticlesLib* GetShown() const { return shown; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Refresh();
    DORUV_TAIL& Tail();
    QWidget* MakeMovementGroup(bool is3d);
    /// After the random-movement option has changed: the emitter starts again, at position 1 or at the origin.
    void ApplyRandomMovement();
    void RestartMoveTimer();

    QTreeWidget* tree;
    CTreeTail tails;
    std::map<CParticlesLib*, DORUV_TAIL> saved;
    CParticlesLib* shown = nullptr;
    /// What the controls work on while no type is shown.
    DORUV_TAIL spare;

    CParticlesDoc& document;
    /// Null without the main window's commands.
    Commands* commands;
    std::unique_ptr<ScenePreview> scenePreview;
    CTVTail* view = nullptr;
    CSceneToolbar* toolbar = nullptr;
    CItem2* movementOwner = nullptr;
    TAIL_PREVIEW movement;
    QTimer moveTimer;
    /// The delay that the timer runs with; negative forces a new one.
    float delayInEffect = -1;
    std::optional<VECTOR3> clicked;
    /// The show-all flags of the emitters that play, as they were.
    std::vector<std::pair<CParticleSystemLib*, bool>> showAll;
};

/// Whether a tail flag that is on changes anything for `type`: single source only with several sources (a parent type,
/// or fixed directions or heights), direction not for a flat emitter in a 3D scene (`scene3d`: the emitter or group
/// that plays is 3D). The dialog shows such a flag on but lets nobody change it.
bool IsFlagMeaningful(const CParticlesLib& type, bool DORUV_TAIL::*flag, bool scene3d);

/// Tail configuration: one undo step when OK changed the tail of any type, and none otherwise. The movement settings of
/// the preview are kept with that step, and dropped on Cancel.
void RunTailDialog(CParticlesDoc& document, Commands& commands, QWidget* parent);

}  // namespace Zuverida
