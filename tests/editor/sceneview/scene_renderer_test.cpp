#include "editor/base/options.h"
#include "editor/sceneview/capture/icon_capture.h"
#include "editor/sceneview/drawing/scene_renderer.h"
#include "editor/sceneview/preview/shown_scene.h"
#include "engine/model/items/camera_item.h"
#include "engine/model/items/physics_items.h"
#include "platform/render/offscreen_device.h"
#include "tests/editor/sceneview/scene_fixture.h"

namespace Zuverida {
namespace {

constexpr QSize kSize(400, 300);
constexpr QPoint kCentre(200, 150);
constexpr QRgb kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlack = 0xFF000000;

class SceneRendererTest : public testing::Test {
protected:
    SceneRendererTest() { GetEditorOptions() = {}; }

    void Show(const TreeNode& node)
    {
        scene.emplace(node, root);
        renderer.cache.ClearRenderCache();
        for (int step = 0; step < 6; ++step)
            scene->Step(1000.0 / 30);
    }

    QImage Draw(const FrameOptions& options = {.aids = false})
    {
        return device.Render(kSize, [&](Gpu::RenderDevice& target) {
            cost = renderer.Render(target, *scene, {*scene, kSize}, options);
        });
    }

    CFolder root;
    std::optional<ShownScene> scene;
    SceneRenderer renderer;
    Gpu::OffscreenDevice device;
    FrameCost cost;
};

TEST_F(SceneRendererTest, DrawsParticlesWhereTheViewProjectsThem)
{
    for (const bool is3d : {false, true}) {
        CParticleSystemLib& emitter = AddSquare(root, kRed, is3d);
        emitter.backgroundColour = 0x000080;
        emitter.GetTrack(is3d).MoveBy({50, 30, 0});
        emitter.view = {.zoom = 1.5f, .scrollX = 0.51f};
        Show({&emitter});

        const QImage frame = Draw();
        const QPoint point = SceneView(*scene, kSize).ownerPoint->toPoint();
        EXPECT_TRUE(HasColour(frame, point, kRed)) << is3d;
        EXPECT_TRUE(HasColour(frame, point + QPoint(60, 0), 0x000080)) << is3d;
        EXPECT_EQ(point.y() > kCentre.y(), !is3d) << "y points down in 2D and up in 3D";
        EXPECT_GT(cost.particles, 0);
        EXPECT_EQ(cost.drawCalls, 1);
    }
}

TEST_F(SceneRendererTest, DrawsTheEffectWhileItIsOnItsWayToTheFirstInterval)
{
    CParticleSystemLib& emitter = AddSquare(root, kRed);
    emitter.interval1 = 50;
    scene.emplace(TreeNode{&emitter}, root);
    for (int step = 0; step < 6; ++step)
        scene->ContinueIdleStepping();
    ASSERT_TRUE(scene->IsIdleSteppingActive());
    EXPECT_TRUE(HasColour(Draw(), kCentre, kRed));
    EXPECT_GT(cost.particles, 0);
}

TEST_F(SceneRendererTest, BlendsTypesAndShowsASelectedOneAlone)
{
    CParticleSystemLib& emitter = AddSquare(root, kRed);
    CParticlesLib& red = *emitter.GetParticlesType(0);
    red.materialLink.Resolve()->GetLayerPictureData(0).blending = BlendMode::Add;
    TypeBuilder(emitter).Size(40).Number(30).Picture(MakeSolidImage(8, 8, kGreen)).Additive();

    Show({&emitter});
    EXPECT_TRUE(HasColour(Draw(), kCentre, 0xFFFF00));
    Show({&emitter, &red});
    EXPECT_TRUE(HasColour(Draw(), kCentre, kRed));
    emitter.showAllTails = true;
    EXPECT_TRUE(HasColour(Draw(), kCentre, 0xFFFF00));
}

TEST_F(SceneRendererTest, ComposesPagesOnlyForOtherPictures)
{
    CParticleSystemLib& emitter = AddSquare(root, kRed);
    Show({&emitter});
    Draw();
    const auto page = renderer.cache.GetPage(0);

    emitter.GetParticlesType(0)->ResolveMaterial();
    EXPECT_TRUE(HasColour(Draw(), kCentre, kRed)) << "frames that someone else has unpacked";
    Show({&emitter});
    Draw();
    EXPECT_EQ(renderer.cache.GetPage(0), page);

    Show({&AddSquare(root, kGreen)});
    EXPECT_TRUE(HasColour(Draw(), kCentre, kGreen));
}

TEST_F(SceneRendererTest, DrawsTheGridAndTheChequerboard)
{
    GetEditorOptions().showGrid = true;
    CParticleSystemLib& emitter = AddSquare(root, kRed);
    Show({&emitter});
    const QImage grid = Draw({});
    EXPECT_TRUE(HasColour(grid, kCentre + QPoint(75, 60), 0x404040));
    EXPECT_TRUE(HasColour(grid, kCentre + QPoint(100, 60), 0x505050));
    EXPECT_TRUE(HasColour(grid, kCentre + QPoint(85, 60), kBlack));

    emitter.backgroundRectangles.enabled = true;
    const QImage board = Draw();
    EXPECT_TRUE(HasColour(board, kCentre + QPoint(40, 0), 0x333333));
    EXPECT_TRUE(HasColour(board, kCentre + QPoint(39, 0), 0x666666));

    // Twice the cells: the point lies in the central one, which it left with cells of 20.
    const QPoint inside = kCentre + QPoint(39, 90);
    emitter.backgroundRectangles.scaled = false;
    EXPECT_TRUE(HasColour(Draw({.aids = false, .chequerZoom = 2, .particles = false}), inside, 0x333333))
        << "the scale option counts in the zoom given";
    CParticleSystemLib& inSpace = AddSquare(root, kRed, true);
    inSpace.backgroundRectangles.enabled = true;
    inSpace.view.zoom = 2;
    Show({&inSpace});
    EXPECT_TRUE(HasColour(Draw({.aids = false, .chequerZoom = 1, .particles = false}), inside, 0x333333))
        << "in space the view's zoom counts once more";
}

TEST_F(SceneRendererTest, SizesTheAxesAsTheSceneAtAFixedDistance)
{
    GetEditorOptions().showXYZ = true;
    CParticleSystemLib& emitter = AddSquare(root, kRed, true);
    emitter.backgroundColour = 0;
    Show({&emitter});
    std::vector<double> reaches;
    for (const QSize size : {QSize(400, 300), QSize(1024, 768)}) {
        const QImage frame = device.Render(size, [&](Gpu::RenderDevice& target) {
            renderer.Render(target, *scene, {*scene, size}, {.particles = false});
        });
        // How far the coloured axes reach from the indicator's origin, 40 pixels in from the bottom left corner.
        const QPointF origin(40, size.height() - 40);
        double reach = 0;
        for (int y = size.height() - 100; y < size.height(); ++y) {
            for (int x = 0; x < 100; ++x) {
                const QRgb pixel = frame.pixel(x, y);
                if (std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)}) > 60 &&
                    std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)}) < 30)
                    reach = std::max(reach, QLineF(origin, QPointF(x, y)).length());
            }
        }
        const double focal = size.height() / 2.0 / std::tan(0.4712389 / 2);
        EXPECT_LE(reach, 36 * focal / 1300 + 2) << size.height();
        reaches.push_back(reach);
    }
    EXPECT_NEAR(reaches[1] / reaches[0], 768.0 / 300, 0.2) << "they grow with the window's height";
}

TEST_F(SceneRendererTest, ShowsObstaclesAndCameras)
{
    GetEditorOptions().showGrid = false;
    Show({&root.InsertChild(std::make_shared<CObstacle>())});
    EXPECT_NE(Draw({}), Draw()) << "the outline is an aid";

    const auto camera = std::make_shared<CCamera>();
    camera->viewportWidth = 720;
    camera->viewportHeight = 576;
    Show({&root.InsertChild(camera)});
    EXPECT_EQ(SceneView(*scene, {800, 600}).viewport, QRect(25, 0, 750, 600));
    EXPECT_FALSE(HasColour(Draw(), kCentre + QPoint(5, 5), kBlack));
}

TEST_F(SceneRendererTest, CapturesTheFrameRectangleAsAnIcon)
{
    CParticleSystemLib& emitter = AddSquare(root, kRed);
    emitter.backgroundColour = 0xFFFFFF;
    emitter.rectangle = {-20, -20, 60, 20};
    Show({&emitter});

    const QImage icon = CaptureIcon(renderer, *scene, kSize, {32, 32});
    ASSERT_EQ(icon.size(), QSize(32, 32));
    EXPECT_TRUE(HasColour(icon, {8, 16}, kRed));
    EXPECT_TRUE(HasColour(icon, {24, 16}, kBlack));
    EXPECT_TRUE(HasColour(icon, {8, 3}, kBlack));

    emitter.rectangle = {0, 0, 2, 2};
    EXPECT_TRUE(CaptureIcon(renderer, *scene, kSize, {32, 32}).isNull());
}

}  // namespace
}  // namespace Zuverida
