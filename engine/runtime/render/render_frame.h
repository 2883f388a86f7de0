#pragma once

#include "engine/runtime/render_states/render_state.h"
#include "engine/runtime/state/quad.h"

#include <span>

namespace Zuverida {

class CDimension;

enum class BatchKind { Quads, Strips, Meshes };

/// The particles of one type in one render state. Its records are what can be sorted: quads, or a model's triangles.
struct RENDER_BATCH {
    BatchKind kind = BatchKind::Quads;
    const CDimension* dimension = nullptr;
    const CParticlesLib* type = nullptr;
    const RENDER_STATE* state = nullptr;
    int poolCapacity = 0;     ///< when it was gathered
    int poolStoredSlots = 0;  ///< when it was gathered

    int firstItem = 0, itemCount = 0;      ///< among the frame's particles or strip quads
    int firstRecord = 0, recordCount = 0;  ///< records are numbered through the frame
    int firstPass = 0;                     ///< among the frame's pass ranges
    int firstTriangle = 0;                 ///< among the frame's triangles, for meshes
    bool distanceSorted = false;

    int GetIndicesPerRecord() const { return kind == BatchKind::Meshes ? 3 : 6; }
};

/// The vertices of one pass of a batch. Every pass has its own.
struct PassRange {
    const RENDER_PASS* pass = nullptr;
    int vertexCount = 0;
    int firstVertex = 0;
};

/// One triangle of a model particle in one pass.
struct FrameTriangle {
    std::array<std::uint32_t, 3> vertices;
    int particle;
};

/// What one frame of an emitter draws. Gathering fills it, the array layout places its vertices, and filling adds the
/// keys and triangles. Its memory is kept from frame to frame.
struct RenderFrame {
    std::vector<RENDER_BATCH> batches;  ///< none is empty
    std::vector<PassRange> passRanges;
    std::vector<DrawnParticle> particles;  ///< only grows, so it may be longer than the batches need
    std::vector<StripQuad> stripQuads;

    int particleCount = 0;
    int recordCount = 0;
    int vertexCount = 0;
    int indexCount = 0;
    int triangleCount = 0;

    /// By record: the squared distance from the eye, for batches that are sorted by it.
    std::vector<float> distances;
    /// For each mesh batch, pass after pass.
    std::vector<FrameTriangle> triangles;

    void Clear()
    {
        batches.clear();
        passRanges.clear();
        stripQuads.clear();
        particleCount = recordCount = vertexCount = indexCount = triangleCount = 0;
    }

    std::span<const DrawnParticle> ParticlesOf(const RENDER_BATCH& batch) const
    {
        return std::span(particles).subspan(batch.firstItem, batch.itemCount);
    }
    std::span<const StripQuad> StripQuadsOf(const RENDER_BATCH& batch) const
    {
        return std::span(stripQuads).subspan(batch.firstItem, batch.itemCount);
    }
    std::span<const PassRange> PassesOf(const RENDER_BATCH& batch) const
    {
        return std::span(passRanges).subspan(batch.firstPass, batch.state->passes.size());
    }
    static int TriangleIndex(const RENDER_BATCH& batch, int pass, int position)
    {
        return batch.firstTriangle + pass * batch.recordCount + position;
    }

    /// The pool index of the particle that the record at `position` of a batch belongs to.
    int GetParticleOf(const RENDER_BATCH& batch, int position) const
    {
        if (batch.kind == BatchKind::Meshes)
            return triangles[TriangleIndex(batch, 0, position)].particle;
        const int item = batch.firstItem + position;
        return batch.kind == BatchKind::Quads ? particles[item].index : stripQuads[item].particle;
    }
};

}  // namespace Zuverida
