#pragma once

#include "engine/pictures/filer.h"

#include <QWidget>

#include <optional>

namespace Zuverida {

/// The chequerboard behind pictures with transparency, as a tile with cells of that many pixels.
QImage MakeChequerTile(int cell);

/// The size of the picture preview on the properties pane. The storage's thumbnails are as large, inside their border.
inline constexpr QSize kPicturePreviewSize{120, 120};

/// Shows a stored picture, shrunk to fit, with its name. It keeps no pointer to the picture.
class TextureView : public QWidget {
public:
    explicit TextureView(QWidget* parent = nullptr) : QWidget(parent) {}

    /// Null shows nothing.
    void SetPicture(const Filer* file);
    void SetMirrorHorizontal(bool on);
    void SetMirrorVertical(bool on);
    /// Off keeps the frame around a trimmed picture away, whatever the options say.
    void SetUsedPartMarked(bool on);
    /// Marks a point, in the picture's pixels from its centre, with a cross.
    void SetPivot(std::optional<QPoint> point);
    /// Draws a circle of that many of the window's pixels around the pivot; 0 for none.
    void SetRadius(float pixels);

    /// With its trimmed borders; 0 x 0 when there is nothing to show.
    QSize GetPictureSize() const { return pictureSize; }
    /// The window's pixels to one of the picture, across. The fit shrinks in whole per cent, so that the factor down
    /// may differ a little: `GetShownSize` gives both.
    double GetScale() const;
    /// The size in which the picture is drawn; 0 x 0 when there is nothing to show.
    QSize GetShownSize() const;

    /// The picture alone, fitted into `room`, over the chequerboard or over black. Null when there is none.
    QImage DrawTexture(QSize room, bool chequered = true) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize GetRoom() const;
    QSize GetFittedSize(QSize room) const;
    void DropDrawing();
    void DrawMarks(QPainter& painter) const;

    QImage storedPart;
    QRect usedRect;
    QSize pictureSize{0, 0};
    QString name;
    bool mirrorHorizontal = false;
    bool mirrorVertical = false;
    bool usedPartMarked = true;
    std::optional<QPoint> pivot;
    float radius = 0;

    /// What `DrawTexture` gave for `drawingRoom`.
    QImage drawing;
    QSize drawingRoom;
};

/// Also tells where the mouse is, for choosing the pivot.
class TextureViewWithPivot : public TextureView {
    Q_OBJECT

public:
    explicit TextureViewWithPivot(QWidget* parent = nullptr);

Q_SIGNALS:
    /// In the window's pixels from its centre.
    void Pointed(QPoint point, bool buttonDown);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

using TextureViewWithRadius = TextureViewWithPivot;

}  // namespace Zuverida
