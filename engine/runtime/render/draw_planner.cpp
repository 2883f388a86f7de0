#include "engine/runtime/render/draw_planner.h"

#include "engine/base/four_floats.h"
#include "engine/base/processor.h"
#include "engine/runtime/geometry/picture_chooser.h"
#include "engine/runtime/geometry/streamed_stores.h"
#include "engine/runtime/render_states/render_changes.h"

#include <algorithm>
#include <utility>

namespace Zuverida {
namespace {

// Where the processor has AVX2, eight indices take one instruction; both versions give the same integers. Clang 16
// does not build such versions here, so it builds the one for any processor.
#ifdef __clang__
#define ZUVERIDA_CLONED_FOR_AVX2
#else
#define ZUVERIDA_CLONED_FOR_AVX2 [[gnu::target_clones("avx2", "default")]]
#endif

/// The 32-bit indices of four consecutive quads, three times eight.
struct FourQuadIndices {
    EightInts a, b, c;

    explicit FourQuadIndices(std::uint32_t base)
    {
        const auto first = static_cast<std::int32_t>(base);
        a = first + EightInts{0, 1, 3, 3, 1, 2, 4, 5};
        b = first + EightInts{7, 7, 5, 6, 8, 9, 11, 11};
        c = first + EightInts{9, 10, 12, 13, 15, 15, 13, 14};
    }

    void Next()
    {
        a += 16;
        b += 16;
        c += 16;
    }
};

/// Writes the 32-bit indices of `count` quads, a multiple of four, whose vertices start at `base`; returns their end.
ZUVERIDA_CLONED_FOR_AVX2 std::byte* WriteFourQuadsAtATime(std::byte* out, std::uint32_t base, int count)
{
    for (FourQuadIndices quads(base); count > 0; count -= 4, out += 3 * sizeof(EightInts), quads.Next()) {
        std::memcpy(out, &quads.a, sizeof quads.a);
        std::memcpy(out + sizeof quads.a, &quads.b, sizeof quads.b);
        std::memcpy(out + 2 * sizeof quads.a, &quads.c, sizeof quads.c);
    }
    return out;
}

#ifndef __clang__
/// The same past the caches (see `Stream`), from a 32-byte boundary on, where the processor has AVX2.
[[gnu::target("avx2")]] std::byte* StreamFourQuadsAtATime(std::byte* out, std::uint32_t base, int count)
{
    for (FourQuadIndices quads(base); count > 0; count -= 4, out += 3 * sizeof(EightInts), quads.Next()) {
        Stream(out, quads.a);
        Stream(out + sizeof quads.a, quads.b);
        Stream(out + 2 * sizeof quads.a, quads.c);
    }
    EndStreaming();
    return out;
}
#endif

/// Writes the 32-bit indices of as many of `count` quads as it can past the caches, where the processor has AVX2, and
/// leaves the rest to the caller; returns their end. Kept out of line, since most batches are too small for it.
[[gnu::noinline]] std::byte* StreamIndicesOfQuads(std::byte* out, std::uint32_t& base, int& count)
{
#ifndef __clang__
    if (!IsAlignedTo(out, sizeof(std::uint64_t)) || !HasAvx2())
        return out;
    // A quad's indices take 24 bytes, so after at most three quads the rest start at a 32-byte boundary.
    for (; !IsAlignedTo(out, sizeof(EightInts)); --count, base += 4) {
        const std::array<std::uint32_t, 6> quad = {base, base + 1, base + 3, base + 3, base + 1, base + 2};
        std::memcpy(out, quad.data(), sizeof quad);
        out += sizeof quad;
    }
    const int wide = count / 4 * 4;
    out = StreamFourQuadsAtATime(out, base, wide);
    count -= wide;
    base += 4 * static_cast<std::uint32_t>(wide);
#endif
    return out;
}

/// Appends to the host's index array, which may be absent or unaligned.
template <class Index>
class IndexWriter {
public:
    IndexWriter(const RenderFrame& frame, void* data) : frame(frame), next(static_cast<std::byte*>(data)) {}

    void Append(const RENDER_BATCH& batch, int pass, int first, int count)
    {
        if (!next)
            return;
        if (batch.kind == BatchKind::Meshes)
            AppendTriangles(std::span(frame.triangles).subspan(RenderFrame::TriangleIndex(batch, pass, first), count));
        else
            AppendQuads(frame.passRanges[batch.firstPass + pass].firstVertex + 4 * first, count);
    }

private:
    template <class... Vertex>
    static std::byte* Write(std::byte* out, Vertex... vertices)
    {
        const auto write = [&out](Index index) {
            std::memcpy(out, &index, sizeof index);
            out += sizeof index;
        };
        (write(static_cast<Index>(vertices)), ...);
        return out;
    }

    void AppendQuads(std::uint32_t base, int count)
    {
        std::byte* out = next;
        if constexpr (sizeof(Index) == sizeof(std::int32_t)) {
            if (IsStreamed(count * 6 * sizeof(Index))) [[unlikely]]
                out = StreamIndicesOfQuads(out, base, count);
            const int wide = count / 4 * 4;
            out = WriteFourQuadsAtATime(out, base, wide);
            count -= wide;
            base += 4 * static_cast<std::uint32_t>(wide);
        }
        for (; count > 0; --count, base += 4)
            out = Write(out, base, base + 1, base + 3, base + 3, base + 1, base + 2);
        next = out;
    }

    void AppendTriangles(std::span<const FrameTriangle> triangles)
    {
        std::byte* out = next;
        for (const FrameTriangle& triangle : triangles)
            out = Write(out, triangle.vertices[0], triangle.vertices[1], triangle.vertices[2]);
        next = out;
    }

    const RenderFrame& frame;
    std::byte* next;
};

/// Follows the state of the host's device through a frame, and starts a draw wherever it changes.
class DeviceTracker {
public:
    DeviceTracker(const RenderFrame& frame, const CRenderChanges& lists, bool needsDepth, DrawPlan& plan)
        : frame(frame), lists(lists), needsDepth(needsDepth), plan(plan)
    {
        plan.draws.clear();
        plan.changes.clear();
        plan.boundPages.assign(lists.GetMaxStages(), std::nullopt);
    }

    /// Makes the device ready for a pass of the record at `position`. Passes must come in their order.
    void Enter(const RENDER_BATCH& batch, int pass, int position)
    {
        const RENDER_STATE& state = *batch.state;
        list = pass == 0 ? &lists.GetEntryChanges(state, previous) : &lists.GetPassChanges(state, pass);
        previous = &state;
        for (const STATE_CHANGE& change : list->changes)
            Add(change, batch, position);
        StartDrawIfChanged(state.passes[pass].GetMaterial(needsDepth));
    }

    /// Whether the pass that was entered has pictures on several pages.
    bool HasVaryingPages() const { return std::ranges::any_of(list->textures, &STAGE_TEXTURE::Varies); }

    /// Goes on to another record within that pass.
    void FollowPages(const RENDER_BATCH& batch, int position)
    {
        for (const STATE_CHANGE& change : list->changes) {
            if (list->GetVaryingFrames(change))
                Bind(change, batch, position, true);
        }
        StartDrawIfChanged(plan.draws.back().material);
    }

    void CountIndices(int count) { plan.draws.back().indexCount += count; }

private:
    void Add(const STATE_CHANGE& change, const RENDER_BATCH& batch, int position)
    {
        if (change.kind == StateChangeKind::Texture) {
            Bind(change, batch, position, lists.GetSettings().deltaMode);
            return;
        }
        // Changed where it lies in the plan: a copy changed first and then read whole would wait for its own store.
        STATE_CHANGE& added = plan.changes.emplace_back(change);
        // The lists allow for opaque particles, but this frame may have none.
        if (!needsDepth && (change.kind == StateChangeKind::DepthTest || change.kind == StateChangeKind::DepthWrite))
            added.value = 0;
    }

    void Bind(STATE_CHANGE change, const RENDER_BATCH& batch, int position, bool onlyIfOther)
    {
        if (const LAYER_FRAMES* frames = list->GetVaryingFrames(change))
            change.value =
                PictureChooser(frames, *batch.dimension, *batch.type).Of(frame.GetParticleOf(batch, position)).page;
        if (std::exchange(plan.boundPages[change.stage], change.value) != change.value || !onlyIfOther)
            plan.changes.push_back(change);
    }

    void StartDrawIfChanged(int material)
    {
        const DrawPlan::Draw last = plan.draws.empty() ? DrawPlan::Draw{} : plan.draws.back();
        const int firstChange = last.firstChange + last.changeCount;
        const int changeCount = static_cast<int>(plan.changes.size()) - firstChange;
        if (plan.draws.empty() || changeCount > 0 || material != last.material)
            plan.draws.push_back({last.firstIndex + last.indexCount, 0, material, firstChange, changeCount});
    }

    const RenderFrame& frame;
    const CRenderChanges& lists;
    bool needsDepth;
    DrawPlan& plan;
    const RENDER_STATE* previous = nullptr;
    const STATE_CHANGE_LIST* list = nullptr;
};

template <class Index>
class DrawPlanner {
public:
    DrawPlanner(const RenderFrame& frame, const CRenderChanges& lists, DeviceTracker& device, void* indices)
        : frame(frame), lists(lists), device(device), writer(frame, indices)
    {
    }

    void Plan(std::span<const RecordRun> runs, bool byLayers)
    {
        while (!runs.empty()) {
            const RENDER_BATCH& batch = frame.batches[runs.front().batch];
            const auto end =
                std::ranges::find_if(runs, [&](const RecordRun& run) { return run.batch != runs.front().batch; });
            if (byLayers || NeedsNoChanges(*batch.state))
                PlanByLayers(batch, {runs.begin(), end});
            else
                PlanByRecords(batch, {runs.begin(), end});
            runs = {end, runs.end()};
        }
    }

private:
    /// Whether the records of a state can simply follow each other.
    bool NeedsNoChanges(const RENDER_STATE& state) const
    {
        return state.GetPassCount() == 1 && lists.GetEntryChanges(state, &state).IsEmpty();
    }

    void PlanByLayers(const RENDER_BATCH& batch, std::span<const RecordRun> runs)
    {
        for (int pass = 0; pass < batch.state->GetPassCount(); ++pass) {
            device.Enter(batch, pass, runs.front().first);
            const bool followsPages = device.HasVaryingPages();
            for (const RecordRun& run : runs) {
                if (followsPages)
                    AppendFollowingPages(batch, pass, run);
                else
                    Append(batch, pass, run.first, run.count);
            }
        }
    }

    void PlanByRecords(const RENDER_BATCH& batch, std::span<const RecordRun> runs)
    {
        for (const RecordRun& run : runs) {
            for (int position = run.first; position < run.first + run.count; ++position) {
                for (int pass = 0; pass < batch.state->GetPassCount(); ++pass) {
                    device.Enter(batch, pass, position);
                    Append(batch, pass, position, 1);
                }
            }
        }
    }

    void AppendFollowingPages(const RENDER_BATCH& batch, int pass, const RecordRun& run)
    {
        for (int position = run.first; position < run.first + run.count; ++position) {
            device.FollowPages(batch, position);
            Append(batch, pass, position, 1);
        }
    }

    void Append(const RENDER_BATCH& batch, int pass, int first, int count)
    {
        writer.Append(batch, pass, first, count);
        device.CountIndices(count * batch.GetIndicesPerRecord());
    }

    const RenderFrame& frame;
    const CRenderChanges& lists;
    DeviceTracker& device;
    IndexWriter<Index> writer;
};

}  // namespace

RenderDraw DrawPlan::Get(int draw) const
{
    const Draw& planned = draws[draw];
    return {planned.firstIndex, planned.indexCount, planned.material,
            std::span(changes).subspan(planned.firstChange, planned.changeCount)};
}

void PlanDraws(const RenderFrame& frame, const DrawingOrder& order, const CRenderChanges& changes,
               const ArrayLayout& arrays, bool byLayers, DrawPlan& plan)
{
    DeviceTracker device(frame, changes, order.NeedsDepth(), plan);
    void* const indices = arrays.GetStream(RenderArrayKind::Index).data;
    if (arrays.GetRequest().indices32)
        DrawPlanner<std::uint32_t>(frame, changes, device, indices).Plan(order.Runs(), byLayers);
    else
        DrawPlanner<std::uint16_t>(frame, changes, device, indices).Plan(order.Runs(), byLayers);
}

}  // namespace Zuverida
