#include "editor/base/qt_text.h"
#include "editor/sceneview/capture/frame_recorder.h"
#include "editor/sceneview/drawing/scene_renderer.h"
#include "editor/sceneview/preview/shown_scene.h"
#include "engine/pictures/image_file.h"
#include "platform/media/video_reader.h"
#include "tests/editor/sceneview/scene_fixture.h"
#include "tests/support/test_files.h"

#include <QFile>

namespace Zuverida {
namespace {

class FrameRecorderTest : public testing::Test {
protected:
    bool Record(const char* name, RecorderSettings settings)
    {
        settings.path = ToQt(folder.Path(name));
        settings.frameSize = {121, 80};
        FrameRecorder recorder(settings, scene, renderer);
        while (recorder.Advance()) {
        }
        return recorder.Finish();
    }

    TemporaryFolder folder;
    CFolder root;
    CParticleSystemLib& emitter = AddSquare(root, 0xFF00FF00);
    ShownScene scene{{&emitter}, root};
    SceneRenderer renderer;
};

TEST_F(FrameRecorderTest, WritesNumberedPicturesWithAlpha)
{
    emitter.interval2 = 10;
    ASSERT_TRUE(Record("a.png", {.firstFrame = 5, .lastFrame = 7, .alphaChannel = true}));
    EXPECT_EQ(emitter.interval2, 10);
    EXPECT_FALSE(QFile::exists(ToQt(folder.Path("a00003.png"))));

    const std::optional<DORUV_IMAGE> last = LoadImageFile(folder.Path("a00002.png"));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->GetPixel(60, 40), 0xFF00FF00);
    EXPECT_EQ(last->GetPixel(5, 5), 0u);
}

TEST_F(FrameRecorderTest, TilesFramesOnPagesAndWritesTheLastOneUnfilled)
{
    ASSERT_TRUE(Record("a.png", {.firstFrame = 5, .lastFrame = 11, .alphaChannel = true, .pageSize = {250, 160}}));
    const std::optional<DORUV_IMAGE> last = LoadImageFile(folder.Path("a00001.png"));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->GetPixel(181, 40), 0xFF00FF00);
    EXPECT_EQ(last->GetPixel(60, 120), 0xFF00FF00);
    EXPECT_EQ(last->GetPixel(181, 120), 0u);
    EXPECT_FALSE(Record("b.png", {.pageSize = {50, 50}}));
}

// Frames are written while the effect plays. Where it ends one frame before the last frame asked for, that frame is
// the picture before it again; where it ends sooner, the frames after its end are not made up.
TEST_F(FrameRecorderTest, AnEffectThatEndsOneFrameEarlyRepeatsItsFinalPicture)
{
    emitter.duration = 200;
    ASSERT_TRUE(Record("all.png", {.lastFrame = 100}));
    int played = 0;
    while (QFile::exists(ToQt(folder.Path(QString("all%1.png").arg(played, 5, 10, QChar('0')).toStdString()))))
        ++played;
    ASSERT_GT(played, 2);
    ASSERT_LT(played, 100);

    ASSERT_TRUE(Record("one.png", {.lastFrame = played}));
    const auto file = [&](int frame) {
        QFile picture(ToQt(folder.Path(QString("one%1.png").arg(frame, 5, 10, QChar('0')).toStdString())));
        return picture.open(QIODevice::ReadOnly) ? picture.readAll() : QByteArray();
    };
    ASSERT_FALSE(file(played - 1).isEmpty());
    EXPECT_EQ(file(played), file(played - 1));
    EXPECT_TRUE(file(played + 1).isEmpty());

    ASSERT_TRUE(Record("two.png", {.lastFrame = played + 1}));
    EXPECT_FALSE(QFile::exists(ToQt(folder.Path(QString("two%1.png").arg(played, 5, 10, QChar('0')).toStdString()))));
}

TEST_F(FrameRecorderTest, WritesAVideoAndReportsFailure)
{
    ASSERT_TRUE(Record("a.avi", {.lastFrame = 9, .writeVideo = true}));
    const auto video = VideoReader::Open(folder.Path("a.avi"));
    ASSERT_TRUE(video);
    EXPECT_EQ(video->GetInfo().frameCount, 10);
    EXPECT_EQ(video->ReadFrame(9)->GetPixel(60, 40), 0xFF00FF00);

    EXPECT_FALSE(Record("missing/a.png", {}));
    EXPECT_FALSE(Record("a.unknown", {}));
}

TEST(RecordedAlpha, FollowsBrightnessOrCoverage)
{
    const auto pixel = [](QRgb value) {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.fill(value);
        return image;
    };
    EXPECT_EQ(TakeAlphaFromBrightness(pixel(qRgb(100, 50, 0))).pixel(0, 0), qRgba(160, 80, 0, 100));
    EXPECT_EQ(TakeAlphaFromCoverage(pixel(qRgb(40, 20, 0)), pixel(qRgba(0, 0, 0, 51))).pixel(0, 0),
              qRgba(200, 100, 0, 51));
    EXPECT_EQ(TakeAlphaFromCoverage(pixel(qRgb(100, 20, 0)), pixel(qRgba(0, 0, 0, 51))).pixel(0, 0),
              qRgba(255, 51, 0, 51));
}

}  // namespace
}  // namespace Zuverida
