#pragma once

#include "engine/base/archive.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace Zuverida {

/// A pool of records addressed by index, for chains whose links must survive growth and saving. It grows by a quarter,
/// never shrinks, and reuses indices last in, first out. `Allocate` moves the records.
template <class Record>
class CIndexedRAM {
public:
    CIndexedRAM() { Grow(kInitialCapacity); }

    /// The record keeps whatever it held before.
    int Allocate()
    {
        if (freeIndices.empty())
            Grow(std::max(GetCapacity() / 4, 1));
        const int index = freeIndices.back();
        freeIndices.pop_back();
        return index;
    }

    void Free(int index) { freeIndices.push_back(index); }
    Record& GetItem(int index) { return records[index]; }
    const Record& GetItem(int index) const { return records[index]; }
    int GetCapacity() const { return static_cast<int>(records.size()); }
    int GetUsedCount() const { return GetCapacity() - static_cast<int>(freeIndices.size()); }
    void Clear() { *this = CIndexedRAM(); }

    /// `Record` needs a `Serialize` that transfers `Record::kStoredSize` bytes. Links inside the records are not
    /// checked.
    void Serialize(Archive& archive)
    {
        const auto recordSize = archive.Exchange<std::int32_t>(Record::kStoredSize);
        archive.Require(recordSize == Record::kStoredSize, "pool records of a foreign size");
        archive.TransferList(records);
        archive.TransferList(freeIndices);
        archive.Require(AreFreeIndicesSound(), "damaged list of free pool records");
    }

private:
    static constexpr int kInitialCapacity = 10;

    void Grow(int count)
    {
        const int first = GetCapacity();
        records.resize(first + count);
        freeIndices.reserve(records.capacity());
        freeIndices.resize(count);
        std::iota(freeIndices.begin(), freeIndices.end(), first);
    }

    bool AreFreeIndicesSound() const
    {
        std::vector<bool> seen(records.size());
        for (const int index : freeIndices) {
            if (index < 0 || index >= GetCapacity() || seen[index])
                return false;
            seen[index] = true;
        }
        return true;
    }

    std::vector<Record> records;
    std::vector<std::int32_t> freeIndices;
};

}  // namespace Zuverida
