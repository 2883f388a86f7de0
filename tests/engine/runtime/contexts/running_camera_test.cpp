#include "engine/runtime/contexts/running_camera.h"

#include "engine/model/items/camera_item.h"
#include "engine/runtime/view_basis.h"
#include "tests/support/keys.h"

#include <gtest/gtest.h>

namespace Zuverida {
namespace {

TEST(RunningCamera, FollowsItsKeysAndStartsAgainAtTheEnd)
{
    const auto item = std::make_shared<CCamera>();
    item->timelineRate = 10;
    item->playLength = 2;
    CPropertyTransform& keys = item->GetTrack(true).GetTransform();
    keys.position.value = {0, 0, -100};
    keys.rotation.value.x = 90;
    PutKey(keys.scale, 0, {20, 20, 20});
    PutKey(keys.scale, 20, {60, 60, 60});
    const CDoruvCamera camera(item);

    const CameraState state = camera.GetState(1);
    EXPECT_EQ(state.direction, (VECTOR3{0, 0, 100}));
    EXPECT_NEAR(std::abs(state.up.x), 1, 1e-3);
    EXPECT_NEAR(state.fieldOfView, 40 * PI_D / 180, 1e-4);
    EXPECT_NEAR(camera.GetState(2.1).fieldOfView, 20 * PI_D / 180, 1e-4);
}

TEST(GlobalView, KeepsItsAxesWhenGivenNoDirection)
{
    VIEW_BASIS view;
    SetGlobalView(view, {}, {1, 0, 0}, ViewMode::Free);
    const VIEW_BASIS before = view;
    SetGlobalView(view, {1, 2, 3}, {}, ViewMode::Perspective);
    EXPECT_EQ(view.eye, (VECTOR3{1, 2, 3}));
    EXPECT_EQ(view.direction, before.direction);
    EXPECT_EQ(view.right, before.right);
    EXPECT_EQ(view.up, before.up);
}

}  // namespace
}  // namespace Zuverida
