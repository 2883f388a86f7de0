#include "editor/sceneview/export_preview.h"

#include "editor/base/options.h"
#include "editor/sceneview/preview/scene_preview.h"
#include "engine/model/emitter/emitter_definition.h"
#include "platform/render/offscreen_device.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace Zuverida {
namespace {

/// Milliseconds that one tick may spend on writing frames, or on the way to the start of the range.
constexpr int kTickBudgetMs = 30;
/// A frame that has not been shown by then, as in a covered window, no longer holds the next one back.
constexpr int kLongestWaitMs = 500;
/// While a run writes frames, the picture blinks red: four frames on, four off.
constexpr int kBlinkFrames = 8, kBlinkOnFrames = 4;
constexpr QRgb kRecordingMark = 0x80FF0000;

QElapsedTimer StartedTimer()
{
    QElapsedTimer timer;
    timer.start();
    return timer;
}

}  // namespace

QRect FitOutputFrame(QSize picture, const QRect& client, int margin)
{
    const int availableWidth = client.width() - 2 * margin, availableHeight = client.height() - 2 * margin;
    int width = picture.width(), height = picture.height();
    if (availableWidth < width) {
        const double percent = availableWidth * 100.0 / width;
        width = availableWidth;
        height = static_cast<int>(height * percent / 100);
    }
    if (availableHeight < height) {
        const double percent = availableHeight * 100.0 / height;
        height = availableHeight;
        width = static_cast<int>(width * percent / 100);
    }
    const int left = (client.width() - width) / 2 + client.left();
    const int top = (client.height() - height) / 2 + client.top();
    return {left, top, std::max(width, 0), std::max(height, 0)};
}

CTVPreview::CTVPreview(ScenePreview& preview, QWidget* parent)
    : CTV(preview, parent, std::make_unique<SceneRenderer>(), Surface::Picture)
{
    setMinimumSize(160, 120);
    // The next frame waits until this one is on the screen and the events that came meanwhile have been handled.
    connect(this, &CTV::frameSwapped, this, [this] { QTimer::singleShot(0, this, [this] { framePending = false; }); });
}

void CTVPreview::SetOutputSize(QSize size)
{
    outputSize = size.expandedTo({1, 1});
    lastInRange = {};
    update();
}

void CTVPreview::SetOffset(QPoint pixels)
{
    if (std::exchange(offset, pixels) != pixels)
        Q_EMIT OffsetChanged(offset);
    lastInRange = {};
    update();
}

void CTVPreview::SetShowAlpha(bool on)
{
    showAlpha = on;
    lastInRange = {};
    update();
}

QRect CTVPreview::GetDestRect() const
{
    return FitOutputFrame(outputSize, rect(), kMargin);
}

SceneView CTVPreview::GetView() const
{
    SceneView view(GetPreview().GetScene(), outputSize);
    ShiftView(view, offset);
    return view;
}

float CTVPreview::GetEffectiveZoom() const
{
    const CParticleSystemLib* definition = GetCurrentSystem();
    return definition && definition->backgroundRectangles.scaled ? GetSystemScale() : 1;
}

void CTVPreview::Advance(double rate)
{
    if (framePending && !pendingSince.hasExpired(kLongestWaitMs))
        return;
    const QElapsedTimer tick = StartedTimer();
    if (IsRecording()) {
        // A run writes as many frames as a tick has room for, and the window shows the last of them.
        do {
            CTV::Advance(rate);
        } while (IsRecording() && !tick.hasExpired(kTickBudgetMs));
    } else {
        ScenePreview& scene = GetPreview();
        // A range of one frame stays on it once it is shown, rather than working its way there again.
        if (startFrame >= endFrame && shownFrame >= startFrame)
            return;
        if ((endFrame < kToTheEnd && shownFrame >= endFrame) || scene.GetEndOfPlayHold())
            Restart();
        // On the way to the start, the window keeps what it shows: frames before the range are not shown.
        onTheWay = !ReachStart();
        if (onTheWay)
            return;
        const bool counts = scene.NeedsTicks() && !scene.GetScene().IsIdleSteppingActive();
        CTV::Advance(rate);
        if (counts)
            ++shownFrame;
    }
    framePending = true;
    pendingSince.start();
}

bool CTVPreview::ReachStart()
{
    ScenePreview& scene = GetPreview();
    const QElapsedTimer tick = StartedTimer();
    while (shownFrame + 1 < startFrame && !scene.GetEndOfPlayHold()) {
        if (tick.hasExpired(kTickBudgetMs))
            return false;
        const bool counts = scene.NeedsTicks() && !scene.GetScene().IsIdleSteppingActive();
        scene.Advance(RateToStepMs(kOwnRate), false);
        if (counts)
            ++shownFrame;
        else if (!scene.NeedsTicks())
            break;
    }
    return true;
}

double CTVPreview::RateToStepMs(double /*rate*/) const
{
    return 1000.0 / exportRate;
}

void CTVPreview::Restart()
{
    CTV::Restart();
    shownFrame = -1;
    onTheWay = startFrame > 0;
}

void CTVPreview::SetExportRate(int rate)
{
    exportRate = std::max(rate, 1);
}

void CTVPreview::SetPreviewStartFrame(int frame)
{
    startFrame = std::max(frame, 0);
}

void CTVPreview::SetPreviewEndFrame(int frame)
{
    endFrame = frame;
}

void CTVPreview::DrawStatistics(QPainter& /*painter*/, const SceneView& /*view*/) {}

void CTVPreview::PaintScene(QPainter& painter, const SceneView& view)
{
    const QRect dest = GetDestRect();
    // While the scene is still before the range, the last frame of the range that was shown stays, as long as the
    // frame is drawn as it was.
    const bool keeps = onTheWay && !IsRecording();
    const QImage* frame = &lastInRange;
    if (!keeps || lastInRange.isNull()) {
        // Drawn no finer than it is shown: a large frame would cost the renderer a buffer of its full size each time.
        const double ratio = std::min(1.0, dest.width() * devicePixelRatioF() / outputSize.width());
        frame = &RenderPicture(outputSize, ratio, view, false);
        if (!keeps)
            lastInRange = *frame;
    }
    // Behind a frame with an alpha channel of its own.
    painter.fillRect(dest, Qt::black);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(dest, *frame);
    PaintMarks(painter, dest);
}

void CTVPreview::PaintMarks(QPainter& painter, const QRect& dest)
{
    // Over the frame on the screen only: the frames written are rendered apart from it.
    if (IsRecording()) {
        // Each half of the blink covers four frames. While every half gets a paint of its own, a paint shows the half
        // of the frame written last; when frames come faster, a paint shows the half after the one shown before, so
        // that no half is skipped and the blink stays even.
        const int reached = GetRecordedFrame() / kBlinkOnFrames;
        blinkHalf = blinkHalf < 0 || reached < blinkHalf ? reached : std::min(blinkHalf + 1, reached);
        if (blinkHalf % (kBlinkFrames / kBlinkOnFrames) == 0)
            painter.fillRect(dest, QColor::fromRgba(kRecordingMark));
        return;
    }
    blinkHalf = -1;
    if (GetEditorOptions().showPosition && GetPreview().GetScene().IsPlayable()) {
        const QPointF middle(dest.left() + dest.width() / 2 + 0.5, dest.top() + dest.height() / 2 + 0.5);
        painter.setPen(QColor(~GetBackgroundColor() & 0xFFFFFF));
        painter.drawLine(QLineF(dest.left(), middle.y(), dest.right() + 1, middle.y()));
        painter.drawLine(QLineF(middle.x(), dest.top(), middle.x(), dest.bottom() + 1));
    }
}

void CTVPreview::AfterPresent(QPainter& painter)
{
    const QRect dest = GetDestRect();
    const QRegion outside = QRegion(rect()) - QRegion(dest);
    for (const QRect& band : outside)
        painter.fillRect(band, Qt::black);
    painter.setPen(QPen(IsRecording() ? Qt::black : Qt::white, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(dest.adjusted(-1, -1, 0, 0));
}

void CTVPreview::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        dragFrom = event->pos();
}

void CTVPreview::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragFrom || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint moved = event->pos() - *std::exchange(dragFrom, event->pos());
    const QRect dest = GetDestRect();
    if (dest.isEmpty())
        return;
    const double sx = static_cast<double>(outputSize.width()) / dest.width();
    const double sy = static_cast<double>(outputSize.height()) / dest.height();
    SetOffset(offset + QPoint(static_cast<int>(moved.x() * sx), static_cast<int>(moved.y() * sy)));
}

void CTVPreview::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        dragFrom.reset();
}

void CTVPreview::wheelEvent(QWheelEvent* /*event*/) {}

}  // namespace Zuverida

#include "moc_export_preview.cpp"
