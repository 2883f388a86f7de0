#pragma once

#include "editor/document/undo_history.h"
#include "engine/graphics/shaders/shader_folder.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QToolBar;

namespace Zuverida {

class CEditMiddle;
class CManager;
class CShader;
class CTechnique;
class CTreeShader;
struct MaterialLibrary;

/// An undo step of the shader editor: both folders before an edit, and after it.
class CUndoRedoDialogShader {
public:
    explicit CUndoRedoDialogShader(DocumentSnapshot before) : record{std::move(before), {}} {}
    /// The step, or nothing when the folders came out as they were.
    std::optional<CUndoRedo> Complete(DocumentSnapshot after);

private:
    CUndoRedo record;
};

/// The shader editor: the effect's shaders, functions, techniques and variables as two trees, with the code of the
/// selected shader, the two shaders of the selected technique and the type of the selected variable. It works on
/// copies of the two folders, which the opener takes on OK. Each edit is a step of its own history, which Ctrl+Z and
/// Ctrl+Shift+Z walk; the typing in one item's page is one step. Cancel and Escape ask before they drop edits.
class CDialogShader : public QDialog {
    Q_OBJECT

public:
    /// `pictures` and `backgrounds` are what sampler variables show; either may be null. `currentId` is selected
    /// first.
    CDialogShader(const MaterialLibrary& library, const CManager* pictures, const CManager* backgrounds,
                  std::int32_t currentId, QWidget* parent = nullptr);

    CShaderFolder& GetShaders() { return shaders; }
    CShaderFolder& GetVariables() { return variables; }
    CTreeShader& GetShaderTree() const { return *shaderTree; }
    CTreeShader& GetVariableTree() const { return *variableTree; }
    /// The technique selected in the shader tree, or null.
    const CTechnique* GetChosenTechnique() const;

    /// Opens the value dialog of the selected variable.
    void EditValue();

    void Undo();
    void Redo();
    bool CanUndo() const { return history.CanUndo() || openStep.has_value(); }
    bool CanRedo() const { return !openStep && history.CanRedo(); }
    /// Whether the folders differ from what the dialog was given.
    bool HasChanges();
    /// Asks before it drops the edits.
    void reject() override;

private:
    /// Both folders as they are now.
    DocumentSnapshot TakeState();
    void RestoreState(const DocumentSnapshot& state);
    /// Opens a step unless one is open; `CommitStep` closes it.
    void BeginStep();
    void CommitStep();
    void UpdateHistoryActions();
    QToolBar* MakeTreeBar(CTreeShader& tree);
    /// Shows the item's page; null shows none.
    void ShowItem(CShaderItem* item);
    void FillShaderLists(const CTechnique& technique);
    void StoreItem();

    /// A list of entries, with Add and Remove under it and the fields of the selected entry beside it.
    struct EntryList {
        QWidget* box = nullptr;
        QListWidget* list = nullptr;
        QPushButton* add = nullptr;
        QPushButton* remove = nullptr;
        QWidget* fieldBox = nullptr;
        QFormLayout* fields = nullptr;
    };
    EntryList MakeEntryList(const QString& name);
    /// The lists of the shader page and of the technique page, with the fields of their entries.
    void MakeConstantFields();
    void MakeInputFields();
    void MakeVaryingFields();
    /// Binds the lists, their buttons and their fields to the shown item's entries.
    void ConnectEntries();
    /// Puts the rows into the list, keeping the selected row where there still is one, and shows its fields.
    void FillEntryList(EntryList& entries, const QStringList& rows);
    /// Shows the fields of the selected entry of each list.
    void ShowEntries();
    /// An edit of the shown item's entries, as one step with the typing of its page.
    void EditEntry(const std::function<void()>& change);
    /// An addition or removal, as a step of its own, after which `row` is selected.
    void ChangeEntries(EntryList& entries, const std::function<int()>& change);
    /// What the entry lists show of the shown item.
    void UpdateEntryRows();
    void FillFunctionList(const CShader& shader);
    void StoreFunctionLinks();

    CShaderFolder shaders;
    CShaderFolder variables;
    const CManager* pictures;
    const CManager* backgrounds;
    CTreeShader* shaderTree;
    CTreeShader* variableTree;
    QTabWidget* tabs;
    QStackedWidget* pages;
    CShaderItem* shown = nullptr;
    bool showing = false;

    QComboBox* profileList;
    /// Shows the brace that closes the code, which the program's composition adds.
    CEditMiddle* codeEdit;
    /// The variables that the shader links to, ticked.
    QListWidget* linkList;
    /// The functions that the shader includes, ticked.
    QListWidget* functionList;
    EntryList constantEntries;
    QLineEdit* constantName;
    QComboBox* constantType;
    std::array<QDoubleSpinBox*, 4> constantValues{};
    QLineEdit* constantNotes;
    EntryList inputEntries;
    QComboBox* inputKind;
    QLineEdit* inputName;
    QLabel* inputRemark;
    EntryList varyingEntries;
    QComboBox* varyingKind;
    QLineEdit* varyingName;
    QComboBox* vertexList;
    QComboBox* pixelList;
    QCheckBox* normalsCheck;
    QCheckBox* binormalsCheck;
    QCheckBox* colourCheck;
    QComboBox* typeList;
    QLineEdit* codeNameEdit;
    /// What the variable is for; empty for most of the user's own.
    QLabel* notesLabel;
    QPushButton* valueButton;
    QAction* undoAction;
    QAction* redoAction;

    CTRLZ_Command history;
    std::optional<CUndoRedoDialogShader> openStep;
    DocumentSnapshot initialState;
};

}  // namespace Zuverida
