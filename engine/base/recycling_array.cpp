#include "engine/base/recycling_array.h"

#include "engine/base/archive.h"

#include <algorithm>

namespace Zuverida {

void CArrayBase::MarkFreeRange(int first, int last)
{
    for (int index = first; index <= last; ++index)
        MarkFree(index);
}

void CArrayBase::MarkUsed(int index)
{
    if (index >= std::ssize(positions))
        positions.resize(index + 1 + (index + 1) / 4, -1);
    positions[index] = static_cast<int>(used.size());
    used.push_back(index);
}

int CArrayBase::TakeFree()
{
    if (free.empty())
        return -1;
    const int index = free.back();
    free.pop_back();
    MarkUsed(index);
    return index;
}

void CArrayBase::Release(int index)
{
    if (!IsUsed(index))
        return;
    const int last = used.back();
    used[positions[index]] = last;
    positions[last] = positions[index];
    positions[index] = -1;
    used.pop_back();
    MarkFree(index);
}

void CArrayBase::Serialize(Archive& archive)
{
    for (std::vector<int>* list : {&used, &free}) {
        archive.Exchange(static_cast<std::int32_t>(list->size()));  // a capacity, which nothing depends on
        archive.TransferList(*list);
    }
    archive.TransferList(positions);
    archive.Require(IsConsistent(), "damaged index table");
}

bool CArrayBase::IsConsistent() const
{
    for (int place = 0; place < std::ssize(used); ++place)
        if (!IsUsed(used[place]) || positions[used[place]] != place)
            return false;
    if (std::ranges::count_if(positions, [](int place) { return place >= 0; }) != std::ssize(used))
        return false;

    // Indices are offered without gaps, which bounds how far taking one can grow the table.
    const std::ptrdiff_t limit = std::ssize(positions) + std::ssize(free) + 1;
    std::vector<bool> offered(limit);
    for (const int index : free) {
        if (index < 0 || index >= limit || IsUsed(index) || offered[index])
            return false;
        offered[index] = true;
    }
    return true;
}

}  // namespace Zuverida
