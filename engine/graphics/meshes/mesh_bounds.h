#pragma once

#include "engine/base/math.h"

namespace Zuverida {

/// A box along the axes, with the measures by which a model is scaled to a particle's size.
struct MESH_BOUNDS {
    VECTOR3 min, center, max;
    float largestSize = 0;
    /// max - min, plus the margin.
    VECTOR3 size;
    /// size / largestSize; 0 when the box is a point.
    VECTOR3 relativeSize;

    void Serialize(Archive& archive);
};

/// Collects points into a `MESH_BOUNDS`.
class MeshBoundsBuilder {
public:
    void Add(const VECTOR3& point);
    /// `margin` is added to each size. Without any point the box lies at the origin.
    MESH_BOUNDS Finish(float margin = 0) const;

private:
    bool empty = true;
    VECTOR3 low, high;
};

}  // namespace Zuverida
