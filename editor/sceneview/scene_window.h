#pragma once

#include "editor/sceneview/cache/playback_cache.h"
#include "editor/sceneview/drawing/scene_renderer.h"
#include "editor/sceneview/emitter_manipulator.h"
#include "editor/sceneview/frame_budget.h"
#include "editor/sceneview/preview/scene_preview.h"
#include "editor/sceneview/scene_forms.h"
#include "editor/sceneview/scene_input.h"
#include "editor/sceneview/track_window_link.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

class QPainter;

namespace Zuverida {
namespace Gpu {
class OffscreenDevice;
}

class CTrackWnd;
class FrameRecorder;

/// A dialog property: while such a dialog of the main window is in front, the scene window behind it keeps playing, so
/// that it shows what the dialog changes.
inline constexpr const char* kScenePreviewingDialog = "scenePreviewing";
class RecordRef;
struct RecorderSettings;

/// The scene window: it gives a preview its clock, shows it with a renderer and hands it the mouse.
///
/// The frame timer runs only while something moves; otherwise the window is painted when something has changed. Views
/// of other kinds override the virtual operations here, and the drawing steps of the renderer that they pass in.
class CTV : public QWidget {
    Q_OBJECT

public:
    /// As a rate: the emitter's own.
    static constexpr double kOwnRate = -1;
    /// The zoom limit of a window without a zoom list.
    static constexpr float kPlainZoomLimit = 16;

    /// How a frame reaches the screen.
    enum class Surface {
        /// Drawn straight into a surface of OpenGL, which the top-level window then composes through OpenGL.
        OpenGL,
        /// Drawn off screen and painted as a picture, so that the top-level window stays an ordinary one: a slow
        /// renderer then costs the view its frames, never the window its controls.
        Picture,
    };

    /// The surface of a window that asks for none: a picture where OpenGL is drawn by the processor, since a window
    /// that holds a surface of OpenGL is composed through it at every flush, which a software renderer makes slow;
    /// OpenGL elsewhere. Decided once.
    static Surface GetPreferredSurface();

    /// The preview must outlive the window.
    explicit CTV(ScenePreview& preview, QWidget* parent = nullptr,
                 std::unique_ptr<SceneRenderer> renderer = std::make_unique<SceneRenderer>(),
                 Surface surface = GetPreferredSurface());
    ~CTV() override;

    Surface GetSurface() const { return glSurface ? Surface::OpenGL : Surface::Picture; }
    /// Paints the window again, its OpenGL surface too. This is what renders a new frame: a window drawn as a
    /// picture that is painted for another reason, as when a window over it opens or closes, shows its last one.
    using QWidget::update;
    void update();
    /// Paints the window at once, its OpenGL surface too, with a new frame even while a slow renderer rests.
    using QWidget::repaint;
    void repaint();
    /// Draws a frame now and answers it, in device pixels.
    QImage grabFramebuffer();

    ScenePreview& GetPreview() const { return preview; }
    SceneRenderer& GetRenderer() const { return *renderer; }
    /// The paths over the scene, and their editor.
    SceneForms& GetForms() { return forms; }
    /// The axes and rings that move and turn the shown item.
    CLinerEmitter& GetManipulator() { return manipulator; }

    // What is shown
    virtual CDoruvEmitter& GetEmitter() const { return preview.GetScene().GetActiveEmitter(); }
    virtual CParticleSystemLib* GetCurrentSystem() const { return GetEmitter().GetShownParticleSystem(); }
    /// Whether the scene shows an emitter's definition: no camera, obstacle or wind is shown, and there is a
    /// definition. The ground marks the foot of such an emitter only.
    bool ShowsDefinitionOnly() const;
    virtual CItem2* GetZoomOwner() const { return preview.GetScene().GetOwner(); }
    virtual SceneView GetView() const { return {preview.GetScene(), size()}; }
    /// 0xRRGGBB.
    virtual std::uint32_t GetBackgroundColor() const;
    virtual bool UsesDepthBuffer() const { return true; }
    /// Whether the frame keeps an alpha channel of its own: then it is cleared to transparent.
    virtual bool UsesAlphaBackBuffer() const { return false; }
    /// Whether this is the export's preview of its output.
    virtual bool IsPreviewWindow() const { return false; }
    /// How far that preview has moved its picture; the scene window moves nothing.
    virtual QPoint GetViewOffset() const { return {}; }
    /// The shown definition's scale; 1 without one.
    virtual float GetSystemScale() const;
    /// Sets the end of the shown definition's working interval, in percent, and answers the previous one; 0 and
    /// nothing changes without a definition.
    virtual float SetSystemPercent(float percent);
    /// The zoom of the owner, and with the scale option of the definition's chequerboard also the definition's scale.
    virtual float GetEffectiveZoom() const;
    /// Whether the shapes of the emitters are drawn: the editor's option is on, and a definition is shown rather than a
    /// camera, an obstacle or a wind.
    virtual bool ShowsEmitterForm() const;
    /// Whether a particle is drawn. The renderer does not ask yet: it filters particles by their type only.
    virtual bool AcceptsRecord(const CDoruvEmitter& /*part*/, const RecordRef& /*particle*/) const { return true; }
    /// The track window that shows the timeline of what is shown, for the panes above the scene; null when there is
    /// none. The scene itself asks it only through its link.
    virtual CTrackWnd* GetTrackWindow() const { return trackWindow; }
    /// The track window, and what the scene asks of it.
    void SetTrackWindow(CTrackWnd* window, TrackWindowLink link = {});

    // Time
    virtual bool IsStopped() const { return !preview.IsPlaying(); }
    virtual bool IsEmitterFinished() const;
    virtual void Restart() { preview.RestartAnimation(); }
    /// Whether the view deals with the end of the effect itself; otherwise the editor repeats it as its option asks.
    virtual bool HandlesEndOfPlay() const { return false; }
    /// The step of so many frames a second. An emitter without interpolation always takes its own.
    virtual double RateToStepMs(double rate) const;
    /// Takes one step and shows it.
    virtual void Advance(double rate);
    /// Suspend and resume the clock, for as long as another view runs the effect. The window is blank meanwhile.
    void StopAnimation();
    void StartAnimation();
    /// Frames a second of the frame timer; 0 while it is off.
    int GetFrameRate() const { return frameRate; }
    /// What shows the frame that the timeline's current time asks for while the animation stands still.
    PlaybackCache& GetPlaybackCache() { return playbackCache; }
    /// Follows the timeline's current time at once, as after the user has moved it.
    void FollowTimeline();

    // The view
    /// Held between the smallest zoom and the zoom limit.
    void SetZoom(float zoom, bool keepPan = false);
    /// The largest zoom: 16 times, or the last entry of the zoom list of the scene toolbar that holds the window.
    float GetZoomLimit() const { return zoomLimit; }
    void SetZoomLimit(float limit) { zoomLimit = limit; }
    /// `delta` is in eighths of a degree, and positive zooms out.
    virtual void OnWheelZoom(Qt::KeyboardModifiers modifiers, int delta);

    /// The particles inside the owner's frame rectangle as they are now, on black, scaled to `iconSize`.
    /// Null when nothing plays, the rectangle is too small or the view cannot capture frames.
    virtual QImage RenderIcon(QSize iconSize);
    virtual bool CanCaptureFrame() const { return true; }

    /// Restarts the effect; every `Advance` then writes one frame, by default of the window's size, until the last.
    /// Does nothing while recording.
    void StartRecording(RecorderSettings settings);
    /// Completes what was written so far, and restarts the effect.
    void StopRecording();
    bool IsRecording() const { return recorder != nullptr; }
    /// While recording, the frame that is due next; else -1.
    int GetRecordedFrame() const;

Q_SIGNALS:
    /// `failure` says, for the user, which file and frame failed and why; empty when the recording succeeded.
    void RecordingStopped(bool succeeded, const QString& failure);
    /// A frame has been handed to the screen.
    void frameSwapped();

protected:
    /// Fills the device's frame.
    virtual void Render(Gpu::RenderDevice& target, const SceneView& view);
    /// With a surface of `Surface::Picture`: lays the scene into the window. By default it is rendered off screen at
    /// the window's size.
    virtual void PaintScene(QPainter& painter, const SceneView& view);
    /// The scene rendered off screen at `size`, with its alpha channel unless `opaque`; null where there is no
    /// OpenGL. The last picture is answered again while nothing has asked for a new frame since and the size and the
    /// ratio are the same. A frame has `pixelRatio` real pixels for each of `size` at most, and fewer where the last
    /// frames say that so many would cost the program too long (`FrameBudget`); after a frame that took too long
    /// even so, the last picture is answered until the program has had as long for its events, and a new frame
    /// follows by itself. A grab renders at once and at `pixelRatio`.
    const QImage& RenderPicture(QSize size, double pixelRatio, const SceneView& view, bool opaque);
    /// The device with a context of its own that renders frames off screen, made when first asked for.
    Gpu::OffscreenDevice& GetOffscreenDevice();
    /// Paints over the finished frame.
    virtual void DrawStatistics(QPainter& painter, const SceneView& view);
    /// Last of all, also over a blank window.
    virtual void AfterPresent(QPainter& /*painter*/) {}
    /// The forms of the timeline that the track window shows, over the scene; then `OnShapesDrawn`.
    virtual void DrawTimelineLayer(Gpu::RenderDevice& target, const SceneView& view);
    /// After the timeline's forms, with the point of the scene's origin in the window.
    virtual void OnShapesDrawn(int /*x*/, int /*y*/) {}
    /// Whether the grid, the axes, the physics items, the forms of the timeline and the manipulator are drawn with the
    /// scene: not in a view that shows only what is written out.
    virtual bool ShowsEditingAids() const { return true; }
    /// Whether the window lays its forms over the scene (the shown item's square and paths, the tracks' frames and
    /// masks, with the form grid and the rubber band), which then take the mouse first. A view without the editing
    /// aids has none.
    virtual bool ShowsTrackShapes() const { return ShowsEditingAids(); }
    /// Whether the mouse may change what is shown: move the item by its mark or its manipulator, pull the edges of its
    /// frame, move the background. A view that only shows the item has no manipulator and lets the user look around
    /// (turn, pan and zoom the view) and nothing more.
    virtual bool EditsShownItem() const { return true; }

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    class GlSurface;
    /// For a surface of OpenGL, from the surface's own steps.
    void InitializeDevice();
    void PaintDevice();
    void ReleaseDevice();
    /// Shows in the track window what the pointer changed in the scene.
    void UpdateTrackWindow();
    /// Whether the last frame went over the budget and the program has not yet had as long for its events.
    bool IsResting() const;
    int GetRestLeftMs() const;
    /// After a blank first paint: renders the first frame once the window is on the screen.
    void ShowFirstFrame();
    void SyncFrameRate();
    void FrameTick();
    bool IsForegroundChain() const;
    void CatchUpWithTimeline();
    /// Whether a mouse button that is down holds the playback cache back for now.
    bool IsCacheHeldBack() const;

    ScenePreview& preview;
    float zoomLimit = kPlainZoomLimit;
    CTrackWnd* trackWindow = nullptr;
    TrackWindowLink trackLink;
    std::unique_ptr<SceneRenderer> renderer;
    std::unique_ptr<Gpu::RenderDevice> device;
    /// One of the two, by the kind of surface.
    GlSurface* glSurface = nullptr;
    std::unique_ptr<Gpu::OffscreenDevice> offscreen;
    /// A frame is being drawn for `grabFramebuffer`, and shown nowhere.
    bool grabbing = false;
    /// A frame is being drawn for `repaint`, which does not wait.
    bool renderingAtOnce = false;
    /// With a surface of `Surface::Picture`: the last frame, at its size and the ratio asked for, and whether
    /// something has asked for a new one since.
    QImage picture;
    QSize pictureSize;
    double pictureRatio = 0;
    bool pictureStale = true;
    /// What the frames cost, since when the last one is done, and what paints the window once the next may start.
    FrameBudget budget;
    QElapsedTimer sinceFrame;
    QTimer restTimer;
    /// The paint in progress has rendered a new frame.
    bool pictureRendered = false;
    /// The first paint after the window was shown was left blank, so that its window shows at once; the next paint
    /// renders.
    bool firstPaintDeferred = false;
    std::unique_ptr<FrameRecorder> recorder;
    SceneInput input{preview};
    SceneForms forms{preview};
    CLinerEmitter manipulator{preview};

    QTimer frameTimer;
    PlaybackCache playbackCache;
    /// Looks for a new current time while the animation stands still.
    QTimer timelineWatch;
    /// Gives the playback cache its next portion of work.
    QTimer catchUp;
    int seenTimelineFrame = -1;
    /// The playback cache is on its way to the timeline's frame, and the particles that the scene holds are not yet
    /// those of that frame: a stopped scene draws none meanwhile.
    bool reaching = false;
    QElapsedTimer sinceTick;
    int frameRate = 0;
    bool suspended = false;
};

}  // namespace Zuverida
