#pragma once

#include "engine/base/math.h"
#include "engine/runtime/state/slot_table.h"

#include <cstdint>

namespace Zuverida {

class CCamera;

/// What a camera sees at one moment, in the engine's axes.
struct CameraState {
    VECTOR3 position;
    VECTOR3 direction;  ///< to the target; not normalised
    VECTOR3 up{0, 1, 0};
    float fieldOfView = 0;  ///< radians
    float aspect = 1;
    float nearDistance = 1;
    float farDistance = 1000000;
    int viewportWidth = 0;
    int viewportHeight = 0;
};

/// Plays a camera item, which it shares with whoever else holds it and whose changes it follows.
class CDoruvCamera {
public:
    /// Sets the item's timeline up for its rate and length. `fileIdentity` is that of the item's file, if it has one.
    explicit CDoruvCamera(std::shared_ptr<CCamera> camera, std::int32_t fileIdentity = 0);

    CCamera& GetItem() const { return *item; }
    std::int32_t GetFileIdentity() const { return file; }
    /// Past the end of its track the camera starts again.
    CameraState GetState(double seconds) const;

private:
    std::shared_ptr<CCamera> item;
    std::int32_t file;
};

/// The cameras of one context.
class CBridgeCamera : public SlotTable<CDoruvCamera> {
public:
    /// The slot of the camera that items of a file name by `itemId`; 0 when there is none.
    int FindByIdentity(std::int32_t fileIdentity, int itemId) const;
};

}  // namespace Zuverida
