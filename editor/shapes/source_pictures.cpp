#include "editor/shapes/source_pictures.h"

#include "editor/content/bitmaps.h"
#include "editor/content/previews/preview_meshes.h"
#include "engine/model/shapes/model_shape.h"
#include "engine/model/shapes/picture_shapes.h"

#include <QPainter>

namespace Zuverida {
namespace {

QImage PaintPicture(const CEmiterTypeImageLib& shape, QSize room)
{
    const std::optional<DORUV_IMAGE> stored = shape.picture.LoadPicture();
    // Opaque, because transparent pixels emit like any others.
    const QImage kept = ToQImage(stored ? *stored : shape.PaintPixels()).convertToFormat(QImage::Format_RGB32);
    const VECTOR2 size = shape.GetFullSize();
    const QSize full = QSize(TruncateToInt(size.x), TruncateToInt(size.y)).expandedTo({1, 1});

    QImage image(FitRectCentered({{}, room}, full).size().expandedTo({1, 1}), QImage::Format_RGB32);
    image.fill(Qt::black);
    const QTransform shrink =
        QTransform::fromScale(1.0 * image.width() / full.width(), 1.0 * image.height() / full.height());
    const QRect place = shrink.mapRect(QRectF(kept.rect()).translated(shape.offsetX, shape.offsetY)).toRect();
    QPainter(&image).drawImage(place.topLeft(),
                               kept.scaled(place.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return image;
}

}  // namespace

std::shared_ptr<const void> GetSourceIdentity(const CEmiterTypeLib& shape)
{
    if (const auto* picture = dynamic_cast<const CEmiterTypeImageLib*>(&shape))
        return picture->GetLevelMap();
    if (const auto* model = dynamic_cast<const CEmiterTypeModelLib*>(&shape))
        return model->GetTriangles();
    return nullptr;
}

QImage GetPreviewBitmap(const CEmiterTypeLib& shape, QSize room)
{
    if (!GetSourceIdentity(shape))
        return {};
    if (const auto* model = dynamic_cast<const CEmiterTypeModelLib*>(&shape))
        return RenderTrianglesToBitmap(model->GetTriangles()->ListCorners(), room, Qt::black);
    return PaintPicture(static_cast<const CEmiterTypeImageLib&>(shape), room);
}

}  // namespace Zuverida
