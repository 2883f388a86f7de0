#include "editor/editors/shaders/variable_preview.h"

#include "editor/content/picture_files.h"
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

CTVVariable::CTVVariable(const CManager* pictureManager, QWidget* parent) : QWidget(parent), pictures(pictureManager)
{
    setObjectName("VariablePreview");
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(160, 120);
}

void CTVVariable::ShowTexture(int identifier)
{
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

void CTVVariable::SetAddressU(TextureAddress mode)
{
    addressU = mode;
    update();
}

void CTVVariable::SetAddressV(TextureAddress mode)
{
    addressV = mode;
    update();
}

QImage CTVVariable::Draw() const
{
    QImage image(size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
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
