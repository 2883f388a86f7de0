#include "editor/editors/materials/material_preview.h"

#include "editor/content/picture_files.h"
#include "editor/sceneview/layer_forms.h"
#include "engine/graphics/materials/material.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace Zuverida {
namespace {

/// The transform that takes three points of the picture to three of the window; none when they lie on a line.
std::optional<QTransform> MapThreePoints(const QPointF (&from)[3], const QPointF (&to)[3])
{
    const QPointF a = from[1] - from[0], b = from[2] - from[0];
    const double determinant = a.x() * b.y() - a.y() * b.x();
    if (std::abs(determinant) < 1e-9)
        return std::nullopt;
    // The inverse of the matrix whose columns are a and b.
    const double i11 = b.y() / determinant, i12 = -b.x() / determinant;
    const double i21 = -a.y() / determinant, i22 = a.x() / determinant;
    const QPointF c = to[1] - to[0], d = to[2] - to[0];
    // Window = M * (picture - from0) + to0, with M = [c d] * inverse.
    const double m11 = c.x() * i11 + d.x() * i21, m12 = c.x() * i12 + d.x() * i22;
    const double m21 = c.y() * i11 + d.y() * i21, m22 = c.y() * i12 + d.y() * i22;
    const double dx = to[0].x() - (m11 * from[0].x() + m12 * from[0].y());
    const double dy = to[0].y() - (m21 * from[0].x() + m22 * from[0].y());
    return QTransform(m11, m21, m12, m22, dx, dy);
}

}  // namespace

CTVMaterial::CTVMaterial(QWidget* parent) : QWidget(parent)
{
    setObjectName("5");
    setMinimumSize(120, 90);
}

CTVMaterial::~CTVMaterial() = default;

void CTVMaterial::EnableLayerForms(CParticlesDoc& document)
{
    layerForms = std::make_unique<LayerForms>(document);
    setMouseTracking(true);
}

CTrackMaterial* CTVMaterial::ChooseLayer(CMaterial& material)
{
    for (CTrackMaterial* layer : material.composition.GetLayers())
        if (layer->selected)
            return layer;
    return material.GetCurrentLayer();
}

void CTVMaterial::SetZoom(double value)
{
    zoom = std::clamp(value, 0.125, 16.0);
    update();
}

QRectF CTVMaterial::GetFrame() const
{
    const CMaterial* material = getMaterial ? getMaterial() : nullptr;
    const double width = (material ? material->particleWidth : 100) * zoom;
    const double height = (material ? material->particleHeight : 100) * zoom;
    return {width / -2 + rect().center().x(), height / -2 + rect().center().y(), width, height};
}

void CTVMaterial::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    CMaterial* material = getMaterial ? getMaterial() : nullptr;
    CTrackMaterial* layer = material ? ChooseLayer(*material) : nullptr;
    const QRectF frame = GetFrame();
    if (layer)
        DrawLayer(painter, *material, *layer, frame);

    // The shadow outside the particle.
    const int alpha = material ? std::clamp(material->shadow, 0, 100) * 255 / 100 : 64;
    QPainterPath outside;
    outside.addRect(rect());
    QPainterPath inside;
    inside.addRect(frame);
    painter.fillPath(outside.subtracted(inside), QColor(0, 0, 0, alpha));
    painter.setPen(QPen(Qt::red, 1));
    painter.drawRect(frame);

    if (layerForms) {
        const QPointF middle = rect().center();
        layerForms->Sync(material, {static_cast<float>(middle.x()), static_cast<float>(middle.y())},
                         static_cast<float>(zoom));
        layerForms->Paint(painter);
    }
}

void CTVMaterial::mousePressEvent(QMouseEvent* event)
{
    if (layerForms && layerForms->Press(event->button(), event->modifiers(), event->position().toPoint()))
        update();
    QWidget::mousePressEvent(event);
}

void CTVMaterial::mouseMoveEvent(QMouseEvent* event)
{
    if (layerForms && layerForms->Move(event->buttons(), event->modifiers(), event->position().toPoint())) {
        update();
        if (layerForms->IsDragging() && onLayersEdited)
            onLayersEdited();
    }
    QWidget::mouseMoveEvent(event);
}

void CTVMaterial::mouseReleaseEvent(QMouseEvent* event)
{
    if (layerForms && layerForms->Release(event->button(), event->modifiers(), event->position().toPoint())) {
        update();
        if (onLayersEdited)
            onLayersEdited();
    }
    QWidget::mouseReleaseEvent(event);
}

void CTVMaterial::DrawLayer(QPainter& painter, CMaterial& material, CTrackMaterial& layer, const QRectF& frame)
{
    const int timeMs = static_cast<int>((getTime ? getTime() : 0) * 1000);
    layer.RefreshFrames();
    if (layer.GetStoredFrameCount() == 0)
        return;
    const int index = layer.GetPictureFrameIndex(timeMs, 1000, 0) % layer.GetStoredFrameCount();
    const Filer* picture = layer.pictures.GetFiler(index);
    if (picture != cachedFrame) {
        cachedFrame = picture;
        cachedImage = LoadFrameImage(layer.pictures, index);
    }
    if (cachedImage.isNull())
        return;
    QImage image = cachedImage;
    if (layer.pictureData.flipX || layer.pictureData.flipY)
        image = image.mirrored(layer.pictureData.flipX, layer.pictureData.flipY);

    // The texture coordinates of the particle's corners, as the renderer finds them.
    QuadCoordinates corners{VECTOR2{0, 0}, VECTOR2{1, 0}, VECTOR2{1, 1}, VECTOR2{0, 1}};
    layer.BuildTransformSteps(material);
    MATERIAL_FRAME record;
    if (layer.HasTransform() && layer.GetFrameRecord(index, record)) {
        MATERIAL_STEP_CONTEXT context;
        corners = layer.ApplyToQuad(context, timeMs, record);
    }
    const auto pixel = [&](const VECTOR2& uv) { return QPointF(uv.x * image.width(), uv.y * image.height()); };
    const QPointF from[3] = {pixel(corners[0]), pixel(corners[1]), pixel(corners[3])};
    const QPointF to[3] = {frame.topLeft(), frame.topRight(), frame.bottomLeft()};
    const std::optional<QTransform> transform = MapThreePoints(from, to);
    if (!transform)
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (layer.pictureData.addressU == TextureAddress::Clamp || layer.pictureData.addressU == TextureAddress::Border) {
        painter.setTransform(*transform);
        painter.drawImage(0, 0, image);
    } else {
        QBrush tiles(image);
        tiles.setTransform(*transform);
        painter.fillRect(rect(), tiles);
    }
    painter.restore();
}

void CTVMaterial::wheelEvent(QWheelEvent* event)
{
    SetZoom(zoom * (event->angleDelta().y() > 0 ? 1.25 : 0.8));
    event->accept();
}

}  // namespace Zuverida
