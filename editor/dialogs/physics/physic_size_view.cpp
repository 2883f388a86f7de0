#include "editor/dialogs/physics/physic_size_view.h"

#include "editor/sceneview/drawing/scene_renderer.h"

#include "engine/graphics/meshes/mesh_bounds.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/runtime/physics/obstacle_shape.h"
#include "engine/runtime/simulation/actions/action_editing.h"
#include "engine/runtime/state/dimension.h"
#include "engine/runtime/state/environment.h"
#include "platform/render/offscreen_device.h"
#include "platform/render/transforms.h"

#include <QMouseEvent>
#include <QPainter>

#include <array>
#include <cmath>

namespace Zuverida {
namespace {

constexpr int kCircleSegments = 64;
/// How near to the emitter's point a press must be to move it.
constexpr double kGrabReach = 12;
/// A flat obstacle is outlined as the bounding-box dialog outlines its obstacle; a solid one in light grey.
constexpr QRgb kFlatOutlineColour = 0xA000FF00, kOutlineColour = 0xFFD0D0D0, kEmitterColour = 0xFFFF7040;

/// A rectangle or box is turned by 180 degrees less its angle; an angle of 0 turns nothing.
VECTOR3 Turn(const PARTICLE_PHYSIC_SIZE& record, VECTOR3 point)
{
    if (record.obstacleAngle == 0)
        return point;
    const float radians = (180.0f - record.obstacleAngle) * PI_F / 180.0f;
    const float c = std::cos(radians), s = std::sin(radians);
    return {point.x * c - point.y * s, point.x * s + point.y * c, point.z};
}

VECTOR3 HalfSizes(const PARTICLE_PHYSIC_SIZE& record, bool is3d)
{
    return {static_cast<float>(record.obstacleHalfWidth), static_cast<float>(record.obstacleHalfHeight),
            is3d ? static_cast<float>(record.obstacleHalfDepth) : 0.0f};
}

void AddRing(std::vector<std::pair<VECTOR3, VECTOR3>>& lines, const VECTOR3& centre, const VECTOR3& u, const VECTOR3& v)
{
    const auto at = [&](int segment) {
        const float angle = TWO_PI * static_cast<float>(segment) / kCircleSegments;
        return centre + u * std::cos(angle) + v * std::sin(angle);
    };
    for (int segment = 0; segment < kCircleSegments; ++segment)
        lines.emplace_back(at(segment), at(segment + 1));
}

/// Whether two records make the same obstacle.
bool SameShape(const PARTICLE_PHYSIC_SIZE& first, const PARTICLE_PHYSIC_SIZE& second)
{
    return first.rectangle == second.rectangle && first.obstacleRadius == second.obstacleRadius &&
           first.obstacleAngle == second.obstacleAngle && first.obstacleHalfWidth == second.obstacleHalfWidth &&
           first.obstacleHalfHeight == second.obstacleHalfHeight && first.obstacleHalfDepth == second.obstacleHalfDepth;
}

}  // namespace

OBSTACLE_SHAPE_DATA BuildTestObstacle(const PARTICLE_PHYSIC_SIZE& record, bool is3d, bool sphere)
{
    OBSTACLE_SHAPE_DATA data;
    data.radius = static_cast<float>(record.obstacleRadius);
    if (!record.rectangle) {
        data.type = is3d && sphere ? ObstacleShapeKind::Sphere : ObstacleShapeKind::Circle;
        return data;
    }
    const VECTOR3 half = HalfSizes(record, is3d);
    if (!is3d) {
        data.type = ObstacleShapeKind::Segments;
        const std::array<VECTOR3, 4> corners = {VECTOR3{-half.x, -half.y, 0}, VECTOR3{half.x, -half.y, 0},
                                                VECTOR3{half.x, half.y, 0}, VECTOR3{-half.x, half.y, 0}};
        for (std::size_t side = 0; side < corners.size(); ++side) {
            data.points.push_back(Turn(record, corners[side]));
            data.points.push_back(Turn(record, corners[(side + 1) % corners.size()]));
        }
        return data;
    }
    // Two triangles on each face: the corners of a face are those whose coordinate on its axis has its sign.
    data.type = ObstacleShapeKind::Triangles;
    for (int axis = 0; axis < 3; ++axis) {
        for (const float sign : {-1.0f, 1.0f}) {
            std::array<VECTOR3, 4> face;
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            const std::array<std::pair<float, float>, 4> around = {{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
            for (std::size_t corner = 0; corner < face.size(); ++corner) {
                face[corner][axis] = sign * half[axis];
                face[corner][u] = around[corner].first * half[u];
                face[corner][v] = around[corner].second * half[v];
                face[corner] = Turn(record, face[corner]);
            }
            for (const std::size_t index : {0u, 1u, 2u, 0u, 2u, 3u})
                data.points.push_back(face[index]);
        }
    }
    return data;
}

std::vector<std::pair<VECTOR3, VECTOR3>> GetTestObstacleOutline(const PARTICLE_PHYSIC_SIZE& record, bool is3d,
                                                                bool sphere)
{
    std::vector<std::pair<VECTOR3, VECTOR3>> lines;
    const int grid = std::max(record.grid, 2);
    if (!record.rectangle) {
        const float r = static_cast<float>(record.obstacleRadius);
        if (!is3d || !sphere) {
            AddRing(lines, {}, {r, 0, 0}, {0, r, 0});
            return lines;
        }
        // Rings of latitude, and as many about the vertical axis.
        for (int ring = 0; ring < grid; ++ring) {
            const float height = -r + 2 * r * static_cast<float>(ring + 1) / static_cast<float>(grid + 1);
            const float across = std::sqrt(std::max(r * r - height * height, 0.0f));
            AddRing(lines, {0, height, 0}, {across, 0, 0}, {0, 0, across});
            const float angle = PI_F * static_cast<float>(ring) / static_cast<float>(grid);
            AddRing(lines, {}, {r * std::cos(angle), 0, r * std::sin(angle)}, {0, r, 0});
        }
        return lines;
    }
    const VECTOR3 half = HalfSizes(record, is3d);
    const auto addSlice = [&](int axis, float at) {
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        std::array<VECTOR3, 4> corners;
        const std::array<std::pair<float, float>, 4> around = {{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
        for (std::size_t corner = 0; corner < corners.size(); ++corner) {
            corners[corner][axis] = at;
            corners[corner][u] = around[corner].first * half[u];
            corners[corner][v] = around[corner].second * half[v];
            corners[corner] = Turn(record, corners[corner]);
        }
        for (std::size_t corner = 0; corner < corners.size(); ++corner)
            lines.emplace_back(corners[corner], corners[(corner + 1) % corners.size()]);
    };
    if (!is3d) {
        addSlice(2, 0);
        return lines;
    }
    for (int axis = 0; axis < 3; ++axis)
        for (int slice = 0; slice < grid; ++slice)
            addSlice(axis, -half[axis] + 2 * half[axis] * static_cast<float>(slice) / static_cast<float>(grid - 1));
    return lines;
}

CTVPhysicSize::CTVPhysicSize(ScenePreview& preview, CParticlesLib& type, const PARTICLE_PHYSIC_SIZE& record, bool is3d,
                             bool sphere, QWidget* parent)
    : CTV(preview, parent, std::make_unique<GridlessSceneRenderer>()), type(type), record(record), is3d(is3d),
      sphere(sphere)
{
    GetForms().SetOwnFormMaker([this](CTrack& track, bool flat3d) {
        auto form = std::make_unique<CFormEmitterObstacle>(track, flat3d);
        form->onMoved = [this](VECTOR3 position) {
            if (!this->is3d)
                position.z = 0;
            if (onEmitterDragged)
                onEmitterDragged(position);
        };
        return form;
    });
}

CTVPhysicSize::~CTVPhysicSize()
{
    RemoveObstacle();
}

CDimension* CTVPhysicSize::FindRunningType() const
{
    for (CDoruvEmitter* part : GetEmitter().Parts()) {
        if (CDimensionSystem* system = part->GetDimensionSystem()) {
            for (const auto& running : system->Types())
                if (&running->GetType() == &type)
                    return running.get();
        }
    }
    return nullptr;
}

std::optional<int> CTVPhysicSize::GetAttachedObstacle() const
{
    const std::shared_ptr<RuntimeEnvironment> environment = builtIn.lock();
    const CDimension* running = FindRunningType();
    if (!environment || environment != GetPreview().GetScene().ShareEnvironment() || !running ||
        !environment->obstacles.GetAt(slot))
        return std::nullopt;
    for (const PHYSIC_ATTACHED& attached : running->actions.Get().obstacles)
        if (attached.physicsIndex == slot)
            return slot;
    return std::nullopt;
}

void CTVPhysicSize::RemoveObstacle()
{
    if (const std::shared_ptr<RuntimeEnvironment> environment = builtIn.lock())
        environment->obstacles.Destroy(slot);
    builtIn.reset();
    slot = 0;
    built.reset();
}

void CTVPhysicSize::UpdateObstacle()
{
    if (GetAttachedObstacle() && built && SameShape(*built, record))
        return;
    RemoveObstacle();
    CDimension* running = FindRunningType();
    if (!running)
        return;
    const std::shared_ptr<RuntimeEnvironment>& environment = GetPreview().GetScene().ShareEnvironment();
    // The test obstacle is the only one, and no other object follows the time of any part or acts on its particles.
    ClearActions(GetEmitter());
    for (const int other : environment->obstacles.UsedSlots())
        environment->obstacles.Destroy(other);
    const int made =
        environment->obstacles.Create(VECTOR3{}, CreateObstacleShape(BuildTestObstacle(record, is3d, sphere)));
    builtIn = environment;
    slot = made;
    built = record;
    // The particles bounce off it and keep all of their speed.
    DORUV_ACTION bounce;
    bounce.event = EventKind::Collision;
    bounce.physicsIndex = made;
    bounce.action = ActionKind::Factor;
    bounce.factor = 1.0f;
    if (AddAction(*running, bounce) != AddActionResult::Added)
        RemoveObstacle();
}

QImage CTVPhysicSize::RenderPreviewBitmap(const CModelMesh& model, float radius, QSize size, double pixelRatio)
{
    constexpr float kDepth = 10000, kEyeDistance = 840, kCrossHalf = 12;
    constexpr int kSphereSegments = 7;
    constexpr Gpu::Argb kSphereColour = 0xFF00FF00, kCrossColour = 0xFFFF0000;
    MeshBoundsBuilder builder;
    for (const Gpu::Vertex& corner : model.GetVertices())
        builder.Add(corner.position);
    const MESH_BOUNDS bounds = builder.Finish();
    // A flat or empty model is measured by its largest side, or not at all.
    const float width = bounds.size.x > 0 ? bounds.size.x : bounds.largestSize > 0 ? bounds.largestSize : 1;
    const float scale = static_cast<float>(size.width()) / width / 5;
    const VECTOR3 pivot{static_cast<float>(type.pivot3d.x), static_cast<float>(type.pivot3d.y),
                        static_cast<float>(type.pivot3d.z)};
    const VECTOR3 at = (pivot - bounds.center) * scale;
    CContourMesh sphere, cross;
    sphere.BuildSphere(radius * scale, kSphereSegments, kSphereColour);
    cross.AddContour(std::array{VECTOR3{-kCrossHalf, 0, 0}, VECTOR3{kCrossHalf, 0, 0}}, kCrossColour, false);
    cross.AddContour(std::array{VECTOR3{0, -kCrossHalf, 0}, VECTOR3{0, kCrossHalf, 0}}, kCrossColour, false);
    return GetOffscreenDevice().Render(
        size,
        [&](Gpu::RenderDevice& device) {
            device.Clear(0xFF000000);
            device.state = {};
            device.state.projection =
                Gpu::Orthographic(static_cast<float>(size.width()), static_cast<float>(size.height()), -kDepth, kDepth);
            // From (0, 0, -840), looking at the origin with y up.
            device.state.view = Gpu::Translation({0, 0, kEyeDistance});
            device.state.world = Gpu::Translation(bounds.center * -1) * Gpu::Scaling({scale, scale, scale});
            model.DrawWireframe(device);
            device.state.world = Gpu::Translation(at);
            sphere.Draw(device);
            cross.Draw(device);
        },
        pixelRatio);
}

void CTVPhysicSize::Advance(double rate)
{
    UpdateObstacle();
    CTV::Advance(rate);
}

void CTVPhysicSize::DrawStatistics(QPainter& painter, const SceneView& view)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor::fromRgba(is3d ? kOutlineColour : kFlatOutlineColour));
    for (const auto& [from, to] : GetTestObstacleOutline(record, is3d, sphere)) {
        const std::optional<QPointF> start = view.ProjectPoint(from);
        const std::optional<QPointF> end = view.ProjectPoint(to);
        if (start && end)
            painter.drawLine(*start, *end);
    }
    // The point that a drag takes along.
    if (const std::optional<QPointF> emitter = view.ProjectPoint(GetEmitter().placement.position)) {
        painter.setPen(QColor::fromRgba(kEmitterColour));
        painter.drawRect(QRectF(*emitter - QPointF(4, 4), QSizeF(8, 8)));
    }
    painter.restore();
}

void CTVPhysicSize::mousePressEvent(QMouseEvent* event)
{
    const SceneView view = GetView();
    const VECTOR3 position = GetEmitter().placement.position;
    const std::optional<QPointF> pixel = view.ProjectPoint(position);
    if (event->button() != Qt::LeftButton || (event->modifiers() & Qt::AltModifier) || !pixel ||
        QLineF(*pixel, event->position()).length() > kGrabReach) {
        CTV::mousePressEvent(event);
        return;
    }
    drag = Drag{event->position(), position};
}

void CTVPhysicSize::mouseMoveEvent(QMouseEvent* event)
{
    if (!drag) {
        CTV::mouseMoveEvent(event);
        return;
    }
    // Parallel to the screen, through the emitter.
    VECTOR3 target = drag->start + GetView().UnprojectOffset(drag->start, event->position() - drag->from);
    if (!is3d)
        target.z = 0;
    if (onEmitterDragged)
        onEmitterDragged(target);
    update();
}

void CTVPhysicSize::mouseReleaseEvent(QMouseEvent* event)
{
    if (!drag) {
        CTV::mouseReleaseEvent(event);
        return;
    }
    drag.reset();
}

}  // namespace Zuverida
