#pragma once

#include "engine/runtime/state/action_records.h"

namespace Zuverida {

class CDimension;
class CDoruvEmitter;
class CPhysicBase;

/// The actions of one running particles type, which keep it attached to the obstacles and winds that they name.
class ParticleActions {
public:
    explicit ParticleActions(CDimension& dimension) : dimension(dimension) {}
    ParticleActions(const ParticleActions&) = delete;
    ParticleActions& operator=(const ParticleActions&) = delete;
    ~ParticleActions();

    const ActionSet& Get() const { return set; }
    /// Replaces all actions. Whatever names an object, an emitter or a type that is not there is left out, so the new
    /// ones may come from a file. A temporary object that the old and the new ones both name stays.
    void Assign(ActionSet actions);
    /// Takes off the obstacle or wind.
    void Remove(const CPhysicBase& object);

    bool HasForces() const { return !set.winds.empty() || !set.magnets.empty(); }
    bool HasContacts() const { return !set.obstacles.empty() || !set.magnets.empty(); }
    /// Lets the obstacles and winds move on to the emitter's time.
    void Synchronize() const;
    CDoruvEmitter& GetEmitter() const;

private:
    void DropUnknownTargets(ActionSet& actions) const;
    void Release(const ActionSet& actions);
    void PrepareTargets() const;
    /// Counts the magnet records of `actions` at their targets, up or down.
    void CountMagnetUses(const ActionSet& actions, bool added) const;
    void PrepareParticles() const;

    CDimension& dimension;
    ActionSet set;
};

/// The emitter that an action of `owner` names: by its handle slot where the environment has `findEmitterBySlot`, and
/// otherwise by its place in the group. `kNoIndex` is `owner` itself. Null for a group and for a bad index.
CDoruvEmitter* FindActionTarget(CDoruvEmitter& owner, int emitterIndex);
/// One of that emitter's types, or null.
CDimension* FindActionTarget(CDoruvEmitter& owner, int emitterIndex, int typeIndex);
/// The index by which actions name a part.
int GetActionTargetIndex(const CDoruvEmitter& part);

}  // namespace Zuverida
