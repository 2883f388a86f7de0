#include "platform/media/video_reader.h"
#include "tests/support/test_files.h"
#include "tests/support/test_media.h"

#include <filesystem>
#include <numeric>

namespace Zuverida {
namespace {

bool RunFfmpeg(const std::string& arguments)
{
    return std::system(("ffmpeg -nostdin -v error -y " + arguments).c_str()) == 0;
}

TEST(VideoReader, ReadsWhatFfmpegMadeFrameByFrameAndInAnyOrder)
{
    constexpr int kCount = 50;
    std::vector<int> order(kCount);
    std::iota(order.begin(), order.end(), 0);
    for (int step = 0; step < kCount; ++step)
        order.push_back(step * 37 % kCount);

    const TemporaryFolder folder;
    const std::string path = folder.Path("ramp.avi");
    for (const char* codec : {"rawvideo -pix_fmt bgr24", "rawvideo -pix_fmt bgra", "mjpeg -q:v 1", "mpeg4 -q:v 1 -g 12",
                              "mpeg4 -q:v 1 -g 12 -bf 2", "libx264 -qp 4 -g 12 -pix_fmt yuv420p"}) {
        SCOPED_TRACE(codec);
        // The upper half of frame n has the grey 5 n; the lower half is black. A sound track lies in between.
        ASSERT_TRUE(RunFfmpeg("-f lavfi -i \"nullsrc=s=66x64:r=30000/1001,format=gray,geq=lum='5*N*lt(Y,32)'\" "
                              "-f lavfi -i sine=d=2 -c:a pcm_s16le -frames:v 50 -c:v " +
                              std::string(codec) + " " + path));
        const auto reader = VideoReader::Open(path);
        ASSERT_TRUE(reader);
        EXPECT_EQ(reader->GetInfo().width, 66);
        EXPECT_EQ(reader->GetInfo().frameCount, kCount);
        EXPECT_NEAR(reader->GetInfo().framesPerSecond, 29.97, 0.001);
        for (const int number : order) {
            const auto frame = reader->ReadFrame(number);
            ASSERT_TRUE(frame) << number;
            EXPECT_NEAR(frame->GetPixel(8, 8) >> 8 & 0xFF, 5 * number, 2);
            EXPECT_NEAR(frame->GetPixel(8, 56) >> 8 & 0xFF, 0, 2);
        }
        EXPECT_FALSE(reader->ReadFrame(kCount));
    }
}

TEST(VideoReader, OpensOnlyAviFilesAndSurvivesOneThatIsCutShort)
{
    const TemporaryFolder folder;
    const std::string path = folder.Path("a.avi");
    WriteCountingVideo(path, 100, 25);
    WriteTextFile(folder.Path("list.avi"), "ffconcat version 1.0\nfile a.avi\n");
    for (const std::string& other : {folder.Path("list.avi"), folder.Path("none.avi"), folder.Path(), "concat:" + path})
        EXPECT_FALSE(VideoReader::Open(other)) << other;

    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 5000);
    const auto reader = VideoReader::Open(path);
    ASSERT_TRUE(reader);
    EXPECT_TRUE(reader->ReadFrame(reader->GetInfo().frameCount - 1));
    EXPECT_EQ(reader->ReadFrame(7).value().GetPixel(0, 0), 0xFF000007);
}

TEST(VideoWriter, WritesExactPixelsThatFfmpegReads)
{
    const TemporaryFolder folder;
    for (const PixelFormat pixels : {PixelFormat::Bgr, PixelFormat::Bgra}) {
        DORUV_IMAGE frame(5, 3, pixels);  // rows of 15 bytes need padding
        std::iota(frame.Data().begin(), frame.Data().end(), 1);
        const auto writer = VideoWriter::Create(folder.Path("out.avi"), {5, 3, 24, pixels});
        ASSERT_TRUE(writer && writer->WriteFrame(frame) && writer->WriteFrame(frame));
        EXPECT_FALSE(writer->WriteFrame(DORUV_IMAGE(4, 3, pixels)));
        ASSERT_TRUE(writer->Finish());

        ASSERT_TRUE(RunFfmpeg("-i " + folder.Path("out.avi") + " -f rawvideo -pix_fmt " +
                              (pixels == PixelFormat::Bgr ? "bgr24 " : "bgra ") + folder.Path("raw")));
        Bytes twice(frame.Data().begin(), frame.Data().end());
        twice.insert(twice.end(), frame.Data().begin(), frame.Data().end());
        EXPECT_EQ(ReadFile(folder.Path("raw")), twice);
    }
}

TEST(VideoWriter, LeavesTheEarlierFileUnlessItFinishes)
{
    const TemporaryFolder folder;
    WriteTextFile(folder.Path("out.avi"), "old");
    EXPECT_TRUE(VideoWriter::Create(folder.Path("out.avi"), {4, 4, 30})->WriteFrame({4, 4, PixelFormat::Bgra}));
    EXPECT_EQ(ReadFile(folder.Path("out.avi")), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
    EXPECT_FALSE(VideoWriter::Create(folder.Path("none/out.avi"), {4, 4, 30}));
}

}  // namespace
}  // namespace Zuverida
