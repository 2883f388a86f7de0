#pragma once

#include <QColor>
#include <QFont>
#include <QImage>

#include <optional>
#include <vector>

namespace Zuverida {

struct ABITMAP_LABEL {
    QString text;
    /// From the top of the picture; a label that would leave the picture is moved into it.
    int y = 0;
    bool centred = false;
    QColor colour = Qt::black;
};

/// What is drawn around and over a thumbnail.
struct BitmapDecoration {
    static constexpr int kMaxLabels = 7;

    int borderWidth = 0;
    QColor borderColour = Qt::black;
    /// Nested lines inside the picture's edge; with a second colour they alternate.
    int frameCount = 0;
    QColor frameColour = Qt::black;
    std::optional<QColor> secondFrameColour;
    std::vector<ABITMAP_LABEL> labels;
    /// Behind the labels; none is transparent.
    std::optional<QColor> textBackground;
    /// None is the painter's.
    std::optional<QFont> font;

    /// Does nothing when there are `kMaxLabels`.
    void AddLabel(ABITMAP_LABEL label);
};

/// A thumbnail with its decoration.
struct ABitmap {
    QImage image;
    BitmapDecoration decoration;

    /// How far the picture reaches from the position that it is drawn at.
    QSize GetFullSize() const { return GetSize() + QSize(decoration.borderWidth, decoration.borderWidth); }
    /// In the painter's pixels, whatever the picture's pixel ratio.
    QSize GetSize() const { return image.deviceIndependentSize().toSize(); }
    /// `position` is the outer corner of the border.
    void Draw(QPainter& painter, QPoint position) const;
};

}  // namespace Zuverida
