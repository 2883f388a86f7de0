#include "editor/sceneview/export_preview.h"

#include "engine/model/emitter/emitter_definition.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>

namespace Zuverida {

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

CTVPreview::CTVPreview(ScenePreview& preview, QWidget* parent) : CTV(preview, parent)
{
    setMinimumSize(160, 120);
}

void CTVPreview::SetOutputSize(QSize size)
{
    outputSize = size.expandedTo({1, 1});
    update();
}

void CTVPreview::SetOffset(QPoint pixels)
{
    if (std::exchange(offset, pixels) != pixels)
        Q_EMIT OffsetChanged(offset);
    update();
}

void CTVPreview::SetShowAlpha(bool on)
{
    showAlpha = on;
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

void CTVPreview::Render(Gpu::RenderDevice& target, const SceneView& /*view*/)
{
    target.Clear(0xFF000000);
}

float CTVPreview::GetEffectiveZoom() const
{
    const CParticleSystemLib* definition = GetCurrentSystem();
    return definition && definition->backgroundRectangles.scaled ? GetSystemScale() : 1;
}

void CTVPreview::Advance(double rate)
{
    // A run writes as many frames as a tick has room for, and the window shows the last of them.
    constexpr int kRecordingBudgetMs = 30;
    const QElapsedTimer tick = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    do {
        CTV::Advance(rate);
    } while (IsRecording() && !tick.hasExpired(kRecordingBudgetMs));
    // Not recording, the preview plays the effect again and again.
    if (!IsRecording() && GetPreview().GetEndOfPlayHold())
        Restart();
}

void CTVPreview::DrawStatistics(QPainter& /*painter*/, const SceneView& /*view*/) {}

void CTVPreview::AfterPresent(QPainter& painter)
{
    const QRect dest = GetDestRect();
    if (GetZoomOwner()) {
        const SceneView view = GetView();
        const QImage frame =
            offscreen.Render(outputSize, [&](Gpu::RenderDevice& device) { CTV::Render(device, view); });
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(dest, frame);
    }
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
