#pragma once

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace Zuverida {

/// Numbers objects for handles. Slot 0 is never used, and a new object takes the lowest empty slot.
/// `Pointer` says who owns the objects: a `unique_ptr`, a `shared_ptr`, or a plain pointer when the table does not.
template <class T, class Pointer = std::unique_ptr<T>>
class SlotTable {
public:
    static constexpr int kInitialSlots = 10;

    /// Answers the slot. A full table grows by a quarter.
    int Add(Pointer object)
    {
        while (firstCandidate < GetSlotCount() && slots[firstCandidate])
            ++firstCandidate;
        if (firstCandidate == GetSlotCount())
            slots.resize(slots.size() + slots.size() / 4);
        slots[firstCandidate] = std::move(object);
        return firstCandidate++;
    }

    /// Null for any number that names no object.
    T* GetAt(int slot) const { return slot > 0 && slot < GetSlotCount() ? std::to_address(slots[slot]) : nullptr; }

    /// Empties a slot and hands its object over; null when there was none.
    Pointer Take(int slot)
    {
        if (!GetAt(slot))
            return nullptr;
        firstCandidate = std::min(firstCandidate, slot);
        return std::exchange(slots[slot], nullptr);
    }

    /// False when the slot was empty. The object is out of the table by the time it is destroyed.
    bool Remove(int slot) { return Take(slot) != nullptr; }

    /// Removes every object, and starts again with the initial slots.
    void Reset()
    {
        for (int slot = 1; slot < GetSlotCount(); ++slot)
            Remove(slot);
        slots.resize(kInitialSlots);
    }

    /// The lowest slot whose object satisfies `predicate`; 0 when there is none.
    template <class Predicate>
    int FindIf(Predicate predicate) const
    {
        for (int slot = 1; slot < GetSlotCount(); ++slot) {
            if (slots[slot] && predicate(*slots[slot]))
                return slot;
        }
        return 0;
    }

    /// The slots in use, in rising order. It is a copy, so the table may change while it is walked.
    std::vector<int> UsedSlots() const
    {
        std::vector<int> used;
        for (int slot = 1; slot < GetSlotCount(); ++slot) {
            if (slots[slot])
                used.push_back(slot);
        }
        return used;
    }

    /// With the empty ones and slot 0.
    int GetSlotCount() const { return static_cast<int>(slots.size()); }

private:
    std::vector<Pointer> slots = std::vector<Pointer>(kInitialSlots);
    int firstCandidate = 1;  ///< no slot below it is empty
};

}  // namespace Zuverida
