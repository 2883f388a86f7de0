#pragma once

#include "editor/curves/dialog_graph_host.h"
#include "editor/tree/icons/tree_images.h"
#include "editor/widgets/dialog_ext.h"
#include "engine/curves/curve_view.h"
#include "engine/model/items/lod.h"

#include <QPointer>
#include <QTimer>

#include <memory>
#include <optional>
#include <utility>

class QCheckBox;
class QComboBox;
class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace Zuverida {

class CParametrWnd;
class CParamLib;
class CParticleSystemLib;
class CSceneToolbar;
class CTVLOD;
class Commands;
class DialogScope;
class ScenePreview;

/// The levels of detail of an emitter or of a group: the levels, each switched in from a camera distance, and their
/// variants. Another 3D emitter of the project may stand in for a variant, or the variant changes some curves of the
/// emitter's particle types: by a factor, or by a curve of its own, which the curve window at the bottom edits. A
/// group's emitters keep levels of the same shape as the group's, and each has curves of its own in a variant.
///
/// It edits the items' lists in place, and plays the effect with them in a scene window of its own, whose camera the
/// user can move away. OK records what changed as one undo step, and Cancel puts every list back. The window's place is
/// kept in "lod1.pto".
class CDialogLOD : public CDialogValuer {
public:
    /// `item` is an emitter or a folder. `commands` are the main window's: the curve window's Edit commands are bound
    /// there.
    CDialogLOD(CParticlesDoc& document, Commands& commands, DialogScope& scope, CItem2& item,
               QWidget* parent = nullptr);
    /// Keeps the window's place in "lod1.pto" in the work folder.
    ~CDialogLOD() override;

    void accept() override;
    void reject() override;

    CTVLOD& GetSceneWindow() const { return *sceneWindow; }
    CParametrWnd& GetCurveWindow() const { return *curveWindow; }

    /// After OK: the items and their new lists, and the identifiers that items named as stand-ins were given (the
    /// items have their own lists and identifiers again until the opener records them).
    struct Result {
        std::vector<CItem2*> items;
        std::vector<CLODs> lists;
        std::vector<std::pair<TreeNode, int>> identifiers;
    };
    Result TakeResult() { return {std::move(edited), std::move(saved), std::move(givenIds)}; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Where a line of the curve tree keeps its `CurveLine`.
    static constexpr int kLineRole = Qt::UserRole + 1;

    /// The particle type of a `CurveLine` that is one of the emitter's own curves.
    static constexpr int kEmitterLine = -1;
    /// A curve of the curve tree: the edited emitter, its particle type (or `kEmitterLine`) and the parameter's number.
    struct CurveLine {
        int emitter = -1;
        int type = -1;
        int parameter = -1;
    };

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
    /// After a level or variant was removed, the same position may hold another one, which offers other emitters.
    void ForgetOtherEmitterTree() { othersBuiltFor = {-1, -1}; }
    /// An open row of the stand-in tree shows its item's open icon, a closed one its closed icon.
    void UpdateOtherImage(QTreeWidgetItem& row);
    void OnOtherEmitterChosen();
    /// Takes back the identifiers given while the dialog was open.
    void ForgetGivenIds();

    /// One line for each curve of each particle type of the edited emitters, under the type's name.
    void BuildCurveTree();
    /// The check marks of the curves that the current variant changes.
    void RefreshCurveChecks();
    /// The selected line of the curve tree; null for a type's or an emitter's line.
    const CurveLine* GetSelectedLine() const;
    /// The curve that the current variant has in place of the line's, or null. With `make`, the variant gets a
    /// definition of its own when it has none, and a type for the line's type when it lacks one.
    CParamLib* GetVariantCurve(const CurveLine& line, bool make);
    CParamLib* GetSelectedCurve() const;
    /// Switches the line's curve on or off for the current variant.
    void SwitchCurve(const CurveLine& line, bool on);
    /// The selected curve changes by a factor, or by a curve of its own, which starts as the emitter's.
    void SetUseFactor(bool on);
    /// Shows the curve window below the controls while the selected curve is changed by a curve of its own.
    void ShowCurveWindow();
    /// Gives the curve window the height of its state: maximised, it fills the dialog in place of the other controls
    /// and spans the main window's height.
    void LayOutCurveWindow();
    /// Hides every child of the dialog but the curve window and what holds it, or shows again what that hid.
    void HideAllButCurveWindow(bool hide);
    /// Gives the curve the view that it had before its window filled the dialog.
    void RestoreCurveView();
    /// The height that the curve window adds to the dialog while it is shown.
    int GetCurveWindowHeight() const;

    /// Has the preview play the levels as they are now, once no button is held: when the lists name the same
    /// stand-ins as those that it plays, the levels are set again; otherwise the effect is loaded anew.
    void FollowInScene();
    /// The camera distance that the scene's zoom of the item stands for.
    double GetCameraDistance() const;
    void SetCameraDistance(double distance);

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
    QTreeWidget* curves;
    QCheckBox* useFactor = nullptr;
    /// Keeps the curve window's size state and height; it fills the dialog when it is maximised.
    DialogGraphHost graphHost;
    CParametrWnd* curveWindow;
    /// The controls above the curve window, hidden while it fills the dialog.
    QWidget* upper;
    /// The dialog's other children that were hidden while the curve window fills it, to be shown again after.
    std::vector<QPointer<QWidget>> hiddenForFullSize;
    /// Where the dialog stood before the curve window filled it.
    QRect beforeFullSize;
    /// The curve that the window showed then, and how it showed it.
    std::optional<std::pair<CParamLib*, CurveView>> viewBeforeFullSize;
    /// The dialog's height less the curve window's, while it fills the dialog.
    int aroundCurveWindow = 0;
    bool fullSize = false;
    /// The curve that the curve window was last opened for.
    const CParamLib* windowCurve = nullptr;
    std::vector<TreeNode> otherNodes;
    /// The level and variant for which the tree of other emitters was last built.
    std::pair<int, int> othersBuiltFor{-1, -1};
    std::vector<CurveLine> curveLines;
    TreeImages images;
    bool refreshing = false;
    /// A distance was dragged: the level list is sorted again once the drag has ended.
    bool levelsStale = false;

    std::unique_ptr<ScenePreview> preview;
    CTVLOD* sceneWindow;
    CSceneToolbar* sceneFrame;
    /// How the scene showed the item when the dialog opened; it shows it so again when the dialog closes.
    ViewFactors savedView;
    Camera savedCamera;
    /// The distance that the valuer shows, and the one that the scene's zoom stood for then; they differ while the
    /// camera stands as near as the scene goes in place of a distance of 0.
    double shownCameraDistance = 0;
    double sceneCameraDistance = 0;
    /// The lists that the preview last played, and the stand-ins that it was loaded with.
    std::vector<CLODs> shown;
    std::vector<CItem2*> shownStandIns;
    /// Gathers the edits of a drag, so that the preview is not loaded again on every pixel.
    QTimer sceneTimer;
};

/// Levels of Detail: see `CDialogLOD`.
void RunLodDialog(CParticlesDoc& document, Commands& commands, QWidget* parent);

}  // namespace Zuverida
