#include "editor/base/language.h"
#include "editor/base/options.h"
#include "editor/content/graphics_content.h"
#include "editor/sceneview/capture/frame_recorder.h"
#include "editor/sceneview/drawing/overlay.h"
#include "editor/sceneview/export_preview.h"
#include "editor/sceneview/scene_window.h"
#include "engine/model/items/camera_item.h"
#include "engine/model/items/folder.h"
#include "engine/model/items/graphics.h"
#include "engine/model/items/physics_items.h"
#include "engine/pictures/image_file.h"
#include "engine/runtime/render/particle_sorter.h"
#include "engine/runtime/render_states/render_changes.h"
#include "platform/media/video_writer.h"
#include "platform/render/render_device.h"
#include "tests/editor/sceneview/scene_fixture.h"
#include "tests/gui_support/editor_window.h"
#include "tests/library/shadergen/shader_fixture.h"

#include <QFile>
#include <QLabel>
#include <QOpenGLWidget>
#include <QPainter>
#include <QThread>
#include <QWheelEvent>

namespace Zuverida {
namespace {

class SceneWindowTest : public EditorWindowTest {
protected:
    void Show(bool is3d)
    {
        document.Select({&AddSquare(document.GetRootFolder(), 0xFFFF0000, is3d)});
        ASSERT_TRUE(QTest::qWaitFor([this] { return scene.GetPreview().statistics.current.particles > 0; }));
        scene.GetPreview().SetPlaying(false);
    }

    CItem2& Owner() { return *document.GetSelectedObject(); }
    /// An export preview of 300 x 200 pixels showing an output of 200 x 100, on the screen.
    static void ShowPreview(CTVPreview& view)
    {
        view.resize(300, 200);
        view.SetOutputSize({200, 100});
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    QPoint GetMarker() const { return scene.GetView().ownerPoint->toPoint(); }

    void Drag(QPoint from, QPoint offset, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {})
    {
        QTest::mousePress(&scene, button, keys, from);
        QTest::mouseMove(&scene, from + offset / 2);
        QTest::mouseMove(&scene, from + offset);
        QTest::mouseRelease(&scene, button, keys, from + offset);
        QCoreApplication::processEvents();
    }

    void TurnWheel(int notches)
    {
        QWheelEvent event({}, {}, {}, {0, 120 * notches}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&scene, &event);
    }

    void Drop(const QStringList& paths) { DropFiles(scene, paths); }

    /// Both are 200 x 100 pixels of one colour.
    QString WritePicture(std::uint32_t colour)
    {
        EXPECT_TRUE(SaveImageFile(MakeSolidImage(200, 100, colour), folder.Path("picture.png")));
        return Path("picture.png");
    }

    QString WriteVideo(std::uint32_t colour)
    {
        const auto video = VideoWriter::Create(folder.Path("video.avi"), {200, 100, 1});
        EXPECT_TRUE(video->WriteFrame(MakeSolidImage(200, 100, colour)) && video->Finish());
        return Path("video.avi");
    }

    testing::AssertionResult Shows(QPoint fromMarker, QRgb colour)
    {
        return HasColour(scene.grabFramebuffer(), GetMarker() + fromMarker, colour);
    }

    void ExpectOneUndoStep()
    {
        ASSERT_TRUE(document.CanUndo());
        document.Undo();
        EXPECT_FALSE(document.CanUndo());
    }

    CTV& scene = *frame.findChild<CTV*>();
};

TEST_F(SceneWindowTest, PlaysTheSelectionAndRestsWhilePaused)
{
    EXPECT_TRUE(HasColour(scene.grabFramebuffer(), {50, 200}, SceneRenderer::kEmptyColour));
    EXPECT_EQ(scene.GetFrameRate(), 0);

    Show(false);
    EXPECT_TRUE(HasColour(scene.grabFramebuffer(), GetMarker() + QPoint(12, 12), 0xFF0000));
    EXPECT_EQ(scene.GetFrameRate(), 0);

    frame.GetCommands().Run(Command::Play);
    EXPECT_EQ(scene.GetFrameRate(), 30);
    document.GetSelectedEmitter()->interpolation = true;
    frame.GetCommands().Run(Command::FirstFrame);
    EXPECT_EQ(scene.GetFrameRate(), 120);
    EXPECT_EQ(scene.GetEmitter().GetTime(), 0);

    scene.StopAnimation();
    EXPECT_EQ(scene.GetFrameRate(), 0);
    EXPECT_TRUE(HasColour(scene.grabFramebuffer(), GetMarker(), SceneRenderer::kEmptyColour));
}

TEST_F(SceneWindowTest, RecordsUntilTheLastFrameOrAnotherSelection)
{
    Show(false);
    scene.StartRecording({.path = Path("a.tga"), .lastFrame = 1});
    ASSERT_TRUE(QTest::qWaitFor([this] { return !scene.IsRecording(); }));
    EXPECT_TRUE(QFile::exists(Path("a00001.tga")));

    const CParticleSystemLib& emitter = *document.GetSelectedEmitter();
    scene.StartRecording({.path = Path("b.avi"), .lastFrame = 1000, .writeVideo = true});
    scene.Advance(CTV::kOwnRate);
    document.Select({});
    EXPECT_FALSE(scene.IsRecording());
    EXPECT_TRUE(QFile::exists(Path("b.avi")));
    EXPECT_EQ(emitter.interval2, 100);
}

TEST_F(SceneWindowTest, TheMarkerStaysUnderThePointerAtAnyZoom)
{
    frame.GetCommands().Run(Command::ShowPosition);
    for (const bool is3d : {false, true}) {
        Show(is3d);
        scene.SetZoom(2);
        const QPoint start = GetMarker();
        Drag(start, {60, -40});
        EXPECT_LE((GetMarker() - start - QPoint(60, -40)).manhattanLength(), 1) << is3d;
        if (!is3d) {
            EXPECT_EQ(Owner().position2d, (ItemPoint{30, -20}));
        }
        ExpectOneUndoStep();
        EXPECT_EQ(GetMarker(), start) << is3d;
    }
}

// The emitter's marker and frame belong to the emitter: with one of its particle types selected they hold nothing.
TEST_F(SceneWindowTest, TheMarkerAndTheFrameServeASelectedEmitterOnly)
{
    frame.GetCommands().Run(Command::ShowPosition);
    frame.GetCommands().Run(Command::ShowClipArea);
    Show(false);
    auto& emitter = static_cast<CParticleSystemLib&>(Owner());
    document.Select({&emitter, emitter.GetParticlesType(0)});
    QCoreApplication::processEvents();
    const ItemPoint position = emitter.position2d;
    const ItemRectangle rectangle = emitter.rectangle;
    Drag(GetMarker(), {60, -40});
    Drag(GetMarker() + QPoint(-102, -98), {250, 10});
    EXPECT_EQ(emitter.position2d, position);
    EXPECT_EQ(emitter.rectangle, rectangle);

    document.Select({&emitter});
    QCoreApplication::processEvents();
    Drag(GetMarker(), {60, -40});
    EXPECT_EQ(emitter.position2d, (ItemPoint{position.x + 60, position.y - 40}));
}

TEST_F(SceneWindowTest, AnEdgeDraggedPastItsOppositeSwapsWithIt)
{
    Show(false);
    Drag(GetMarker() + QPoint(-100, -100), {250, 10});
    EXPECT_FALSE(document.CanUndo()) << "the rectangle is not shown";

    frame.GetCommands().Run(Command::ShowClipArea);
    Drag(GetMarker() + QPoint(-102, -98), {250, 10});
    EXPECT_EQ(Owner().rectangle, (ItemRectangle{100, -90, 150, 100}));
    ExpectOneUndoStep();
}

// The report of what the particles are drawn with counts a textured pass's texture, also without programs.
TEST_F(SceneWindowTest, TheVertexFormatReportCountsTheTexturesOfAFixedPass)
{
    Show(false);
    scene.grabFramebuffer();
    QString report;
    ASSERT_TRUE(BuildVertexFormatReport(scene.GetPreview().GetScene().GetActiveEmitter(), scene.GetPreview().statistics,
                                        false, report));
    ASSERT_GT(scene.GetPreview().statistics.current.format.uvSets, 0) << report.toStdString();
    EXPECT_TRUE(report.contains(Text("Format Textures") + " " +
                                QString::number(scene.GetPreview().statistics.current.format.uvSets) + "\n"))
        << report.toStdString();
}

// The ground marks the foot of a shown emitter, not of a selected wind, obstacle or camera.
TEST_F(SceneWindowTest, OnlyAnEmitterHasItsFootMarkedOnTheGround)
{
    Show(true);
    EXPECT_TRUE(scene.ShowsDefinitionOnly());
    for (const auto& item : std::initializer_list<std::shared_ptr<CItem2>>{
             std::make_shared<CWind>(), std::make_shared<CObstacle>(), std::make_shared<CCamera>()}) {
        document.GetRootFolder().InsertChild(item);
        document.Select({item.get()});
        QCoreApplication::processEvents();
        EXPECT_FALSE(scene.ShowsDefinitionOnly()) << static_cast<int>(item->Kind());
    }
}

TEST_F(SceneWindowTest, LookingAroundIsNoEdit)
{
    Show(true);
    TurnWheel(1);
    EXPECT_FLOAT_EQ(Owner().view.zoom, 1.075f);

    const QPoint start = GetMarker();
    Drag({50, 200}, {80, -30}, Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(GetMarker(), start + QPoint(80, -30));
    TurnWheel(5);
    EXPECT_EQ(GetMarker(), start + QPoint(80, -30)) << "zooming keeps the effect in its place";

    Drag({50, 200}, {72, 0}, Qt::MiddleButton);
    Drag({50, 200}, {72, 0}, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_NEAR(Owner().camera.azimuth, Camera().azimuth - PI_F / 5, 1e-4);
    EXPECT_FALSE(document.CanUndo() || document.IsModified());

    scene.SetZoom(0.001f);
    EXPECT_EQ(Owner().view.zoom, 0.015f);
    frame.GetCommands().Run(Command::ResetScene);
    EXPECT_EQ(Owner().view, ViewFactors());
    EXPECT_EQ(Owner().camera, Camera());
}

TEST_F(SceneWindowTest, ADroppedPictureIsTheBackgroundAndCanBeDragged)
{
    Show(false);
    Drop({Path("notes.txt"), WritePicture(0xFF0000FF), WriteVideo(0xFF00FF00)});
    EXPECT_TRUE(Shows({-90, 40}, 0x0000FF));
    EXPECT_TRUE(Shows({110, 40}, 0));

    scene.SetZoom(2);
    Drag({50, 200}, {60, 0}, Qt::RightButton);
    EXPECT_EQ(Owner().backgroundRect.centreX, 30);
    EXPECT_TRUE(Shows({240, 40}, 0x0000FF));
    document.Undo();
    EXPECT_TRUE(Shows({240, 40}, 0));
    ExpectOneUndoStep();
    EXPECT_TRUE(Shows({-90, 40}, 0));

    // Of several pictures only the first is taken.
    Drop({WritePicture(0xFF0000FF), WritePicture(0xFF0000FF)});
    EXPECT_EQ(Owner().backgroundPictures.GetFrameCount(), 1);
}

TEST_F(SceneWindowTest, ADroppedVideoOrModelIsTheBackgroundAndABadFileChangesNothing)
{
    Show(true);
    Drop({WriteVideo(0xFF00FF00)});
    EXPECT_TRUE(Shows({-90, 40}, 0x00FF00));

    for (const char* name : {"bad.avi", "bad.png", "bad.obj"}) {
        QFile(Path(name)).open(QIODevice::WriteOnly);
        Drop({Path(name)});
    }
    EXPECT_EQ(user.errors.size(), 3);
    EXPECT_TRUE(Shows({-90, 40}, 0x00FF00));
    ExpectOneUndoStep();

    QFile model(Path("model.obj"));
    model.open(QIODevice::WriteOnly);
    model.write("v 0 -90 0\nv 0 90 0\nv 90 0 0\nf 1 2 3\n");
    model.close();
    Drop({model.fileName()});
    EXPECT_TRUE(Shows({0, 60}, 0x8060FF) || Shows({-1, 60}, 0x8060FF));
    ExpectOneUndoStep();
}

TEST_F(SceneWindowTest, GraphicsItemsPlayAloneAndBehindEmitters)
{
    const auto picture = std::make_shared<CGraphicsImage>();
    const auto video = std::make_shared<CGraphicsVideo>();
    document.GetRootFolder().InsertChild(picture);
    document.GetRootFolder().InsertChild(video);
    ASSERT_TRUE(SetFiles(document, *picture, {WritePicture(0xFF0000FF)}));
    ASSERT_TRUE(SetFiles(document, *video, {WriteVideo(0xFF00FF00)}));

    for (const auto& [item, colour] : {std::pair<CItem2*, QRgb>(picture.get(), 0x0000FF), {video.get(), 0x00FF00}}) {
        document.Select({item});
        EXPECT_TRUE(Shows({-90, 40}, colour));
        EXPECT_TRUE(Shows({-90, 60}, 0));
    }

    video->showWithEmitters = false;
    Show(false);
    EXPECT_TRUE(Shows({-90, 40}, 0x0000FF));
    EXPECT_TRUE(Shows({12, 12}, 0xFF0000));
}

TEST_F(SceneWindowTest, APictureOfAGroupInSpaceIsDrawnInAPassOfItsOwn)
{
    const auto group = std::make_shared<CFolder>();
    group->animated = true;
    document.GetRootFolder().InsertChild(group);
    AddSquare(*group, 0xFFFF0000, true);
    const auto picture = std::make_shared<CGraphicsImage>();
    picture->flag3d = true;
    group->InsertChild(picture);
    ASSERT_TRUE(SaveImageFile(MakeSolidImage(2000, 2000, 0xFF00FF00), folder.Path("wide.png")));
    ASSERT_TRUE(SetFiles(document, *picture, {Path("wide.png")}));

    // Nearer to the eye or farther, the picture is drawn first, and the square over it.
    for (const float z : {-200.0f, 200.0f}) {
        picture->GetTrack(true).MoveBy({0, 0, z});
        document.Select({group.get()});
        ASSERT_TRUE(QTest::qWaitFor([this] { return scene.GetPreview().statistics.current.particles > 1; }));
        scene.GetPreview().SetPlaying(false);
        const std::vector<PassGroup> groups = BuildPassGroups(scene.GetEmitter());
        ASSERT_EQ(groups.size(), 2u);
        EXPECT_EQ(groups[1], PassGroup{&scene.GetEmitter().GetEmitter(1)});
        EXPECT_TRUE(Shows({0, 0}, 0xFF0000)) << z;
        EXPECT_TRUE(Shows({100, 100}, 0x00FF00)) << z;
        picture->GetTrack(true).MoveBy({0, 0, -z});
    }
    picture->showBackward = false;
    EXPECT_EQ(BuildPassGroups(scene.GetEmitter()).size(), 1u) << "a picture that does not stand behind shares the pass";
}

TEST_F(SceneWindowTest, EachPassGroupHasADepthBufferOfItsOwn)
{
    // An opaque model of the group stands before the square. Its pass comes first: in one depth buffer it hides the
    // square, in buffers of their own the square is drawn over it.
    const auto group = std::make_shared<CFolder>();
    group->animated = true;
    group->sortingMode = SortingMode::CameraNear;
    document.GetRootFolder().InsertChild(group);
    CParticleSystemLib& square = AddSquare(*group, 0xFFFF0000, true);
    square.GetParticlesType(0)->materialLink.Resolve()->GetLayerPictureData(0).blending = BlendMode::Opacity;
    const auto model = std::make_shared<CGraphicsModel>();
    model->flag3d = true;
    model->showWithEmitters = true;
    group->InsertChild(model);
    QFile file(Path("wall.obj"));
    file.open(QIODevice::WriteOnly);
    file.write("v -900 -900 0\nv 900 -900 0\nv 900 900 0\nv -900 900 0\nvt 0 0\nf 1/1 2/1 3/1\nf 1/1 3/1 4/1\n"
               "f 3/1 2/1 1/1\nf 4/1 3/1 1/1\n");
    file.close();
    ASSERT_TRUE(SetFiles(document, *model, {file.fileName()}));
    CTrackMaterial& wall = model->GetMaterial().AddLayer(CPictureListLib(), BlendMode::Opacity);
    wall.pictures.InsertFiler(std::make_unique<Filer>(MakePictureFile(MakeSolidImage(8, 8, 0xFF00FF00))));
    model->GetTrack(true).MoveBy({0, 0, -20});

    for (const bool ownPass : {false, true}) {
        model->showBackward = ownPass;
        document.Select({});
        document.Select({group.get()});
        ASSERT_TRUE(QTest::qWaitFor([this] { return scene.GetPreview().statistics.current.particles > 1; }));
        scene.GetPreview().SetPlaying(false);
        ASSERT_EQ(BuildPassGroups(scene.GetEmitter()).size(), ownPass ? 2u : 1u);
        ASSERT_TRUE(GetParticleSorter(scene.GetEmitter()).GetRenderChanges(LayerTableKind::Scene).DrawsWithDepth());
        EXPECT_TRUE(Shows({10, 10}, ownPass ? 0xFF0000 : 0x00FF00)) << ownPass;
        EXPECT_TRUE(Shows({0, 35}, 0x00FF00)) << ownPass;
    }
}

/// A view of another kind: it keeps its alpha, paints a mark of its own and takes no icons.
class FramedView : public CTV {
public:
    using CTV::CTV;
    bool UsesAlphaBackBuffer() const override { return true; }
    bool CanCaptureFrame() const override { return false; }

    QImage rendered;

protected:
    void Render(Gpu::RenderDevice& target, const SceneView& view) override
    {
        CTV::Render(target, view);
        rendered = target.ReadPixels();
    }
    void AfterPresent(QPainter& painter) override { painter.fillRect(0, 0, 4, 4, Qt::magenta); }
};

TEST_F(SceneWindowTest, AViewOfAnotherKindChangesOnlyWhatItOverrides)
{
    Show(false);
    FramedView view(scene.GetPreview());
    view.resize(scene.size());
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QImage shown = view.grabFramebuffer();
    EXPECT_TRUE(HasColour(shown, {1, 1}, 0xFF00FF));
    EXPECT_TRUE(HasColour(shown, GetMarker() + QPoint(12, 12), 0xFF0000));
    ASSERT_FALSE(view.rendered.isNull());
    EXPECT_EQ(qAlpha(view.rendered.pixel(5, view.rendered.height() / 2)), 0) << "the background is transparent";
    EXPECT_EQ(qAlpha(view.rendered.pixel(GetMarker() + QPoint(12, 12))), 255);
    EXPECT_TRUE(view.RenderIcon({32, 32}).isNull());
    EXPECT_FALSE(scene.RenderIcon({32, 32}).isNull());
    EXPECT_FALSE(HasColour(scene.grabFramebuffer(), {1, 1}, 0xFF00FF));
}

TEST_F(SceneWindowTest, AViewDrawnAsAPictureShowsTheSameFrameWithoutOpenGLInItsWindow)
{
    Show(false);
    CTV picture(scene.GetPreview(), nullptr, std::make_unique<SceneRenderer>(), CTV::Surface::Picture);
    picture.resize(scene.size());
    int swapped = 0;
    QObject::connect(&picture, &CTV::frameSwapped, [&] { ++swapped; });
    picture.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picture));
    EXPECT_TRUE(QTest::qWaitFor([&] { return swapped > 0; }, 1000));
    EXPECT_TRUE(picture.findChildren<QOpenGLWidget*>().isEmpty());
    const QImage shown = picture.grabFramebuffer(), onSurface = scene.grabFramebuffer();
    EXPECT_TRUE(HasColour(shown, GetMarker() + QPoint(12, 12), 0xFF0000));
    EXPECT_TRUE(HasColour(shown, {50, 200}, onSurface.pixel(50, 200)));
    EXPECT_EQ(qAlpha(shown.pixel(50, 200)), 255);
}

class CountingView : public CTV {
public:
    using CTV::CTV;
    int rendered = 0;

protected:
    void Render(Gpu::RenderDevice& target, const SceneView& view) override
    {
        ++rendered;
        CTV::Render(target, view);
    }
};

// A window opening over the scene or closing has it painted again; that must cost no frame of a slow renderer.
TEST_F(SceneWindowTest, APictureIsRenderedAgainOnlyForAChange)
{
    Show(false);
    CountingView view(scene.GetPreview(), nullptr, std::make_unique<SceneRenderer>(), CTV::Surface::Picture);
    view.resize(scene.size());
    int swapped = 0;
    QObject::connect(&view, &CTV::frameSwapped, [&] { ++swapped; });
    // The first paint of a window is left blank, and the frame follows by itself.
    EXPECT_TRUE(HasColour(view.grab().toImage(), GetMarker() + QPoint(12, 12), SceneRenderer::kEmptyColour & 0xFFFFFF));
    EXPECT_EQ(view.rendered, 0);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_TRUE(QTest::qWaitFor([&] { return swapped > 0; }, 2000));
    // Behind another window of the program the scene would keep its last frame.
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    QTest::qWait(300);
    const int rendered = view.rendered, frames = swapped;

    // As when a window over it closes: a paint that the scene did not ask for.
    view.QWidget::repaint();
    QTest::qWait(100);
    EXPECT_EQ(view.rendered, rendered) << "a paint without a change shows the last frame";
    EXPECT_EQ(swapped, frames);
    EXPECT_TRUE(HasColour(view.grab().toImage(), GetMarker() + QPoint(12, 12), 0xFF0000));

    view.update();
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.rendered > rendered && swapped > frames; }, 1000));
    const int updated = view.rendered;
    view.resize(scene.size() - QSize(10, 10));
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.rendered > updated; }, 1000)) << "a new size is a new frame";
    const int resized = view.rendered;
    EXPECT_TRUE(HasColour(view.grabFramebuffer(), GetMarker() + QPoint(7, 7), 0xFF0000));
    EXPECT_EQ(view.rendered, resized + 1) << "a grab of the frame renders it";

    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    const int behind = view.rendered;
    view.update();
    QTest::qWait(200);
    EXPECT_EQ(view.rendered, behind) << "behind another window the scene keeps its last frame";
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.rendered > behind; }, 1000)) << "and renders when it is in front";
}

/// A renderer that takes its time over every frame, whatever its size. After each frame it asks for a turn of the
/// event loop, as input that came meanwhile would.
class SlowView : public CTV {
public:
    using CTV::CTV;
    static constexpr int kFrameMs = 250;
    struct Frame {
        double ratio;
        qint64 start, end;
        /// The turn asked for after the frame before came first.
        bool eventsHandled;
    };
    std::vector<Frame> frames;

protected:
    void Render(Gpu::RenderDevice& target, const SceneView& view) override
    {
        const qint64 start = clock.elapsed();
        CTV::Render(target, view);
        QThread::msleep(kFrameMs);
        frames.push_back({target.GetPixelRatio(), start, clock.elapsed(), handled == asked});
        ++asked;
        QTimer::singleShot(0, this, [this] { ++handled; });
    }

private:
    QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    int asked = 0, handled = 0;
};

TEST_F(SceneWindowTest, ASlowRendererCostsTheSceneItsSharpnessThenItsFramesButNotTheEvents)
{
    Show(false);
    SlowView view(scene.GetPreview(), nullptr, std::make_unique<SceneRenderer>(), CTV::Surface::Picture);
    // Few enough pixels for a first frame at full size.
    view.resize(200, 150);
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    scene.GetPreview().SetPlaying(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.frames.size() >= 5; }, 20000));
    scene.GetPreview().SetPlaying(false);

    const std::vector<SlowView::Frame>& frames = view.frames;
    EXPECT_EQ(frames.front().ratio, 1);
    EXPECT_EQ(frames.back().ratio, FrameBudget::kCoarsest) << "each frame over the budget is coarser than the last";
    for (std::size_t n = 1; n < frames.size(); ++n) {
        EXPECT_LE(frames[n].ratio, frames[n - 1].ratio) << n;
        EXPECT_TRUE(frames[n].eventsHandled) << n;
        // Timers may round to the millisecond.
        EXPECT_GE(frames[n].start - frames[n - 1].end, frames[n - 1].end - frames[n - 1].start - 2)
            << "after frame " << n - 1 << " the program had as long for its events before the next";
    }
}

// The surface of OpenGL is composed again at every flush of its window. Were that taken for a frame, what follows the
// frames by repainting a control would keep the window flushing for ever.
TEST_F(SceneWindowTest, OnlyAFrameThatTheSceneDrewCountsAsSwapped)
{
    Show(false);
    QTest::qWait(300);
    auto* label = new QLabel(&frame);
    label->move(0, 0);
    label->show();
    int swapped = 0;
    QObject::connect(&scene, &CTV::frameSwapped, label, [&] { label->setText(QString::number(++swapped)); });
    scene.update();
    EXPECT_TRUE(QTest::qWaitFor([&] { return swapped > 0; }, 1000));
    QTest::qWait(500);
    EXPECT_LE(swapped, 2);
}

/// A view that deals with the end itself, never draws the shapes and has a zoom of its own.
class HoldingView : public CTV {
public:
    using CTV::CTV;
    bool HandlesEndOfPlay() const override { return true; }
    bool ShowsEmitterForm() const override { return false; }
    float GetEffectiveZoom() const override { return 3; }
};

TEST_F(SceneWindowTest, TheWindowFollowsWhatAViewOverrides)
{
    GetEditorOptions().showGrid = false;
    GetEditorOptions().repeat = true;
    Show(false);
    BACKGROUND_SETTINGS& board = Owner().backgroundRectangles;
    board.enabled = true;
    HoldingView view(scene.GetPreview());
    const auto askedForShapes = [](CTV& window) {
        auto asked = std::make_shared<bool>(false);
        window.GetRenderer().AddOverlay([asked](const SceneFrame& frame) { *asked = frame.options.emitterForm; });
        return asked;
    };
    const auto sceneShapes = askedForShapes(scene), viewShapes = askedForShapes(view);
    view.resize(scene.size());
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    // Cells of 20 pixels here, of 60 there.
    const auto inOneCell = [this](const QImage& image) {
        return image.pixel(GetMarker() + QPoint(-30, 75)) == image.pixel(GetMarker() + QPoint(-10, 75));
    };
    EXPECT_FALSE(inOneCell(scene.grabFramebuffer()));
    EXPECT_TRUE(inOneCell(view.grabFramebuffer()));
    EXPECT_TRUE(*sceneShapes);
    EXPECT_FALSE(*viewShapes);
    Owner().scale = 2;
    EXPECT_FLOAT_EQ(scene.GetEffectiveZoom(), 2) << "the cells follow the emitter's scale";

    ScenePreview& preview = scene.GetPreview();
    preview.SetPlaying(true);
    for (int step = 0; step < 500 && !preview.GetEndOfPlayHold(); ++step)
        view.Advance(CTV::kOwnRate);
    EXPECT_TRUE(preview.GetEndOfPlayHold()) << "the view does not repeat the effect";

    view.Restart();
    bool repeated = false;
    double last = 0;
    for (int step = 0; step < 500 && !repeated; ++step) {
        scene.Advance(CTV::kOwnRate);
        repeated = scene.GetEmitter().GetTime() < last;
        last = scene.GetEmitter().GetTime();
    }
    EXPECT_TRUE(repeated);
    EXPECT_FALSE(preview.GetEndOfPlayHold());
}

// The export's preview marks what it shows on the screen only: the cross of the position option, and a red blink of
// four frames in eight while a run records. The frames written have neither.
TEST_F(SceneWindowTest, TheExportPreviewShowsThePositionCrossAndBlinksRedWhileItRecords)
{
    Show(false);
    Owner().backgroundColour = 0x202020;
    CTVPreview view(scene.GetPreview());
    ASSERT_NO_FATAL_FAILURE(ShowPreview(view));
    const QRect dest = view.GetDestRect();
    ASSERT_EQ(dest.size(), QSize(200, 100));
    const QPoint onVertical(dest.left() + dest.width() / 2, dest.top() + 4);
    const QPoint onHorizontal(dest.left() + 4, dest.top() + dest.height() / 2);
    const QPoint corner = dest.topLeft() + QPoint(4, 4);

    QImage shown = view.grabFramebuffer();
    EXPECT_TRUE(HasColour(shown, onVertical, 0x202020));
    EXPECT_TRUE(HasColour(shown, corner, 0x202020));

    frame.GetCommands().Run(Command::ShowPosition);
    ASSERT_TRUE(GetEditorOptions().showPosition);
    shown = view.grabFramebuffer();
    EXPECT_TRUE(HasColour(shown, onVertical, 0xDFDFDF)) << "in the inverse of the background";
    EXPECT_TRUE(HasColour(shown, onHorizontal, 0xDFDFDF));
    EXPECT_TRUE(HasColour(shown, corner, 0x202020));

    view.StartRecording({.path = Path("run.png"), .lastFrame = 20, .frameSize = {200, 100}});
    const auto redOver = [](QRgb below) {
        return qRgb((0xFF * 0x80 + qRed(below) * 0x7F) / 0xFF, qGreen(below) * 0x7F / 0xFF, qBlue(below) * 0x7F / 0xFF);
    };
    for (int frameNumber = 0; frameNumber < 9; ++frameNumber) {
        ASSERT_EQ(view.GetRecordedFrame(), frameNumber);
        shown = view.grabFramebuffer();
        const bool blinks = frameNumber % 8 < 4;
        EXPECT_TRUE(HasColour(shown, corner, blinks ? redOver(0x202020) : 0x202020, 4)) << frameNumber;
        EXPECT_TRUE(HasColour(shown, onVertical, blinks ? redOver(0x202020) : 0x202020, 4))
            << frameNumber << ": no cross while it records";
        view.CTV::Advance(CTV::kOwnRate);
    }
    view.StopRecording();
    const auto written = LoadImageFile(folder.Path("run00000.png"));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->GetPixel(4, 4) & 0xFFFFFF, 0x202020u) << "the frames written are not marked";
}

// A run writes several frames between two paints of its preview; the blink still goes on and off by turns.
TEST_F(SceneWindowTest, TheExportPreviewBlinksEvenlyWhenSeveralFramesAreWrittenBetweenPaints)
{
    Show(false);
    Owner().backgroundColour = 0x202020;
    CTVPreview view(scene.GetPreview());
    ASSERT_NO_FATAL_FAILURE(ShowPreview(view));
    const QPoint corner = view.GetDestRect().topLeft() + QPoint(4, 4);

    for (const int framesPerPaint : {5, 8}) {
        view.StartRecording({.path = Path("run.png"), .lastFrame = 100, .frameSize = {200, 100}});
        for (int paint = 0; paint < 6; ++paint) {
            const QImage shown = view.grabFramebuffer();
            EXPECT_EQ(qRed(shown.pixel(corner)) > 0x60, paint % 2 == 0)
                << framesPerPaint << " frames a paint, paint " << paint << " at frame " << view.GetRecordedFrame();
            for (int step = 0; step < framesPerPaint; ++step)
                view.CTV::Advance(CTV::kOwnRate);
        }
        view.StopRecording();
    }
}

// What the export writes has no grid, forms, handles or rings; nor has its preview, which a drag pans.
TEST_F(SceneWindowTest, TheExportPreviewShowsNoAidsOfTheScene)
{
    GetEditorOptions().showEmitterLines = true;
    GetEditorOptions().showGrid = true;
    const auto emitter = MakeEmitter();
    emitter->duration = 1000;
    document.GetRootFolder().InsertChild(emitter);
    document.Select({emitter.get()});
    const auto differing = [](const QImage& image, const QRect& area) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += (image.pixel(x, y) & 0xFFFFFF) != 0;
        return count;
    };
    const QRect around(GetMarker() - QPoint(100, 50), QSize(200, 100));
    ASSERT_GT(differing(scene.grabFramebuffer(), around), 0) << "the scene shows its grid and forms";

    CTVPreview view(scene.GetPreview());
    view.resize(300, 200);
    view.SetOutputSize({200, 100});
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(differing(view.grabFramebuffer(), view.GetDestRect()), 0);
}

}  // namespace
}  // namespace Zuverida

namespace Zuverida {
namespace {

class SceneWindowShaderTest : public EditorWindowTest {
protected:
    CTV& scene = *frame.findChild<CTV*>();
};

// A pixel shader that stops compiling after an edit leaves the texture stages, and with them the plain square, also
// where the layer would have taken its coordinates from a rectangle.
TEST_F(SceneWindowShaderTest, APixelShaderThatDoesNotCompileDrawsThePlainTexture)
{
    CParticleSystemLib& emitter = AddSquare(document.GetRootFolder(), 0xFFFF0000, false);
    const auto library = std::make_shared<MaterialLibrary>();
    library->variables.AddAutomaticVariables([](const char* key) { return std::string(key); });
    TestTechnique technique(library, "OUT.pos=mul(IN.pos, WorldViewProjection);\nOUT.uv0=IN.uv0;",
                            "OUT.color=float4(0,1,0,1)*tex2D(tex0, IN.uv0).r;");
    technique.vertex.valueLinks = {2};
    technique.technique.layerCount = 1;
    for (CShader* shader : {&technique.vertex, &technique.pixel})
        shader->currentProfile = kDefaultShaderProfile;
    technique.ApplyTo(*emitter.GetParticlesType(0));
    document.Select({&emitter});
    ASSERT_TRUE(QTest::qWaitFor([this] { return scene.GetPreview().statistics.current.particles > 0; }));
    scene.GetPreview().SetPlaying(false);
    {
        const UndoScope step(document);
        technique.pixel.SetCode("undefinedName = 1;");
    }
    document.UpdateViews();
    QTest::qWait(300);

    const QImage frame = scene.grabFramebuffer();
    const QPoint centre = scene.GetView().ownerPoint->toPoint();
    EXPECT_TRUE(HasColour(frame, centre, 0xFFFF0000));
    for (const QPoint corner : {QPoint(60, -60), QPoint(-60, 60), QPoint(60, 60), QPoint(-60, -60)})
        EXPECT_FALSE(HasColour(frame, centre + corner, 0xFFFF0000)) << "the square keeps its shape";
}

}  // namespace
}  // namespace Zuverida
