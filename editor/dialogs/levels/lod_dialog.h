#pragma once

#include "editor/tree/icons/tree_images.h"
#include "editor/widgets/dialog_ext.h"
#include "engine/model/items/lod.h"

#include <QTimer>

class QComboBox;
class QListWidget;
class QTreeWidget;

namespace Zuverida {

/// The levels of detail of an emitter or of a group: the levels, each switched in from a camera distance, and their
/// variants, each of which another 3D emitter of the project may stand in for. A group's emitters keep levels of the
/// same shape as the group's. It edits the items' lists in place; OK records what changed as one undo step, and Cancel
/// puts every list back. The window's place is kept in "lod1.pto".
class CDialogLOD : public CDialogValuer {
public:
    /// `item` is an emitter or a folder.
    CDialogLOD(CParticlesDoc& document, CItem2& item, QWidget* parent = nullptr);
    /// Keeps the window's place in "lod1.pto" in the work folder.
    ~CDialogLOD() override;

    void accept() override;
    void reject() override;

    /// After OK: the items and their new lists, and the identifiers that items named as stand-ins were given (the
    /// items have their own lists and identifiers again until the opener records them).
    struct Result {
        std::vector<CItem2*> items;
        std::vector<CLODs> lists;
        std::vector<std::pair<TreeNode, int>> identifiers;
    };
    Result TakeResult() { return {std::move(edited), std::move(saved), std::move(givenIds)}; }

private:
    CLODs& Main() const { return edited.front()->lods; }
    CLOD* CurrentLevel() const;
    CLODVariant* CurrentVariant() const;
    /// Brings the levels of each emitter of a group in line with the group's.
    void AlignGroup();
    /// Applies `change` to the list of every edited item.
    void ForEach(const std::function<void(CLODs&)>& change);
    void RefreshLevels();
    void RefreshVariants();
    void RefreshShowLevels();
    void BuildOtherEmitters();
    void OnOtherEmitterChosen();
    /// Takes back the identifiers given while the dialog was open.
    void ForgetGivenIds();
    /// Has the scene load the effect again when the lists differ from those it shows, so that it plays the levels
    /// as they are now.
    void FollowInScene();

    CParticlesDoc& document;
    CItem2& item;
    /// The item first, then the emitters of a group.
    std::vector<CItem2*> edited;
    std::vector<CLODs> saved;
    std::vector<std::pair<TreeNode, int>> givenIds;
    std::vector<int> formerIds;
    QListWidget* levels;
    QComboBox* variants;
    QComboBox* shownLevel;
    QTreeWidget* others;
    std::vector<TreeNode> otherNodes;
    TreeImages images;
    bool refreshing = false;
    /// The camera distance that the scene's zoom of the item stands for.
    double GetCameraDistance() const;
    void SetCameraDistance(double distance);

    /// How the scene showed the item when the dialog opened; it shows it so again when the dialog closes.
    ViewFactors savedView;
    Camera savedCamera;
    double shownCameraDistance = 0;
    /// The lists that the scene was last loaded with.
    std::vector<CLODs> shown;
    /// Gathers the edits of a drag, so that the scene is not loaded again on every pixel.
    QTimer sceneTimer;
};

/// Levels of Detail: see `CDialogLOD`.
void RunLodDialog(CParticlesDoc& document, QWidget* parent);

}  // namespace Zuverida
