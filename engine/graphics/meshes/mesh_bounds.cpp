#include "engine/graphics/meshes/mesh_bounds.h"

#include "engine/base/archive.h"
#include "engine/graphics/meshes/sets/mesh_set.h"

namespace Zuverida {

void MESH_BOUNDS::Serialize(Archive& archive)
{
    TransferReservedWord(archive);
    archive.Transfer(largestSize, size, relativeSize, min, center, max);
}

void MeshBoundsBuilder::Add(const VECTOR3& point)
{
    if (empty)
        low = high = point;
    empty = false;
    for (int axis = 0; axis < 3; ++axis) {
        low[axis] = std::min(low[axis], point[axis]);
        high[axis] = std::max(high[axis], point[axis]);
    }
}

MESH_BOUNDS MeshBoundsBuilder::Finish(float margin) const
{
    const VECTOR3 size = high - low + VECTOR3{margin, margin, margin};
    const float largest = std::max({size.x, size.y, size.z});
    return {low, low + (high - low) / 2, high, largest, size, largest > 0 ? size / largest : VECTOR3{}};
}

}  // namespace Zuverida
