#pragma once

#include <QTreeWidget>

#include <cstdint>
#include <functional>

class QAction;
class QMenu;

namespace Zuverida {

class CShaderBaseItem;
class CShaderFolder;
class CShaderItem;

/// What a shader tree lists and allows.
enum ShaderTreeMask {
    kListVertexShaders = 1,
    kListPixelShaders = 2,
    kListFunctions = 4,
    kListTechniques = 8,
    /// Moving items and deleting folders.
    kAllowEditing = 16,
    kListEverything = 31,
};

/// One of the effect's two shader folders as a tree: shaders, functions and techniques, or variables. It creates,
/// renames, moves and deletes the folder's items and keeps its order equal to theirs. The items stay the folder's.
class CTreeShader : public QTreeWidget {
    Q_OBJECT

public:
    enum class Create { Inside, Beside };

    /// `shaders` is the folder that links to variables; in shader mode it is `root` itself. `leftOut` is not listed.
    CTreeShader(CShaderFolder& root, const CShaderFolder& shaders, bool shaderMode, int mask = kListEverything,
                const CShaderItem* leftOut = nullptr, QWidget* parent = nullptr);

    /// Lists the folder anew and selects the item with that identifier, when listed.
    void Fill(std::int32_t selectId);
    /// Null when nothing is selected.
    CShaderItem* GetCurrentItem() const;
    bool IsShaderMode() const { return shaderMode; }

    // The tests of the commands.
    bool CanCreate(Create where) const;
    /// `kind` is one of the mask's list bits; variables count as vertex shaders.
    bool CanCreateItem(int kind, Create where) const;
    bool CanDelete() const;
    bool CanMoveUp() const;
    bool CanMoveDown() const;

    // The commands. Each does nothing when its test fails, and then answers false or null.
    bool CreateFolder(Create where);
    CShaderBaseItem* CreateItem(int kind, Create where);
    bool DeleteCurrent();
    bool MoveUp();
    bool MoveDown();
    bool Rename();

    /// The command of a language key, such as "MCreateFolder2"; null for none.
    QAction* GetCommand(const char* key) const;
    /// Run around every change that the tree makes to the folder, so that its owner can make an undo step of it.
    std::function<void()> beforeEdit;
    std::function<void()> afterEdit;

    /// How many links of the shaders refer to a variable; 0 for every other item.
    int GetUseCount(const CShaderItem& item) const;
    /// For a variable, one line per link of a shader to it: "Link vertex shader" or "Link pixel shader", a blank and
    /// the shader's path. Empty for every other item. Hovering a variable in the tree shows them.
    QStringList GetReferences(const CShaderItem& item) const;
    /// `base`, or `base` followed by 2, 3 and so on: the first that no child of `parent` (null: the top) is named.
    QString MakeUniqueName(const QTreeWidgetItem* parent, const QString& base) const;

Q_SIGNALS:
    /// The selection changed; null when nothing is selected.
    void CurrentChanged(CShaderItem* item);
    /// An item was renamed.
    void ItemChanged(CShaderItem* item);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    /// The tree's keys come before every shortcut of the windows around it.
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FillFolder(QTreeWidgetItem* parent, CShaderFolder& folder, std::int32_t selectId);
    QTreeWidgetItem* MakeTreeItem(CShaderItem& item);
    CShaderItem* ItemOf(const QTreeWidgetItem* treeItem) const;
    CShaderFolder& FolderOf(QTreeWidgetItem* treeItem) const;
    QTreeWidgetItem* TargetOf(Create where) const;
    bool IsFolderItem(const QTreeWidgetItem* treeItem) const;
    bool Insert(std::unique_ptr<CShaderItem> item, Create where);
    bool Move(int step);
    bool DeleteItem(QTreeWidgetItem* treeItem);
    std::int32_t DrawIdentifier() const;
    /// Runs `edit` between `beforeEdit` and `afterEdit`, and answers what it answers.
    template <class Edit>
    auto Edited(Edit&& edit);
    int KindOf(const CShaderItem& item) const;
    QAction* AddCommand(const char* key, const QKeySequence& shortcut, std::function<bool()> test,
                        std::function<void()> run);
    void UpdateCommands();
    /// The command of the key, or null.
    QAction* FindCommand(const QKeyEvent& event) const;

    CShaderFolder& root;
    const CShaderFolder& shaders;
    bool shaderMode;
    int mask;
    const CShaderItem* leftOut;
    bool filling = false;
    QMenu* menu;
    std::vector<std::pair<QAction*, std::function<bool()>>> commands;
};

}  // namespace Zuverida
