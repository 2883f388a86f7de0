#pragma once

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace Zuverida {

class Archive;

/// Hands out small indices and takes them back, each in constant time; an index in use never moves.
/// The index freed last is handed out first. Hosts see that order in their handles.
class CArrayBase {
public:
    /// The indices in use, in no fixed order.
    std::span<const int> GetUsed() const { return used; }
    bool IsUsed(int index) const { return index >= 0 && index < std::ssize(positions) && positions[index] >= 0; }
    bool HasFree() const { return !free.empty(); }

    /// Offers indices that are neither in use nor on offer.
    void MarkFree(int index) { free.push_back(index); }
    void MarkFreeRange(int first, int last);
    /// Takes an index that is neither in use nor on offer.
    void MarkUsed(int index);
    /// -1 when none is on offer.
    int TakeFree();
    /// Does nothing for an index that is not in use.
    void Release(int index);
    void Clear() { *this = {}; }

    void Serialize(Archive& archive);

private:
    bool IsConsistent() const;

    std::vector<int> used;
    std::vector<int> free;
    /// For each index its place in `used`, or -1.
    std::vector<int> positions;
};

/// A table of objects under recycled indices: 3, 2, 1, 0, then 7, 6, 5, 4 and so on.
/// `Pointer` says who owns them: a plain pointer, a `std::unique_ptr` or a `std::shared_ptr`.
template <typename Pointer>
class CArrayPtr {
public:
    int Add(Pointer pointer)
    {
        if (!indices.HasFree())
            Grow();
        const int index = indices.TakeFree();
        table[index] = std::move(pointer);
        return index;
    }

    /// Null for an index that is not in use.
    auto* Get(int index) const { return indices.IsUsed(index) ? &*table[index] : nullptr; }
    std::span<const int> GetUsed() const { return indices.GetUsed(); }

    /// False for an index that is not in use.
    bool Remove(int index)
    {
        if (!indices.IsUsed(index))
            return false;
        indices.Release(index);
        table[index] = nullptr;
        return true;
    }

    void Clear()
    {
        indices.Clear();
        table.clear();
    }

private:
    void Grow()
    {
        const int size = static_cast<int>(table.size());
        const int grown = size + (size < 16 ? 4 : size / 4);
        table.resize(grown);
        indices.MarkFreeRange(size, grown - 1);
    }

    CArrayBase indices;
    std::vector<Pointer> table;
};

}  // namespace Zuverida
