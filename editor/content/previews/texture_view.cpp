#include "editor/content/previews/texture_view.h"

#include "editor/base/options.h"
#include "editor/base/qt_text.h"
#include "editor/content/bitmaps.h"
#include "engine/pictures/image_file.h"

#include <QMouseEvent>
#include <QPainter>

namespace Zuverida {
namespace {

constexpr int kMargin = 3;
/// In the picture's pixels.
constexpr int kChequerCell = 8;
constexpr int kCrossArm = 5;
constexpr QColor kEvenCell(160, 80, 80), kOddCell(80, 80, 160), kDisabledGround(128, 128, 128);

}  // namespace

QImage MakeChequerTile(int cell)
{
    QImage tile(2 * cell, 2 * cell, QImage::Format_RGB32);
    tile.fill(kEvenCell);
    QPainter painter(&tile);
    painter.fillRect(cell, 0, cell, cell, kOddCell);
    painter.fillRect(0, cell, cell, cell, kOddCell);
    return tile;
}

void TextureView::SetPicture(const Filer* file)
{
    const std::optional<DORUV_IMAGE> picture = file ? file->LoadPicture() : std::nullopt;
    storedPart = picture ? ToQImage(*picture) : QImage();
    name = picture ? ToQt(file->DisplayName()) : QString();
    usedRect = storedPart.rect();
    pictureSize = storedPart.size();
    if (picture && IsAcceptableImageSize(file->fullWidth, file->fullHeight)) {
        pictureSize = {file->fullWidth, file->fullHeight};
        usedRect.moveTo(std::clamp(file->keptX, 0, file->fullWidth), std::clamp(file->keptY, 0, file->fullHeight));
    }
    DropDrawing();
}

void TextureView::SetMirrorHorizontal(bool on)
{
    if (std::exchange(mirrorHorizontal, on) != on)
        DropDrawing();
}

void TextureView::SetUsedPartMarked(bool on)
{
    if (std::exchange(usedPartMarked, on) != on)
        DropDrawing();
}

void TextureView::SetMirrorVertical(bool on)
{
    if (std::exchange(mirrorVertical, on) != on)
        DropDrawing();
}

void TextureView::SetPivot(std::optional<QPoint> point)
{
    pivot = point;
    update();
}

void TextureView::SetRadius(float pixels)
{
    radius = pixels;
    update();
}

void TextureView::DropDrawing()
{
    drawingRoom = {};
    update();
}

QSize TextureView::GetRoom() const
{
    return size().shrunkBy({kMargin, kMargin, kMargin, kMargin});
}

QSize TextureView::GetFittedSize(QSize room) const
{
    return FitRectCentered({{}, room}, pictureSize).size().expandedTo({1, 1});
}

double TextureView::GetScale() const
{
    return pictureSize.isEmpty() ? 1 : static_cast<double>(GetShownSize().width()) / pictureSize.width();
}

QSize TextureView::GetShownSize() const
{
    return pictureSize.isEmpty() ? QSize(0, 0) : GetFittedSize(GetRoom());
}

QImage TextureView::DrawTexture(QSize room, bool chequered) const
{
    if (storedPart.isNull())
        return {};
    QImage image(GetFittedSize(room), QImage::Format_RGB32);
    const QTransform scale = QTransform::fromScale(static_cast<double>(image.width()) / pictureSize.width(),
                                                   static_cast<double>(image.height()) / pictureSize.height());
    QRect area = scale.mapRect(usedRect);
    area.setSize(area.size().expandedTo({1, 1}));

    QPainter painter(&image);
    const int cell = std::max(1, static_cast<int>(scale.m11() * kChequerCell));
    painter.fillRect(image.rect(), chequered ? QBrush(MakeChequerTile(cell)) : QBrush(Qt::black));
    painter.drawImage(area.topLeft(), storedPart.scaled(area.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    if (usedRect.size() != pictureSize && usedPartMarked && GetEditorOptions().showUsedPart) {
        painter.setPen(QPen(Qt::yellow, 1, Qt::DashLine));
        painter.drawRect(area.adjusted(0, 0, -1, -1));
    }
    painter.end();
    return image.mirrored(mirrorHorizontal, mirrorVertical);
}

void TextureView::paintEvent(QPaintEvent*)
{
    if (drawingRoom != GetRoom()) {
        drawingRoom = GetRoom();
        drawing = DrawTexture(drawingRoom);
    }
    QPainter painter(this);
    painter.fillRect(rect(), isEnabled() ? Qt::black : kDisabledGround);
    if (drawing.isNull())
        return;
    painter.drawImage(FitRectCentered(rect(), drawing.size()), drawing);
    painter.setPen(Qt::white);
    painter.drawText(rect().translated(2, 1), name);
    DrawMarks(painter);
}

void TextureView::DrawMarks(QPainter& painter) const
{
    // Each axis by its own factor, so that a pivot on an edge of the picture is marked on that edge of the drawing.
    QPointF at = pivot.value_or(QPoint());
    if (!pictureSize.isEmpty()) {
        const QSize shown = GetShownSize();
        at = {at.x() * shown.width() / pictureSize.width(), at.y() * shown.height() / pictureSize.height()};
    }
    painter.translate(QRectF(rect()).center() + at);
    if (radius != 0) {
        painter.setPen(Qt::green);
        painter.drawEllipse(QPointF(), radius, radius);
    }
    if (pivot) {
        painter.setPen(QPen(Qt::red, 2));
        painter.drawLine(-kCrossArm, -kCrossArm, kCrossArm, kCrossArm);
        painter.drawLine(-kCrossArm, kCrossArm, kCrossArm, -kCrossArm);
    }
}

TextureViewWithPivot::TextureViewWithPivot(QWidget* parent) : TextureView(parent)
{
    setMouseTracking(true);
}

void TextureViewWithPivot::mousePressEvent(QMouseEvent* event)
{
    mouseMoveEvent(event);
}

void TextureViewWithPivot::mouseMoveEvent(QMouseEvent* event)
{
    Q_EMIT Pointed(event->pos() - QPoint(width() / 2, height() / 2), event->buttons().testFlag(Qt::LeftButton));
}

}  // namespace Zuverida

#include "moc_texture_view.cpp"
