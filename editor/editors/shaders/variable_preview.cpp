#include "editor/editors/shaders/variable_preview.h"

#include "editor/content/picture_files.h"
#include "editor/sceneview/drawing/texture_mapping.h"
#include "engine/graphics/shaders/shader_value.h"
#include "engine/pictures/manager.h"

#include <QPainter>

#include <array>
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

QRgb SampleLinear(const QImage& texture, VECTOR2 uv, TextureAddress addressU, TextureAddress addressV)
{
    const int width = texture.width(), height = texture.height();
    // The texel that an address mode makes of a texel index, or nothing for the border, which is transparent black.
    const auto place = [](int index, int count, TextureAddress mode) -> std::optional<int> {
        const std::optional<double> at = ApplyAddress((index + 0.5) / count, mode);
        if (!at)
            return std::nullopt;
        return std::min(static_cast<int>(*at * count), count - 1);
    };
    const double tx = static_cast<double>(uv.x) * width - 0.5, ty = static_cast<double>(uv.y) * height - 0.5;
    const double left = std::floor(tx), top = std::floor(ty);
    const double fx = tx - left, fy = ty - top;
    std::array<double, 4> sum{};
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
            const double weight = (dx ? fx : 1 - fx) * (dy ? fy : 1 - fy);
            const std::optional<int> column = place(static_cast<int>(left) + dx, width, addressU);
            const std::optional<int> line = place(static_cast<int>(top) + dy, height, addressV);
            if (weight == 0 || !column || !line)
                continue;
            const QRgb texel = texture.pixel(*column, *line);
            sum[0] += weight * qRed(texel);
            sum[1] += weight * qGreen(texel);
            sum[2] += weight * qBlue(texel);
            sum[3] += weight * qAlpha(texel);
        }
    const auto channel = [](double value) { return std::clamp(static_cast<int>(std::lround(value)), 0, 255); };
    return qRgba(channel(sum[0]), channel(sum[1]), channel(sum[2]), channel(sum[3]));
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
    // Behind the chequerboard and the picture, as a scene lays them over the colour of its item.
    backgroundColour = static_cast<std::uint32_t>(record.furtherWord) & 0xFFFFFF;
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
    // The chequerboard lies about the centre of the scene, in cells of at least 4 pixels, as a scene draws it.
    if (backgroundView.enabled) {
        constexpr int kSmallestCell = 4;
        const int width = std::max<int>(backgroundView.width, kSmallestCell);
        const int height = std::max<int>(backgroundView.height, kSmallestCell);
        const int firstColumn = -static_cast<int>(std::ceil(centre.x() / width));
        const int firstRow = -static_cast<int>(std::ceil(centre.y() / height));
        for (int row = firstRow; centre.y() + row * height < image.height(); ++row)
            for (int column = firstColumn; centre.x() + column * width < image.width(); ++column) {
                // The cell that begins at the middle takes the second colour.
                const bool second = ((row + column) % 2 + 2) % 2 == 0;
                painter.fillRect(QRectF(centre.x() + column * width, centre.y() + row * height, width, height),
                                 QColor::fromRgba(second ? backgroundView.secondColour : backgroundView.firstColour));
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
        image.fill(QColor::fromRgb(backgroundColour));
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
    const VECTOR2 centre{static_cast<float>(centreX), static_cast<float>(centreY)};
    const TexturePlacement placement{
        .centre = centre, .origin = centre, .size = {static_cast<float>(width), static_cast<float>(height)}};
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // At the pixel's centre, filtered between the four nearest texels.
            const VECTOR2 uv =
                MapScreenToTexture(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, placement);
            const QRgb texel = SampleLinear(texture, uv, addressU, addressV);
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
