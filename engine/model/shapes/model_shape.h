#pragma once

#include "engine/model/shapes/shape.h"
#include "engine/model/shapes/triangle_set.h"
#include "engine/pictures/filer.h"

#include <memory>

namespace Zuverida {

struct MESH_MODEL;

/// Emits from the surface of a 3D model. A is the scale in percent and B the turn about the vertical in degrees.
/// The stored file is the source and the triangle set is made from it; copies share both.
class CEmiterTypeModelLib final : public CEmiterTypeLib {
public:
    Filer modelFile;

    CEmiterTypeModelLib() : CEmiterTypeLib(ShapeKind::Model) {}

    /// Null while there is nothing to emit from.
    const std::shared_ptr<const EmiterModelSupportLib>& GetTriangles() const { return triangles; }
    /// Emits from these triangles, and leaves the stored file alone.
    void SetTriangles(std::span<const TriangleCorners> corners);
    void BuildFromModel(const MESH_MODEL& model);
    /// Drops the triangles, so that `PrepareSource` makes them again.
    void FreeTriangles() { triangles.reset(); }
    void PrepareSource(const ShapeSourceProvider* provider = nullptr) override;

private:
    void SerializeSettings(Archive& archive, int form) override;
    void SerializeTriangles(Archive& archive);

    std::shared_ptr<const EmiterModelSupportLib> triangles;
};

/// The triangles of a model that a model shape emits from.
std::vector<TriangleCorners> GatherTriangles(const MESH_MODEL& model);

}  // namespace Zuverida
