#include "engine/runtime/render/particle_sorter.h"

#include "engine/runtime/render/draw_planner.h"
#include "engine/runtime/render/filling/mesh_filler.h"
#include "engine/runtime/render/filling/quad_filler.h"
#include "engine/runtime/render/frame_gathering.h"
#include "engine/runtime/render_states/render_changes.h"
#include "engine/runtime/state/dimension.h"
#include "engine/runtime/state/emitter.h"

#include <algorithm>
#include <utility>

namespace Zuverida {
namespace {

bool HasItsParticles(const RENDER_BATCH& batch)
{
    const ParticlePool& pool = batch.dimension->pool;
    return pool.GetCapacity() >= batch.poolCapacity && pool.GetStoredSlots() >= batch.poolStoredSlots;
}

template <class Operation>
void ForEachSorter(CDoruvEmitter& emitter, Operation operation)
{
    if (emitter.sorter)
        operation(*emitter.sorter);
    for (CDoruvEmitter* part : emitter.Parts()) {
        if (part != &emitter && part->sorter)
            operation(*part->sorter);
    }
}

}  // namespace

struct CParticleSorter::Workspace {
    CRenderChanges sceneList{LayerTableKind::Scene};
    CRenderChanges postProcessList{LayerTableKind::PostProcess};

    /// The list of the prepared frame; null without a frame.
    const CRenderChanges* changes = nullptr;
    bool is3d = false;
    bool measureAreas = false;
    RenderFrame frame;
    ArrayLayout arrays;
    MeshFiller meshFiller;
    DrawingOrder order;
    DrawPlan plan;
    RenderAreas areas;

    int nextDraw = 0;
    std::span<const STATE_CHANGE> pendingChanges;
};

CParticleSorter::CParticleSorter(CDoruvEmitter& emitter) : emitter(emitter), work(std::make_unique<Workspace>()) {}

CParticleSorter::~CParticleSorter() = default;

RenderSummary CParticleSorter::PrepareRenderArrays(const RenderRequest& request)
{
    ReleaseRenderContext();
    work->areas = {};
    CRenderChanges& changes = GetRenderChanges(request.list);
    changes.constants.RefreshMetaValues(emitter);
    UpdateViewBasis(emitter);

    RenderFrame& frame = work->frame;
    GatherFrame(emitter, changes, request, frame);
    if (frame.batches.empty())
        return {};

    work->changes = &changes;
    // Vertices of models always have three components, even in the rare 2D frame that holds some.
    work->is3d = emitter.Is3d() || frame.triangleCount > 0;
    work->measureAreas = request.measureAreas;
    work->arrays.BuildArrayLayout(frame, changes.setup, request, work->is3d);
    return {frame.particleCount, work->arrays.GetArrayCount(), work->arrays.GetFormat(), frame.vertexCount,
            frame.indexCount,    changes.GetStateCount()};
}

std::optional<RENDER_ARRAY_INFO> CParticleSorter::GetRenderArrayData(int index) const
{
    return IsPrepared() ? work->arrays.Describe(index) : std::nullopt;
}

bool CParticleSorter::SetRenderArrayData(int index, void* data, int offset, int stride)
{
    return IsPrepared() && work->arrays.Bind(index, data ? static_cast<std::byte*>(data) + offset : nullptr, stride);
}

bool CParticleSorter::FillRenderArrays(const ViewTransform& transform)
{
    RenderFrame& frame = work->frame;
    if (!IsPrepared() || !std::ranges::all_of(frame.batches, HasItsParticles))
        return false;
    // A cut vertex number would draw other particles' vertices.
    if (!work->arrays.GetRequest().indices32 && frame.vertexCount > kMostVerticesFor16BitIndices)
        return false;

    const CRenderChanges& changes = *work->changes;
    work->order.PlanChains(frame, emitter.Is3d(), changes.DrawsWithDepth());
    FillVertices(transform);
    work->order.OrderChains(frame, emitter.GetEnvironment().revision.quicksort);
    PlanDraws(frame, work->order, changes, work->arrays, emitter.drawByLayers && !changes.IsSingleState(), work->plan);
    work->nextDraw = 0;
    work->pendingChanges = {};
    return true;
}

void CParticleSorter::FillVertices(const ViewTransform& transform)
{
    RenderFrame& frame = work->frame;
    frame.triangles.assign(frame.triangleCount, {});
    work->areas = {};
    // Only a 2D effect is panned and zoomed, also where its vertices have three components.
    const FillTarget target{frame, work->arrays, emitter.Is3d() ? ViewTransform{} : transform,
                            emitter.GetTopEmitter().viewBasis.eye, work->measureAreas ? &work->areas : nullptr};
    for (const RENDER_BATCH& batch : frame.batches) {
        if (batch.kind == BatchKind::Meshes)
            work->meshFiller.FillBatch(target, batch);
        else
            FillQuadBatch(target, batch);
    }
    WriteExtraPositionComponents(work->arrays, frame.vertexCount);
}

std::optional<RenderDraw> CParticleSorter::NextRenderState()
{
    if (work->nextDraw == std::ssize(work->plan.draws)) {
        ReleaseRenderContext();
        return std::nullopt;
    }
    const RenderDraw draw = work->plan.Get(work->nextDraw++);
    work->pendingChanges = draw.changes;
    return draw;
}

std::optional<STATE_CHANGE> CParticleSorter::GetNextRenderStateChange()
{
    const STATE_CHANGE* change = TakeNextRenderStateChange();
    return change ? std::optional(*change) : std::nullopt;
}

const STATE_CHANGE* CParticleSorter::TakeNextRenderStateChange()
{
    if (work->pendingChanges.empty())
        return nullptr;
    return &std::exchange(work->pendingChanges, work->pendingChanges.subspan(1)).front();
}

std::span<const STATE_CHANGE> CParticleSorter::TakeRenderStateChanges()
{
    return std::exchange(work->pendingChanges, {});
}

bool CParticleSorter::IsPrepared() const
{
    return work->changes != nullptr;
}

void CParticleSorter::ReleaseRenderContext()
{
    work->changes = nullptr;
    work->plan.draws.clear();
    work->nextDraw = 0;
    work->pendingChanges = {};
}

const RenderAreas& CParticleSorter::GetAreas() const
{
    return work->areas;
}

CRenderChanges& CParticleSorter::GetRenderChanges(LayerTableKind list)
{
    CRenderChanges& changes = list == LayerTableKind::Scene ? work->sceneList : work->postProcessList;
    if (!changes.IsCurrent(emitter)) {
        if (work->changes == &changes)
            ReleaseRenderContext();
        changes.Build(emitter);
    }
    return changes;
}

void CParticleSorter::ClearRenderChanges()
{
    ReleaseRenderContext();
    work->sceneList.Clear();
    work->postProcessList.Clear();
}

bool CParticleSorter::HasRenderChanges() const
{
    return work->sceneList.IsBuilt() || work->postProcessList.IsBuilt();
}

void CParticleSorter::RenumberAtlasPages(int removedPage)
{
    // Kept, the number of the page that went would name the one that moved into its place. The frames that lay on it
    // have lost their page, and lists built again follow them.
    if (work->sceneList.UsesAtlasPage(removedPage) || work->postProcessList.UsesAtlasPage(removedPage)) {
        ClearRenderChanges();
        return;
    }
    work->sceneList.RenumberAtlasPages(removedPage);
    work->postProcessList.RenumberAtlasPages(removedPage);
}

CParticleSorter& GetParticleSorter(CDoruvEmitter& emitter)
{
    if (!emitter.sorter)
        emitter.sorter = std::make_shared<CParticleSorter>(emitter);
    return *emitter.sorter;
}

void ClearRenderChanges(CDoruvEmitter& emitter)
{
    ForEachSorter(emitter, [](CParticleSorter& sorter) { sorter.ClearRenderChanges(); });
}

void RenumberRenderChangeAtlases(CDoruvEmitter& emitter, int removedPage)
{
    ForEachSorter(emitter, [=](CParticleSorter& sorter) { sorter.RenumberAtlasPages(removedPage); });
}

}  // namespace Zuverida
