#pragma once

#include "engine/base/math.h"
#include "engine/model/items/obstacle_form.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Zuverida {

class CDoruvEmitter;
class CItem2;
class CObstacle;
class CObstacleObject;
class CTrack;
class CWind;
class ParticleActions;

/// Whose item a physics object follows.
enum class PhysicsItemUse {
    /// That of an open document. The object moves the item's timeline, and an obstacle takes up every change of size.
    Shared,
    /// One that was read for the events of an emitter. The object goes with its last attachment, and an obstacle keeps
    /// its first shape.
    Private
};

/// Names the item that an object was made from; all zero for one that a host made.
struct PhysicsSource {
    int itemId = 0;
    std::int32_t fileId = 0;

    bool operator==(const PhysicsSource&) const = default;
};

/// Turns the times of all emitters that use an object into one that moves forward once. The first emitter to come
/// drives it, until another has come twice in its absence.
class SharedClock {
public:
    /// The seconds that have passed; not above 0 when `emitter` does not drive, or has gone back.
    double Advance(const CDoruvEmitter& emitter, double seconds);
    void Forget(const CDoruvEmitter& emitter);

private:
    struct Visit {
        const CDoruvEmitter* emitter = nullptr;
        double seconds = 0;
    };

    Visit driver;
    std::vector<Visit> sinceDriver;
};

/// An obstacle or a wind of a running effect. A table of the environment owns it, and any number of particles types
/// attach to it by its slot there. One that was made from an item follows the item's track as its emitters play.
class CPhysicBase {
public:
    CPhysicBase(const CPhysicBase&) = delete;
    CPhysicBase& operator=(const CPhysicBase&) = delete;
    virtual ~CPhysicBase() = default;

    /// Whether it can act on an emitter that runs in 3D, or on one in 2D.
    virtual bool FitsScene(bool is3d) const = 0;

    /// Null for an object that never moves by itself.
    CTrack* GetTrack() const { return track; }
    /// Takes what the track has at the current time of its timeline.
    virtual void UpdateFromTrack() = 0;
    /// An emitter that uses the object is beginning a step.
    void Synchronize(const CDoruvEmitter& emitter);

    void Attach(ParticleActions& user) { users.push_back(&user); }
    void Detach(ParticleActions& user);
    /// Whether the object has served its purpose and should be destroyed.
    bool IsSpent() const { return temporary && users.empty(); }
    const std::vector<ParticleActions*>& GetUsers() const { return users; }

    PhysicsSource source;
    bool temporary = false;  ///< it goes with its last attachment

protected:
    CPhysicBase() = default;

    /// Starts the item's timeline at 0.
    void Follow(std::shared_ptr<CItem2> followed, bool is3d, PhysicsItemUse use);
    /// Follows `blank`, after giving it the track and the time of `other`, if that has a track.
    void FollowCopy(const CPhysicBase& other, std::shared_ptr<CItem2> blank);
    void DropTrack();

private:
    std::shared_ptr<CItem2> item;
    CTrack* track = nullptr;  ///< of `item`
    SharedClock clock;
    std::vector<ParticleActions*> users;
};

/// A collision shape at a place in the scene.
class CDoruvObstacle final : public CPhysicBase {
public:
    /// The shape must not be null.
    CDoruvObstacle(const VECTOR3& position, std::shared_ptr<const CObstacleObject> shape);
    CDoruvObstacle(const std::shared_ptr<CObstacle>& item, PhysicsItemUse use);

    /// The copy shares the shape, has a track of its own and belongs to no item.
    std::unique_ptr<CDoruvObstacle> Duplicate() const;

    const VECTOR3& GetPosition() const { return position; }
    /// The keys of its track move along.
    void SetPosition(const VECTOR3& newPosition);
    const CObstacleObject& GetShape() const { return *shape; }
    /// The shape must not be null. The track no longer changes it.
    void SetShape(std::shared_ptr<const CObstacleObject> newShape);

    bool FitsScene(bool is3d) const override;
    void UpdateFromTrack() override;

private:
    /// What the shape is built from.
    struct Measures {
        ObstacleForm form{};
        VECTOR3 size;
        float angle = 0;
        QUATERNION orientation;

        bool operator==(const Measures&) const = default;
    };

    void Reshape();

    VECTOR3 position;
    std::shared_ptr<const CObstacleObject> shape;
    const CObstacle* shapeSource = nullptr;  ///< the followed item, for as long as it decides the shape
    std::optional<Measures> measures;
};

struct WIND_DATA {
    VECTOR3 direction;
    float strength = 0;  ///< units per second
};

/// The wind of a track's values. At an angle of 0 degrees, or without a turn, it blows upwards.
WIND_DATA BuildWindData(bool is3d, float strength, float angle, const QUATERNION& orientation);

/// A push that is the same everywhere in the scene.
class CDoruvWind final : public CPhysicBase {
public:
    explicit CDoruvWind(const WIND_DATA& data) : data(data) {}
    CDoruvWind(const std::shared_ptr<CWind>& item, PhysicsItemUse use);

    /// The copy has a track of its own and belongs to no item.
    std::unique_ptr<CDoruvWind> Duplicate() const;

    const WIND_DATA& GetData() const { return data; }
    /// From now on the wind follows no track.
    void SetData(const WIND_DATA& newData);

    bool FitsScene(bool is3d) const override { return scene3d.value_or(is3d) == is3d; }
    void UpdateFromTrack() override;

private:
    WIND_DATA data;
    std::optional<bool> scene3d;  ///< a host's wind blows in either kind of scene
};

}  // namespace Zuverida
