#pragma once

// Turns the events that an effect's author has set up into the actions of its running types. Events that are switched
// off, or whose targets cannot be found, are passed over. Binding again brings back what a host has removed.

#include "engine/runtime/state/physics_object.h"

#include <functional>

namespace Zuverida {

class CDimension;
struct CTreePath;

/// Where the items that events name come from. It is asked only for those that have no object in the environment yet,
/// and answers null for one that it does not have.
struct PhysicsItemSource {
    std::function<std::shared_ptr<CObstacle>(const CTreePath&)> findObstacle;
    std::function<std::shared_ptr<CWind>(const CTreePath&)> findWind;
    PhysicsItemUse use = PhysicsItemUse::Private;
};

/// The events with an obstacle or a wind.
void AttachPhysicObjectsToEmitter(CDimension& dimension, const PhysicsItemSource& items);

/// All other events.
void BindParticleActions(CDimension& dimension);

/// Both, for every type of every part. The whole group must be bound, and have its `origin`s filled in.
void BindEvents(CDoruvEmitter& emitter, const PhysicsItemSource& items);

}  // namespace Zuverida
