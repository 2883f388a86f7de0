#pragma once

#include "engine/graphics/shaders/shader_item.h"

#include <functional>
#include <vector>

namespace Zuverida {

using ShaderItemPredicate = std::function<bool(const CShaderBaseItem&)>;

/// A folder of shader items, which it owns. An effect file has two: one of shaders and techniques, one of values.
class CShaderFolder final : public CShaderItem {
public:
    static constexpr ShaderItemKind kKind = ShaderItemKind::Folder;
    static constexpr int kAtEnd = -1;

    CShaderFolder() = default;
    CShaderFolder(const CShaderFolder& other);
    CShaderFolder& operator=(const CShaderFolder& other);

    ShaderItemKind GetItemKind() const override { return kKind; }
    std::unique_ptr<CShaderItem> Clone() const override { return std::make_unique<CShaderFolder>(*this); }
    int GetImageIndex() const override { return kFolderImage; }
    int GetSelectedImageIndex() const override { return kOpenFolderImage; }

    void Serialize(Archive& archive) override;
    /// Writes the same record with only what KeepItemsUsedBy would keep. Without a predicate, for an export that
    /// needs no shader item, the record has no children; this folder keeps its own.
    void SerializeSubset(Archive& archive, const ShaderItemPredicate& isUsed) const;

    const std::vector<std::unique_ptr<CShaderItem>>& Children() const { return children; }
    /// -1 when the item is no child of this folder.
    int IndexOf(const CShaderItem& child) const;
    /// An index outside the folder appends.
    CShaderItem& InsertChild(std::unique_ptr<CShaderItem> child, int index = kAtEnd);
    /// Appends a new item of the given class.
    template <class Item>
    Item& AddChild()
    {
        return static_cast<Item&>(InsertChild(std::make_unique<Item>()));
    }
    /// Takes a child out and hands it over. Null for an index outside the folder.
    std::unique_ptr<CShaderItem> RemoveChild(int index);
    /// Exchange a child with its neighbour, when it has one on that side.
    void MoveChildDown(int index);
    void MoveChildUp(int index);
    void Clear() { children.clear(); }

    /// Everything below this folder that is no folder itself, depth first.
    std::vector<const CShaderBaseItem*> Items() const;
    std::vector<CShaderBaseItem*> Items();
    /// The first of Items() with that shader identifier, or null.
    const CShaderBaseItem* FindById(std::int32_t id) const;
    CShaderBaseItem* FindById(std::int32_t id);
    /// Resolves a link. Null for kNoShaderItem, and when the identifier names nothing of that class.
    template <class Item>
    const Item* Find(std::int32_t id) const
    {
        const CShaderBaseItem* item = id == kNoShaderItem ? nullptr : FindById(id);
        return item ? item->As<Item>() : nullptr;
    }

    /// Deletes the items that are not used, and the folders left without items. Automatic values always stay.
    void KeepItemsUsedBy(const ShaderItemPredicate& isUsed);

    /// Appends the automatic variables that no value of this folder itself stands for; those of its subfolders do not
    /// count. `text` translates a key of the language table.
    void AddAutomaticVariables(const std::function<std::string(const char* key)>& text);

private:
    bool HasChild(int index) const { return index >= 0 && index < std::ssize(children); }

    std::vector<std::unique_ptr<CShaderItem>> children;
};

}  // namespace Zuverida
