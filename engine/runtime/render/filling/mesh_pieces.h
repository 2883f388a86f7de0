#pragma once

#include "engine/graphics/materials/layer_tables.h"
#include "engine/graphics/meshes/mesh_model.h"
#include "engine/runtime/render_states/render_state.h"

#include <algorithm>

namespace Zuverida {

/// The triangles of one part of a model that a render state draws. All its layouts have the same triangles, each over
/// vertices of its own.
struct MeshPiece {
    const MESH_PART& part;
    int subMesh;

    const MESH_COMPI& GetLayout(const RENDER_PASS& pass) const { return *part.FindLayout(subMesh, pass.meshLayout); }
};

/// Calls `visit(piece)` for each part of a model that has the state's material. `model` may be null.
template <class Visitor>
void ForEachMeshPiece(const MESH_MODEL* model, const RENDER_STATE& state, Visitor&& visit)
{
    if (!model)
        return;
    for (const MESH_PART& part : model->parts) {
        const int subMesh = part.FindSubMesh(state.slot->layerIndex);
        if (std::ranges::all_of(state.passes,
                                [&](const RENDER_PASS& pass) { return part.FindLayout(subMesh, pass.meshLayout); }))
            visit(MeshPiece{part, subMesh});
    }
}

}  // namespace Zuverida
