#include "engine/graphics/shaders/shader_folder.h"

#include "engine/base/archive.h"
#include "engine/graphics/shaders/automatic_variables.h"
#include "engine/graphics/shaders/shader_value.h"

#include <algorithm>

namespace Zuverida {

namespace {

/// `Item` is CShaderBaseItem, const or not.
template <class Item>
void AppendItems(const CShaderFolder& folder, std::vector<Item*>& items)
{
    for (const auto& child : folder.Children()) {
        if (const CShaderFolder* subFolder = child->As<CShaderFolder>())
            AppendItems(*subFolder, items);
        else
            items.push_back(static_cast<Item*>(child.get()));
    }
}

CShaderBaseItem* FindBelow(const CShaderFolder& folder, std::int32_t id)
{
    for (const auto& child : folder.Children()) {
        const CShaderFolder* subFolder = child->As<CShaderFolder>();
        CShaderBaseItem* item = subFolder ? FindBelow(*subFolder, id) : static_cast<CShaderBaseItem*>(child.get());
        if (item && item->shaderId == id)
            return item;
    }
    return nullptr;
}

ShaderItemKind TransferKind(Archive& archive, ShaderItemKind kind)
{
    if (archive.Exchange(kind == ShaderItemKind::Folder)) {
        archive.Exchange(static_cast<std::int32_t>(ShaderItemKind::Folder));
        return ShaderItemKind::Folder;
    }
    archive.TransferEnum(kind, ShaderItemKind::Value);
    return kind;
}

bool IsAutomaticValue(const CShaderItem& item)
{
    const CValue* value = item.As<CValue>();
    return value && value->isAutomatic;
}

}  // namespace

CShaderFolder::CShaderFolder(const CShaderFolder& other) : CShaderItem(other)
{
    for (const auto& child : other.children)
        InsertChild(child->Clone());
}

CShaderFolder& CShaderFolder::operator=(const CShaderFolder& other)
{
    CShaderFolder copy(other);
    CShaderItem::operator=(copy);
    Clear();
    for (auto& child : copy.children)
        InsertChild(std::move(child));
    return *this;
}

void CShaderFolder::Serialize(Archive& archive)
{
    const auto nesting = archive.Nest();
    ItemRecord::Serialize(archive);
    archive.Version(0);
    const std::size_t count = archive.TransferCount(children.size());
    if (archive.IsLoading())
        Clear();
    for (std::size_t i = 0; i < count; ++i) {
        if (archive.IsLoading())
            InsertChild(Create(TransferKind(archive, ShaderItemKind::Folder)));
        else
            TransferKind(archive, children[i]->GetItemKind());
        children[i]->Serialize(archive);
    }
}

void CShaderFolder::SerializeSubset(Archive& archive, const ShaderItemPredicate& isUsed) const
{
    CShaderFolder subset;
    subset.CShaderItem::operator=(*this);
    if (isUsed) {
        for (const auto& child : children)
            subset.InsertChild(child->Clone());
        subset.KeepItemsUsedBy(isUsed);
    }
    subset.Serialize(archive);
}

int CShaderFolder::IndexOf(const CShaderItem& child) const
{
    const auto found = std::ranges::find(children, &child, &std::unique_ptr<CShaderItem>::get);
    return found == children.end() ? -1 : static_cast<int>(found - children.begin());
}

CShaderItem& CShaderFolder::InsertChild(std::unique_ptr<CShaderItem> child, int index)
{
    child->parent = this;
    return **children.insert(HasChild(index) ? children.begin() + index : children.end(), std::move(child));
}

std::unique_ptr<CShaderItem> CShaderFolder::RemoveChild(int index)
{
    if (!HasChild(index))
        return nullptr;
    std::unique_ptr<CShaderItem> child = std::move(children[index]);
    children.erase(children.begin() + index);
    child->parent = nullptr;
    return child;
}

void CShaderFolder::MoveChildDown(int index)
{
    if (HasChild(index) && HasChild(index + 1))
        std::swap(children[index], children[index + 1]);
}

void CShaderFolder::MoveChildUp(int index)
{
    if (HasChild(index))
        MoveChildDown(index - 1);
}

std::vector<const CShaderBaseItem*> CShaderFolder::Items() const
{
    std::vector<const CShaderBaseItem*> items;
    AppendItems(*this, items);
    return items;
}

std::vector<CShaderBaseItem*> CShaderFolder::Items()
{
    std::vector<CShaderBaseItem*> items;
    AppendItems(*this, items);
    return items;
}

const CShaderBaseItem* CShaderFolder::FindById(std::int32_t id) const
{
    return FindBelow(*this, id);
}

CShaderBaseItem* CShaderFolder::FindById(std::int32_t id)
{
    return FindBelow(*this, id);
}

void CShaderFolder::KeepItemsUsedBy(const ShaderItemPredicate& isUsed)
{
    for (const auto& child : children) {
        if (CShaderFolder* subFolder = child->As<CShaderFolder>())
            subFolder->KeepItemsUsedBy(isUsed);
    }
    std::erase_if(children, [&](const std::unique_ptr<CShaderItem>& child) {
        if (const CShaderFolder* subFolder = child->As<CShaderFolder>())
            return subFolder->children.empty();
        return !IsAutomaticValue(*child) && !isUsed(static_cast<const CShaderBaseItem&>(*child));
    });
}

void CShaderFolder::AddAutomaticVariables(const std::function<std::string(const char* key)>& text)
{
    // Only a value of the folder itself stands for an automatic one; a subfolder's is the user's own.
    const auto isChild = [this](std::int32_t id) {
        return std::ranges::any_of(children, [id](const std::unique_ptr<CShaderItem>& child) {
            return !child->IsFolder() && static_cast<const CShaderBaseItem&>(*child).shaderId == id;
        });
    };
    for (const AutomaticVariable& variable : GetAutomaticVariables()) {
        if (isChild(variable.shaderId))
            continue;
        CValue& value = AddChild<CValue>();
        value.shaderId = variable.shaderId;
        value.name = variable.name;
        value.notes = text(variable.notesKey) + ' ' + text("zorezuvaer_notes");
        value.type = variable.type;
        value.SetDefaults();
        value.variableName = variable.variableName;
        value.isAutomatic = true;
        value.isWorldViewProjection = variable.supplier == AutomaticSupplier::WorldViewProjection;
    }
}

}  // namespace Zuverida
