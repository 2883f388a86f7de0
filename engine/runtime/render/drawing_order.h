#pragma once

#include "engine/runtime/render/render_frame.h"
#include "engine/runtime/render_states/depth_sort.h"

namespace Zuverida {

/// Records of one batch that are drawn one after the other.
struct RecordRun {
    int batch = 0;
    int first = 0;  ///< its position within the batch
    int count = 0;
};

/// Puts the records of a frame in the order that the sorting modes of its emitters ask for. A batch that nothing sorts
/// is one run, whatever its size.
class DrawingOrder {
public:
    /// Before the fill: marks the batches that need distances.
    /// @param withDepth whether opaque batches can be left to the depth buffer. They are then drawn first.
    void PlanChains(RenderFrame& frame, bool is3d, bool withDepth);
    /// After the fill.
    void OrderChains(const RenderFrame& frame, bool quicksort);

    /// Whether some batch is left to the depth buffer.
    bool NeedsDepth() const { return needsDepth; }
    std::span<const RecordRun> Runs() const { return runs; }

private:
    /// Consecutive batches that are sorted together.
    struct Chain {
        SortingMode mode;
        int firstBatch;
        int endBatch;
    };

    void AddWhole(const RenderFrame& frame, int batch);
    void AddEntries(const RenderFrame& frame);
    void OrderByDistance(const RenderFrame& frame, const Chain& chain, bool quicksort);
    /// Returns how many records are left to the depth buffer, now that they come first.
    int MoveUnsortedFirst();
    void OrderByBirth(const RenderFrame& frame, const Chain& chain);
    void MergeLevel(const RenderFrame& frame, int firstBatch, int endBatch);

    std::vector<Chain> chains;
    bool needsDepth = false;
    std::vector<RecordRun> runs;

    std::vector<SortEntry> entries;  ///< their items are records
    std::vector<bool> leftToDepth;   ///< by the places that the entries were given
    std::vector<SortEntry> sortScratch;
    std::vector<RecordRun> merging;
};

}  // namespace Zuverida
