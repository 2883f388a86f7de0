#pragma once

#include "editor/sceneview/scene_window.h"

#include <QElapsedTimer>
#include <QImage>

namespace Zuverida {

/// The export dialog's view of what it will write: the output frame, scaled down to fit with its shape kept, framed
/// by a line and surrounded by black. Dragging moves the picture inside the frame. While it records, its frame line
/// turns black and the picture blinks red.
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
    /// It always plays its range.
    bool IsStopped() const override { return false; }
    bool ShowsEmitterForm() const override { return false; }
    float GetEffectiveZoom() const override;
    /// Plays the chosen range again and again, stepping at the export's rate. A frame is taken only after the last
    /// one was shown and the events that came meanwhile were handled, so that a costly effect drops frames, never
    /// the dialog.
    void Advance(double rate) override;
    double RateToStepMs(double rate) const override;
    void Restart() override;

    /// Frames a second of the export, at which the preview steps.
    void SetExportRate(int rate);
    /// The range that the preview plays, in frames of the export; an end of `kToTheEnd` or more plays on until the
    /// effect has finished.
    void SetPreviewStartFrame(int frame);
    void SetPreviewEndFrame(int frame);
    static constexpr int kToTheEnd = 100000000;
    /// The frame of the range on screen, counted as the export counts them; -1 before the first and while the
    /// preview is still on its way to the range's start.
    int GetPreviewFrame() const { return shownFrame >= startFrame ? shownFrame : -1; }

Q_SIGNALS:
    void OffsetChanged(QPoint offset);

protected:
    /// The output frame is drawn at its own size, and laid into the window scaled.
    void PaintScene(QPainter& painter, const SceneView& view) override;
    void DrawStatistics(QPainter& painter, const SceneView& view) override;
    /// The picture is the one the export writes, and a drag pans it.
    bool ShowsEditingAids() const override { return false; }
    void AfterPresent(QPainter& painter) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    /// Over the frame shown: a red blink while a run records, else the cross of the position option.
    void PaintMarks(QPainter& painter, const QRect& dest);
    /// Steps to the start of the range, for a moment at most; false while it is not there yet.
    bool ReachStart();

    QSize outputSize{720, 576};
    QPoint offset;
    bool showAlpha = false;
    std::optional<QPoint> dragFrom;
    int exportRate = 30;
    int startFrame = 0;
    int endFrame = kToTheEnd;
    int shownFrame = -1;
    /// The scene is still being stepped to the start of the range; what the window shows meanwhile.
    bool onTheWay = false;
    QImage lastInRange;
    /// A frame has been asked for and not yet shown; since when.
    bool framePending = false;
    QElapsedTimer pendingSince;
    /// The half of the blink shown last, counted in runs of its frames from the first frame; none before a run.
    int blinkHalf = -1;
};

/// The rectangle of a picture of `picture` size shown in `client`, as `CTVPreview::GetDestRect` places it.
QRect FitOutputFrame(QSize picture, const QRect& client, int margin);

}  // namespace Zuverida
