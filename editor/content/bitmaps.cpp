#include "editor/content/bitmaps.h"

#include "editor/base/language.h"
#include "editor/base/prompts.h"
#include "editor/base/qt_text.h"
#include "engine/base/file_io.h"
#include "engine/pictures/image_file.h"

#include <QPainter>

#include <algorithm>
#include <bit>

namespace Zuverida {
namespace {

static_assert(std::endian::native == std::endian::little, "Qt's 32-bit pixels are B, G, R, A only in this order");

template <typename Change>
QImage MapPixels(const QImage& image, Change change)
{
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y)
        for (QRgb& pixel : std::span(reinterpret_cast<QRgb*>(result.scanLine(y)), result.width()))
            pixel = change(pixel);
    return result;
}

int GetBrightest(QRgb pixel)
{
    return std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)});
}

}  // namespace

QImage ToQImage(const DORUV_IMAGE& picture)
{
    if (picture.IsEmpty())
        return {};
    const bool hasAlpha = picture.Format() == PixelFormat::Bgra;
    const QImage view(picture.Data().data(), picture.Width(), picture.Height(), std::ssize(picture.Row(0)),
                      hasAlpha ? QImage::Format_ARGB32 : QImage::Format_BGR888);
    return hasAlpha ? view.copy() : view.convertToFormat(QImage::Format_RGB32);
}

DORUV_IMAGE ToPicture(const QImage& image)
{
    const bool hasAlpha = image.hasAlphaChannel();
    const QImage source = image.convertToFormat(hasAlpha ? QImage::Format_ARGB32 : QImage::Format_BGR888);
    DORUV_IMAGE picture(source.width(), source.height(), hasAlpha ? PixelFormat::Bgra : PixelFormat::Bgr);
    for (int y = 0; y < picture.Height(); ++y)
        std::copy_n(source.constScanLine(y), picture.Row(y).size(), picture.Row(y).data());
    return picture;
}

QImage LoadBitmapFile(const QString& path)
{
    const std::optional<DORUV_IMAGE> picture = LoadImageFile(ToUtf8(path));
    return picture ? ToQImage(*picture) : QImage();
}

bool SaveBitmapFile(const QImage& image, const QString& path)
{
    const std::optional<Bytes> file = EncodeImage(ToPicture(image), ImageFileFormat::Bmp);
    const std::error_code error =
        file ? WriteFileSafely(ToUtf8(path), *file) : std::make_error_code(std::errc::invalid_argument);
    if (error)
        GetPrompts().ShowError(Text("Error of saving bitmap").arg(path, ToQt(error.message())));
    return !error;
}

QRect FitRectCentered(const QRect& area, QSize size)
{
    // Shrunk in whole per cent, first to the width and then to the height.
    const QSize room = area.size().expandedTo({0, 0});
    if (size.width() > room.width()) {
        size.setHeight(size.height() * (room.width() * 100 / size.width()) / 100);
        size.setWidth(room.width());
    }
    if (size.height() > room.height()) {
        size.setWidth(size.width() * (room.height() * 100 / size.height()) / 100);
        size.setHeight(room.height());
    }
    const QSize spare = area.size() - size;
    return {area.topLeft() + QPoint(spare.width() / 2, spare.height() / 2), size};
}

QRect FitRectCenteredExactly(const QRect& area, QSize size)
{
    const QSize room = area.size().expandedTo({0, 0});
    if (size.width() > room.width()) {
        const double percent = room.width() * 100.0 / size.width();
        size.setHeight(static_cast<int>(size.height() * percent / 100));
        size.setWidth(room.width());
    }
    if (size.height() > room.height()) {
        const double percent = room.height() * 100.0 / size.height();
        size.setWidth(static_cast<int>(size.width() * percent / 100));
        size.setHeight(room.height());
    }
    const QSize spare = area.size() - size;
    return {area.topLeft() + QPoint(spare.width() / 2, spare.height() / 2), size};
}

QImage ShrinkToFit(const QImage& image, QSize room)
{
    if (image.isNull())
        return {};
    const QSize size = FitRectCentered({{}, room}, image.size()).size().expandedTo({1, 1});
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage MakeGreyBitmap(const QImage& image)
{
    return MapPixels(image, [](QRgb pixel) {
        const int grey = (GetBrightest(pixel) + std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)})) / 2;
        return qRgba(grey, grey, grey, qAlpha(pixel));
    });
}

QImage MakeBlendedBitmap(const QImage& image, const BitmapBlend& blend)
{
    const QRgb ground = blend.background.rgb();
    return MapPixels(image, [&](QRgb pixel) {
        const double cover = qAlpha(pixel) / 255.0 * blend.opacity;
        const auto mix = [&](int (*channel)(QRgb)) {
            return static_cast<int>(
                std::lerp(channel(ground), blend.grey ? GetBrightest(pixel) : channel(pixel), cover));
        };
        return qRgb(mix(qRed), mix(qGreen), mix(qBlue));
    });
}

QImage MakeFramedBitmap(const QImage& image, QSize size, const BitmapBlend& blend, std::optional<QColor> frame,
                        std::optional<QPoint> position)
{
    QImage result(size, QImage::Format_RGB32);
    result.fill(blend.background);
    const QSize spare = size - image.size();
    QPainter painter(&result);
    painter.drawImage(position.value_or(QPoint(spare.width() / 2, spare.height() / 2)),
                      MakeBlendedBitmap(image, blend));
    if (frame) {
        painter.setPen(*frame);
        painter.drawRect(result.rect().adjusted(0, 0, -1, -1));
    }
    return result;
}

}  // namespace Zuverida
