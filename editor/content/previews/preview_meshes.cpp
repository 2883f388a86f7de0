#include "editor/content/previews/preview_meshes.h"

#include "engine/base/numbers.h"
#include "engine/base/scoped_value.h"
#include "engine/curves/form_record.h"
#include "engine/graphics/meshes/mesh_model.h"
#include "engine/model/items/view_camera.h"
#include "platform/render/render_device.h"
#include "platform/render/transforms.h"

#include <QPainter>

#include <limits>

namespace Zuverida {
namespace {

/// The flattened outline of the shape editor's ellipse inscribed in the square (-radius, -radius, radius, radius):
/// each segment's points from where it starts, each moved to where `place` says.
template <typename Place>
std::vector<VECTOR3> MakeCircle(float radius, Place place)
{
    CContour contour{.closed = true};
    for (const CBezierPoint& spot : GetEllipsePoints({-radius, -radius, radius, radius})) {
        CPset& point = contour.points.emplace_back();
        static_cast<CBezierPoint&>(point) = spot;
    }
    contour.UpdateAllSegments(true, false);
    std::vector<VECTOR3> points;
    for (const CPset& point : contour.points)
        for (const VECTOR2& vertex : point.vertices)
            points.push_back(place(point.position.x + vertex.x, point.position.y + vertex.y));
    return points;
}

/// Opaque vertex colours that hide what lies behind them, drawn without a program.
Gpu::RenderState MakeLineState(Gpu::RenderState state)
{
    state.stages = Gpu::RenderState().stages;
    state.program = nullptr;
    state.uniforms = nullptr;
    state.blending = Gpu::Blending::Off;
    state.depthTest = state.depthWrite = state.wireframe = true;
    return state;
}

}  // namespace

void CModelMesh::Build(const MESH_MODEL& model, int group, Gpu::Argb colour)
{
    Release();
    if (!IsIndexBelow(group, model.groups.size()))
        return;
    const MESH_GROUP& run = model.groups[group];
    for (const MESH_PART& part : std::span(model.parts).subspan(run.firstPart, run.partCount))
        for (int triangle = 0; triangle < part.GetTriangleCount(); ++triangle)
            for (const VECTOR3& corner : part.vertexSets.front().GetCorners(triangle))
                vertices.push_back({corner, colour});
}

void CModelMesh::DrawWireframe(Gpu::RenderDevice& device) const
{
    const ScopedValue lines(device.state, MakeLineState(device.state));
    device.Draw(Gpu::Primitive::Triangles, Gpu::Space::Scene, vertices);
}

void CContourMesh::AddContour(std::span<const VECTOR3> points, Gpu::Argb colour, bool closed)
{
    CONTOUR_BUFFER& contour = contours.emplace_back();
    for (const VECTOR3& point : points)
        contour.push_back({point, colour});
    if (closed && !points.empty())
        contour.push_back({points.front(), colour});
}

void CContourMesh::BuildCircle(float radius, Gpu::Argb colour)
{
    Clear();
    AddContour(MakeCircle(radius, [](float x, float y) { return VECTOR3{x, y, 0}; }), colour, true);
}

void CContourMesh::BuildSphere(float radius, int segmentCount, Gpu::Argb colour)
{
    Clear();
    const auto steps = static_cast<float>(std::max(segmentCount - 1, 1));
    for (int meridian = 0; meridian < segmentCount; ++meridian) {
        const float angle = TWO_PI * meridian / steps;
        const auto turn = [angle](float x, float y) { return VECTOR3{x * std::cos(angle), y, x * std::sin(angle)}; };
        AddContour(MakeCircle(radius, turn), colour, true);
    }
    for (int parallel = 1; parallel < segmentCount - 1; ++parallel) {
        const float height = parallel * 2 * radius / steps - radius;
        const auto lift = [height](float x, float y) { return VECTOR3{x, height, y}; };
        AddContour(MakeCircle(std::sqrt(radius * radius - height * height), lift), colour, true);
    }
}

void CContourMesh::Draw(Gpu::RenderDevice& device) const
{
    const ScopedValue lines(device.state, MakeLineState(device.state));
    for (const CONTOUR_BUFFER& contour : contours)
        device.Draw(Gpu::Primitive::LineStrip, Gpu::Space::Scene, contour);
}

QImage RenderModelToBitmap(const MESH_MODEL& model, QSize size, QColor background)
{
    return RenderTrianglesToBitmap(model.GetTriangleCorners(), size, background);
}

QImage RenderTrianglesToBitmap(std::span<const VECTOR3> corners, QSize size, QColor background)
{
    constexpr float kDepth = 10000;
    QImage image(size, QImage::Format_RGB32);
    image.fill(background);
    if (image.isNull() || corners.empty())
        return image;

    MeshBoundsBuilder bounds;
    for (const VECTOR3& corner : corners)
        bounds.Add(corner);

    // The box's reach from its centre across and up, each way, takes a fifth of the picture's width and height at
    // most: the model keeps room around it however the camera turns it. A box that reaches nowhere is drawn as it is.
    const MESH_BOUNDS box = bounds.Finish();
    float scale = std::numeric_limits<float>::infinity();
    const float width = static_cast<float>(size.width()), height = static_cast<float>(size.height());
    for (const float reach : {box.max.x - box.center.x, box.center.x - box.min.x})
        if (reach > 0)
            scale = std::min(scale, width / reach);
    for (const float reach : {box.max.y - box.center.y, box.center.y - box.min.y})
        if (reach > 0)
            scale = std::min(scale, height / reach);
    scale = std::isfinite(scale) ? scale / 5 : 1;
    const MATRIX4 transform = Gpu::Translation(box.center * -1) * Gpu::Scaling({scale, scale, scale}) *
                              Camera().BuildViewMatrix({}, Camera::kReferenceHeight) *
                              Gpu::Orthographic(size.width(), size.height(), -kDepth, kDepth);

    const QRectF reach = QRectF(image.rect()).adjusted(-1, -1, 1, 1);
    QPainter painter(&image);
    painter.setPen(Qt::white);
    for (std::size_t first = 0; first < corners.size(); first += 3) {
        QPolygonF triangle;
        // A box of no size, or one too large for a float, puts the points anywhere.
        for (const VECTOR3& corner : corners.subspan(first, 3))
            if (const auto point = Gpu::Project(corner, transform, image.rect());
                point && std::isfinite(point->manhattanLength()) && reach.contains(*point))
                triangle << *point;
        painter.drawPolygon(triangle);
    }
    return image;
}

}  // namespace Zuverida
