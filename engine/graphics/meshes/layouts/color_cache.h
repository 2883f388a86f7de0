#pragma once

#include "engine/graphics/meshes/color_set.h"
#include "engine/graphics/meshes/sets/mesh_triangles.h"

namespace Zuverida {

struct MESH_PART;

/// The colours that one colour-set item gives one sub-mesh. They do not depend on the particle, so they are mixed once.
struct MESH_COLOR_CACHE {
    COLOR_SET_ITEM item;
    /// For each triangle of the sub-mesh, indices into `colors`.
    std::vector<MESH_TRIANGLE> triangles;
    /// 0xAARRGGBB.
    std::vector<std::uint32_t> colors;

    /// The part is split and has a colour set.
    void Build(const MESH_PART& part, int subMesh, const COLOR_SET_ITEM& program);
    void Serialize(Archive& archive);
};

}  // namespace Zuverida
