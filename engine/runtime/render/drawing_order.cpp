#include "engine/runtime/render/drawing_order.h"

#include "engine/runtime/state/dimension.h"
#include "engine/runtime/state/emitter.h"

#include <algorithm>

namespace Zuverida {
namespace {

const CDoruvEmitter& EmitterOf(const RENDER_BATCH& batch)
{
    return batch.dimension->GetEmitter();
}

/// A type that numbers no births comes last.
std::uint32_t GetSerial(const RenderFrame& frame, const RecordRun& run)
{
    const RENDER_BATCH& batch = frame.batches[run.batch];
    const auto& serials = batch.dimension->pool.serials;
    return serials ? serials[frame.GetParticleOf(batch, run.first)] : std::numeric_limits<std::uint32_t>::max();
}

}  // namespace

void DrawingOrder::PlanChains(RenderFrame& frame, bool is3d, bool withDepth)
{
    chains.clear();
    needsDepth = false;
    for (int index = 0; index < std::ssize(frame.batches); ++index) {
        RENDER_BATCH& batch = frame.batches[index];
        const SortingMode mode = EmitterOf(batch).GetSortingMode();
        const bool depthDrawn = withDepth && batch.state->slot->opaque;
        needsDepth |= depthDrawn;
        batch.distanceSorted = IsCameraSort(mode) && !depthDrawn;
        if (batch.distanceSorted)
            frame.distances.resize(frame.recordCount);

        // Emitters are sorted by distance together, but each mixes only its own types.
        if (chains.empty() || chains.back().mode != mode ||
            (IsMixedSort(mode) && &EmitterOf(batch) != &EmitterOf(frame.batches[index - 1])))
            chains.push_back({mode, index, index});
        ++chains.back().endBatch;
    }

    if (is3d && chains.size() > 1) {
        for (Chain& chain : chains)
            chain.mode = IsMixedSort(chain.mode) ? SortingMode::None : chain.mode;
    }
}

void DrawingOrder::OrderChains(const RenderFrame& frame, bool quicksort)
{
    runs.clear();
    for (const Chain& chain : chains) {
        if (IsMixedSort(chain.mode))
            OrderByBirth(frame, chain);
        else
            OrderByDistance(frame, chain, quicksort);
    }
}

void DrawingOrder::AddWhole(const RenderFrame& frame, int batch)
{
    runs.push_back({batch, 0, frame.batches[batch].recordCount});
}

void DrawingOrder::AddEntries(const RenderFrame& frame)
{
    // So that the memory does not depend on how many records happen to join.
    if (runs.capacity() < static_cast<std::size_t>(frame.recordCount))
        runs.reserve(frame.recordCount + frame.recordCount / 2);

    for (const SortEntry& entry : entries) {
        const auto owner = std::ranges::upper_bound(frame.batches, entry.item, {}, &RENDER_BATCH::firstRecord) - 1;
        const RecordRun run{static_cast<int>(owner - frame.batches.begin()), entry.item - owner->firstRecord, 1};
        if (!runs.empty() && runs.back().batch == run.batch && runs.back().first + runs.back().count == run.first)
            ++runs.back().count;
        else
            runs.push_back(run);
    }
}

/// The batches without distances, which the depth buffer takes care of, go first.
void DrawingOrder::OrderByDistance(const RenderFrame& frame, const Chain& chain, bool quicksort)
{
    const std::span batches = std::span(frame.batches).subspan(chain.firstBatch, chain.endBatch - chain.firstBatch);
    if (std::ranges::none_of(batches, &RENDER_BATCH::distanceSorted)) {
        for (int index = chain.firstBatch; index < chain.endBatch; ++index)
            AddWhole(frame, index);
        return;
    }

    const bool nearestFirst = chain.mode == kNearestFirst;
    const bool partitioned = !std::ranges::all_of(batches, &RENDER_BATCH::distanceSorted);
    entries.clear();
    leftToDepth.clear();
    for (const RENDER_BATCH& batch : batches) {
        for (int record = batch.firstRecord; record < batch.firstRecord + batch.recordCount; ++record) {
            const float distance = batch.distanceSorted ? frame.distances[record] : 0;
            entries.push_back({nearestFirst ? distance : -distance, record});
        }
        if (partitioned)
            leftToDepth.insert(leftToDepth.end(), batch.recordCount, !batch.distanceSorted);
    }

    const std::span sorted = std::span(entries).subspan(partitioned ? MoveUnsortedFirst() : 0);
    if (quicksort) {
        SortParticlesByKey(sorted);
    } else if (nearestFirst) {
        // Reversed twice, equally distant records keep their order.
        std::ranges::reverse(sorted);
        RadixSort(sorted, sortScratch);
        std::ranges::reverse(sorted);
    } else {
        RadixSort(sorted, sortScratch);
    }
    AddEntries(frame);
}

/// Each place from the front that holds a sorted record gets the last record left to the depth buffer, which does not
/// keep the order of those. A place is only looked at while it still holds the record it was given, so the marks need
/// not move with the records.
int DrawingOrder::MoveUnsortedFirst()
{
    int count = 0;
    for (int i = 0, j = static_cast<int>(entries.size()) - 1; i <= j; ++i) {
        if (!leftToDepth[i]) {
            while (j > i && !leftToDepth[j])
                --j;
            if (j == i)
                break;
            std::swap(entries[i], entries[j--]);
        }
        count = i + 1;
    }
    return count;
}

void DrawingOrder::OrderByBirth(const RenderFrame& frame, const Chain& chain)
{
    const auto levelOf = [&](int batch) { return frame.batches[batch].dimension->GetLevel(); };
    for (int first = chain.firstBatch, end = first; first < chain.endBatch; first = end) {
        while (end < chain.endBatch && levelOf(end) == levelOf(first))
            ++end;
        if (end - first == 1) {
            AddWhole(frame, first);
            continue;
        }
        MergeLevel(frame, first, end);
        if (chain.mode == SortingMode::MixedInverse)
            std::ranges::reverse(entries);
        AddEntries(frame);
    }
}

/// Always takes from the batch whose next record was born first.
void DrawingOrder::MergeLevel(const RenderFrame& frame, int firstBatch, int endBatch)
{
    entries.clear();
    merging.clear();
    for (int batch = firstBatch; batch < endBatch; ++batch)
        merging.push_back({batch, 0, frame.batches[batch].recordCount});

    while (!merging.empty()) {
        RecordRun& next =
            *std::ranges::min_element(merging, {}, [&](const RecordRun& run) { return GetSerial(frame, run); });
        entries.push_back({.item = frame.batches[next.batch].firstRecord + next.first++});
        if (--next.count == 0) {
            next = merging.back();
            merging.pop_back();
        }
    }
}

}  // namespace Zuverida
