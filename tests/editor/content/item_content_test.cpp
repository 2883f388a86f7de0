#include "editor/base/language.h"
#include "editor/content/backgrounds.h"
#include "editor/content/graphics_content.h"
#include "editor/content/list_usage.h"
#include "editor/content/previews/preview_meshes.h"
#include "editor/content/previews/texture_view.h"
#include "editor/content/text_rendering.h"
#include "editor/content/video.h"
#include "engine/graphics/meshes/mesh_builder.h"
#include "engine/model/items/graphics.h"
#include "platform/render/offscreen_device.h"
#include "platform/render/shader_program.h"
#include "platform/render/texture.h"
#include "tests/editor/content/content_fixture.h"
#include "tests/gui_support/ffmpeg_video.h"
#include "tests/support/test_pictures.h"

#include <QCoreApplication>
#include <QFile>

namespace Zuverida {
namespace {

using ItemContentTest = ContentTest;

constexpr std::uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

/// The blue of a texture of one colour, as the device draws it.
int DrawBlue(std::shared_ptr<Gpu::Texture> texture)
{
    const auto draw = [&](Gpu::RenderDevice& device) {
        const Gpu::Vertex corners[] = {{{-1, -1, 0}}, {{9, -1, 0}}, {{-1, 9, 0}}};
        device.state.stages[0].texture = texture;
        device.Draw(Gpu::Primitive::Triangles, Gpu::Space::Pixels, corners);
    };
    return qBlue(Gpu::OffscreenDevice().Render({2, 2}, draw).pixel(0, 0));
}

TEST_F(ItemContentTest, EachNewBackgroundIsOneStepAndAFailureChangesNothing)
{
    CFolder& item = Add<CFolder>();
    const QString picture = WritePicture("sky.png", kBlue);
    ASSERT_TRUE(ImportBackground(document, item, picture));
    EXPECT_EQ(item.backgroundRect, (BackgroundRect{6, 4}));
    EXPECT_EQ(DrawBlue(GetBackgroundTexture(item)), 255);

    const EffectSnapshot before = document.File().TakeSnapshot();
    for (const QString& path : {picture, WriteText("a.png", "x"), WriteText("a.obj", "x"), WriteText("a.avi", "x")})
        EXPECT_FALSE(ImportBackground(document, item, path));
    EXPECT_EQ(user.errors.size(), 3);
    EXPECT_EQ(document.File().TakeSnapshot(), before);

    ASSERT_TRUE(ImportBackground(document, item, WriteText("floor.obj", kTriangleObj)));
    EXPECT_TRUE(item.GetModelFile() && !GetBackgroundTexture(item));
    ASSERT_TRUE(ImportBackground(document, item, WriteVideo("film.avi")));
    EXPECT_FALSE(item.GetModelFile());
    EXPECT_EQ(DrawBlue(GetItemVideo(document, item)->GetFrameTexture(4040)), 1);

    document.Undo();
    document.Undo();
    EXPECT_EQ(document.File().TakeSnapshot().bytes, before.bytes);
}

TEST_F(ItemContentTest, SeveralBackgroundPicturesTakeTurnsAtTheTimelineRate)
{
    CFolder& item = Add<CFolder>();
    item.timeline.properties.framesPerSecond = 10;
    EXPECT_FALSE(ImportBackground(document, item, QStringList{Path("gone1.png"), WriteText("bad2.png", "x")}));
    EXPECT_EQ(item.backgroundPictures.GetFrameCount(), 0);
    EXPECT_FALSE(document.CanUndo());

    ASSERT_TRUE(
        ImportBackground(document, item,
                         QStringList{WritePicture("sky10.png", 0xFF000030), WritePicture("sky2.png", 0xFF000020),
                                     WritePicture("sky1.png", 0xFF000010)}));
    EXPECT_EQ(item.backgroundPictures.GetFrameCount(), 3);
    std::vector<int> blues;
    for (const double milliseconds : {0.0, 99.0, 100.0, 250.0, 300.0, 1000.0})
        blues.push_back(DrawBlue(GetBackgroundTexture(item, milliseconds)));
    EXPECT_EQ(blues, (std::vector<int>{0x10, 0x10, 0x20, 0x30, 0x10, 0x20}));
    EXPECT_EQ(GetBackgroundFrame(1, 25, 5000), 0);
}

TEST_F(ItemContentTest, ABackgroundBeyondTheLimitIsReportedOnce)
{
    GetEditorOptions().textureSizeLimit = {64, 64};
    CFolder& item = Add<CFolder>();
    ImportBackground(document, item, WritePicture("sky.png", kBlue, 65, 1));
    EXPECT_FALSE(GetBackgroundTexture(item) || GetBackgroundTexture(item));
    QCoreApplication::processEvents();
    EXPECT_EQ(user.messages, QStringList{"Error in texture creation. The maximal size of the image is 64 x 64"});
}

TEST_F(ItemContentTest, AVideoIsNamedByWhereItLiesAndWhatTheUserAnswers)
{
    const QString path = WriteVideo("film.avi");
    EXPECT_EQ(CAVI::Open(path, Path("")).value().name, "film.avi");
    EXPECT_TRUE(user.messages.isEmpty());

    const TemporaryFolder project;
    const QString projectFolder = ToQt(project.Path());
    EXPECT_FALSE(CAVI::Open(path, projectFolder));
    user.yesOrNo = true;
    const CAVILib copied = CAVI::Open(path, projectFolder).value();
    EXPECT_EQ(copied.pathMode, VideoPathMode::CopiedToProject);
    EXPECT_EQ(copied.duration, 4000);
    EXPECT_TRUE(user.warnings.isEmpty());
    EXPECT_EQ(CAVI::Open(path, projectFolder).value().pathMode, VideoPathMode::Absolute) << "the copy is in the way";
    EXPECT_EQ(user.warnings, QStringList{Text("Not copy videofile")});

    EXPECT_EQ(CAVI(copied, Path("")).GetReference().path, ToUtf8(path)) << "the project has moved";
    EXPECT_TRUE(CAVI(copied, "/nowhere/").IsOpen()) << "it was saved elsewhere";
    QFile::remove(projectFolder + "film.avi");
    CAVI missing(copied, projectFolder);
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_EQ(missing.GetFrameTexture(100)->GetSize(), QSize(8, 4));
}

TEST_F(ItemContentTest, AVideoItemShowsEveryFrameAtItsTime)
{
    CGraphicsVideo& item = Add<CGraphicsVideo>();
    ASSERT_TRUE(SetFiles(document, item, {WriteVideo("film.avi", 9, 30)}));
    EXPECT_EQ(qBlue(RenderBitmap(document, item, -1, {50, 50}).image.pixel(0, 0)), 4);

    const auto player = MakeEmitter();
    CParticlesLib& type = *player->InsertParticlesType();
    item.flipY = true;
    item.ConfigureParticles(*player);
    BindEditorPicture(item, type);
    for (const int frame : {0, 1, 2, 7, 10})
        EXPECT_EQ(DrawBlue(PrepareFrame(document, item, frame / 30.0, type)), frame % 9);
    EXPECT_EQ(type.materialLink.frameTables.at(0).frames.at(0).rect, (TextureRect{0, 1, 1, 0}));
}

TEST_F(ItemContentTest, AVideoItemKeepsOnePictureOfTheVideosSizeThroughSavesAndUndo)
{
    const QString wide = Path("wide.avi");
    const auto writer = VideoWriter::Create(ToUtf8(wide), {16, 2, 25});
    ASSERT_TRUE(writer && writer->WriteFrame(MakeSolidImage(16, 2, kBlue)) && writer->Finish());
    Add<CGraphicsVideo>();
    // Undo and opening make the item anew.
    const auto item = [this] { return static_cast<CGraphicsVideo*>(document.GetRootFolder().Children().at(0).get()); };
    const auto pictureSize = [&] {
        const CListLib& pictures = item()->backgroundPictures;
        const Filer* only = pictures.GetFrameCount() == 1 && !pictures.IsLink() ? pictures.GetFiler(0) : nullptr;
        return only && only->HasData() ? QSize(only->fullWidth, only->fullHeight) : QSize();
    };

    ASSERT_TRUE(SetFiles(document, *item(), {WriteVideo("film.avi")}));
    EXPECT_EQ(pictureSize(), QSize(8, 4));
    ASSERT_TRUE(SetFiles(document, *item(), {wide}));
    EXPECT_EQ(pictureSize(), QSize(16, 2)) << "the picture follows the video";
    document.Undo();
    EXPECT_EQ(pictureSize(), QSize(8, 4));
    document.Redo();

    ASSERT_TRUE(document.Save(Path("film.ptc")));
    ASSERT_TRUE(document.Open(Path("film.ptc")));
    ASSERT_TRUE(item()->IsVideo());
    EXPECT_EQ(pictureSize(), QSize(16, 2));
    const Filer& placeholder = *item()->backgroundPictures.GetFiler(0);
    EXPECT_EQ(placeholder.name, "empty.bmp");
    ASSERT_GE(placeholder.Data().size(), 30u);
    EXPECT_EQ(placeholder.Data()[0], 'B');
    EXPECT_EQ(placeholder.Data()[1], 'M');
    EXPECT_EQ(placeholder.Data()[28], 32) << "bits per pixel";
    EXPECT_EQ(item()->backgroundVideo.frameCount, 1);
}

TEST_F(ItemContentTest, ItemsShareEqualPicturesAndCanBeMovedToOthers)
{
    const QStringList paths{WritePicture("a.png", kRed), Path("none.png"), WritePicture("b.png", kBlue, 2, 9)};
    CGraphicsImage &first = Add<CGraphicsImage>(), &second = Add<CGraphicsImage>(), &third = Add<CGraphicsImage>();
    EXPECT_TRUE(SetFiles(document, first, paths) && SetFiles(document, second, paths));
    EXPECT_FALSE(SetFiles(document, first, paths));
    EXPECT_EQ(first.GetSize(), (VECTOR3{6, 9, 0}));
    SetFiles(document, third, {paths[0]});

    const CManager& backgrounds = document.File().Resources().backgrounds;
    ASSERT_EQ(backgrounds.GetListCount(), 2);
    EXPECT_EQ(GetUsage(document.File(), *backgrounds.GetList(0)).nodes, (std::vector<TreeNode>{{&first}, {&second}}));
    EXPECT_TRUE(ApplyToItems(document.File(), *backgrounds.GetList(0), 1));
    EXPECT_TRUE(GetUsage(document.File(), *backgrounds.GetList(0)).IsEmpty());
    EXPECT_EQ(second.GetFrameCount(), 1);
}

TEST_F(ItemContentTest, AUsersPathJoinsItsAncestorsByTheirKinds)
{
    const auto named = [](std::shared_ptr<CItem2> item, const char* name) {
        item->name = name;
        return item;
    };
    CFolder& root = document.GetRootFolder();
    auto& top = static_cast<CParticleSystemLib&>(root.InsertChild(named(MakeEmitter(), "Fire")));
    CParticlesLib& flame = TypeBuilder(top, "Flame");
    CParticlesLib& spark = TypeBuilder(flame, "Spark");
    auto& outer = static_cast<CFolder&>(root.InsertChild(named(std::make_shared<CFolder>(), "Sky")));
    auto& inner = static_cast<CFolder&>(outer.InsertChild(named(std::make_shared<CFolder>(), "Night")));
    auto& deep = static_cast<CParticleSystemLib&>(inner.InsertChild(named(MakeEmitter(), "Stars")));
    CParticlesLib& star = TypeBuilder(deep, "Star");
    CItem2& picture = inner.InsertChild(named(std::make_shared<CGraphicsImage>(), "Moon"));

    const struct {
        TreeNode node;
        const char* path;
    } cases[] = {
        {{&top}, "/Fire"},
        {{&top, &flame}, "Fire->Flame"},
        {{&top, &spark}, "Fire->Flame->Spark"},
        {{&outer}, "/Sky"},
        {{&deep}, "Sky/Night/Stars"},
        {{&deep, &star}, "Sky/Night/Stars->Star"},
        {{&picture}, "Sky/Night/Moon"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToUtf8(DescribeNode(c.node)), c.path);
}

// The preview of a text is drawn from the item's own picture, which it renders first; an empty text keeps the list.
TEST_F(ItemContentTest, ATextsPreviewPutsItsLettersIntoTheItem)
{
    CGraphicsText& item = Add<CGraphicsText>();
    EXPECT_TRUE(RenderBitmap(document, item, 0, {50, 50}).image.isNull());
    EXPECT_EQ(item.backgroundPictures.GetFrameCount(), 0);

    item.text = "Hi";
    EXPECT_FALSE(RenderBitmap(document, item, 0, {50, 50}).image.isNull());
    ASSERT_EQ(item.backgroundPictures.GetFrameCount(), 1);
    EXPECT_EQ(item.backgroundPictures.GetFiler(0)->name, "text.png");
    EXPECT_EQ(item.GetSize().y, 50);
}

TEST_F(ItemContentTest, ATextIsWhiteOnBlackForHostsAndTransparentInTheScene)
{
    CGraphicsText& item = Add<CGraphicsText>();
    EXPECT_TRUE(RenderTextBitmap(item).isNull());
    item.text = "H\\H";
    item.useInApi = true;
    const DORUV_IMAGE scene = RenderTextFile(item, TextGround::Transparent).value().LoadPicture().value();
    EXPECT_EQ(scene.Height(), 100);

    ASSERT_TRUE(document.Save(Path("a.ptc")));
    CDoruvFileEditor saved;
    ASSERT_TRUE(saved.Open(folder.Path("a.ptc")));
    const CListLib* list = saved.Resources().backgrounds.FindById(item.renderedListId);
    ASSERT_TRUE(list);
    const DORUV_IMAGE stored = list->GetFiler(0)->LoadPicture().value();
    EXPECT_FALSE(stored.HasTransparency());
    int solid = 0;
    for (int x = 0; x < scene.Width(); ++x) {
        EXPECT_EQ(scene.GetPixel(x, 75) >> 24, stored.GetPixel(x, 75) & 0xFF);
        solid += scene.GetPixel(x, 75) == 0xFFFFFFFF;
    }
    EXPECT_GT(solid, 0);
}

TEST(Previews, AWireframeHasEveryTriangleOfALargeModel)
{
    MeshSource mesh{.positions = {{0, 0, 0}, {0, 9, 0}, {9, 0, 0}}};
    for (int corner = 0; corner < 3 * 22000; ++corner)
        mesh.indices.push_back(corner % 3);
    CModelMesh wire;
    wire.Build(BuildMeshModel(mesh).value(), 0, kRed);
    EXPECT_EQ(wire.GetVertices().size(), 66000u);

    CContourMesh sphere;
    sphere.BuildSphere(5, 8, kRed);
    EXPECT_EQ(sphere.GetContours().size(), 8u + 6u);
    // Each ring is the shape editor's ellipse, which strays from a true circle by less than a per cent.
    for (const auto& contour : sphere.GetContours())
        for (const Gpu::Vertex& vertex : contour)
            EXPECT_NEAR(std::sqrt(Dot(vertex.position, vertex.position)), 5, 0.05);
}

// A circle is the outline of the shape editor's ellipse in the square (-R, -R, R, R): four curved segments of 30
// points each, then the first point again. Between its four points it bends a little inside the true circle.
TEST(Previews, ACircleIsTheOutlineOfTheEllipseForm)
{
    CContourMesh circle;
    circle.BuildCircle(10, kRed);
    ASSERT_EQ(circle.GetContours().size(), 1u);
    const CContourMesh::CONTOUR_BUFFER& ring = circle.GetContours().front();
    ASSERT_EQ(ring.size(), 4u * 30 + 1);
    EXPECT_EQ(ring.front().position, ring.back().position);
    EXPECT_EQ(ring.front().position, (VECTOR3{-10, 0, 0}));
    EXPECT_EQ(ring[30].position, (VECTOR3{0, -10, 0}));
    float nearest = 10;
    for (const Gpu::Vertex& vertex : ring) {
        EXPECT_EQ(vertex.position.z, 0);
        nearest = std::min(nearest, std::sqrt(Dot(vertex.position, vertex.position)));
    }
    EXPECT_NEAR(nearest, 9.935, 0.01);
}

// Lines draw in their own colours even where the device was left with a program bound.
TEST(Previews, LinesIgnoreAProgramLeftBound)
{
    CContourMesh lines;
    for (float y = -0.9f; y < 1; y += 0.2f)
        lines.AddContour(std::vector<VECTOR3>{{-1, y, 0.5f}, {1, y, 0.5f}}, kRed, false);
    const QImage image = Gpu::OffscreenDevice().Render({16, 16}, [&](Gpu::RenderDevice& device) {
        device.Clear(0xFF000000);
        std::string log;
        device.state.program = Gpu::ShaderProgram::Link("void main() { gl_Position = gl_Vertex; }",
                                                        "void main() { gl_FragColor = vec4(0, 0, 1, 1); }", log);
        ASSERT_TRUE(device.state.program) << log;
        lines.Draw(device);
        EXPECT_TRUE(device.state.program);
    });
    int red = 0, blue = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            red += qRed(image.pixel(x, y)) == 255;
            blue += qBlue(image.pixel(x, y)) > 0;
        }
    EXPECT_GT(red, 16);
    EXPECT_EQ(blue, 0);
}

// A model's thumbnail gives its box's reach from the centre a fifth of the picture's width and height at most, so that
// it keeps room around it however the camera turns it: a cube of side 2s in a 200 x 100 picture has s = 20 pixels.
TEST(Previews, AModelsThumbnailLeavesRoomAroundIt)
{
    std::vector<VECTOR3> corners;
    for (int axis = 0; axis < 3; ++axis)
        for (const float side : {-1.0f, 1.0f}) {
            // Two triangles of the face at `side` across `axis`.
            const auto at = [&](float u, float v) {
                VECTOR3 point;
                float* values[] = {&point.x, &point.y, &point.z};
                *values[axis] = side;
                *values[(axis + 1) % 3] = u;
                *values[(axis + 2) % 3] = v;
                return point;
            };
            corners.insert(corners.end(), {at(-1, -1), at(1, -1), at(1, 1), at(-1, -1), at(1, 1), at(-1, 1)});
        }
    const QImage image = RenderTrianglesToBitmap(corners, {200, 100}, Qt::black);
    QRect lit;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0)
                lit |= QRect(x, y, 1, 1);
    // Turned, a cube shows at least its side and at most its diagonal of 2 x 34.6 pixels.
    for (const int extent : {lit.width(), lit.height()}) {
        EXPECT_GE(extent, 39);
        EXPECT_LE(extent, 71);
    }
    EXPECT_NEAR(lit.center().x(), 100, 2);
    EXPECT_NEAR(lit.center().y(), 50, 2);

    // A model that is one point has no reach to fit; it is drawn where it is, without any harm.
    const VECTOR3 point[] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    EXPECT_EQ(RenderTrianglesToBitmap(point, {20, 20}, Qt::black).size(), QSize(20, 20));
}

// A 1024 x 512 picture is drawn 378 x 184 in a 384 x 384 window: a pivot on its bottom edge is marked there, and not by
// the factor across, which would put the mark 2.5 pixels lower.
TEST(Previews, ThePivotIsMarkedByTheFactorOfEachAxis)
{
    Filer picture = MakePictureFile(1024, 512, kBlue, 0);
    picture.DecodePicture(0);
    TextureView view;
    view.resize(384, 384);
    view.SetPicture(&picture);
    ASSERT_EQ(view.GetShownSize(), QSize(378, 184));
    view.SetPivot(QPoint(0, 256));
    const QImage shown = view.grab().toImage();
    double rows = 0;
    int count = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) == qRgb(255, 0, 0)) {
                rows += y;
                ++count;
            }
    ASSERT_GT(count, 0);
    EXPECT_NEAR(rows / count, 192 + 92, 0.75);
}

TEST(Previews, ATrimmedPictureIsShownInItsPlaceOverTheChequerboard)
{
    Filer picture = MakePictureFile(400, 200, kBlue, 40);
    picture.DecodePicture(0);
    TextureView view;
    view.resize(206, 206);
    view.SetPicture(&picture);
    EXPECT_EQ(view.GetScale(), 0.5);
    const QImage shown = view.grab().toImage();
    EXPECT_EQ(shown.pixel(100, 52), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(6, 53), qRgb(160, 80, 80));
    EXPECT_EQ(shown.pixel(7, 53), qRgb(80, 80, 160));
    EXPECT_EQ(shown.pixel(25, 75), kBlue);
}

TEST(Previews, BitmapsAreGreyedBlendedAndCentred)
{
    const QImage red = ToQImage(MakeSolidImage(16, 16, kRed));
    EXPECT_EQ(MakeGreyBitmap(red).pixel(0, 0), qRgb(127, 127, 127));
    const QImage framed = MakeFramedBitmap(red, {25, 25}, {Qt::blue, 0.5}, Qt::green);
    EXPECT_EQ(framed.pixel(24, 24), qRgb(0, 255, 0));
    EXPECT_EQ(framed.pixel(3, 3), kBlue);
    EXPECT_EQ(framed.pixel(4, 4), qRgb(127, 0, 127));
    EXPECT_EQ(FitRectCentered({10, 10, 100, 100}, {400, 200}), QRect(10, 35, 100, 50));
    EXPECT_EQ(FitRectCentered({0, 0, 100, 100}, {20, 10}), QRect(40, 45, 20, 10));
    // The scale goes in whole per cent: 999 of 1000 is 99 %.
    EXPECT_EQ(FitRectCentered({0, 0, 999, 999}, {1000, 1000}), QRect(0, 4, 999, 990));
    EXPECT_EQ(FitRectCentered({0, 0, 0, 0}, {30, 20}), QRect(0, 0, 0, 0));
}

}  // namespace
}  // namespace Zuverida

namespace Zuverida {
namespace {

TEST_F(ItemContentTest, AVideoMadeByFfmpegPlaysAsAnItemAndAsABackground)
{
    const QString path = Path("ffmpeg.avi");
    WriteBlueThenRedVideo(path);
    ASSERT_FALSE(HasFatalFailure());

    CItem2& emitter = Add(MakeEmitter());
    ASSERT_TRUE(ImportBackground(document, emitter, path));
    CAVI* background = GetItemVideo(document, emitter);
    ASSERT_TRUE(background && background->IsOpen());
    EXPECT_EQ(background->GetReference().frameCount, 50);
    EXPECT_EQ(background->GetFrameAtTime(1000), 25);
    EXPECT_GT(DrawBlue(background->GetFrameTexture(200)), 200);
    EXPECT_LT(DrawBlue(background->GetFrameTexture(1500)), 50);

    CGraphicsVideo& item = Add<CGraphicsVideo>();
    ASSERT_TRUE(SetFiles(document, item, {path}));
    const auto player = MakeEmitter();
    CParticlesLib& type = *player->InsertParticlesType();
    item.ConfigureParticles(*player);
    BindEditorPicture(item, type);
    EXPECT_GT(DrawBlue(PrepareFrame(document, item, 0.2, type)), 200);
    EXPECT_LT(DrawBlue(PrepareFrame(document, item, 1.5, type)), 50);
}

}  // namespace
}  // namespace Zuverida
