#include "editor/sceneview/scene_view.h"

#include "editor/sceneview/preview/shown_scene.h"
#include "engine/model/items/camera_item.h"
#include "engine/runtime/contexts/running_camera.h"
#include "platform/render/render_state.h"
#include "platform/render/transforms.h"

#include <cmath>

namespace Zuverida {
namespace {

constexpr float kFieldOfView = 0.4712389f, kNearPlane = 1, kFarPlane = 1'000'000;
constexpr float kFlatDepth = 10'000;
/// Keeps lines and picture edges off the exact border between two pixels.
constexpr QPointF kCentreBias(0.1, 0.1);
/// Far outside any window, and still safe as a whole number.
constexpr double kFarthestPixel = 1e6;

float GetStoredZoom(const CItem2& item)
{
    return ClampFinite(item.view.zoom, SceneView::kMinZoom, SceneView::kMaxZoom);
}

QPointF GetPan(const CItem2& item, QSize size)
{
    const QSizeF range = GetPanRange(item, size);
    return {range.width() * (0.5 - ClampFinite(item.view.scrollX, 0.0f, 1.0f)),
            range.height() * (0.5 - ClampFinite(item.view.scrollY, 0.0f, 1.0f))};
}

/// How a pan beyond the composition's edge is taken.
enum class PanBeyond {
    /// Held at that edge, as a drag is.
    Edge,
    /// The view centred, as a zoom that cannot keep the item in its place takes it.
    Centre,
};

void SetPan(CItem2& item, QSize size, QPointF pan, PanBeyond beyond)
{
    const auto toFraction = [beyond](double offset, double range) {
        if (!(range > 0))
            return 0.5f;
        const double fraction = 0.5 - offset / range;
        if (beyond == PanBeyond::Centre && !(fraction >= 0 && fraction <= 1))
            return 0.5f;
        return static_cast<float>(ClampFinite(fraction, 0.0, 1.0));
    };
    const QSizeF range = GetPanRange(item, size);
    item.view.scrollX = toFraction(pan.x(), range.width());
    item.view.scrollY = toFraction(pan.y(), range.height());
}

QSize GetRenderSize(const CCamera& camera, const CItem2& owner)
{
    const QSize background(owner.backgroundRect.width, owner.backgroundRect.height);
    const bool fromBackground = camera.sizeFromBackground && owner.backgroundPictures.GetFrameCount() > 0;
    return (fromBackground ? background : QSize(camera.viewportWidth, camera.viewportHeight)).expandedTo({1, 1});
}

/// Unlike a thumbnail, a frame is also enlarged to fit.
QRect FitViewport(QSize frame, QSize area)
{
    const QSize fitted = frame.scaled(area, Qt::KeepAspectRatio).expandedTo({1, 1});
    return {QPoint((area.width() - fitted.width()) / 2, (area.height() - fitted.height()) / 2), fitted};
}

void LookFlat(SceneView& view)
{
    view.view = Gpu::Scaling({view.zoom, -view.zoom, 1});
    view.projection = Gpu::Orthographic(static_cast<float>(view.viewport.width()),
                                        static_cast<float>(view.viewport.height()), -kFlatDepth, kFlatDepth);
}

/// The eye keeps its distance from the target at any window height while a camera item belongs to the scene, and
/// else moves away as the window grows, so that the effect keeps its size on screen.
void LookFromOrbit(SceneView& view, Camera camera, bool hasPreviewCamera)
{
    camera.SetDistanceFromScale(view.zoom);
    const int height = hasPreviewCamera ? Camera::kReferenceHeight : view.size.height();
    view.eye = camera.GetEyePosition(height);
    view.direction = -view.eye.Normalized();
    view.view = camera.BuildViewMatrix({}, height);
    const float aspect = static_cast<float>(view.size.width()) / static_cast<float>(view.size.height());
    view.projection = Gpu::Perspective(kFieldOfView, aspect, kNearPlane, kFarPlane);
}

void LookThroughCamera(SceneView& view, const ShownScene& scene)
{
    const ShownScene::ItemGuard guard(scene);
    const CameraState camera = scene.GetActiveViewCamera()->GetState(scene.GetSceneTime());
    view.eye = camera.position;
    view.direction = camera.direction.Normalized();
    view.view = BuildLookAtMatrix(view.eye, view.eye + camera.direction, camera.up);
    view.projection = Gpu::Perspective(camera.fieldOfView, camera.aspect, camera.nearDistance, camera.farDistance);
}

}  // namespace

SceneView::SceneView(const ShownScene& scene, QSize windowSize)
    : size(windowSize.expandedTo({1, 1})), viewport({}, size), is3d(scene.Is3d()),
      throughCamera(is3d && scene.GetActiveViewCamera()), centre(size.width() / 2, size.height() / 2)
{
    const CItem2* owner = scene.GetOwner();
    if (!owner)
        return;

    if (throughCamera) {
        const QSize frame = GetRenderSize(scene.GetActiveViewCamera()->GetItem(), *owner);
        viewport = FitViewport(frame, size);
        zoom = static_cast<float>(viewport.width()) / static_cast<float>(frame.width());
        LookThroughCamera(*this, scene);
    } else {
        zoom = GetStoredZoom(*owner);
        if (is3d)
            LookFromOrbit(*this, owner->camera, scene.GetPreviewCamera() != nullptr);
        else
            LookFlat(*this);
        centre += GetPan(*owner, size) - kCentreBias;
        projection = projection * Gpu::Translation({static_cast<float>(2 * centre.x() / size.width() - 1),
                                                    static_cast<float>(1 - 2 * centre.y() / size.height()), 0});
    }
    ownerPoint = ProjectPoint(scene.GetPosition());
}

std::optional<QPointF> SceneView::ProjectPoint(const VECTOR3& point) const
{
    const std::optional<QPointF> pixel = Gpu::Project(point, view * projection, viewport);
    return pixel && pixel->manhattanLength() < kFarthestPixel ? pixel : std::nullopt;
}

void ShiftView(SceneView& view, QPointF pixels)
{
    if (pixels.isNull() || view.viewport.isEmpty())
        return;
    view.projection =
        view.projection * Gpu::Translation({static_cast<float>(2 * pixels.x() / view.viewport.width()),
                                            static_cast<float>(-2 * pixels.y() / view.viewport.height()), 0});
    view.centre += pixels;
    if (view.ownerPoint)
        *view.ownerPoint += pixels;
}

VECTOR3 SceneView::UnprojectOffset(const VECTOR3& point, QPointF pixels) const
{
    const auto x = static_cast<float>(pixels.x()), y = static_cast<float>(pixels.y());
    if (!is3d)
        return {x / zoom, y / zoom, 0};
    // A window without room shows nothing to move by.
    if (viewport.isEmpty())
        return {};

    const VECTOR3 right{view.m[0][0], view.m[1][0], view.m[2][0]};
    const VECTOR3 up{view.m[0][1], view.m[1][1], view.m[2][1]};
    const float depth = Dot(point - eye, direction);
    return right * (2 * x * depth / projection.m[0][0] / static_cast<float>(viewport.width())) -
           up * (2 * y * depth / projection.m[1][1] / static_cast<float>(viewport.height()));
}

void SceneView::Apply(Gpu::RenderState& state) const
{
    state = {};
    state.view = view;
    state.projection = projection;
    state.viewport = viewport;
}

QRect GetEmitterMarkRect(const SceneView& view)
{
    if (!view.ownerPoint)
        return {};
    const int radius = view.is3d ? 5 : 7;
    return QRect(view.ownerPoint->toPoint(), QSize(1, 1)).adjusted(-radius, -radius, radius, radius);
}

QRectF GetEmitterFormRect(const SceneView& view, const CItem2& owner)
{
    if (!view.ownerPoint)
        return {};
    const ItemRectangle& frame = owner.rectangle;
    return {*view.ownerPoint + QPointF(frame.left, frame.top) * view.zoom,
            *view.ownerPoint + QPointF(frame.right, frame.bottom) * view.zoom};
}

QSizeF GetPanRange(const CItem2& item, QSize size)
{
    // The area panned over is the item's composition at the zoom shown.
    const double zoom = GetStoredZoom(item);
    const QSizeF content(std::trunc(item.timeline.properties.width * zoom),
                         std::trunc(item.timeline.properties.height * zoom));
    return QSizeF(content.width() - size.width(), content.height() - size.height()).expandedTo({0, 0});
}

void SetZoom(const ShownScene& scene, QSize size, float zoom, bool keepPan)
{
    const SceneView before(scene, size);
    CItem2* owner = scene.GetOwner();
    if (!owner || before.throughCamera)
        return;
    owner->view.zoom = ClampFinite(zoom, SceneView::kMinZoom, SceneView::kMaxZoom);
    // Hosts take an effect's default view from the orbit.
    owner->camera.SetDistanceFromScale(owner->view.zoom);

    if (const SceneView after(scene, size); !keepPan && before.ownerPoint && after.ownerPoint)
        SetPan(*owner, size, GetPan(*owner, size) + (*before.ownerPoint - *after.ownerPoint), PanBeyond::Centre);
}

void PanView(const ShownScene& scene, QSize size, QPointF pixels)
{
    if (CItem2* owner = scene.GetOwner(); owner && !SceneView(scene, size).throughCamera)
        SetPan(*owner, size, GetPan(*owner, size) + pixels, PanBeyond::Edge);
}

void OrbitCamera(const ShownScene& scene, QPointF pixels)
{
    if (CItem2* owner = scene.GetOwner(); owner && scene.Is3d() && !scene.GetActiveViewCamera()) {
        owner->camera.AddYaw(static_cast<float>(-pixels.y() * PI_D / 1440));
        owner->camera.AddPitch(static_cast<float>(pixels.x() * PI_D / 720));
    }
}

void ResetView(CItem2& item)
{
    item.view = {};
    item.camera.Reset();
}

}  // namespace Zuverida
