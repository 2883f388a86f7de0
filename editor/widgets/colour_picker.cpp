#include "editor/widgets/colour_picker.h"

#include "engine/base/colour.h"

#include <QMouseEvent>
#include <QPainter>

namespace Zuverida {
namespace {

constexpr int kFullCircle = 360, kMaxHue = 359, kMaxChannel = 255;
constexpr QRgb kDisabledColour = 0x808080;

/// Where `position` lies along `length` pixels, from 0 to `scale`.
int ScalePosition(int position, int length, int scale)
{
    return std::clamp(position * scale / std::max(length, 1), 0, scale);
}

QLinearGradient MakeVerticalGradient(int height, const QColor& top, const QColor& bottom)
{
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setStops({{0, top}, {1, bottom}});
    return gradient;
}

}  // namespace

QColor HsvToQColor(std::uint32_t hsv)
{
    return QColor::fromRgb(HsvToRgbPacked(hsv));
}

void ColourView::SetColor(std::uint32_t hsv)
{
    if (std::exchange(colour, hsv) != hsv)
        update();
}

void ColourView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (isEnabled())
        Draw(painter);
    else
        painter.fillRect(rect(), kDisabledColour);
}

void CInfoColorWnd::Draw(QPainter& painter) const
{
    painter.fillRect(rect(), HsvToQColor(GetColor()));
}

void CInfoColorWnd::SetOnClick(std::function<void()> run)
{
    onClick = std::move(run);
    setCursor(onClick ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void CInfoColorWnd::mouseReleaseEvent(QMouseEvent* event)
{
    // A click: the button goes up where it went down.
    if (onClick && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        onClick();
    else
        ColourView::mouseReleaseEvent(event);
}

ColourPicker::ColourPicker(QWidget* parent) : ColourView(parent)
{
    setCursor(Qt::CrossCursor);
}

void ColourPicker::mouseMoveEvent(QMouseEvent* event)
{
    const std::uint32_t picked = GetColorAt(event->pos());
    if (!(event->buttons() & Qt::LeftButton) || picked == GetColor())
        return;
    SetColor(picked);
    Q_EMIT ColorPicked(picked);
}

void CPaletteWnd::Draw(QPainter& painter) const
{
    QLinearGradient hues(0, 0, width(), 0);
    for (int hue = 0; hue <= kFullCircle; hue += 60)
        hues.setColorAt(hue / double(kFullCircle), QColor::fromHsv(hue % kFullCircle, kMaxChannel, kMaxChannel));
    painter.fillRect(rect(), hues);
    painter.fillRect(rect(), MakeVerticalGradient(height(), QColor(255, 255, 255, 0), Qt::white));

    const int x = width() * GetHsvHue(GetColor()) / kFullCircle;
    const int y = height() * (kMaxChannel - GetHsvSaturation(GetColor())) / kMaxChannel;
    painter.setPen(Qt::black);
    painter.drawRect(x - 3, y - 3, 6, 6);
}

std::uint32_t CPaletteWnd::GetColorAt(QPoint position) const
{
    return MakeHsv(std::min(ScalePosition(position.x(), width(), kFullCircle), kMaxHue),
                   kMaxChannel - ScalePosition(position.y(), height(), kMaxChannel), GetHsvValue(GetColor()));
}

void CIntensiveWnd::Draw(QPainter& painter) const
{
    painter.fillRect(rect(), MakeVerticalGradient(height(), Qt::white, Qt::black));
    const int y = height() - height() * GetHsvValue(GetColor()) / kMaxChannel;
    painter.setPen(Qt::red);
    painter.drawRect(0, y - 2, width() - 1, 4);
}

std::uint32_t CIntensiveWnd::GetColorAt(QPoint position) const
{
    std::uint32_t picked = GetColor();
    SetHsvValue(picked, kMaxChannel - ScalePosition(position.y(), height(), kMaxChannel));
    return picked;
}

}  // namespace Zuverida

#include "moc_colour_picker.cpp"
