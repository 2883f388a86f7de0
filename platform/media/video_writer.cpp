#include "platform/media/video_writer.h"

#include "engine/base/file_io.h"
#include "engine/pictures/image_file.h"
#include "platform/media/ffmpeg.h"

#include <algorithm>

namespace Zuverida {
namespace {

constexpr int kBufferSize = 1 << 16;
constexpr int kRowAlignment = 4;
/// Quantiser scale of the codecs that take one: small enough that effects keep their soft edges.
constexpr int kQuality = 3;

/// The codecs that are known, with the form of pixels that each takes.
struct KnownCodec {
    VideoCodec codec;
    AVPixelFormat pixels;
};

const KnownCodec kKnownCodecs[] = {
    {{0, "rawvideo", "Uncompressed", true}, AV_PIX_FMT_NONE},
    {{MakeFourCc("MJPG"), "mjpeg", "Motion JPEG", false}, AV_PIX_FMT_YUVJ420P},
    {{MakeFourCc("FMP4"), "mpeg4", "MPEG-4 Part 2", false}, AV_PIX_FMT_YUV420P},
    {{MakeFourCc("H264"), "libx264", "H.264", false, true}, AV_PIX_FMT_YUV420P},
    {{MakeFourCc("FFV1"), "ffv1", "FFV1 lossless", true}, AV_PIX_FMT_BGRA},
};

const KnownCodec* FindKnownCodec(std::uint32_t handler)
{
    const auto found =
        std::ranges::find(kKnownCodecs, handler, [](const KnownCodec& known) { return known.codec.handler; });
    return found == std::end(kKnownCodecs) ? nullptr : &*found;
}

AVPixelFormat ToAv(PixelFormat pixels)
{
    return pixels == PixelFormat::Bgra ? AV_PIX_FMT_BGRA : AV_PIX_FMT_BGR24;
}

/// Later versions of FFmpeg pass the bytes as const. The file keeps the system's reason of a failure.
template <typename Byte>
int WriteToFile(void* file, Byte* bytes, int count)
{
    const std::error_code error = static_cast<FileBeside*>(file)->Write(
        ByteView(reinterpret_cast<const std::uint8_t*>(bytes), static_cast<std::size_t>(count)));
    return error ? AVERROR(error.value()) : count;
}

std::int64_t SeekInFile(void* file, std::int64_t position, int whence)
{
    if (whence != SEEK_SET || position < 0)
        return AVERROR(EINVAL);
    const std::error_code error = static_cast<FileBeside*>(file)->Seek(static_cast<std::uint64_t>(position));
    return error ? AVERROR(error.value()) : position;
}

Av::Io MakeIo(FileBeside& file)
{
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kBufferSize));
    return Av::Io(buffer ? avio_alloc_context(buffer, kBufferSize, 1, &file, nullptr, WriteToFile, SeekInFile)
                         : nullptr);
}

/// Opens the encoder of a compressed format.
Av::Codec OpenEncoder(const VideoFormat& format, const KnownCodec& known)
{
    const AVCodec* encoder = avcodec_find_encoder_by_name(known.codec.encoder);
    Av::Codec codec(encoder ? avcodec_alloc_context3(encoder) : nullptr);
    if (!codec)
        return nullptr;
    codec->width = format.width;
    codec->height = format.height;
    codec->time_base = {1, format.framesPerSecond};
    codec->framerate = {format.framesPerSecond, 1};
    codec->pix_fmt = known.pixels;
    codec->gop_size = format.framesPerSecond;
    // AVI has no room for frames that come out of order.
    codec->max_b_frames = 0;
    codec->flags |= AV_CODEC_FLAG_QSCALE;
    codec->global_quality = FF_QP2LAMBDA * kQuality;
    av_opt_set(codec->priv_data, "preset", "veryfast", 0);
    av_opt_set(codec->priv_data, "crf", "18", 0);
    return avcodec_open2(codec.get(), encoder, nullptr) < 0 ? nullptr : std::move(codec);
}

Av::Muxer StartAvi(AVIOContext& io, const VideoFormat& format, const AVCodecContext* encoder)
{
    AVFormatContext* created = nullptr;
    avformat_alloc_output_context2(&created, nullptr, "avi", nullptr);
    Av::Muxer muxer(created);
    AVStream* stream = muxer ? avformat_new_stream(created, nullptr) : nullptr;
    if (!stream)
        return nullptr;

    stream->time_base = {1, format.framesPerSecond};
    AVCodecParameters& codec = *stream->codecpar;
    if (encoder) {
        if (avcodec_parameters_from_context(&codec, encoder) < 0)
            return nullptr;
    } else {
        codec.codec_type = AVMEDIA_TYPE_VIDEO;
        codec.codec_id = AV_CODEC_ID_RAWVIDEO;
        codec.format = ToAv(format.pixels);
        codec.bits_per_coded_sample = 8 * static_cast<int>(format.pixels);
        codec.width = format.width;
        codec.height = format.height;
    }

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
    FileBeside file;
    Av::Io io;
    Av::Muxer muxer;
    /// None for uncompressed video.
    Av::Codec encoder;
    Av::Frame picture;
    Av::Scaler scaler;
    std::int64_t frameCount = 0;

    bool PrepareEncoding(const KnownCodec& known);
    bool Encode(const DORUV_IMAGE& frame);
    bool WritePackets();
};

bool VideoWriter::Output::PrepareEncoding(const KnownCodec& known)
{
    encoder = OpenEncoder(format, known);
    picture.reset(av_frame_alloc());
    if (!encoder || !picture)
        return false;
    picture->format = encoder->pix_fmt;
    picture->width = format.width;
    picture->height = format.height;
    scaler.reset(sws_getContext(format.width, format.height, ToAv(format.pixels), format.width, format.height,
                                encoder->pix_fmt, SWS_POINT, nullptr, nullptr, nullptr));
    return scaler && av_frame_get_buffer(picture.get(), 0) >= 0;
}

bool VideoWriter::Output::Encode(const DORUV_IMAGE& frame)
{
    if (av_frame_make_writable(picture.get()) < 0)
        return false;
    const std::uint8_t* source[] = {frame.Row(0).data()};
    const int stride[] = {static_cast<int>(frame.Row(0).size())};
    sws_scale(scaler.get(), source, stride, 0, frame.Height(), picture->data, picture->linesize);
    picture->pts = frameCount++;
    return avcodec_send_frame(encoder.get(), picture.get()) >= 0 && WritePackets();
}

/// Writes what the encoder has finished so far.
bool VideoWriter::Output::WritePackets()
{
    const Av::Packet packet(av_packet_alloc());
    if (!packet)
        return false;
    for (;;) {
        const int received = avcodec_receive_packet(encoder.get(), packet.get());
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return true;
        if (received < 0)
            return false;
        packet->stream_index = 0;
        av_packet_rescale_ts(packet.get(), encoder->time_base, muxer->streams[0]->time_base);
        if (av_write_frame(muxer.get(), packet.get()) < 0)
            return false;
    }
}

const std::vector<VideoCodec>& ListVideoCodecs()
{
    static const std::vector<VideoCodec> codecs = [] {
        std::vector<VideoCodec> found;
        for (const KnownCodec& known : kKnownCodecs)
            if (known.codec.handler == 0 || avcodec_find_encoder_by_name(known.codec.encoder))
                found.push_back(known.codec);
        return found;
    }();
    return codecs;
}

const VideoCodec* FindVideoCodec(std::uint32_t handler)
{
    const auto& codecs = ListVideoCodecs();
    const auto found = std::ranges::find(codecs, handler, &VideoCodec::handler);
    return found == codecs.end() ? nullptr : &*found;
}

std::unique_ptr<VideoWriter> VideoWriter::Create(const std::string& path, const VideoFormat& format, VideoError* why,
                                                 std::string* fileError)
{
    const auto fail = [&](VideoError error, const std::string& systemReason = {}) {
        if (why)
            *why = error;
        if (fileError)
            *fileError = systemReason;
        return nullptr;
    };
    if (!IsAcceptableImageSize(format.width, format.height) || format.framesPerSecond < 1)
        return fail(VideoError::BadFormat);
    Av::SilenceLog();
    const VideoCodec* offered = FindVideoCodec(format.codec);
    const KnownCodec* known = offered ? FindKnownCodec(format.codec) : nullptr;
    if (!known)
        return fail(VideoError::NoCodec);
    if (offered->needsEvenSize && (format.width % 2 != 0 || format.height % 2 != 0))
        return fail(VideoError::OddSize);
    auto output = std::make_unique<Output>();
    output->format = format;
    if (format.codec != 0 && !output->PrepareEncoding(*known))
        return fail(VideoError::EncoderFailed);
    if (const std::error_code error = output->file.Open(path))
        return fail(VideoError::FileFailed, error.message());
    output->io = MakeIo(output->file);
    if (output->io)
        output->muxer = StartAvi(*output->io, format, output->encoder.get());
    if (!output->muxer)
        return fail(output->file.GetError() ? VideoError::FileFailed : VideoError::EncoderFailed,
                    output->file.GetError().message());
    return std::unique_ptr<VideoWriter>(new VideoWriter(std::move(output)));
}

VideoWriter::VideoWriter(std::unique_ptr<Output> output) : output(std::move(output)) {}

VideoWriter::~VideoWriter() = default;

bool VideoWriter::Note(bool succeeded)
{
    if (succeeded)
        return true;
    const std::error_code fileFailure = output ? output->file.GetError() : std::error_code();
    error = fileFailure ? VideoError::FileFailed : VideoError::EncoderFailed;
    fileError = fileFailure ? fileFailure.message() : std::string();
    return false;
}

bool VideoWriter::WriteFrame(const DORUV_IMAGE& frame)
{
    if (!output || frame.Width() != output->format.width || frame.Height() != output->format.height)
        return Note(false);
    const PixelFormat pixels = output->format.pixels;
    if (output->encoder)
        return Note(output->Encode(frame.Format() == pixels ? frame : frame.Converted(pixels)));
    const Av::Packet packet = frame.Format() == pixels ? PackRows(frame) : PackRows(frame.Converted(pixels));
    if (!packet)
        return Note(false);
    packet->pts = packet->dts = output->frameCount++;
    packet->flags = AV_PKT_FLAG_KEY;
    av_packet_rescale_ts(packet.get(), {1, output->format.framesPerSecond}, output->muxer->streams[0]->time_base);
    return Note(av_write_frame(output->muxer.get(), packet.get()) >= 0);
}

bool VideoWriter::Finish()
{
    if (!output)
        return Note(false);
    const bool encoded =
        !output->encoder || (avcodec_send_frame(output->encoder.get(), nullptr) >= 0 && output->WritePackets());
    const bool succeeded =
        encoded && av_write_trailer(output->muxer.get()) >= 0 && !output->file.GetError() && !output->file.Commit();
    Note(succeeded);
    output.reset();
    return succeeded;
}

}  // namespace Zuverida
