#include "engine/runtime/contexts/running_camera.h"

#include "engine/model/items/camera_item.h"
#include "engine/runtime/state/view_basis.h"
#include "tests/support/keys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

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

// A roll that no float holds would leave the camera with no up at all.
TEST(RunningCamera, TakesARollThatNoFloatHoldsWithinOneTurn)
{
    const double huge = -1.6e265;
    const auto fold = static_cast<float>(std::fmod(huge, 360.0));
    for (const auto& [roll, folded] : {std::pair{huge, fold},
                                       {std::numeric_limits<double>::quiet_NaN(), 0.0f},
                                       {-std::numeric_limits<double>::infinity(), 0.0f}}) {
        const auto up = [](double degrees) {
            const auto item = std::make_shared<CCamera>();
            CPropertyTransform& keys = item->GetTrack(true).GetTransform();
            keys.position.value = {0, 0, -100};
            keys.rotation.value.x = degrees;
            return CDoruvCamera(item).GetState(0).up;
        };
        const VECTOR3 turned = up(roll);
        EXPECT_TRUE(std::isfinite(turned.x) && std::isfinite(turned.y) && std::isfinite(turned.z)) << roll;
        EXPECT_EQ(turned, up(folded)) << roll;
    }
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
