#include "editor/editors/shaders/variable_preview.h"

#include "editor/content/picture_files.h"
#include "engine/graphics/shaders/shader_value.h"
#include "engine/pictures/manager.h"

#include <QPainter>

#include <cmath>

namespace Zuverida {

std::optional<double> ApplyAddress(double coordinate, TextureAddress mode)
{
    switch (mode) {
    case TextureAddress::Wrap:
        return coordinate - std::floor(coordinate);
    case TextureAddress::Mirror: {
        const double period = coordinate - 2 * std::floor(coordinate / 2);
        return period < 1 ? period : std::nextafter(2 - period, 0.0);
    }
    case TextureAddress::Clamp:
        return std::clamp(coordinate, 0.0, std::nextafter(1.0, 0.0));
    case TextureAddress::Border:
        break;
    }
    if (coordinate >= 0 && coordinate < 1)
        return coordinate;
    return std::nullopt;
}

CTVVariable::CTVVariable(const CManager* pictureManager, const CManager* backgroundManager, QWidget* parent)
    : QWidget(parent), pictures(pictureManager), backgrounds(backgroundManager)
{
    setObjectName("VariablePreview");
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(160, 120);
}

void CTVVariable::SetMode(Mode shown)
{
    mode = shown;
    update();
}

void CTVVariable::ShowTexture(int identifier)
{
    // Coming from the other mode, the identifier is never taken for the one shown last.
    if (mode != kTextureMode) {
        SetMode(kTextureMode);
        currentId = identifier + 1;
    }
    if (identifier == currentId)
        return;
    currentId = identifier;
    cachedTexture.reset();
    if (identifier == -1)
        shownList = nullptr;
    else if (const CListLib* list = pictures ? pictures->FindById(identifier) : nullptr)
        shownList = list;
    update();
}

void CTVVariable::ShowBackground(const SAMPLER_VALUE& record)
{
    const int identifier = record.pictureListId;
    if (mode != kBackgroundMode) {
        SetMode(kBackgroundMode);
        currentId = identifier + 1;
    }
    if (identifier != currentId) {
        currentId = identifier;
        const CListLib* list = identifier != -1 && backgrounds ? backgrounds->FindById(identifier) : nullptr;
        if (list) {
            backgroundList.CopyFrom(*list);
            cachedBackground.reset();
        }
    }
    backgroundView = record.background;
    update();
}

void CTVVariable::SetAddressU(TextureAddress address)
{
    addressU = address;
    update();
}

void CTVVariable::SetAddressV(TextureAddress address)
{
    addressV = address;
    update();
}

void CTVVariable::DrawBackground(QImage& image) const
{
    QPainter painter(&image);
    const QPointF centre(image.width() / 2.0, image.height() / 2.0);
    // The chequerboard lies about the centre of the scene.
    if (backgroundView.enabled && backgroundView.width > 0 && backgroundView.height > 0) {
        const int width = backgroundView.width, height = backgroundView.height;
        const int firstColumn = -static_cast<int>(std::ceil(centre.x() / width));
        const int firstRow = -static_cast<int>(std::ceil(centre.y() / height));
        for (int row = firstRow; centre.y() + row * height < image.height(); ++row)
            for (int column = firstColumn; centre.x() + column * width < image.width(); ++column) {
                const bool first = ((row + column) % 2 + 2) % 2 == 0;
                painter.fillRect(QRectF(centre.x() + column * width, centre.y() + row * height, width, height),
                                 QColor::fromRgba(first ? backgroundView.firstColour : backgroundView.secondColour));
            }
    }
    if (!cachedBackground) {
        const QImage picture = backgroundList.GetFrameCount() > 0 ? LoadFrameImage(backgroundList, 0) : QImage();
        const_cast<CTVVariable*>(this)->cachedBackground = picture;
    }
    if (!cachedBackground->isNull())
        painter.drawImage(centre - QPointF(cachedBackground->width() / 2.0, cachedBackground->height() / 2.0),
                          *cachedBackground);
}

QImage CTVVariable::Draw() const
{
    QImage image(size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    if (mode == kBackgroundMode) {
        DrawBackground(image);
        return image;
    }
    if (!shownList)
        return image;
    if (!cachedTexture) {
        QImage picture = shownList->GetFrameCount() > 0 ? LoadFrameImage(*shownList, 0) : QImage();
        const_cast<CTVVariable*>(this)->cachedTexture = picture.convertToFormat(QImage::Format_ARGB32);
    }
    // A list whose picture is missing or does not decode has no texture: the window stays black.
    const QImage& texture = *cachedTexture;
    if (texture.isNull())
        return image;
    const int width = texture.width(), height = texture.height();
    const double centreX = image.width() / 2.0, centreY = image.height() / 2.0;
    for (int y = 0; y < image.height(); ++y) {
        const std::optional<double> v = ApplyAddress(0.5 + (y + 0.5 - centreY) / height, addressV);
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const std::optional<double> u = ApplyAddress(0.5 + (x + 0.5 - centreX) / width, addressU);
            if (!u || !v)
                continue;
            const QRgb texel = texture.pixel(static_cast<int>(*u * width), static_cast<int>(*v * height));
            // Blended over black by its alpha.
            const int alpha = qAlpha(texel);
            row[x] = qRgb(qRed(texel) * alpha / 255, qGreen(texel) * alpha / 255, qBlue(texel) * alpha / 255);
        }
    }
    QPainter painter(&image);
    painter.setPen(QColor(255, 0, 0));
    painter.drawRect(QRectF(centreX - width / 2.0, centreY - height / 2.0, width, height));
    return image;
}

void CTVVariable::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.drawImage(0, 0, Draw());
}

}  // namespace Zuverida
