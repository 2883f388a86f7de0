#pragma once

// The items that act on particles. Events name them by identifier, and their tracks animate them.

#include "engine/model/items/obstacle_form.h"
#include "engine/model/items/scene_item.h"
#include "engine/tracks/track_kinds.h"

namespace Zuverida {

class CWind final : public CItem2 {
public:
    CWind();

    ItemKind Kind() const override { return ItemKind::Wind; }
    void Serialize(Archive& archive) override;
    int GetImageIndex() const override { return 13; }

    bool is3d = false;
};

class CObstacle final : public CItem2, private ObstacleShapeSource {
public:
    using Shape = ObstacleForm;

    CObstacle();

    ItemKind Kind() const override { return ItemKind::Obstacle; }
    void Serialize(Archive& archive) override;
    int GetImageIndex() const override { return 12; }

    Shape shape = Shape::Rectangle;
    bool is3d = false;
    int setting = 7;

private:
    int GetShapeCode() const override { return static_cast<int>(shape); }
};

}  // namespace Zuverida
