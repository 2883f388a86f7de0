#pragma once

#include <cstdint>
#include <string>

#include "engine/base/item_record.h"

namespace Zuverida {

class Archive;
class CFolder;

/// What an item of the effect tree is. The values are the child codes of a folder's record.
enum class ItemKind : uint8_t { Emitter, Folder, Obstacle, Wind, Camera, Image, Video, Text, Model, Last = Model };

/// The numbers by which the name index and the running emitters tell graphics items apart.
enum class GraphicsKind : int { None = -1, Image = 2, Text = 3, Model = 4, Video = 5 };

/// A named node of the effect tree. Items are held by `std::shared_ptr`, because a running emitter keeps its definition
/// alive after the tree has let go of it. They are copied only through their records.
class CItem : public ItemRecord {
public:
    CItem() = default;
    CItem(const CItem&) = delete;
    CItem& operator=(const CItem&) = delete;
    virtual ~CItem() = default;

    virtual ItemKind Kind() const = 0;
    virtual void Serialize(Archive& archive) = 0;

    bool IsParticleSystem() const { return Kind() == ItemKind::Emitter; }
    bool IsFolder() const { return Kind() == ItemKind::Folder; }
    bool IsObstacle() const { return Kind() == ItemKind::Obstacle; }
    bool IsWind() const { return Kind() == ItemKind::Wind; }
    bool IsCamera() const { return Kind() == ItemKind::Camera; }
    bool IsImage() const { return Kind() == ItemKind::Image; }
    bool IsVideo() const { return Kind() == ItemKind::Video; }
    bool IsText() const { return Kind() == ItemKind::Text; }
    bool IsModel() const { return Kind() == ItemKind::Model; }
    bool IsGraphics() const { return GetGraphicsKind() != GraphicsKind::None; }
    GraphicsKind GetGraphicsKind() const;

    /// The identifier by which events, levels of detail and camera choices name this item; 0 until one does.
    int GetId() const { return identifier; }
    void SetId(int id) { identifier = id; }
    void SetName(std::string text) { name = std::move(text); }

    /// The item's picture in the project tree, closed and open.
    virtual int GetImageIndex() const = 0;
    virtual int GetSelectedImageIndex() const { return GetImageIndex(); }

    /// Whether the item is 3D content that plays on its own, and so can have levels of detail.
    virtual bool IsPlayableUnit() const { return false; }
    /// Whether the item can stand in for a playable unit at one of its levels of detail.
    virtual bool IsItem3d() const { return false; }

    /// The folder that holds the item; null for the root and for an item outside any tree.
    CFolder* GetParent() const { return parent; }
    /// The names from the top down, joined by "/". Ancestors without a name are left out.
    std::string GetFullPath() const;

private:
    friend class CFolder;
    CFolder* parent = nullptr;
};

}  // namespace Zuverida
