#include "editor/sceneview/scene_window.h"

#include "editor/base/language.h"
#include "editor/base/options.h"
#include "editor/base/prompts.h"
#include "editor/document/document.h"
#include "editor/sceneview/cache/cache_folder.h"
#include "editor/sceneview/capture/frame_recorder.h"
#include "editor/sceneview/capture/icon_capture.h"
#include "editor/sceneview/drawing/overlay.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/items/scene_item.h"
#include "platform/render/offscreen_device.h"
#include "platform/render/render_device.h"

#include <QApplication>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QPainter>
#include <QScopedValueRollback>
#include <QWindow>

#include <cmath>

namespace Zuverida {
namespace {

/// Milliseconds between looks at the timeline's current time.
constexpr int kTimelineWatchPeriod = 200;
/// Milliseconds between looks at the mouse buttons while a press holds the playback cache back.
constexpr int kButtonWaitPeriod = 50;
/// Milliseconds that a newly shown window is given to come on the screen, as the window manager maps and frames it,
/// before the first frame of its scene holds the program up. Meanwhile the program waits for events, and so sends
/// what it has painted.
constexpr int kFirstFrameDelay = 250;

/// The current frame of the timeline of what is shown; -1 without one.
int GetTimelineFrame(const ShownScene& scene)
{
    CItem2* owner = scene.GetOwner();
    return owner && scene.IsPlayable() ? owner->timeline.GetFrame() : -1;
}

}  // namespace

/// The OpenGL surface of a scene window. It covers the window and leaves the mouse to it.
class CTV::GlSurface : public QOpenGLWidget {
public:
    explicit GlSurface(CTV& owner) : QOpenGLWidget(&owner), owner(owner)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        // The surface is composed again whenever anything else in the window is flushed. What follows the scene's
        // frames hears only of those that it drew: else an answer that repaints a control would flush the window,
        // which would compose the surface again, for ever.
        connect(this, &QOpenGLWidget::frameSwapped, &owner, [this] {
            if (std::exchange(drawn, false))
                Q_EMIT this->owner.frameSwapped();
        });
    }

protected:
    void initializeGL() override { owner.InitializeDevice(); }
    void paintGL() override
    {
        owner.PaintDevice();
        drawn = true;
    }

private:
    CTV& owner;
    bool drawn = false;
};

CTV::CTV(ScenePreview& preview, QWidget* parent, std::unique_ptr<SceneRenderer> sceneRenderer, Surface surface)
    : QWidget(parent), preview(preview), renderer(std::move(sceneRenderer)), playbackCache(GetCacheFolder())
{
    if (surface == Surface::OpenGL)
        glSurface = new GlSurface(*this);
    else
        setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    frameTimer.setTimerType(Qt::PreciseTimer);
    restTimer.setSingleShot(true);
    restTimer.setTimerType(Qt::PreciseTimer);
    connect(&restTimer, &QTimer::timeout, this, [this] { QWidget::update(); });
    connect(&frameTimer, &QTimer::timeout, this, &CTV::FrameTick);
    connect(&preview, &ScenePreview::ContentEdited, this, [this] { renderer->cache.ClearRenderCache(); });
    connect(&preview, &ScenePreview::Changed, this, [this] {
        SyncFrameRate();
        update();
    });
    forms.SetTrackWindowUpdate([this] { UpdateTrackWindow(); });
    connect(&preview.GetDocument(), &CParticlesDoc::ModelReplaced, this, [this] { forms.Forget(); });
    connect(&preview.GetDocument(), &CParticlesDoc::SelectionRepeated, this, [this] {
        forms.SelectPaths();
        update();
    });
    // A scene that starts again while it stands still, as a dialog's preview restarts it, is taken back to the
    // timeline's frame; what was stored may no longer be what it plays, as a dialog changes things without an edit.
    connect(&preview, &ScenePreview::Restarted, this, [this] {
        playbackCache.Clear();
        seenTimelineFrame = -1;
        FollowTimeline();
    });
    connect(&preview, &ScenePreview::SceneEnding, this, [this] {
        forms.Forget();
        input.Cancel();
        manipulator.Cancel();
        StopRecording();
        catchUp.stop();
        playbackCache.Clear();
        reaching = false;
        seenTimelineFrame = -1;
    });

    // While the animation stands still, the scene shows the frame at the timeline's current time.
    connect(&catchUp, &QTimer::timeout, this, &CTV::CatchUpWithTimeline);
    timelineWatch.setInterval(kTimelineWatchPeriod);
    connect(&timelineWatch, &QTimer::timeout, this, [this] {
        const int frame = GetTimelineFrame(this->preview.GetScene());
        if (!IsStopped() || recorder) {
            seenTimelineFrame = frame;
            playbackCache.ForgetShown(this->preview.GetDocument().GetChangeCount());
        } else if (frame != seenTimelineFrame ||
                   (playbackCache.GetShownFrame() >= 0 &&
                    playbackCache.GetChangeCount() != this->preview.GetDocument().GetChangeCount())) {
            // A new time, or an edit of what the scene shows at the time it has.
            FollowTimeline();
        }
    });
    timelineWatch.start();
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] {
        if (!glSurface && pictureStale && IsForegroundChain())
            QWidget::update();
    });
}

void CTV::FollowTimeline()
{
    seenTimelineFrame = GetTimelineFrame(preview.GetScene());
    if (seenTimelineFrame >= 0 && IsStopped() && !recorder)
        CatchUpWithTimeline();
}

bool CTV::IsCacheHeldBack() const
{
    // A press on a track row or elsewhere may be the start of an edit, which would make the work in vain; the cache
    // goes on while the press moves the time itself.
    const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    return (buttons & Qt::RightButton) ||
           ((buttons & Qt::LeftButton) && !(trackLink.isDraggingTime && trackLink.isDraggingTime()));
}

void CTV::CatchUpWithTimeline()
{
    if (!IsStopped() || recorder) {
        catchUp.stop();
        reaching = false;
        return;
    }
    if (IsCacheHeldBack()) {
        catchUp.start(kButtonWaitPeriod);
        return;
    }
    const bool wasFull = playbackCache.IsOutOfRoom();
    const bool more = playbackCache.GoToFrame(preview.GetScene(), preview.GetDocument().GetChangeCount());
    if (more)
        catchUp.start(0);
    else
        catchUp.stop();
    update();
    reaching = more;
    // A disk too full to store the frames stops the caching: the scene plays, and the user is told once.
    if (playbackCache.IsOutOfRoom() && !wasFull) {
        catchUp.stop();
        reaching = false;
        preview.SetPlaying(true);
        GetPrompts().ShowError(Text("Disc space1") + " " + GetCacheFolder().GetPath() + Text("Disc space2"),
                               GetProductTitle());
    }
}

CTV::~CTV()
{
    if (!glSurface)
        return;
    ReleaseDevice();
    if (glSurface->context())
        glSurface->context()->disconnect(this);
}

CTV::Surface CTV::GetPreferredSurface()
{
    return Gpu::IsSoftwareRenderer() ? Surface::Picture : Surface::OpenGL;
}

void CTV::update()
{
    if (glSurface) {
        glSurface->update();
    } else {
        pictureStale = true;
        QWidget::update();
    }
}

void CTV::repaint()
{
    if (glSurface) {
        glSurface->repaint();
    } else {
        // Asked for at once, as an update is for later: a frame of the scene as it is now, also while the renderer
        // rests.
        const QScopedValueRollback atOnce(renderingAtOnce, true);
        pictureStale = true;
        QWidget::repaint();
    }
}

QImage CTV::grabFramebuffer()
{
    if (glSurface)
        return glSurface->grabFramebuffer();
    const QScopedValueRollback inGrab(grabbing, true);
    pictureStale = true;
    return grab().toImage();
}

void CTV::InitializeDevice()
{
    device = Gpu::RenderDevice::Create();
    connect(glSurface->context(), &QOpenGLContext::aboutToBeDestroyed, this, &CTV::ReleaseDevice);
}

void CTV::ReleaseDevice()
{
    glSurface->makeCurrent();
    device.reset();
    glSurface->doneCurrent();
}

void CTV::PaintDevice()
{
    if (!device)
        return;
    const bool blank = suspended || !GetZoomOwner();
    if (!blank)
        preview.GetScene().Refresh();
    const SceneView view = GetView();

    device->BeginFrame(size(), devicePixelRatioF());
    if (blank)
        device->Clear(SceneRenderer::kEmptyColour);
    else
        Render(*device, view);
    device->Present(glSurface->defaultFramebufferObject());

    QPainter painter(glSurface);
    if (!blank)
        DrawStatistics(painter, view);
    AfterPresent(painter);
}

void CTV::paintEvent(QPaintEvent* /*event*/)
{
    if (glSurface)
        return;
    const bool blank = suspended || !GetZoomOwner();
    if (!blank)
        preview.GetScene().Refresh();
    const SceneView view = GetView();

    QPainter painter(this);
    // A newly shown window comes on the screen first, and the scene's first frame follows: a slow renderer keeps a
    // dialog's controls waiting for nothing.
    const bool deferred = !blank && !grabbing && picture.isNull() && !std::exchange(firstPaintDeferred, true);
    if (blank || deferred)
        painter.fillRect(rect(), QColor::fromRgba(SceneRenderer::kEmptyColour));
    else
        PaintScene(painter, view);
    // A blank window asked for is a frame too; the scene that comes back is rendered anew.
    if (blank && std::exchange(pictureStale, false)) {
        pictureRendered = true;
        picture = {};
    }
    if (!blank)
        DrawStatistics(painter, view);
    AfterPresent(painter);
    painter.end();
    if (deferred)
        QTimer::singleShot(kFirstFrameDelay, this, &CTV::ShowFirstFrame);
    if (std::exchange(pictureRendered, false) && !grabbing)
        Q_EMIT frameSwapped();
}

void CTV::ShowFirstFrame()
{
    if (!isVisible())
        return;
    if (const QWindow* shown = window()->windowHandle(); shown && !shown->isExposed()) {
        QTimer::singleShot(kFirstFrameDelay, this, &CTV::ShowFirstFrame);
        return;
    }
    QWidget::update();
}

Gpu::OffscreenDevice& CTV::GetOffscreenDevice()
{
    if (!offscreen)
        offscreen = std::make_unique<Gpu::OffscreenDevice>();
    return *offscreen;
}

const QImage& CTV::RenderPicture(QSize frameSize, double pixelRatio, const SceneView& view, bool opaque)
{
    // While a window of another chain is in front, as a dialog over the main window, the last frame stays: the
    // dialog's controls do not wait for the scene behind it, which renders again when its window comes to the front.
    const bool same = !pictureStale && pictureSize == frameSize && pictureRatio == pixelRatio;
    if (!picture.isNull() && (same || (!grabbing && !IsForegroundChain())))
        return picture;
    // While the renderer rests after a frame that went over the budget, the last frame stays, scaled to a new size
    // of the window, and the next follows once the rest is over.
    if (!picture.isNull() && !grabbing && !renderingAtOnce && IsResting()) {
        if (!restTimer.isActive())
            restTimer.start(GetRestLeftMs());
        return picture;
    }
    const double ratio = grabbing ? pixelRatio : budget.ChooseRatio(frameSize, pixelRatio);
    QElapsedTimer cost;
    cost.start();
    picture = GetOffscreenDevice().Render(
        frameSize, [&](Gpu::RenderDevice& target) { Render(target, view); }, ratio);
    if (!grabbing) {
        budget.Record(frameSize, ratio, static_cast<double>(cost.nsecsElapsed()) / 1e6);
        sinceFrame.start();
    }
    if (opaque)
        picture.reinterpretAsFormat(QImage::Format_RGB32);
    pictureSize = frameSize;
    pictureRatio = pixelRatio;
    pictureRendered = true;
    // A frame coarser than the renderer now allows is followed by a finer one, also when the scene stands still.
    pictureStale = !grabbing && budget.CanRefine(frameSize, pixelRatio);
    if (pictureStale)
        restTimer.start(GetRestLeftMs());
    return picture;
}

bool CTV::IsResting() const
{
    return GetRestLeftMs() > 0;
}

int CTV::GetRestLeftMs() const
{
    if (!sinceFrame.isValid())
        return 0;
    return std::max(0, static_cast<int>(std::ceil(budget.GetRestMs())) - static_cast<int>(sinceFrame.elapsed()));
}

void CTV::PaintScene(QPainter& painter, const SceneView& view)
{
    // As on a surface of OpenGL, what the frame leaves in its alpha channel does not show.
    const QImage& frame = RenderPicture(size(), devicePixelRatioF(), view, true);
    if (frame.isNull()) {
        painter.fillRect(rect(), QColor::fromRgba(SceneRenderer::kEmptyColour));
        return;
    }
    // A frame rendered coarser than the window is smoothed as it is laid in.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, frame.size() != size() * devicePixelRatioF());
    painter.drawImage(rect(), frame);
}

void CTV::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (glSurface)
        glSurface->setGeometry(rect());
}

bool CTV::ShowsDefinitionOnly() const
{
    const CItem2* owner = preview.GetScene().GetOwner();
    return owner && !owner->IsCamera() && !owner->IsObstacle() && !owner->IsWind() && GetCurrentSystem();
}

void CTV::Render(Gpu::RenderDevice& target, const SceneView& view)
{
    const std::uint32_t alpha = UsesAlphaBackBuffer() ? 0 : 0xFF000000;
    const FrameOptions options{.clearColour = alpha | GetBackgroundColor(),
                               .aids = ShowsEditingAids(),
                               .useDepth = UsesDepthBuffer(),
                               .chequerZoom = GetEffectiveZoom(),
                               .emitterForm = ShowsEmitterForm(),
                               .groundMark = ShowsDefinitionOnly() && (!trackLink.groundMark || trackLink.groundMark()),
                               .particles =
                                   !IsStopped() || recorder || !reaching || playbackCache.GetShownFrame() >= 0};
    preview.statistics.Add(renderer->Render(target, preview.GetScene(), view, options), preview.NeedsTicks());
    if (!ShowsEditingAids())
        return;
    view.Apply(target.state);
    DrawTimelineLayer(target, view);
    if (ShowsTrackShapes())
        forms.Draw(target, view);
    if (EditsShownItem())
        manipulator.Draw(target, view);
}

void CTV::SetTrackWindow(CTrackWnd* window, TrackWindowLink link)
{
    trackWindow = window;
    trackLink = std::move(link);
    update();
}

void CTV::DrawTimelineLayer(Gpu::RenderDevice& /*target*/, const SceneView& view)
{
    // The forms of the track window's timeline, its paths among them, are the scene's own (`SceneForms`).
    if (!trackWindow)
        return;
    const QPointF origin = view.centre;
    OnShapesDrawn(static_cast<int>(origin.x()), static_cast<int>(origin.y()));
}

void CTV::DrawStatistics(QPainter& painter, const SceneView& view)
{
    const QColor ink(~GetBackgroundColor());
    PaintMarks(painter, preview.GetScene(), view, ink);
    PaintStatistics(painter, preview, view, ink);
}

std::uint32_t CTV::GetBackgroundColor() const
{
    return GetZoomOwner() ? GetZoomOwner()->backgroundColour & 0xFFFFFF : 0;
}

float CTV::GetSystemScale() const
{
    const CParticleSystemLib* definition = GetCurrentSystem();
    return definition ? definition->scale : 1;
}

float CTV::SetSystemPercent(float percent)
{
    CParticleSystemLib* definition = GetCurrentSystem();
    return definition ? std::exchange(definition->interval2, percent) : 0;
}

float CTV::GetEffectiveZoom() const
{
    const CParticleSystemLib* definition = GetCurrentSystem();
    const bool scaled = definition && definition->backgroundRectangles.scaled;
    return GetView().zoom * (scaled ? GetSystemScale() : 1);
}

bool CTV::ShowsEmitterForm() const
{
    const CItem2* owner = GetZoomOwner();
    const bool special = owner && (owner->IsCamera() || owner->IsObstacle() || owner->IsWind());
    return GetEditorOptions().showEmitterForm && !special && GetCurrentSystem();
}

QImage CTV::RenderIcon(QSize iconSize)
{
    if (!CanCaptureFrame())
        return {};
    return CaptureIcon(*renderer, preview.GetScene(), size(), iconSize);
}

void CTV::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    SyncFrameRate();
}

void CTV::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    frameTimer.stop();
    frameRate = 0;
    picture = {};
    firstPaintDeferred = false;
}

void CTV::UpdateTrackWindow()
{
    if (trackLink.update)
        trackLink.update();
}

}  // namespace Zuverida

#include "moc_scene_window.cpp"
