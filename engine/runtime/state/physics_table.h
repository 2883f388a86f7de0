#pragma once

#include "engine/runtime/state/physics_object.h"
#include "engine/runtime/state/slot_table.h"

namespace Zuverida {

/// Takes an object off every particles type that is attached to it.
void DetachFromAllUsers(CPhysicBase& object);

/// The obstacles or the winds of one environment. No attachment outlives its object.
template <class Object>
class PhysicsTable {
public:
    /// Makes an object from the arguments of one of its constructors, and answers its slot.
    template <class... Arguments>
    int Create(Arguments&&... arguments)
    {
        return objects.Add(std::make_unique<Object>(std::forward<Arguments>(arguments)...));
    }

    /// The slot of the copy; 0 for an empty slot.
    int Duplicate(int slot) { return GetAt(slot) ? objects.Add(GetAt(slot)->Duplicate()) : 0; }

    /// False for an empty slot.
    bool Destroy(int slot)
    {
        Object* object = GetAt(slot);
        if (!object)
            return false;
        object->temporary = false;  // or its last user would destroy it first
        DetachFromAllUsers(*object);
        return objects.Remove(slot);
    }

    /// Destroys all.
    void Reset()
    {
        for (const int slot : UsedSlots())
            Destroy(slot);
        objects.Reset();
    }

    Object* GetAt(int slot) const { return objects.GetAt(slot); }
    std::vector<int> UsedSlots() const { return objects.UsedSlots(); }
    /// The slot of the object that was made from an item; 0 when there is none.
    int Find(const PhysicsSource& source) const
    {
        return objects.FindIf([&source](const Object& object) { return object.source == source; });
    }

private:
    SlotTable<Object> objects;
};

using CBridgeObstacle = PhysicsTable<CDoruvObstacle>;
using CBridgeWind = PhysicsTable<CDoruvWind>;

}  // namespace Zuverida
