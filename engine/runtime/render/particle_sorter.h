#pragma once

#include "engine/runtime/render/render_arrays.h"

#include <memory>
#include <optional>

namespace Zuverida {

class CRenderChanges;

/// Turns the particles of one emitter into vertices, indices and draw calls. For each frame:
///
///     CParticleSorter& sorter = GetParticleSorter(emitter);
///     const RenderSummary frame = sorter.PrepareRenderArrays(request);
///     for (int i = 0; i < frame.arrays; ++i)
///         sorter.SetRenderArrayData(i, MemoryFor(*sorter.GetRenderArrayData(i)));
///     sorter.FillRenderArrays();
///     while (const auto draw = sorter.NextRenderState())
///         Draw(*draw);
///
/// The calls are safe in any order. The emitter owns its sorter and drops it when it is cleared. The sorter keeps its
/// memory, so a steady frame allocates nothing.
class CParticleSorter {
public:
    explicit CParticleSorter(CDoruvEmitter& emitter);
    ~CParticleSorter();

    /// Gathers the visible particles as the environment's view sees them, and lays out the arrays.
    RenderSummary PrepareRenderArrays(const RenderRequest& request = {});
    /// Nothing for an index that names no array.
    std::optional<RENDER_ARRAY_INFO> GetRenderArrayData(int index) const;
    /// Puts element 0 of an array at `data` + `offset` bytes, until the next preparation. The memory need not be
    /// aligned, and a `stride` of 0 is the element's size. In an interleaved frame, the indices from 2 on move single
    /// attributes.
    /// @return false for a bad index, a negative stride, or an index array with a stride other than its own.
    bool SetRenderArrayData(int index, void* data, int offset = 0, int stride = 0);
    /// Writes the arrays that have memory, and plans the draws.
    /// @return false when no frame is prepared, the emitter has given up its particles' memory since, or the frame has
    /// more vertices than its 16-bit indices can number; nothing is written then.
    bool FillRenderArrays(const ViewTransform& transform = {});
    /// The next draw. After the last there is nothing, and the frame is released.
    std::optional<RenderDraw> NextRenderState();
    /// The changes of the last draw that was handed out, one at a time.
    std::optional<STATE_CHANGE> GetNextRenderStateChange();
    /// The same in place, or null; valid until the next preparation. A caller that copies the change anyway is spared
    /// the optional, which goes through memory on its way out.
    const STATE_CHANGE* TakeNextRenderStateChange();
    /// Those of them that have not been taken yet, all at once.
    std::span<const STATE_CHANGE> TakeRenderStateChanges();

    /// Whether a frame with something to draw is prepared and not yet released.
    bool IsPrepared() const;
    void ReleaseRenderContext();
    /// Of the last frame, if its request asked for them.
    const RenderAreas& GetAreas() const;

    /// One of the emitter's two render lists, built if need be.
    CRenderChanges& GetRenderChanges(LayerTableKind list);
    /// Releases the frame and lets both lists be built again.
    void ClearRenderChanges();
    /// Whether one of the lists is built and kept.
    bool HasRenderChanges() const;
    /// Lists that drew from the removed page are cleared instead.
    void RenumberAtlasPages(int removedPage);

private:
    struct Workspace;

    void FillVertices(const ViewTransform& transform);

    CDoruvEmitter& emitter;
    std::unique_ptr<Workspace> work;
};

/// The emitter's sorter, made on first use. A member of a group has its own, which draws it alone.
CParticleSorter& GetParticleSorter(CDoruvEmitter& emitter);

/// Due after any change of the materials, shaders, models or atlases that an emitter or its parts draw with.
void ClearRenderChanges(CDoruvEmitter& emitter);
/// Lets the render lists of an emitter and its parts follow the removal of an atlas page; a list that drew from that
/// very page is cleared. The frames of the particles types are not touched, since emitters share those.
void RenumberRenderChangeAtlases(CDoruvEmitter& emitter, int removedPage);

}  // namespace Zuverida
