#include "editor/dialogs/pivots/pivot3d_view.h"

#include "editor/base/language.h"
#include "engine/graphics/meshes/mesh_model.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Zuverida {
namespace {

/// The pink of the wire model and the white of the marker.
const QColor kModelColour(0xFF, 0x70, 0xB0), kMarkerColour(0xFF, 0xFF, 0xFF);
/// The share of the window that the model and its pivot fill.
constexpr float kFill = 0.8f;

}  // namespace

CTVPivot3D::CTVPivot3D(const MESH_MODEL* model, const PIVOT3D& pivot, QWidget* parent) : QWidget(parent), pivot(pivot)
{
    if (model)
        corners = model->GetTriangleCorners();
    VECTOR3 low{}, high{};
    if (!corners.empty()) {
        low = high = corners.front();
        for (const VECTOR3& corner : corners) {
            low = {std::min(low.x, corner.x), std::min(low.y, corner.y), std::min(low.z, corner.z)};
            high = {std::max(high.x, corner.x), std::max(high.y, corner.y), std::max(high.z, corner.z)};
        }
    }
    centre = (low + high) * 0.5f;
    extent = std::max(1.0f, (high - low).Length());
    setMouseTracking(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

VECTOR3 CTVPivot3D::GetPivot() const
{
    return {static_cast<float>(pivot.x), static_cast<float>(pivot.y), static_cast<float>(pivot.z)};
}

VECTOR3 CTVPivot3D::Turn(const VECTOR3& point) const
{
    // About the vertical axis by the yaw, then about the screen's horizontal axis by the pitch.
    const float cy = std::cos(yaw), sy = std::sin(yaw), cp = std::cos(pitch), sp = std::sin(pitch);
    const float x = cy * point.x + sy * point.z;
    const float z = -sy * point.x + cy * point.z;
    return {x, cp * point.y - sp * z, sp * point.y + cp * z};
}

VECTOR3 CTVPivot3D::Unturn(QPointF pixels) const
{
    const float scale = GetScale();
    const float x = static_cast<float>(pixels.x()) / scale, y = static_cast<float>(-pixels.y()) / scale;
    // The transpose of `Turn`, for a move with no depth.
    const float cy = std::cos(yaw), sy = std::sin(yaw), cp = std::cos(pitch), sp = std::sin(pitch);
    const float turnedY = cp * y, turnedZ = -sp * y;
    return {cy * x - sy * turnedZ, turnedY, sy * x + cy * turnedZ};
}

float CTVPivot3D::GetScale() const
{
    return kFill * static_cast<float>(std::min(width(), height())) / extent;
}

QPointF CTVPivot3D::Project(const VECTOR3& point) const
{
    const VECTOR3 turned = Turn(point - centre);
    const float scale = GetScale();
    return {width() / 2.0 + turned.x * scale, height() / 2.0 - turned.y * scale};
}

void CTVPivot3D::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kModelColour, 0));
    for (std::size_t first = 0; first + 2 < corners.size(); first += 3) {
        const QPointF triangle[] = {Project(corners[first]), Project(corners[first + 1]), Project(corners[first + 2])};
        painter.drawPolygon(triangle, 3);
    }
    // Three rings of the marker's radius and segments about the pivot, one in each plane.
    painter.setPen(QPen(kMarkerColour, 0));
    const VECTOR3 at = GetPivot();
    const float radius = static_cast<float>(pivot.radius);
    const int segments = std::max(2, pivot.step);
    for (int plane = 0; plane < 3; ++plane) {
        std::vector<QPointF> ring;
        for (int segment = 0; segment <= segments; ++segment) {
            const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(segment) / segments;
            const float a = radius * std::cos(angle), b = radius * std::sin(angle);
            const VECTOR3 offset = plane == 0 ? VECTOR3{a, b, 0} : plane == 1 ? VECTOR3{a, 0, b} : VECTOR3{0, a, b};
            ring.push_back(Project(at + offset));
        }
        painter.drawPolyline(ring.data(), static_cast<int>(ring.size()));
    }
    painter.setPen(QColor(255, 255, 255));
    painter.drawText(5, 5 + painter.fontMetrics().ascent(),
                     Text("Count triangles") + ' ' + QString::number(GetTriangleCount()));
}

void CTVPivot3D::mousePressEvent(QMouseEvent* event)
{
    dragFrom = event->position();
    const QPointF marker = Project(GetPivot());
    // The marker is caught within its drawn radius, and never less than a few pixels.
    const double reach = std::max(6.0, static_cast<double>(pivot.radius * GetScale()));
    if (event->button() == Qt::LeftButton && QLineF(marker, dragFrom).length() <= reach) {
        drag = Drag::Marker;
        pivotAtPress = GetPivot();
    } else if (event->button() == Qt::RightButton) {
        drag = Drag::Turn;
    }
}

void CTVPivot3D::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF moved = event->position() - dragFrom;
    if (drag == Drag::Marker) {
        const VECTOR3 next = pivotAtPress + Unturn(moved);
        if (onDragged)
            onDragged(static_cast<int>(std::lround(next.x)), static_cast<int>(std::lround(next.y)),
                      static_cast<int>(std::lround(next.z)));
        update();
    } else if (drag == Drag::Turn) {
        yaw += static_cast<float>(moved.x()) * 0.01f;
        pitch = std::clamp(pitch + static_cast<float>(moved.y()) * 0.01f, -1.5f, 1.5f);
        dragFrom = event->position();
        update();
    }
}

void CTVPivot3D::mouseReleaseEvent(QMouseEvent* /*event*/)
{
    drag = Drag::None;
}

}  // namespace Zuverida
