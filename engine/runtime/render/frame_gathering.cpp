#include "engine/runtime/render/frame_gathering.h"

#include "engine/model/emitter/emitter_definition.h"
#include "engine/runtime/geometry/model_placer.h"
#include "engine/runtime/render/filling/mesh_pieces.h"
#include "engine/runtime/render/render_frame.h"
#include "engine/runtime/render/strip_quads.h"
#include "engine/runtime/render_states/depth_sort.h"
#include "engine/runtime/render_states/render_changes.h"
#include "engine/runtime/simulation/particle_iterator.h"
#include "engine/runtime/state/emitter.h"

#include <algorithm>

namespace Zuverida {
namespace {

// A million quads fit twice, and the sizes of the arrays stay within the 32 bits in which hosts work them out.
constexpr std::int64_t kMostVertices = 1 << 23;
constexpr std::int64_t kMostIndices = 3 * kMostVertices;

class FrameGatherer {
public:
    FrameGatherer(const CRenderChanges& changes, const RenderRequest& request, RenderFrame& frame)
        : changes(changes), request(request), frame(frame)
    {
    }

    /// Types that are drawn mixed come level by level, so that those of a level lie side by side.
    void GatherPart(CDoruvEmitter& part, int partIndex)
    {
        const CDimensionSystem& types = *part.GetDimensionSystem();
        if (!IsMixedSort(part.GetSortingMode())) {
            for (int index = types.GetCount() - 1; index >= 0; --index)
                GatherType(types[index], partIndex);
            return;
        }
        for (int level = types.GetLevelCount() - 1; level >= 0; --level) {
            for (const auto& dimension : types.Types()) {
                if (dimension->GetLevel() == level)
                    GatherType(*dimension, partIndex);
            }
        }
    }

private:
    void GatherType(CDimension& dimension, int partIndex)
    {
        const RENDER_TYPE_STATES& type = changes.GetTypeStates(partIndex, dimension.GetIndex());
        if (type.states.empty() || (request.shows && !request.shows(dimension.GetEmitter(), dimension.GetIndex())))
            return;

        RENDER_BATCH batch{.dimension = &dimension,
                           .type = type.particlesType,
                           .poolCapacity = dimension.pool.GetCapacity(),
                           .poolStoredSlots = dimension.pool.GetStoredSlots()};
        if (type.particlesType->IsStripMode())
            GatherStrips(dimension, batch);
        else
            GatherParticles(dimension, batch);
        if (type.models)
            batch.kind = BatchKind::Meshes;

        for (const RENDER_STATE& state : type.states) {
            batch.state = &state;
            AddBatch(batch);
        }
    }

    void GatherStrips(CDimension& dimension, RENDER_BATCH& batch)
    {
        batch.kind = BatchKind::Strips;
        batch.firstItem = static_cast<int>(frame.stripQuads.size());
        frame.particleCount += AppendStripQuads(dimension, frame.stripQuads);
        batch.itemCount = static_cast<int>(frame.stripQuads.size()) - batch.firstItem;
    }

    // Flattened, so that the particles are written by the loop that finds them.
    [[gnu::flatten]] void GatherParticles(CDimension& dimension, RENDER_BATCH& batch)
    {
        const std::size_t room = particlesUsed + DrawOrder(dimension).GetCount();
        // Room to spare for the frames of an effect that has stopped growing: a quarter for a few thousand particles,
        // whose count varies more for its size, and no less than a sixteenth, nor than 1,024 from there on.
        if (frame.particles.size() < room)
            ResizeExactly(frame.particles, room + std::max(room / 16, std::min<std::size_t>(room / 4, 1024)));

        DrawnParticle* const first = frame.particles.data() + particlesUsed;
        DrawnParticleWriter writer{first};
        ForEachVisibleParticle(dimension, writer);

        batch.firstItem = particlesUsed;
        batch.itemCount = static_cast<int>(writer.next - first);
        particlesUsed += batch.itemCount;
        frame.particleCount += batch.itemCount;
    }

    struct PassSize {
        std::int64_t records = 0;
        std::int64_t vertices = 0;
    };

    PassSize MeasurePass(const RENDER_BATCH& batch, const RENDER_PASS& pass) const
    {
        if (batch.kind != BatchKind::Meshes)
            return {batch.itemCount, std::int64_t{4} * batch.itemCount};

        PassSize size;
        const ModelPlacer placer(*batch.dimension, *batch.type);
        for (const DrawnParticle& particle : frame.ParticlesOf(batch)) {
            ForEachMeshPiece(placer.GetModel(particle.index), *batch.state, [&](const MeshPiece& piece) {
                size.records += std::ssize(piece.GetLayout(pass).GetTriangles());
                size.vertices += piece.GetLayout(pass).GetVertexCount();
            });
        }
        return size;
    }

    void AddBatch(RENDER_BATCH batch)
    {
        batch.firstPass = static_cast<int>(frame.passRanges.size());
        std::int64_t vertices = frame.vertexCount;
        std::int64_t indices = frame.indexCount;
        for (const RENDER_PASS& pass : batch.state->passes) {
            const PassSize size = MeasurePass(batch, pass);
            vertices += size.vertices;
            indices += size.records * batch.GetIndicesPerRecord();
            if (size.records == 0 || vertices > kMostVertices || indices > kMostIndices) {
                frame.passRanges.resize(batch.firstPass);
                return;
            }
            batch.recordCount = static_cast<int>(size.records);
            frame.passRanges.push_back({&pass, static_cast<int>(size.vertices)});
        }

        batch.firstRecord = frame.recordCount;
        batch.firstTriangle = frame.triangleCount;
        frame.batches.push_back(batch);
        frame.recordCount += batch.recordCount;
        frame.vertexCount = static_cast<int>(vertices);
        frame.indexCount = static_cast<int>(indices);
        if (batch.kind == BatchKind::Meshes)
            frame.triangleCount += batch.recordCount * batch.state->GetPassCount();
    }

    const CRenderChanges& changes;
    const RenderRequest& request;
    RenderFrame& frame;
    int particlesUsed = 0;
};

}  // namespace

void GatherFrame(CDoruvEmitter& emitter, const CRenderChanges& changes, const RenderRequest& request,
                 RenderFrame& frame)
{
    frame.Clear();
    FrameGatherer gatherer(changes, request, frame);
    for (int index = emitter.GetEmitterCount() - 1; index >= 0; --index) {
        CDoruvEmitter& part = *emitter.Parts()[index];
        if (!part.active || !part.GetDefinition())
            continue;
        PrepareOrientationFrames(part);
        gatherer.GatherPart(part, index);
    }
}

}  // namespace Zuverida
