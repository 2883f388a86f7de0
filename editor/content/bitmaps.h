#pragma once

// Between the engine's pictures and Qt's, and the small pictures that windows show.

#include "engine/pictures/image.h"

#include <QColor>
#include <QImage>

#include <optional>

namespace Zuverida {

/// A copy that is not premultiplied, and has an alpha channel if the picture has. Null for an empty picture.
QImage ToQImage(const DORUV_IMAGE& picture);
/// A copy with four bytes to a pixel if the image has an alpha channel, else three.
DORUV_IMAGE ToPicture(const QImage& image);

/// Any picture file that the engine reads; null when it cannot.
QImage LoadBitmapFile(const QString& path);
/// Writes a BMP file, or tells the user why not.
bool SaveBitmapFile(const QImage& image, const QString& path);

/// A box of `size`, shrunk in proportion if it is larger than `area`, in the middle of `area`.
QRect FitRectCentered(const QRect& area, QSize size);
/// The same with the other side shrunk by the exact fraction, truncated, where `FitRectCentered` takes whole per cent.
QRect FitRectCenteredExactly(const QRect& area, QSize size);
/// The image in the size that `FitRectCentered` gives it, and at least one pixel.
QImage ShrinkToFit(const QImage& image, QSize room);

/// A small picture of something larger.
struct Preview {
    QImage image;  ///< null when there is nothing to show
    QSize fullSize{0, 0};
};

/// Every pixel gets the middle between its brightest and its darkest channel, and keeps its alpha.
QImage MakeGreyBitmap(const QImage& image);

/// How a picture is laid over a plain colour.
struct BitmapBlend {
    QColor background;
    double opacity = 1;
    /// Every channel becomes the brightest one first.
    bool grey = false;
};

QImage MakeBlendedBitmap(const QImage& image, const BitmapBlend& blend);
/// The blended image on a ground of `size`, by default in its middle, with a line around the edge if `frame` is given.
QImage MakeFramedBitmap(const QImage& image, QSize size, const BitmapBlend& blend, std::optional<QColor> frame = {},
                        std::optional<QPoint> position = {});

}  // namespace Zuverida
