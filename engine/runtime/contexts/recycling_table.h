#pragma once

#include "engine/base/recycling_array.h"

#include <algorithm>
#include <memory>

namespace Zuverida {

/// Numbers objects 9, 8 ... 1, then 11, 10, then 14, 13, 12 and so on; the slot freed last is taken first. Hosts see
/// that order in the handles of emitters and in context numbers. `Pointer` says who owns the objects.
template <class Pointer>
class RecyclingTable {
public:
    static constexpr int kInitialSlots = 10;

    /// No slot will be above `lastSlot`.
    explicit RecyclingTable(int lastSlot) : lastSlot(lastSlot) { indices.MarkFreeRange(1, kInitialSlots - 1); }

    bool IsFull() const { return !indices.HasFree() && std::ssize(slots) > lastSlot; }

    /// Answers the slot. The table must not be full.
    int Add(Pointer object)
    {
        if (!indices.HasFree())
            Grow();
        const int slot = indices.TakeFree();
        slots[slot] = std::move(object);
        return slot;
    }

    /// Null for any number that names no object.
    auto* GetAt(int slot) const { return indices.IsUsed(slot) ? std::to_address(slots[slot]) : nullptr; }
    /// In the order in which they were taken, except that a removal moves the last one into the gap.
    std::span<const int> UsedSlots() const { return indices.GetUsed(); }

    /// False for an empty slot.
    bool Remove(int slot)
    {
        if (!indices.IsUsed(slot))
            return false;
        indices.Release(slot);
        slots[slot] = nullptr;
        return true;
    }

private:
    void Grow()
    {
        const int count = static_cast<int>(slots.size());
        const int grown = std::min(count + count / 4, lastSlot + 1);
        slots.resize(grown);
        indices.MarkFreeRange(count, grown - 1);
    }

    int lastSlot;
    CArrayBase indices;
    std::vector<Pointer> slots = std::vector<Pointer>(kInitialSlots);
};

}  // namespace Zuverida
