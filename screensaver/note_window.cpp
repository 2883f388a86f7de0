#include "screensaver/note_window.h"

#include "screensaver/texts.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace Zuverida {
namespace {

constexpr int kMargin = 16;
constexpr int kTextWidth = 420;
constexpr QSize kButtonSize(88, 28);
constexpr int kActivationDelay = 200;
constexpr int kStopWatchPeriod = 100;

QFont HeadingFont()
{
    QFont font = QGuiApplication::font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.25);
    return font;
}

QRect MeasureText(const QFont& font, const QString& text)
{
    return QFontMetrics(font).boundingRect(QRect(0, 0, kTextWidth, 10'000), Qt::TextWordWrap, text);
}

}  // namespace

NoteWindow::NoteWindow(QString title, QString text) : heading(std::move(title)), text(std::move(text))
{
    setTitle(heading);
    const int headingHeight = MeasureText(HeadingFont(), heading).height();
    const int textHeight = this->text.isEmpty() ? 0 : MeasureText(QGuiApplication::font(), this->text).height();
    const int height = kMargin + headingHeight + kMargin + textHeight + kMargin + kButtonSize.height() + kMargin;
    resize(kTextWidth + 2 * kMargin, height);
    setMinimumSize(size());
}

void NoteWindow::Show(const QString& title, const QString& text, const std::function<bool()>& stopRequested)
{
    NoteWindow window(title, text);
    QEventLoop loop;
    QObject::connect(&window, &QWindow::visibleChanged, &loop, [&](bool visible) {
        if (!visible)
            loop.quit();
    });
    QTimer stopWatch;
    QObject::connect(&stopWatch, &QTimer::timeout, &loop, [&] {
        if (stopRequested && stopRequested())
            loop.quit();
    });
    stopWatch.start(kStopWatchPeriod);
    if (const QScreen* screen = window.screen())
        window.setPosition(screen->availableGeometry().center() - QPoint(window.width() / 2, window.height() / 2));
    window.show();
    // Some window managers give a new window the keyboard only once it is on the screen.
    QObject::connect(&window, &QWindow::visibleChanged, &window, [&window](bool visible) {
        if (visible)
            window.requestActivate();
    });
    QTimer::singleShot(kActivationDelay, &window, [&window] { window.requestActivate(); });
    window.requestActivate();
    loop.exec();
}

QRect NoteWindow::GetButton() const
{
    return {QPoint(width() - kMargin - kButtonSize.width(), height() - kMargin - kButtonSize.height()), kButtonSize};
}

void NoteWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(QRect(QPoint(), size()), QColor(0xF4, 0xF4, 0xF4));
    painter.setPen(Qt::black);
    painter.setFont(HeadingFont());
    const QRect headingArea = MeasureText(painter.font(), heading).translated(kMargin, kMargin);
    painter.drawText(headingArea, Qt::TextWordWrap, heading);
    painter.setFont(QGuiApplication::font());
    painter.drawText(QRect(kMargin, headingArea.bottom() + kMargin, kTextWidth, height()), Qt::TextWordWrap, text);

    const QRect button = GetButton();
    painter.setPen(QColor(0x70, 0x70, 0x70));
    painter.setBrush(QColor(0xFF, 0xFF, 0xFF));
    painter.drawRect(button.adjusted(0, 0, -1, -1));
    painter.setPen(Qt::black);
    painter.drawText(button, Qt::AlignCenter, kOkText);
}

void NoteWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape ||
        event->key() == Qt::Key_Space)
        close();
}

void NoteWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (GetButton().contains(event->position().toPoint()))
        close();
}

}  // namespace Zuverida
