#pragma once

#include "engine/base/item_record.h"

#include <memory>

namespace Zuverida {

class CShaderFolder;

/// The values are the codes that a folder's record stores.
enum class ShaderItemKind : std::int32_t {
    Folder = -1,
    Shader,
    Technique,
    Value,
};

/// Pictures of the editor's shader tree.
enum ShaderTreeImage { kFolderImage, kOpenFolderImage, kShaderItemImage, kPixelShaderImage };

/// The shader identifier that names no item.
inline constexpr std::int32_t kNoShaderItem = 0;

/// A node of one of an effect file's two shader trees. Its folder owns it.
///
/// Items refer to each other by identifier and never by pointer, so deleting one leaves nothing dangling.
class CShaderItem : public ItemRecord {
public:
    virtual ~CShaderItem() = default;

    static std::unique_ptr<CShaderItem> Create(ShaderItemKind kind);

    virtual ShaderItemKind GetItemKind() const = 0;
    virtual void Serialize(Archive& archive) = 0;
    /// A copy, with everything below it, that lies in no folder.
    virtual std::unique_ptr<CShaderItem> Clone() const = 0;

    /// The item's picture in the editor's tree.
    virtual int GetImageIndex() const = 0;
    virtual int GetSelectedImageIndex() const { return GetImageIndex(); }

    bool IsFolder() const { return GetItemKind() == ShaderItemKind::Folder; }
    /// This item as one of the four item classes, or null when it is of another.
    template <class Item>
    const Item* As() const
    {
        return GetItemKind() == Item::kKind ? static_cast<const Item*>(this) : nullptr;
    }
    template <class Item>
    Item* As()
    {
        return GetItemKind() == Item::kKind ? static_cast<Item*>(this) : nullptr;
    }

    CShaderFolder* GetParent() const { return parent; }
    /// The names of the folders below the root and the item's own, joined by "/".
    std::string GetPath() const;
    /// The same from the root on. Folders without a name are left out.
    std::string GetFullPath() const;

protected:
    CShaderItem() = default;
    /// An item's place in a tree is not part of its value.
    CShaderItem(const CShaderItem& other) : ItemRecord(other) {}
    CShaderItem& operator=(const CShaderItem& other);

private:
    friend class CShaderFolder;

    CShaderFolder* parent = nullptr;
};

/// A shader, a technique or a value: whatever a shader tree holds besides folders.
class CShaderBaseItem : public CShaderItem {
public:
    void Serialize(Archive& archive) override;
    int GetImageIndex() const override { return kShaderItemImage; }

    /// Whether the two would be stored as the same bytes.
    bool IsSameAs(const CShaderBaseItem& other) const;

    /// What techniques, links and material layers call the item. Unique within its tree.
    std::int32_t shaderId = kNoShaderItem;
    std::string notes;
};

}  // namespace Zuverida
