#pragma once

// The items around emitters, and their places and keys. Flat scenes have y pointing down.

#include "engine/model/items/folder.h"
#include "engine/model/items/physics_items.h"

namespace Zuverida {

/// Appends a new item to `folder`.
template <typename Item>
Item& AddItem(CFolder& folder, std::string name, int id = 0)
{
    auto item = std::make_shared<Item>();
    item->name = std::move(name);
    item->SetId(id);
    return static_cast<Item&>(folder.InsertChild(std::move(item)));
}

/// Puts an item at a fixed place of a flat scene.
void Place(CItem2& item, VECTOR2 position);

/// A flat obstacle with an identifier of its own.
CObstacle& AddObstacle(CFolder& folder, std::string name, ObstacleForm form, VECTOR2 position, VECTOR2 size);
/// A flat wind with an identifier of its own. `degrees` count as those of an emission range do. Its strength passes
/// through `gusts`, in pixels a second, and is back at the first after `seconds`.
CWind& AddWind(CFolder& folder, std::string name, float degrees, std::initializer_list<float> gusts, int seconds);

/// Keys a smooth curve through `points`, `framesApart` frames from one to the next. It goes round `laps` times.
void SetClosedPath(CTrack& track, std::span<const VECTOR3> points, int framesApart, int laps);

}  // namespace Zuverida
