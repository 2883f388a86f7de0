#include "engine/runtime/render_states/depth_sort.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace Zuverida {
namespace {

/// Turns each key into a whole number of 16 bits that is largest for the smallest magnitude.
void QuantiseKeys(std::span<SortEntry> entries)
{
    constexpr int kLargestKey = 0xFFFF;
    float low = std::numeric_limits<float>::max();
    float high = 0;
    for (SortEntry& entry : entries) {
        entry.key = std::sqrt(std::abs(entry.key));
        low = std::min(low, entry.key);
        high = std::max(high, entry.key);
    }
    const float scale = kLargestKey / ((high - low + 2) * 10);
    for (SortEntry& entry : entries)
        entry.key = static_cast<float>(kLargestKey -
                                       std::clamp(TruncateToInt(scale * ((entry.key - low) * 10)), 0, kLargestKey));
}

void SortByByte(std::span<const SortEntry> source, std::span<SortEntry> target, int shift)
{
    const auto byteOf = [shift](const SortEntry& entry) { return static_cast<int>(entry.key) >> shift & 0xFF; };
    std::array<int, 256> places{};
    for (const SortEntry& entry : source)
        ++places[byteOf(entry)];
    std::exclusive_scan(places.begin(), places.end(), places.begin(), 0);
    for (const SortEntry& entry : source)
        target[places[byteOf(entry)]++] = entry;
}

/// Moves the middle entry to its final place, and answers that.
std::size_t Partition(std::span<SortEntry> entries)
{
    std::swap(entries[0], entries[(entries.size() - 1) / 2]);
    const float pivot = entries[0].key;
    std::size_t i = 1;
    std::size_t j = entries.size() - 1;
    for (;;) {
        while (i <= j && entries[i].key <= pivot)
            ++i;
        while (entries[j].key > pivot)
            --j;
        if (i >= j)
            break;
        std::swap(entries[i], entries[j]);
    }
    std::swap(entries[0], entries[j]);
    return j;
}

/// False once it has given up.
bool Quicksort(std::span<SortEntry> entries, int depth)
{
    constexpr int kDeepest = 100;
    if (entries.size() < 2)
        return true;
    const std::size_t pivot = Partition(entries);
    return depth <= kDeepest && Quicksort(entries.first(pivot), depth + 1) &&
           Quicksort(entries.subspan(pivot + 1), depth + 1);
}

}  // namespace

void RadixSort(std::span<SortEntry> entries, std::vector<SortEntry>& scratch)
{
    QuantiseKeys(entries);
    scratch.resize(entries.size());
    SortByByte(entries, scratch, 0);
    SortByByte(scratch, entries, 8);
}

void SortParticlesByKey(std::span<SortEntry> entries)
{
    for (SortEntry& entry : entries) {
        if (std::isnan(entry.key))
            entry.key = 0;
    }
    Quicksort(entries, 0);
}

}  // namespace Zuverida
