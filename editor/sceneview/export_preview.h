#pragma once

#include "editor/sceneview/scene_window.h"
#include "platform/render/offscreen_device.h"

namespace Zuverida {

/// The export dialog's view of what it will write: the output frame, scaled down to fit with its shape kept, framed
/// by a line and surrounded by black. Dragging moves the picture inside the frame. While it records, its frame line
/// turns black.
class CTVPreview : public CTV {
    Q_OBJECT

public:
    /// The margin around the frame, in pixels.
    static constexpr int kMargin = 3;

    explicit CTVPreview(ScenePreview& preview, QWidget* parent = nullptr);

    void SetOutputSize(QSize size);
    QSize GetOutputSize() const { return outputSize; }
    /// Pixels of the output frame by which the picture is moved.
    void SetOffset(QPoint pixels);
    QPoint GetViewOffset() const override { return offset; }

    /// (0, 0) and the output size.
    QRect GetSourceRect() const { return {QPoint(), outputSize}; }
    /// Where the output frame is shown: at 1:1 when it fits, else scaled by its width and then by its height.
    QRect GetDestRect() const;

    SceneView GetView() const override;
    /// Whether the frames keep their alpha channel, so that nothing covers what lies behind the particles.
    void SetShowAlpha(bool on);
    bool UsesAlphaBackBuffer() const override { return showAlpha; }
    bool IsPreviewWindow() const override { return true; }
    bool HandlesEndOfPlay() const override { return true; }
    bool ShowsEmitterForm() const override { return false; }
    float GetEffectiveZoom() const override;
    void Advance(double rate) override;

Q_SIGNALS:
    void OffsetChanged(QPoint offset);

protected:
    /// Only clears: the output frame is drawn apart, at its own size, and laid into the window scaled.
    void Render(Gpu::RenderDevice& target, const SceneView& view) override;
    void DrawStatistics(QPainter& painter, const SceneView& view) override;
    void AfterPresent(QPainter& painter) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QSize outputSize{720, 576};
    QPoint offset;
    bool showAlpha = false;
    std::optional<QPoint> dragFrom;
    Gpu::OffscreenDevice offscreen;
};

/// The rectangle of a picture of `picture` size shown in `client`, as `CTVPreview::GetDestRect` places it.
QRect FitOutputFrame(QSize picture, const QRect& client, int margin);

}  // namespace Zuverida
