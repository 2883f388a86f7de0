#pragma once

#include "editor/editors/storage/storage_groups.h"
#include "editor/editors/storage/texture_scale.h"
#include "editor/editors/storage/thumbnail_panel.h"

#include <QDialog>
#include <QTimer>

#include <functional>
#include <map>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;

namespace Zuverida {

class CDialogManager;
class CParticlesDoc;
class CValuerDialog;
class UndoScope;
struct TreeNode;

/// The storage's panel: drops merge entries, and the right button lists who uses an entry.
class CManagerBlank : public ATreeBlank {
public:
    explicit CManagerBlank(CDialogManager& owner);

    /// The entry of the first selected cell, unless it was deleted.
    GroupObject* GetCurrentEntry() const;

protected:
    void OnDropOnCell(int target, bool copy) override;
    bool CanDrag() const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void ShowUses(int cell, QPoint globalPoint);

    CDialogManager& owner;
};

/// The storage: the pictures, models, backgrounds, background models and model textures stored in the document, with
/// who uses each. Unused entries can be deleted, files loaded as new entries or over one, entries saved, merged by
/// dragging one onto another (with Ctrl onto a copy), and pictures scaled and stored trimmed or whole. Everything
/// done in it is one undo step on OK, and Cancel takes it all back.
///
/// With a node as target, it picks the entry that the node is to use: OK answers its list.
class CDialogManager : public QDialog {
public:
    enum Mode {
        kLoadNew = 1,
        kScale = 2,
        kDelete = 4,
        kDrag = 8,
        kLoadOver = 0x10,
        kRecordSelect = 0x20,
        kAll = 63,
    };
    static constexpr int kTickMs = 300;

    /// `target` is the list that the chooser uses now, or null. A mode of 0 is all modes.
    CDialogManager(CParticlesDoc& document, std::vector<StoreKind> kinds, int mode = kAll, bool chooses = false,
                   const CListLib* current = nullptr, QWidget* parent = nullptr);
    ~CDialogManager() override;

    /// What OK chose when the dialog chooses: the managed list's identifier in the manager of the group shown.
    std::optional<int> GetChosenId() const { return chosenId; }
    /// Runs on the choice, before the dialog's own step ends, so that what the choice does is part of that step.
    void SetChoiceHandler(std::function<void(int id)> handler) { onChoice = std::move(handler); }
    StoreKind GetChosenKind() const { return chosenKind; }

    ATreeBlank& GetPanel() const;
    /// The position in the shown group's manager of the list that the cell's entry shows; -1 for none.
    int GetManagerIndex(int cell) const;
    void UpdateControls();
    bool Chooses() const { return chooses; }
    /// Whether a use chosen from the list of uses can be selected in the project tree; true at first.
    void SetTreeEditable(bool editable) { treeEditable = editable; }
    bool IsTreeEditable() const { return treeEditable; }
    int GetMode() const { return mode; }

    /// Files loaded over the entry of `cell`, or as a new one when it is -1.
    void ApplyLoaded(CListLib& loaded, int cell);
    void DeleteUnused();
    void LoadFromFile();
    void SaveToFile();
    void SetOptimization(bool on);
    /// Moves the uses of the dragged entries onto the target's list (with `copy`, onto a copy each).
    void MergeOnto(int target, bool copy);
    void Tick();
    /// From the list of uses: shows the node in the project tree.
    void SelectInTree(const TreeNode& node);
    bool IsSelectedInTree(const TreeNode& node) const;

    void accept() override;
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    /// The entry of a store that holds one, which a chooser takes when nothing is selected; null otherwise.
    GroupObject* GetOnlyEntry() const;
    /// Everything that changes the store goes through this first.
    void StartChange();
    /// The focus is on the dialog or on one of its widgets.
    bool HasKeyboardFocus() const;
    void ShowGroup(int index);
    void UpdateScaleControls();
    void OnAnimation();
    CTextureScale& GetTextureScale(int managerIndex);
    void AfterPicturesChanged();
    void RefreshCaption(int cell);

    CParticlesDoc& document;
    int mode;
    bool chooses;
    bool treeEditable = true;
    std::vector<std::unique_ptr<Group>> groups;
    /// Open from the first change to OK or Cancel, so that all is one step.
    std::unique_ptr<UndoScope> step;
    /// When the document records nothing, as under another dialog, Cancel puts these back.
    std::vector<std::unique_ptr<CManager>> savedStores;
    bool changed = false;
    std::map<const CListLib*, std::unique_ptr<CTextureScale>> scales;
    std::optional<int> chosenId;
    std::function<void(int id)> onChoice;
    StoreKind chosenKind = StoreKind::Textures;

    CManagerBlank* panel;
    QTabBar* tabs = nullptr;
    QLineEdit* caption;
    QPushButton* select;
    QWidget* save;
    QWidget* load;
    QWidget* remove;
    QCheckBox* animation;
    QLabel* scaleLabel;
    CValuerDialog* scaleValuer;
    QCheckBox* optimization;
    QTimer timer;
};

/// Space, Home, End, R, J, K and the semicolon play and step the effect behind a dialog as they do in the main window:
/// they trigger its commands. False for another key.
bool ForwardPlaybackKey(const QWidget& dialog, const QKeyEvent& event);

/// The storage of the whole document, from the menu.
/// `treeEditable` is false while the project tree cannot select, and the uses that a right click lists are then greyed.
void RunStorageDialog(CParticlesDoc& document, QWidget* parent, bool treeEditable = true);

/// Lets the user choose a stored entry of `kind`; `current` is the list that the caller uses now, so that its entry is
/// selected. The answer is the managed list's identifier in the document's manager of that kind; nothing on Cancel.
/// Whatever else was done in the storage stays, as one undo step where the document records. `take`, when given, makes
/// the caller use the chosen list within that same step, so that choosing is one step with what led to it.
std::optional<int> ChooseStoredList(CParticlesDoc& document, StoreKind kind, const CListLib* current, QWidget* parent,
                                    const std::function<void(int id)>& take = {});

}  // namespace Zuverida
