#include "platform/media/video_writer.h"

#include "engine/pictures/image_file.h"
#include "platform/media/ffmpeg.h"

#include <QSaveFile>

#include <algorithm>

namespace Zuverida {
namespace {

constexpr int kBufferSize = 1 << 16;
constexpr int kRowAlignment = 4;

/// Later versions of FFmpeg pass the bytes as const.
template <typename Byte>
int WriteToFile(void* file, Byte* bytes, int count)
{
    return static_cast<QSaveFile*>(file)->write(reinterpret_cast<const char*>(bytes), count) == count ? count
                                                                                                      : AVERROR(EIO);
}

std::int64_t SeekInFile(void* file, std::int64_t position, int whence)
{
    return whence == SEEK_SET && static_cast<QSaveFile*>(file)->seek(position) ? position : AVERROR(EIO);
}

Av::Io MakeIo(QSaveFile& file)
{
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kBufferSize));
    return Av::Io(buffer ? avio_alloc_context(buffer, kBufferSize, 1, &file, nullptr, WriteToFile, SeekInFile)
                         : nullptr);
}

Av::Muxer StartAvi(AVIOContext& io, const VideoFormat& format)
{
    AVFormatContext* created = nullptr;
    avformat_alloc_output_context2(&created, nullptr, "avi", nullptr);
    Av::Muxer muxer(created);
    AVStream* stream = muxer ? avformat_new_stream(created, nullptr) : nullptr;
    if (!stream)
        return nullptr;

    stream->time_base = {1, format.framesPerSecond};
    AVCodecParameters& codec = *stream->codecpar;
    codec.codec_type = AVMEDIA_TYPE_VIDEO;
    codec.codec_id = AV_CODEC_ID_RAWVIDEO;
    codec.format = format.pixels == PixelFormat::Bgra ? AV_PIX_FMT_BGRA : AV_PIX_FMT_BGR24;
    codec.bits_per_coded_sample = 8 * static_cast<int>(format.pixels);
    codec.width = format.width;
    codec.height = format.height;

    muxer->pb = &io;
    // Rows from the bottom up are the form that every player reads.
    if (av_opt_set_int(muxer->priv_data, "flipped_raw_rgb", 1, 0) < 0 || avformat_write_header(created, nullptr) < 0)
        return nullptr;
    return muxer;
}

Av::Packet PackRows(const DORUV_IMAGE& frame)
{
    const int stride = FFALIGN(frame.Width() * frame.GetBytesPerPixel(), kRowAlignment);
    Av::Packet packet(av_packet_alloc());
    if (!packet || av_new_packet(packet.get(), stride * frame.Height()) < 0)
        return nullptr;
    std::fill_n(packet->data, packet->size, 0);
    for (int y = 0; y < frame.Height(); ++y)
        std::ranges::copy(frame.Row(y), packet->data + (frame.Height() - 1 - y) * stride);
    return packet;
}

}  // namespace

struct VideoWriter::Output {
    VideoFormat format;
    QSaveFile file;
    Av::Io io;
    Av::Muxer muxer;
    std::int64_t frameCount = 0;
};

std::unique_ptr<VideoWriter> VideoWriter::Create(const std::string& path, const VideoFormat& format)
{
    if (!IsAcceptableImageSize(format.width, format.height) || format.framesPerSecond < 1)
        return nullptr;
    Av::SilenceLog();
    auto output = std::make_unique<Output>();
    output->format = format;
    output->file.setFileName(QString::fromStdString(path));
    if (output->file.open(QIODevice::WriteOnly))
        output->io = MakeIo(output->file);
    if (output->io)
        output->muxer = StartAvi(*output->io, format);
    return std::unique_ptr<VideoWriter>(output->muxer ? new VideoWriter(std::move(output)) : nullptr);
}

VideoWriter::VideoWriter(std::unique_ptr<Output> output) : output(std::move(output)) {}

VideoWriter::~VideoWriter() = default;

bool VideoWriter::WriteFrame(const DORUV_IMAGE& frame)
{
    if (!output || frame.Width() != output->format.width || frame.Height() != output->format.height)
        return false;
    const PixelFormat pixels = output->format.pixels;
    const Av::Packet packet = frame.Format() == pixels ? PackRows(frame) : PackRows(frame.Converted(pixels));
    if (!packet)
        return false;
    packet->pts = packet->dts = output->frameCount++;
    packet->flags = AV_PKT_FLAG_KEY;
    av_packet_rescale_ts(packet.get(), {1, output->format.framesPerSecond}, output->muxer->streams[0]->time_base);
    return av_write_frame(output->muxer.get(), packet.get()) >= 0;
}

bool VideoWriter::Finish()
{
    const std::unique_ptr<Output> finished = std::move(output);
    return finished && av_write_trailer(finished->muxer.get()) >= 0 && finished->file.commit();
}

}  // namespace Zuverida
