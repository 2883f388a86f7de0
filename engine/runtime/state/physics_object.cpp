#include "engine/runtime/state/physics_object.h"

#include "engine/base/degrees.h"
#include "engine/model/items/physics_items.h"
#include "engine/runtime/physics/obstacle_shape.h"
#include "engine/runtime/state/emitter.h"
#include "engine/runtime/state/particle_actions.h"
#include "engine/runtime/state/physics_table.h"

namespace Zuverida {
namespace {

const TRACK_STATE& EvaluatePositionNow(CTrack& track)
{
    const int frame = track.GetTimeline().GetFrame();
    return track.EvaluatePosition(frame, track.GetTimeline().GetTime());
}

const TRACK_STATE& EvaluateSizeAndTurnNow(CTrack& track)
{
    const int frame = track.GetTimeline().GetFrame();
    const double time = track.GetTimeline().GetTime();
    track.EvaluateRotation(frame, time);
    return track.EvaluateScale(frame, time);
}

}  // namespace

double SharedClock::Advance(const CDoruvEmitter& emitter, double seconds)
{
    if (!driver.emitter)
        driver = {&emitter, seconds};
    if (driver.emitter != &emitter) {
        const auto earlier = std::ranges::find(sinceDriver, &emitter, &Visit::emitter);
        if (earlier == sinceDriver.end()) {
            sinceDriver.push_back({&emitter, seconds});
            return 0;
        }
        if (earlier->seconds == seconds)
            return 0;
        driver = *earlier;
    }
    sinceDriver.clear();
    return seconds - std::exchange(driver.seconds, seconds);
}

void SharedClock::Forget(const CDoruvEmitter& emitter)
{
    if (driver.emitter == &emitter)
        driver = {};
    std::erase_if(sinceDriver, [&emitter](const Visit& visit) { return visit.emitter == &emitter; });
}

void CPhysicBase::Synchronize(const CDoruvEmitter& emitter)
{
    if (!track)
        return;
    const double passed = clock.Advance(emitter, emitter.GetTime() * 0.001);
    if (!(passed > 0))
        return;
    CTimeline& timeline = item->timeline;
    const double time = timeline.GetTime() + passed;
    timeline.SetTime(time < timeline.GetDuration() ? time : 0);
    UpdateFromTrack();
}

void CPhysicBase::Detach(ParticleActions& user)
{
    if (const auto entry = std::ranges::find(users, &user); entry != users.end())
        users.erase(entry);
    // An emitter whose actions are only being replaced keeps its place on the clock.
    const CDoruvEmitter& emitter = user.GetEmitter();
    if (std::ranges::none_of(users,
                             [&emitter](const ParticleActions* other) { return &other->GetEmitter() == &emitter; }))
        clock.Forget(emitter);
}

void CPhysicBase::Follow(std::shared_ptr<CItem2> followed, bool is3d, PhysicsItemUse use)
{
    item = std::move(followed);
    track = &item->GetTrack(is3d);
    item->timeline.SetDefaultsFromSettings(item->timelineRate, item->playLength, item->videoOffset);
    source.itemId = item->GetId();
    temporary = use == PhysicsItemUse::Private;
}

void CPhysicBase::FollowCopy(const CPhysicBase& other, std::shared_ptr<CItem2> blank)
{
    if (!other.track)
        return;
    item = std::move(blank);
    track = &item->GetTrack(other.track->Is3d());
    track->CopyFrom(*other.track);
    static_cast<TimelineSettings&>(item->timeline) = other.item->timeline;
}

void CPhysicBase::DropTrack()
{
    track = nullptr;
    item.reset();
}

CDoruvObstacle::CDoruvObstacle(const VECTOR3& position, std::shared_ptr<const CObstacleObject> shape)
    : position(position), shape(std::move(shape))
{
}

CDoruvObstacle::CDoruvObstacle(const std::shared_ptr<CObstacle>& item, PhysicsItemUse use) : shapeSource(item.get())
{
    Follow(item, item->is3d, use);
    UpdateFromTrack();
    if (use == PhysicsItemUse::Private)
        shapeSource = nullptr;
}

std::unique_ptr<CDoruvObstacle> CDoruvObstacle::Duplicate() const
{
    auto copy = std::make_unique<CDoruvObstacle>(position, shape);
    copy->FollowCopy(*this, std::make_shared<CObstacle>());
    return copy;
}

void CDoruvObstacle::SetPosition(const VECTOR3& newPosition)
{
    if (GetTrack())
        GetTrack()->MoveBy(newPosition - position);
    position = newPosition;
}

void CDoruvObstacle::SetShape(std::shared_ptr<const CObstacleObject> newShape)
{
    shape = std::move(newShape);
    shapeSource = nullptr;
}

bool CDoruvObstacle::FitsScene(bool is3d) const
{
    return shape->Is3d() == is3d;
}

void CDoruvObstacle::UpdateFromTrack()
{
    if (!GetTrack())
        return;
    position = InDimension(EvaluatePositionNow(*GetTrack()).position.ToVector3(), GetTrack()->Is3d());
    if (shapeSource)
        Reshape();
}

void CDoruvObstacle::Reshape()
{
    const TRACK_STATE& state = EvaluateSizeAndTurnNow(*GetTrack());
    const Measures now{shapeSource->shape, state.scale.ToVector3(), DegreesAsFloat(state.angle), state.orientation};
    if (measures == now)
        return;
    measures = now;
    shape =
        CreateObstacleShape(BuildObstacleGeometry(now.form, GetTrack()->Is3d(), now.size, now.angle, now.orientation));
}

WIND_DATA BuildWindData(bool is3d, float strength, float angle, const QUATERNION& orientation)
{
    if (is3d)
        return {MultiplyVectorMatrix3(MatrixFromQuaternion(orientation), {0, 1, 0}).Normalized(), strength};
    const double radians = (angle + 90.0) * PI_D / 180;
    return {{static_cast<float>(std::cos(radians)), static_cast<float>(-std::sin(radians)), 0}, strength};
}

CDoruvWind::CDoruvWind(const std::shared_ptr<CWind>& item, PhysicsItemUse use) : scene3d(item->is3d)
{
    Follow(item, item->is3d, use);
    UpdateFromTrack();
}

std::unique_ptr<CDoruvWind> CDoruvWind::Duplicate() const
{
    auto copy = std::make_unique<CDoruvWind>(data);
    copy->scene3d = scene3d;
    copy->FollowCopy(*this, std::make_shared<CWind>());
    return copy;
}

void CDoruvWind::SetData(const WIND_DATA& newData)
{
    DropTrack();
    data = newData;
}

void CDoruvWind::UpdateFromTrack()
{
    if (!GetTrack())
        return;
    const TRACK_STATE& state = EvaluateSizeAndTurnNow(*GetTrack());
    data = BuildWindData(GetTrack()->Is3d(), static_cast<float>(state.scale.x), DegreesAsFloat(state.angle),
                         state.orientation);
}

void DetachFromAllUsers(CPhysicBase& object)
{
    while (!object.GetUsers().empty())
        object.GetUsers().back()->Remove(object);
}

}  // namespace Zuverida
