#pragma once

// Models and outlines as lines. Drawing uses the device's matrices and leaves its state as it was.

#include "platform/render/geometry.h"

#include <QImage>

#include <span>
#include <vector>

namespace Zuverida {

struct MESH_MODEL;

namespace Gpu {
class RenderDevice;
}

/// A copy of a model's triangles in one colour.
class CModelMesh {
public:
    /// Of one group of parts; empty when the model has no such group.
    void Build(const MESH_MODEL& model, int group, Gpu::Argb colour);
    void Release() { vertices.clear(); }
    void DrawWireframe(Gpu::RenderDevice& device) const;

    /// Three for each triangle.
    std::span<const Gpu::Vertex> GetVertices() const { return vertices; }

private:
    std::vector<Gpu::Vertex> vertices;
};

/// A set of line strips.
class CContourMesh {
public:
    /// A closed one ends with its first point again.
    using CONTOUR_BUFFER = std::vector<Gpu::Vertex>;

    void AddContour(std::span<const VECTOR3> points, Gpu::Argb colour, bool closed);
    /// These two replace what was there. The circle lies in the plane z = 0; the sphere's poles are on the y axis.
    void BuildCircle(float radius, Gpu::Argb colour);
    void BuildSphere(float radius, int segmentCount, Gpu::Argb colour);
    void Clear() { contours.clear(); }
    void Draw(Gpu::RenderDevice& device) const;

    std::span<const CONTOUR_BUFFER> GetContours() const { return contours; }

private:
    std::vector<CONTOUR_BUFFER> contours;
};

/// A thumbnail of the model in white lines, as a new scene's camera sees it. It needs no device.
QImage RenderModelToBitmap(const MESH_MODEL& model, QSize size, QColor background);
/// The same for three corners to a triangle.
QImage RenderTrianglesToBitmap(std::span<const VECTOR3> corners, QSize size, QColor background);

}  // namespace Zuverida
