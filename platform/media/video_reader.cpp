#include "platform/media/video_reader.h"

#include "engine/base/file_io.h"
#include "engine/pictures/image_file.h"
#include "platform/media/ffmpeg.h"

#include <algorithm>
#include <limits>

namespace Zuverida {
namespace {

/// Up to this many frames ahead, decoding on is taken to be cheaper than seeking.
constexpr int kNearFrames = 16;

Av::Input OpenAvi(const std::string& path)
{
    // The path may come from an effect file, so it must not choose a protocol, nor the content a format.
    AVFormatContext* opened = nullptr;
    if (!FileExists(path) ||
        avformat_open_input(&opened, ("file:" + path).c_str(), av_find_input_format("avi"), nullptr) < 0)
        return nullptr;
    Av::Input input(opened);
    return avformat_find_stream_info(opened, nullptr) < 0 ? nullptr : std::move(input);
}

AVStream* FindVideoStream(const AVFormatContext& input)
{
    for (AVStream* stream : std::span(input.streams, input.nb_streams))
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
            return stream;
    return nullptr;
}

/// In an AVI file the time base is one frame, so a time stamp is a frame number.
std::optional<VideoInfo> Describe(const AVStream& stream)
{
    const std::int64_t count = stream.nb_frames > 0 ? stream.nb_frames : avformat_index_get_entries_count(&stream);
    const AVCodecParameters& format = *stream.codecpar;
    if (count < 1 || count > std::numeric_limits<int>::max() || stream.time_base.num < 1 || stream.time_base.den < 1 ||
        !IsAcceptableImageSize(format.width, format.height))
        return std::nullopt;
    return VideoInfo{format.width, format.height, av_q2d(av_inv_q(stream.time_base)), static_cast<int>(count)};
}

Av::Codec OpenCodec(const AVCodecParameters& format)
{
    const AVCodec* kind = avcodec_find_decoder(format.codec_id);
    Av::Codec codec(kind ? avcodec_alloc_context3(kind) : nullptr);
    if (!codec || avcodec_parameters_to_context(codec.get(), &format) < 0 ||
        avcodec_open2(codec.get(), kind, nullptr) < 0)
        return nullptr;
    return codec;
}

void MakeOpaque(DORUV_IMAGE& image)
{
    const std::span<std::uint8_t> bytes = image.Data();
    for (std::size_t alpha = 3; alpha < bytes.size(); alpha += 4)
        bytes[alpha] = 0xFF;
}

}  // namespace

/// Walks through the stream. The `pts` of the frames that it holds is their number.
class VideoReader::Decoder {
public:
    Decoder(Av::Input file, int streamIndex, Av::Codec decoder)
        : input(std::move(file)), stream(streamIndex), codec(std::move(decoder))
    {
    }

    const AVFrame* Find(int number)
    {
        if (!shown || number < shown->pts || number - shown->pts > kNearFrames)
            Seek(number);
        AdvanceTo(number);
        if (!shown) {
            // The frame is stored behind a key frame that is shown after it.
            Seek(0);
            AdvanceTo(number);
        }
        return shown ? shown.get() : next.get();
    }

    std::optional<DORUV_IMAGE> Convert(const AVFrame& frame, int width, int height)
    {
        const auto pixels = static_cast<AVPixelFormat>(frame.format);
        scaler.reset(sws_getCachedContext(scaler.release(), frame.width, frame.height, pixels, width, height,
                                          AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr));
        // The scaler writes beyond the end of rows, so it gets a padded frame of its own.
        const Av::Frame converted(av_frame_alloc());
        if (!scaler || !converted || sws_scale_frame(scaler.get(), converted.get(), &frame) < 0)
            return std::nullopt;

        DORUV_IMAGE image(width, height, PixelFormat::Bgra);
        for (int y = 0; y < height; ++y)
            std::copy_n(converted->data[0] + y * converted->linesize[0], image.Row(y).size(), image.Row(y).data());
        if (av_pix_fmt_desc_get(pixels)->flags & AV_PIX_FMT_FLAG_ALPHA)
            MakeOpaque(image);
        return image;
    }

private:
    void Seek(int number)
    {
        if (av_seek_frame(input.get(), stream, number, AVSEEK_FLAG_BACKWARD) < 0)
            av_seek_frame(input.get(), stream, 0, AVSEEK_FLAG_BACKWARD);
        avcodec_flush_buffers(codec.get());
        shown = nullptr;
        next = nullptr;
        fedEnd = false;
    }

    void AdvanceTo(int number)
    {
        while (!shown || shown->pts < number) {
            if (!next)
                next = Decode();
            if (!next || next->pts > number)
                return;
            shown = std::move(next);
        }
    }

    /// Null at the end.
    Av::Frame Decode()
    {
        Av::Frame frame(av_frame_alloc());
        while (frame && avcodec_receive_frame(codec.get(), frame.get()) < 0) {
            if (fedEnd)
                return nullptr;
            Feed();
        }
        if (!frame)
            return nullptr;
        // A codec that reorders frames gives each out some packets late, and its last ones after all packets.
        const bool late = frame->pkt_dts == AV_NOPTS_VALUE;
        frame->pts = late ? (shown ? shown->pts + 1 : lastFed) : frame->pkt_dts - codec->has_b_frames;
        return frame;
    }

    /// Gives the codec the next packet, or tells it that there is none. A damaged packet costs only its own frame.
    void Feed()
    {
        const Av::Packet packet(av_packet_alloc());
        while (packet && av_read_frame(input.get(), packet.get()) >= 0) {
            if (packet->stream_index == stream && packet->size > 0) {
                lastFed = std::max<std::int64_t>(packet->dts, 0);
                avcodec_send_packet(codec.get(), packet.get());
                return;
            }
            av_packet_unref(packet.get());
        }
        avcodec_send_packet(codec.get(), nullptr);
        fedEnd = true;
    }

    Av::Input input;
    int stream;
    Av::Codec codec;
    Av::Scaler scaler;
    /// The latest frame that is not beyond the one asked for, and the one after it if that had to be looked at.
    Av::Frame shown;
    Av::Frame next;
    std::int64_t lastFed = 0;
    bool fedEnd = false;
};

std::unique_ptr<VideoReader> VideoReader::Open(const std::string& path)
{
    Av::SilenceLog();
    Av::Input input = OpenAvi(path);
    const AVStream* stream = input ? FindVideoStream(*input) : nullptr;
    const std::optional<VideoInfo> info = stream ? Describe(*stream) : std::nullopt;
    Av::Codec codec = info ? OpenCodec(*stream->codecpar) : nullptr;
    if (!codec)
        return nullptr;
    auto decoder = std::make_unique<Decoder>(std::move(input), stream->index, std::move(codec));
    return std::unique_ptr<VideoReader>(new VideoReader(std::move(decoder), *info));
}

VideoReader::VideoReader(std::unique_ptr<Decoder> decoder, const VideoInfo& info)
    : decoder(std::move(decoder)), info(info)
{
}

VideoReader::~VideoReader() = default;

std::optional<DORUV_IMAGE> VideoReader::ReadFrame(int number)
{
    const AVFrame* frame = number >= 0 && number < info.frameCount ? decoder->Find(number) : nullptr;
    return frame ? decoder->Convert(*frame, info.width, info.height) : std::nullopt;
}

}  // namespace Zuverida
