#pragma once

#include "engine/model/items/scene_item.h"

#include <span>
#include <unordered_map>
#include <vector>

namespace Zuverida {

class CParticleSystemLib;

/// In the record of a folder and in that of its index entry: a version and the flags precede the child count.
inline constexpr std::int32_t kFolderMarker = 1789352;

/// Where each item's record starts in the file being written. Folders note it for their children.
struct ItemPositions : std::unordered_map<const CItem*, int> {};

/// A container of the effect tree; the root is one. An animated folder plays all its emitters as one unit.
/// `tree_operations.h` has what works on a whole subtree.
class CFolder final : public CItem2 {
public:
    static constexpr int kAtEnd = -1;

    CFolder();
    ~CFolder() override;

    ItemKind Kind() const override { return ItemKind::Folder; }
    void Serialize(Archive& archive) override;
    /// Writes the folder's record as though it held only `items`.
    void WriteWithChildren(Archive& archive, std::span<CItem2* const> items);
    int GetImageIndex() const override;
    int GetSelectedImageIndex() const override { return GetImageIndex() + 1; }
    bool IsPlayableUnit() const override;

    const std::vector<std::shared_ptr<CItem2>>& Children() const { return children; }
    int GetChildCount() const { return static_cast<int>(children.size()); }
    /// -1 when `item` is no child.
    int IndexOf(const CItem& item) const;

    /// `item` must not be in a folder yet. An index outside the list appends.
    CItem2& InsertChild(std::shared_ptr<CItem2> item, int index = kAtEnd);
    /// Takes a child out and hands it over; null for an index outside the list.
    std::shared_ptr<CItem2> RemoveChild(int index);
    void DeleteChild(int index) { RemoveChild(index); }
    /// Takes all children out and hands them over.
    std::vector<std::shared_ptr<CItem2>> RemoveChildren();
    /// Also resets the folder's placement and background.
    void DeleteChildren();
    /// Exchanges the child at `index` with the next one.
    void SwapChildren(int index);

    // Walks go depth first, a folder before what it holds. They answer lists, so the tree may change meanwhile.

    /// Everything below, folders included.
    std::vector<CItem2*> Items() const;
    std::vector<CParticleSystemLib*> Emitters() const;
    /// The first item below with that identifier, or null.
    CItem2* FindById(int id) const;

    /// Whether an emitter at any depth works in 3D.
    bool HasPlayableEmitters() const;

    bool animated = false;
    bool simultaneous = false;  ///< the emitters of an animated folder all start together

private:
    void Read(Archive& archive);
    void ReadChildren(Archive& archive, std::size_t count);
    void CompleteReading(int version, int sceneVersion);
    void AppendItems(std::vector<CItem2*>& items) const;

    std::vector<std::shared_ptr<CItem2>> children;
};

}  // namespace Zuverida
