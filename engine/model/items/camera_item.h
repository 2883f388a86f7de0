#pragma once

#include "engine/model/items/scene_item.h"

namespace Zuverida {

/// A camera in the scene, animated by its tracks. Emitters and folders choose it by identifier.
class CCamera final : public CItem2 {
public:
    /// It starts where a default view camera stands.
    CCamera();

    ItemKind Kind() const override { return ItemKind::Camera; }
    void Serialize(Archive& archive) override;
    int GetImageIndex() const override { return 14; }

    int setting = -1;
    float nearDistance = 1.0f;
    float farDistance = 1000000.0f;
    bool sizeFromBackground = false;  ///< the viewport takes the size of the shown item's background
    int viewportWidth = 1024;
    int viewportHeight = 768;
};

}  // namespace Zuverida
