#pragma once

#include "editor/dialogs/lists/dialog_scope.h"
#include "editor/dialogs/lists/list_grid.h"
#include "engine/graphics/meshes/color_set.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QPushButton;
class QTabBar;

namespace Zuverida {

class CMeshListLib;

/// The columns of the colour sets grid.
enum ColourSetColumn { kStepOnColumn = 0, kStepSetColumn = 1, kStepRgbColumn = 2, kStepAlphaColumn = 3 };

/// What each position of a colour slot's list of vertex colour sets is called: the names of the sets of the first
/// part of each model that has the slot, those of one position joined by " + ", and "<" and the position for the
/// others up to `kSetPositions`. `named` is the number of positions that a model names.
struct SetNames {
    static constexpr int kSetPositions = 100;
    std::vector<QString> names;
    int named = 0;
};
SetNames GetSetNames(const CMeshListLib& models, int slot);

/// The grid of the steps of one colour slot.
class CGridColorSetsWnd : public ListGridWnd {
public:
    explicit CGridColorSetsWnd(QWidget* parent = nullptr);

    /// Shows the steps of `item`, offering `itemCount` set positions named by `names`.
    void RebuildRows(COLOR_SET_ITEM& item, const SetNames& names, int itemCount);
    /// After a step was switched on or off.
    std::function<void()> stepSwitched;

private:
    /// Wide enough for each of the names of a parameter list.
    int GetParamListWidth(const QStringList& names) const;
};

/// How the vertex colours of the models of a particle type are mixed into its particles' colour: a tab for each colour
/// slot of the models, with the steps that combine its vertex colour sets and six switches.
///
/// Every edit goes straight into the list; the dialog keeps it as it was. OK exchanges the two, so that the opener
/// can apply the edited list as one undo step; Cancel puts the old one back.
class CDialogColorSet : public QDialog {
public:
    CDialogColorSet(CParticlesDoc& document, COLOR_SET_LIST& list, const CMeshListLib& models,
                    QWidget* parent = nullptr);

    const COLOR_SET_LIST& GetBackup() const { return backup; }
    CGridColorSetsWnd& GetGrid() const { return *grid; }
    QTabBar& GetTabs() const { return *tabs; }

    void SelectTab(int tab);

    void accept() override;
    void reject() override;

private:
    void RebuildGrid();
    int CountItems() const;

    DialogScope scope;
    COLOR_SET_LIST& list;
    COLOR_SET_LIST backup;
    const CMeshListLib& models;
    QTabBar* tabs;
    CGridColorSetsWnd* grid;
    QPushButton* create;
    /// R, G, B, A, grey and particle colour.
    std::array<QCheckBox*, 6> switches{};
    int currentTab = -1;
    SetNames names;
};

/// The Vertexes Color button of a particle type's model page: the dialog on the type's colour sets, whose outcome
/// becomes one undo step. Nothing happens without a model.
void RunColourSetsDialog(CParticlesDoc& document, COLOR_SET_LIST& list, const CMeshListLib& models, QWidget* parent);

}  // namespace Zuverida
