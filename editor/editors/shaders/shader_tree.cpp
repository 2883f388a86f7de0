#include "editor/editors/shaders/shader_tree.h"

#include "editor/base/icons.h"
#include "editor/base/language.h"
#include "editor/base/qt_text.h"
#include "engine/graphics/shaders/shader.h"
#include "engine/graphics/shaders/shader_folder.h"
#include "engine/graphics/shaders/shader_usage.h"
#include "engine/graphics/shaders/shader_value.h"
#include "engine/graphics/shaders/technique.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QRandomGenerator>
#include <QToolTip>

namespace Zuverida {
namespace {

constexpr int kItemRole = Qt::UserRole;

QIcon ImageIcon(int image)
{
    switch (image) {
    case kFolderImage:
        return GetIcon("tree/folder");
    case kOpenFolderImage:
        return GetIcon("tree/folder_open");
    case kPixelShaderImage:
        return GetIcon("pixel_shader");
    default:
        return GetIcon("shader");
    }
}

}  // namespace

template <class Edit>
auto CTreeShader::Edited(Edit&& edit)
{
    if (beforeEdit)
        beforeEdit();
    auto result = edit();
    if (afterEdit)
        afterEdit();
    return result;
}

CTreeShader::CTreeShader(CShaderFolder& rootFolder, const CShaderFolder& shaderFolder, bool listShaders, int kindMask,
                         const CShaderItem* leftOutItem, QWidget* parent)
    : QTreeWidget(parent), root(rootFolder), shaders(shaderFolder), shaderMode(listShaders), mask(kindMask),
      leftOut(leftOutItem), menu(new QMenu(this))
{
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    setIconSize(QSize(16, 16));

    const auto inside = Create::Inside, beside = Create::Beside;
    const int itemKind = kListVertexShaders;
    AddCommand(
        "MRename", Qt::Key_F2, [this] { return GetCurrentItem() != nullptr; }, [this] { Rename(); });
    menu->addSeparator();
    AddCommand(
        "MCreateFolderInto2", Qt::SHIFT | Qt::Key_F7, [=, this] { return CanCreate(inside); },
        [=, this] { CreateFolder(inside); });
    const auto addItemCommand = [&](const char* key, QKeySequence shortcut, int kind, Create where) {
        AddCommand(
            key, shortcut, [=, this] { return CanCreateItem(kind, where); }, [=, this] { CreateItem(kind, where); });
    };
    if (shaderMode) {
        addItemCommand("MCreateShaderVertex2", Qt::SHIFT | Qt::Key_F6, kListVertexShaders, inside);
        addItemCommand("MCreateShaderPixel2", Qt::SHIFT | Qt::Key_F5, kListPixelShaders, inside);
        addItemCommand("MCreateFunction2", Qt::CTRL | Qt::SHIFT | Qt::Key_F8, kListFunctions, inside);
        addItemCommand("MCreateTechnique2", Qt::SHIFT | Qt::Key_F8, kListTechniques, inside);
    } else {
        addItemCommand("MCreateVariable2", Qt::SHIFT | Qt::Key_F6, itemKind, inside);
    }
    menu->addSeparator();
    AddCommand(
        "MCreateFolder2", Qt::Key_F7, [=, this] { return CanCreate(beside); }, [=, this] { CreateFolder(beside); });
    if (shaderMode) {
        addItemCommand("MCreateShaderVertex", Qt::Key_F6, kListVertexShaders, beside);
        addItemCommand("MCreateShaderPixel", Qt::Key_F5, kListPixelShaders, beside);
        addItemCommand("MCreateFunction", Qt::CTRL | Qt::Key_F8, kListFunctions, beside);
        addItemCommand("MCreateTechnique", Qt::Key_F8, kListTechniques, beside);
    } else {
        addItemCommand("MCreateVariable", Qt::Key_F6, itemKind, beside);
    }
    menu->addSeparator();
    AddCommand(
        "MDelete", Qt::Key_Delete, [this] { return CanDelete(); }, [this] { DeleteCurrent(); });
    menu->addSeparator();
    AddCommand(
        "MUp", Qt::SHIFT | Qt::Key_F4, [this] { return CanMoveUp(); }, [this] { MoveUp(); });
    AddCommand(
        "MDown", Qt::Key_F4, [this] { return CanMoveDown(); }, [this] { MoveDown(); });

    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!filling) {
            UpdateCommands();
            Q_EMIT CurrentChanged(GetCurrentItem());
        }
    });
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* treeItem) {
        CShaderItem* item = ItemOf(treeItem);
        if (filling || !item || ToQt(item->name) == treeItem->text(0))
            return;
        Edited([&] {
            item->name = ToUtf8(treeItem->text(0));
            return true;
        });
        Q_EMIT ItemChanged(item);
    });
    connect(this, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* treeItem) { treeItem->setIcon(0, ImageIcon(kOpenFolderImage)); });
    connect(this, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* treeItem) { treeItem->setIcon(0, ImageIcon(kFolderImage)); });
}

QAction* CTreeShader::AddCommand(const char* key, const QKeySequence& shortcut, std::function<bool()> test,
                                 std::function<void()> run)
{
    auto* action = new QAction(Text(key), this);
    action->setObjectName(key);
    action->setShortcut(shortcut);
    // Shown in the menu; the tree itself reacts to the keys.
    action->setShortcutContext(Qt::WidgetShortcut);
    connect(action, &QAction::triggered, this, [test, run] {
        if (test())
            run();
    });
    menu->addAction(action);
    commands.emplace_back(action, std::move(test));
    return action;
}

QAction* CTreeShader::GetCommand(const char* key) const
{
    for (const auto& [action, test] : commands)
        if (action->objectName() == key)
            return action;
    return nullptr;
}

void CTreeShader::UpdateCommands()
{
    for (auto& [action, test] : commands)
        action->setEnabled(test());
}

void CTreeShader::Fill(std::int32_t selectId)
{
    filling = true;
    clear();
    FillFolder(nullptr, root, selectId);
    filling = false;
    UpdateCommands();
    Q_EMIT CurrentChanged(GetCurrentItem());
}

int CTreeShader::KindOf(const CShaderItem& item) const
{
    if (item.As<CTechnique>())
        return kListTechniques;
    const CShader* shader = item.As<CShader>();
    if (!shader)
        return kListVertexShaders;
    if (shader->isFunction)
        return kListFunctions;
    return shader->IsPixelShader() ? kListPixelShaders : kListVertexShaders;
}

QTreeWidgetItem* CTreeShader::MakeTreeItem(CShaderItem& item)
{
    auto* treeItem = new QTreeWidgetItem({ToQt(item.name)});
    treeItem->setData(0, kItemRole, QVariant::fromValue(static_cast<void*>(&item)));
    treeItem->setIcon(0, ImageIcon(item.GetImageIndex()));
    treeItem->setFlags(treeItem->flags() | Qt::ItemIsEditable);
    return treeItem;
}

void CTreeShader::FillFolder(QTreeWidgetItem* parent, CShaderFolder& folder, std::int32_t selectId)
{
    for (const std::unique_ptr<CShaderItem>& child : folder.Children()) {
        CShaderItem& item = *child;
        if (&item == leftOut)
            continue;
        const auto* base = dynamic_cast<const CShaderBaseItem*>(&item);
        if (!item.IsFolder() && shaderMode && !(mask & KindOf(item)))
            continue;
        QTreeWidgetItem* treeItem = MakeTreeItem(item);
        if (parent)
            parent->addChild(treeItem);
        else
            addTopLevelItem(treeItem);
        if (CShaderFolder* childFolder = item.As<CShaderFolder>()) {
            FillFolder(treeItem, *childFolder, selectId);
            treeItem->setExpanded(true);
            treeItem->setIcon(0, ImageIcon(kOpenFolderImage));
        } else if (base && base->shaderId == selectId && KindOf(item) != kListFunctions) {
            setCurrentItem(treeItem);
        }
    }
}

CShaderItem* CTreeShader::ItemOf(const QTreeWidgetItem* treeItem) const
{
    return treeItem ? static_cast<CShaderItem*>(treeItem->data(0, kItemRole).value<void*>()) : nullptr;
}

CShaderItem* CTreeShader::GetCurrentItem() const
{
    QTreeWidgetItem* treeItem = currentItem();
    return treeItem && treeItem->isSelected() ? ItemOf(treeItem) : nullptr;
}

bool CTreeShader::IsFolderItem(const QTreeWidgetItem* treeItem) const
{
    const CShaderItem* item = ItemOf(treeItem);
    return item && item->IsFolder();
}

CShaderFolder& CTreeShader::FolderOf(QTreeWidgetItem* treeItem) const
{
    CShaderItem* item = ItemOf(treeItem);
    return item && item->IsFolder() ? *item->As<CShaderFolder>() : root;
}

QTreeWidgetItem* CTreeShader::TargetOf(Create where) const
{
    if (!GetCurrentItem())
        return nullptr;
    return where == Create::Inside ? currentItem() : currentItem()->parent();
}

bool CTreeShader::CanCreate(Create where) const
{
    if (!GetCurrentItem())
        return true;
    if (where == Create::Inside)
        return IsFolderItem(currentItem());
    QTreeWidgetItem* parent = currentItem()->parent();
    return !parent || IsFolderItem(parent);
}

bool CTreeShader::CanCreateItem(int kind, Create where) const
{
    return (mask & kind) && CanCreate(where);
}

int CTreeShader::GetUseCount(const CShaderItem& item) const
{
    const CValue* value = item.As<CValue>();
    return value ? static_cast<int>(CollectReferences(*value, shaders).size()) : 0;
}

QStringList CTreeShader::GetReferences(const CShaderItem& item) const
{
    QStringList lines;
    if (const CValue* value = item.As<CValue>()) {
        for (const CShader* shader : CollectReferences(*value, shaders))
            lines << Text(shader->IsPixelShader() ? "Link pixel shader" : "Link vertex shader") + " " +
                         ToQt(shader->GetPath());
    }
    return lines;
}

bool CTreeShader::CanDelete() const
{
    const CShaderItem* item = GetCurrentItem();
    if (!item)
        return false;
    if (!item->IsFolder())
        return GetUseCount(*item) == 0;
    if (!(mask & kAllowEditing))
        return false;
    for (const CShaderBaseItem* inner : item->As<CShaderFolder>()->Items()) {
        if (GetUseCount(*inner) > 0)
            return false;
    }
    return true;
}

bool CTreeShader::CanMoveUp() const
{
    QTreeWidgetItem* treeItem = GetCurrentItem() ? currentItem() : nullptr;
    if (!(mask & kAllowEditing) || !treeItem)
        return false;
    QTreeWidgetItem* parent = treeItem->parent();
    return (parent ? parent->indexOfChild(treeItem) : indexOfTopLevelItem(treeItem)) > 0;
}

bool CTreeShader::CanMoveDown() const
{
    QTreeWidgetItem* treeItem = GetCurrentItem() ? currentItem() : nullptr;
    if (!(mask & kAllowEditing) || !treeItem)
        return false;
    QTreeWidgetItem* parent = treeItem->parent();
    const int count = parent ? parent->childCount() : topLevelItemCount();
    return (parent ? parent->indexOfChild(treeItem) : indexOfTopLevelItem(treeItem)) < count - 1;
}

QString CTreeShader::MakeUniqueName(const QTreeWidgetItem* parent, const QString& base) const
{
    const auto taken = [&](const QString& name) {
        const int count = parent ? parent->childCount() : topLevelItemCount();
        for (int index = 0; index < count; ++index) {
            if ((parent ? parent->child(index) : topLevelItem(index))->text(0) == name)
                return true;
        }
        return false;
    };
    if (!taken(base))
        return base;
    for (int number = 2;; ++number) {
        const QString name = base + QString::number(number);
        if (!taken(name))
            return name;
    }
}

std::int32_t CTreeShader::DrawIdentifier() const
{
    const auto used = [&](std::int32_t id) { return root.FindById(id) || shaders.FindById(id); };
    std::int32_t id = 0;
    do
        id = static_cast<std::int32_t>(QRandomGenerator::global()->bounded(1000, 2147483647));
    while (used(id));
    return id;
}

bool CTreeShader::Insert(std::unique_ptr<CShaderItem> item, Create where)
{
    QTreeWidgetItem* target = TargetOf(where);
    CShaderFolder& folder = FolderOf(target);
    QTreeWidgetItem* treeItem = MakeTreeItem(folder.InsertChild(std::move(item)));
    if (target) {
        target->addChild(treeItem);
        target->setExpanded(true);
    } else {
        addTopLevelItem(treeItem);
    }
    setCurrentItem(treeItem);
    treeItem->setSelected(true);
    return true;
}

bool CTreeShader::CreateFolder(Create where)
{
    if (!CanCreate(where))
        return false;
    auto folder = std::make_unique<CShaderFolder>();
    folder->name = ToUtf8(MakeUniqueName(TargetOf(where), Text("New folder")));
    return Edited([&] { return Insert(std::move(folder), where); });
}

CShaderBaseItem* CTreeShader::CreateItem(int kind, Create where)
{
    if (!CanCreateItem(kind, where))
        return nullptr;
    std::unique_ptr<CShaderBaseItem> item;
    const char* base = "Shader";
    if (!shaderMode) {
        item = std::make_unique<CValue>();
        base = "Variable";
    } else if (kind == kListTechniques) {
        item = std::make_unique<CTechnique>();
        base = "Technique";
    } else {
        auto shader = std::make_unique<CShader>();
        shader->isFunction = kind == kListFunctions;
        shader->stage = kind == kListPixelShaders ? ShaderStage::Pixel : ShaderStage::Vertex;
        item = std::move(shader);
        if (kind == kListFunctions)
            base = "Function";
    }
    item->shaderId = DrawIdentifier();
    item->name = ToUtf8(MakeUniqueName(TargetOf(where), Text(base)));
    CShaderBaseItem* created = item.get();
    Edited([&] { return Insert(std::move(item), where); });
    return created;
}

bool CTreeShader::Rename()
{
    if (!GetCurrentItem())
        return false;
    editItem(currentItem());
    return true;
}

bool CTreeShader::DeleteCurrent()
{
    if (!CanDelete())
        return false;
    return Edited([this] { return DeleteItem(currentItem()); });
}

bool CTreeShader::DeleteItem(QTreeWidgetItem* treeItem)
{
    CShaderItem* item = ItemOf(treeItem);
    CShaderFolder& folder = item->GetParent() ? *item->GetParent() : root;
    setFocus();
    filling = true;
    delete treeItem;
    folder.RemoveChild(folder.IndexOf(*item));
    filling = false;
    UpdateCommands();
    Q_EMIT CurrentChanged(GetCurrentItem());
    return true;
}

bool CTreeShader::Move(int step)
{
    QTreeWidgetItem* treeItem = currentItem();
    QTreeWidgetItem* parent = treeItem->parent();
    CShaderItem* item = ItemOf(treeItem);
    CShaderFolder& folder = item->GetParent() ? *item->GetParent() : root;
    const int index = folder.IndexOf(*item);
    // The folder also holds what the tree leaves out; the neighbour in the tree is the one to pass.
    const int treeIndex = parent ? parent->indexOfChild(treeItem) : indexOfTopLevelItem(treeItem);
    QTreeWidgetItem* neighbour = parent ? parent->child(treeIndex + step) : topLevelItem(treeIndex + step);
    const int neighbourIndex = folder.IndexOf(*ItemOf(neighbour));
    if (index < 0 || neighbourIndex < 0)
        return false;
    std::unique_ptr<CShaderItem> taken = folder.RemoveChild(index);
    folder.InsertChild(std::move(taken), neighbourIndex);
    filling = true;
    const bool expanded = treeItem->isExpanded();
    QTreeWidgetItem* moved = parent ? parent->takeChild(treeIndex) : takeTopLevelItem(treeIndex);
    if (parent)
        parent->insertChild(treeIndex + step, moved);
    else
        insertTopLevelItem(treeIndex + step, moved);
    moved->setExpanded(expanded);
    setCurrentItem(moved);
    moved->setSelected(true);
    filling = false;
    UpdateCommands();
    Q_EMIT CurrentChanged(GetCurrentItem());
    return true;
}

bool CTreeShader::MoveUp()
{
    return CanMoveUp() && Edited([this] { return Move(-1); });
}

bool CTreeShader::MoveDown()
{
    return CanMoveDown() && Edited([this] { return Move(1); });
}

QAction* CTreeShader::FindCommand(const QKeyEvent& event) const
{
    // While a label is edited, its editor has the keys.
    if (state() == QAbstractItemView::EditingState)
        return nullptr;
    const QKeySequence pressed(event.keyCombination());
    for (const auto& [action, test] : commands) {
        if (action->shortcut() == pressed)
            return action;
    }
    return nullptr;
}

bool CTreeShader::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && FindCommand(static_cast<QKeyEvent&>(*event))) {
        event->accept();
        return true;
    }
    return QTreeWidget::event(event);
}

bool CTreeShader::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto& help = static_cast<const QHelpEvent&>(*event);
        const CShaderItem* item = ItemOf(itemAt(help.pos()));
        const QStringList lines = item ? GetReferences(*item) : QStringList();
        if (lines.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help.globalPos(), lines.join('\n'), viewport());
        return true;
    }
    return QTreeWidget::viewportEvent(event);
}

void CTreeShader::keyPressEvent(QKeyEvent* event)
{
    if (QAction* action = FindCommand(*event)) {
        action->trigger();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void CTreeShader::contextMenuEvent(QContextMenuEvent* event)
{
    QTreeWidgetItem* hit = itemAt(event->pos());
    if (hit != currentItem() || (hit && !hit->isSelected()))
        setCurrentItem(hit);
    if (!hit)
        clearSelection();
    UpdateCommands();
    menu->exec(event->globalPos());
}

}  // namespace Zuverida
