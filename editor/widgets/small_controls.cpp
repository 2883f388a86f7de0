#include "editor/widgets/small_controls.h"

#include "editor/base/icons.h"
#include "editor/content/bitmaps.h"
#include "engine/base/numbers.h"

#include <QDesktopServices>
#include <QEvent>
#include <QPainter>
#include <QUrl>

namespace Zuverida {
namespace {

constexpr QRgb kLinkColour = qRgb(0, 0, 180), kHoveredLinkColour = qRgb(0, 0, 255);

}  // namespace

void SetListTextColour(QWidget& list, QRgb colour)
{
    QPalette colours = list.palette();
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText})
        colours.setColor(role, colour);
    list.setPalette(colours);
}

CRolOver::CRolOver(int id, const QString& icon, const QString& tip, QWidget* parent) : QToolButton(parent)
{
    setObjectName(QString::number(id));
    setIcon(GetIcon(icon));
    setIconSize({18, 18});
    setToolTip(tip);
    setAccessibleName(tip);
    setAutoRaise(true);
    setFocusPolicy(Qt::TabFocus);
}

void CLink::SetTarget(const QString& newTarget)
{
    target = newTarget;
    const bool isLink = !target.isEmpty();
    QFont underlined = font();
    underlined.setUnderline(isLink);
    setFont(underlined);
    setCursor(isLink ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (isLink)
        SetTextColour(kLinkColour);
    else
        setPalette({});
}

bool CLink::event(QEvent* event)
{
    if (!target.isEmpty() && isEnabled()) {
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave)
            SetTextColour(event->type() == QEvent::Enter ? kHoveredLinkColour : kLinkColour);
        else if (event->type() == QEvent::MouseButtonPress)
            QDesktopServices::openUrl(QUrl::fromUserInput(target));
    }
    return QLabel::event(event);
}

void CLink::SetTextColour(QRgb colour)
{
    QPalette colours;
    colours.setColor(QPalette::WindowText, colour);
    setPalette(colours);
}

void CAmpula::SetFraction(double newFraction)
{
    fraction = ClampFinite(newFraction, 0.0, 1.0);
    update();
}

void CAmpula::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.fillRect(0, 0, TruncateToInt(width() * fraction), height(), Qt::blue);
}

void BitmapView::SetBitmap(const QImage& image)
{
    bitmap = image;
    contentSize = image.size();
    update();
}

void BitmapView::SetPlaceholder(const QColor& colour, QSize size)
{
    bitmap = {};
    placeholderColour = colour;
    contentSize = size;
    update();
}

void BitmapView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), isEnabled() ? QColor(Qt::black) : palette().color(QPalette::Disabled, QPalette::Text));
    if (contentSize.isEmpty())
        return;
    const QRect box = FitRectCenteredExactly(rect(), contentSize);
    if (bitmap.isNull())
        painter.fillRect(box, placeholderColour);
    else
        painter.drawImage(box, ShrinkToFit(bitmap, box.size() * devicePixelRatio()));
}

}  // namespace Zuverida
